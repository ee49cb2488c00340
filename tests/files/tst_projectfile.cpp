/*
 * Tests the project file reader and writer: the CR LF layout that WriteProjectFile produces, the
 * Windows-1252 codec for customer texts, the lifetime lines in "[FILE INFO]", the parameter lines
 * in "[DATA ENERGY SAVER]", the application, incentive and info sections, and the snapshot
 * functions. Each test builds its bytes with crlf, head and project, writes them into the test
 * environment's folder, and reads them back through ReadProjectFile or readProjectData with a
 * table kind and a read mode. The fake desktop records every message and beep, and it answers the
 * questions queued with fake->expect before the call that shows them. init installs a fresh
 * customer-field store and defines the parameter table anew before each test, so no test depends
 * on another.
 */
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "TestEnvironment.h"
#include "core/AnalysisInputs.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "files/Windows1252.h"
#include "setup/SetupOptions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Text of the C library's message for an errno code, decoded from the local 8-bit encoding; the
// warnings shown for I/O failures are compared against it, so the tests don't depend on the system
// language.
QString ioText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Lines joined with CR LF, each one ended.
QByteArray crlf(const QList<QByteArray>& lines) {
    // An empty list gives an empty array, and every line, the last one too, gets its own CR LF.
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The thirteen lines a written file starts with; a data line that follows is line 14.
QList<QByteArray> head(const QByteArray& application = "FAN") {
    // Index 4, right after the date, is where tests insert lifetime lines; index 7 holds the
    // application name, and the empty line after "[INCENTIVE]" makes parameter 20 read as 1.
    return {"[FILE INFO]",
            "",
            "FILE TYPE  : QVN ENERGY FILE 1.005.10",
            "DATE       : 1/2/26",
            "",
            "[APPLICATION]",
            "",
            application,
            "",
            "[INCENTIVE]",
            "",
            "[DATA ENERGY SAVER]",
            ""};
}

// A whole file with the given data lines, the [INFO] header and the given info lines.
QByteArray project(const QList<QByteArray>& data, const QList<QByteArray>& info = {"Ann"}) {
    // With no data lines the empty line and "[INFO]" still follow the head, so the info lines
    // start right after the header; the default single info line fills the first customer field.
    QList<QByteArray> lines = head();
    lines += data;
    lines << ""
          << "[INFO]";
    lines += info;
    return crlf(lines);
}

// The ten fields in file order: the writer puts the first one right after "[INFO]" and the project
// name last, and the reader fills them in this same order.
const CustomerFields::Field AllFields[CustomerFields::Count] = {
    CustomerFields::PREPFOR,    CustomerFields::Titlefor, CustomerFields::Companyfor,
    CustomerFields::AddressFor, CustomerFields::ZipFor,   CustomerFields::CountryFor,
    CustomerFields::Telfor,     CustomerFields::Faxfor,   CustomerFields::EmailFor,
    CustomerFields::PROJECTNAME};

} // namespace

// QtTest calls init before and cleanup after each private slot, and a slot ending in _data
// supplies the rows of the slot with the same name.
class TestProjectFile : public DesktopTestCase {
    Q_OBJECT
private slots:
    // Each test starts with an empty field store installed as the global customer fields and every
    // parameter defined anew, so values a test writes can't reach the next one.
    void init() {
        DesktopTestCase::init();
        fields.clear();
        setCustomerFields(&fields);
        // These definitions give the defaults that many rows compare against, e.g. 24 for
        // parameter 1, 10 for 4, 150 for 5 and 52 for 3.
        DefineAllParameters();
    }
    void cleanup() {
        // Uninstalling before the base cleanup sends customerFields() back to its built-in store,
        // so nothing refers to the member once the test object is gone.
        setCustomerFields(nullptr);
        DesktopTestCase::cleanup();
    }

    // -- customer fields -------------------------------------------------------------------

    void memoryCustomerFieldsKeepTenTexts() {
        MemoryCustomerFields memory;
        for (int i = 0; i < CustomerFields::Count; ++i)
            memory.setText(AllFields[i], QStringLiteral("text %1").arg(i));
        for (int i = 0; i < CustomerFields::Count; ++i)
            QCOMPARE(memory.text(AllFields[i]), QStringLiteral("text %1").arg(i));
        // Field 10 is one past the last valid field: setText ignores it and text returns an empty
        // string, as it also does for -1.
        memory.setText(CustomerFields::Field(10), QStringLiteral("outside"));
        QCOMPARE(memory.text(CustomerFields::Field(10)), QString());
        QCOMPARE(memory.text(CustomerFields::Field(-1)), QString());
        // After clear, every field reads as empty.
        memory.clear();
        for (CustomerFields::Field field : AllFields)
            QVERIFY(memory.text(field).isEmpty());
    }

    void installedCustomerFieldsAreUsed() {
        // With nullptr installed, customerFields() returns a built-in store; the text set here
        // must stay hidden while another store is installed and come back after it is removed.
        setCustomerFields(nullptr);
        customerFields().setText(CustomerFields::Telfor, QStringLiteral("default"));
        MemoryCustomerFields other;
        setCustomerFields(&other);
        QCOMPARE(&customerFields(), static_cast<CustomerFields*>(&other));
        QVERIFY(customerFields().text(CustomerFields::Telfor).isEmpty());
        setCustomerFields(nullptr);
        QCOMPARE(customerFields().text(CustomerFields::Telfor), QStringLiteral("default"));
        // Cleared so the built-in store carries no text into later tests.
        customerFields().setText(CustomerFields::Telfor, QString());
    }

    // -- Windows-1252 ----------------------------------------------------------------------

    void codecRoundTripsEveryByte() {
        // All 256 byte values in order, so each index equals the byte value it was made from.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = decodeWindows1252(all);
        QCOMPARE(text.size(), 256);
        // 0x80 and 0x9F lie in the range where Windows-1252 differs from Latin-1, while 0xE9 maps
        // to the code point of the same value.
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0x9F), QChar(0x0178));
        QCOMPARE(text.at(0xE9), QChar(0x00E9));
        // Encoding the decoded text gives back all 256 bytes, so no two bytes decode to the same
        // character.
        QCOMPARE(encodeWindows1252(text), all);
    }

    void codecWritesQuestionMarkForOtherCharacters() {
        // Characters with no byte in the code page become one '?' each: two ideographs and U+0080,
        // which has no byte because 0x80 decodes to the euro sign.
        QCOMPARE(encodeWindows1252(QString::fromUtf8("a\u65E5\u672C\u0080z")), QByteArray("a???z"));
        // One character outside the basic plane is one "?".
        QCOMPARE(encodeWindows1252(QString::fromUtf8("x\U0001F600y")), QByteArray("x?y"));
        // The euro, the OE ligature and the trade mark sign map to bytes below 0xA0, while ÿ keeps
        // its Latin-1 byte 0xFF.
        QCOMPARE(encodeWindows1252(QString::fromUtf8("\u20AC\u0152\u2122\u00FF")),
                 QByteArray("\x80\x8C\x99\xFF"));
    }

    // -- writer ----------------------------------------------------------------------------

    void writesTheFileLayout() {
        // The writer takes the text under "[APPLICATION]" from Shared.AppTypeText.
        Shared.AppTypeText = QStringLiteral("PUMP");
        fields.setText(CustomerFields::PREPFOR, QStringLiteral("Ann Smith"));
        fields.setText(CustomerFields::PROJECTNAME, QStringLiteral("Cooling loop"));
        const QString name = env->file(QStringLiteral("layout.KSF"));
        // A successful save shows exactly this information box; the answer is queued before the
        // call that shows it.
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        QVERIFY(WriteProjectFile(name));

        // A new file gets the permissions of any new file, not those of a private temporary.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // The umask is set and put back only to read it; the new file's mode must be 0666 with the
        // mask's bits cleared, e.g. 0644 under a mask of 022.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), int(0666 & ~mask));

        const QByteArray bytes = readAll(name);
        QVERIFY(bytes.endsWith("\r\n"));
        // 50 CR LF pairs and 50 LF in all, so every line ends in CR LF and no bare LF appears.
        QCOMPARE(bytes.count("\r\n"), 50);
        QCOMPARE(bytes.count('\n'), 50);
        // Splitting at LF leaves an empty piece after the final break; it is removed before each
        // line's trailing CR is checked and chopped.
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast();
        for (QByteArray& line : lines) {
            QVERIFY(line.endsWith('\r'));
            line.chop(1);
        }
        QCOMPARE(lines.size(), 50);
        QCOMPARE(lines[0], QByteArray("[FILE INFO]"));
        QCOMPARE(lines[1], QByteArray());
        QCOMPARE(lines[2], QByteArray("FILE TYPE  : QVN ENERGY FILE 1.005.10"));
        // The date is written in the system locale's short format, so the expected text is built
        // the same way.
        const QString today =
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        QCOMPARE(QString::fromLatin1(lines[3]), QStringLiteral("DATE       : ") + today);
        // The lifetime inputs of a new project follow the date.
        QCOMPARE(lines[4], QByteArray("STATIC HEAD: 0"));
        QCOMPARE(lines[5], QByteArray("SERVICE LIFE: 15"));
        QCOMPARE(lines[6], QByteArray("ESCALATION: 2.5"));
        QCOMPARE(lines[7], QByteArray("DISCOUNT RATE: 5"));
        QCOMPARE(lines[8], QByteArray("EMISSION FACTOR: 0.373"));
        QCOMPARE(lines[9], QByteArray());
        QCOMPARE(lines[10], QByteArray("[APPLICATION]"));
        // Index 12 is the application name; the lines at 11 and 13 around it are empty.
        QCOMPARE(lines[12], QByteArray("PUMP"));
        QCOMPARE(lines[14], QByteArray("[INCENTIVE]"));
        QCOMPARE(lines[15], QByteArray());
        QCOMPARE(lines[16], QByteArray("[DATA ENERGY SAVER]"));
        QCOMPARE(lines[17], QByteArray());
        // After the "P001=A1-01=" prefix, the value with its semicolon is padded to 15 characters
        // and the format text to 7, then the unit follows: "24;" plus 19 blanks fills those 15
        // plus the 7 of an empty format.
        QCOMPARE(lines[18], QByteArray("P001=A1-01=24;") + QByteArray(19, ' '));
        // Values are written with the decimals of their format: 10.00 for parameter 4 and 150.0
        // for parameter 5.
        QCOMPARE(lines[21], QByteArray("P004=A1-04=10.00;") + QByteArray(16, ' '));
        QCOMPARE(lines[22], QByteArray("P005=A1-05=150.0;") + QByteArray(16, ' '));
        QCOMPARE(lines[37], QByteArray("P020=A1-20=1;") + QByteArray(20, ' '));
        for (int i = 18; i < 38; ++i)
            QCOMPARE(lines[i].size(), 33);
        QCOMPARE(lines[38], QByteArray());
        // The ten customer fields follow "[INFO]", empty fields as empty lines, so the project
        // name lands on the last line, index 49.
        QCOMPARE(lines[39], QByteArray("[INFO]"));
        QCOMPARE(lines[40], QByteArray("Ann Smith"));
        for (int i = 41; i < 49; ++i)
            QCOMPARE(lines[i], QByteArray());
        QCOMPARE(lines[49], QByteArray("Cooling loop"));
    }

    // Each input is written with a point and as few decimals as it needs.
    void writesTheLifetimeInputs() {
        // Values at the edges of their ranges, a negative one and ones needing up to four
        // decimals.
        Analysis.StaticHeadPercent = 90;
        Analysis.ServiceLifeYears = 1;
        Analysis.EscalationPercent = -10;
        Analysis.DiscountRatePercent = 12.75;
        Analysis.EmissionFactorKgPerKWh = 0.0005;
        // A comma as decimal mark and a point as group mark must not reach the file: the writer
        // still uses a point and no group marks.
        applyLocaleMarks(QStringLiteral(","), QStringLiteral("."));
        const QString name = env->file(QStringLiteral("lifetime.KSF"));
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        QVERIFY(WriteProjectFile(name));
        // 12.75 keeps two decimals, 0.0005 four and whole numbers none; an empty line and
        // "[APPLICATION]" follow the last input.
        QVERIFY(readAll(name).contains("\r\nSTATIC HEAD: 90\r\nSERVICE LIFE: 1\r\n"
                                       "ESCALATION: -10\r\nDISCOUNT RATE: 12.75\r\n"
                                       "EMISSION FACTOR: 0.0005\r\n\r\n[APPLICATION]\r\n"));
    }

    void lifetimeInputsRoundTrip() {
        Analysis.StaticHeadPercent = 33.3;
        Analysis.ServiceLifeYears = 40;
        Analysis.EscalationPercent = -2.05;
        Analysis.DiscountRatePercent = 0;
        Analysis.EmissionFactorKgPerKWh = 1.9999;
        // A copy taken before the write; the live inputs are then reset to default-constructed
        // values, so the read has to restore each of them.
        const AnalysisInputs written = Analysis;
        const QString name = env->file(QStringLiteral("lifetime.KSF"));
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        QVERIFY(WriteProjectFile(name));
        Analysis = AnalysisInputs{};
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        // analysisInput(i).value is a pointer to member, so the loop compares every input of the
        // two structs one by one.
        for (int i = 0; i < AnalysisInputCount; ++i)
            QCOMPARE(Analysis.*analysisInput(i).value, written.*analysisInput(i).value);
        // Parameter 5 comes back as its defined 150, so the parameter lines read back too.
        QCOMPARE(Parameter(5).value, 150.0f);
        QCOMPARE(fake->messages.size(), 1); // only "Estimation Saved!"
    }

    // One line in "[FILE INFO]" after the date; the inputs without a (valid) line read as a
    // file without lines reads them: static head 0, the others the setup's defaults. Never a
    // message.
    void lifetimeLines_data() {
        // Each row names one input and the value it must read; every other input must read as
        // fromFile does in the test.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("input");
        QTest::addColumn<double>("value");
        QTest::newRow("no line") << QByteArray() << int(InputStaticHead) << 0.0;
        QTest::newRow("static head")
            << QByteArray("STATIC HEAD: 30") << int(InputStaticHead) << 30.0;
        QTest::newRow("any case, blanks around")
            << QByteArray("   Static Head   :   45.5  ") << int(InputStaticHead) << 45.5;
        QTest::newRow("static head rounded to one decimal")
            << QByteArray("STATIC HEAD: 12.34") << int(InputStaticHead) << 12.3;
        // Static head must lie between 0 and 90: 90.1 and -5 are refused and read as 0.
        QTest::newRow("static head above 90")
            << QByteArray("STATIC HEAD: 90.1") << int(InputStaticHead) << 0.0;
        QTest::newRow("static head negative")
            << QByteArray("STATIC HEAD: -5") << int(InputStaticHead) << 0.0;
        QTest::newRow("static head letters")
            << QByteArray("STATIC HEAD: thirty") << int(InputStaticHead) << 0.0;
        // A comma is never taken as a decimal mark, so "30,5" is not a number and reads as 0.
        QTest::newRow("static head comma")
            << QByteArray("STATIC HEAD: 30,5") << int(InputStaticHead) << 0.0;
        QTest::newRow("static head empty")
            << QByteArray("STATIC HEAD:") << int(InputStaticHead) << 0.0;
        QTest::newRow("no colon") << QByteArray("STATIC HEAD 30") << int(InputStaticHead) << 0.0;
        QTest::newRow("other key") << QByteArray("STATIC HEADS: 30") << int(InputStaticHead) << 0.0;
        // The 12 characters of key and colon plus 60 blanks push "30" beyond the 64 characters
        // read, so the value read is empty and refused.
        QTest::newRow("a value past the 64 characters read")
            << QByteArray("STATIC HEAD:") + QByteArray(60, ' ') + "30" << int(InputStaticHead)
            << 0.0;
        // Without a line, service life takes the setup default of 20 that the test sets.
        QTest::newRow("service life missing") << QByteArray() << int(InputServiceLife) << 20.0;
        QTest::newRow("service life")
            << QByteArray("SERVICE LIFE: 40") << int(InputServiceLife) << 40.0;
        // Service life is rounded to whole years, 7.5 to 8, and 0 is refused in favour of the
        // default.
        QTest::newRow("service life rounded")
            << QByteArray("SERVICE LIFE: 7.5") << int(InputServiceLife) << 8.0;
        QTest::newRow("service life 0")
            << QByteArray("SERVICE LIFE: 0") << int(InputServiceLife) << 20.0;
        QTest::newRow("escalation lowest")
            << QByteArray("escalation: -10") << int(InputEscalation) << -10.0;
        // 20.004 is kept as 20, while 20.01 lies above the upper limit of 20 and takes the default
        // 3.
        QTest::newRow("escalation rounded into range")
            << QByteArray("ESCALATION: 20.004") << int(InputEscalation) << 20.0;
        QTest::newRow("escalation above")
            << QByteArray("ESCALATION: 20.01") << int(InputEscalation) << 3.0;
        QTest::newRow("discount rate")
            << QByteArray("DISCOUNT RATE: 0") << int(InputDiscountRate) << 0.0;
        // 31 lies above the discount rate's range, so the default 7 applies.
        QTest::newRow("discount rate above")
            << QByteArray("DISCOUNT RATE: 31") << int(InputDiscountRate) << 7.0;
        QTest::newRow("emission factor")
            << QByteArray("EMISSION FACTOR: 2") << int(InputEmissionFactor) << 2.0;
        // Exponent notation is accepted, "5E-1" giving 0.5.
        QTest::newRow("emission factor exponent")
            << QByteArray("EMISSION FACTOR: 5E-1") << int(InputEmissionFactor) << 0.5;
        // 1e999 overflows to infinity and is refused, giving the default 0.5123.
        QTest::newRow("emission factor infinite")
            << QByteArray("EMISSION FACTOR: 1e999") << int(InputEmissionFactor) << 0.5123;
    }
    void lifetimeLines() {
        QFETCH(QByteArray, line);
        QFETCH(int, input);
        QFETCH(double, value);
        Setup.AnalysisDefaults.StaticHeadPercent = 25; // a file never reads this one
        Setup.AnalysisDefaults.ServiceLifeYears = 20;
        Setup.AnalysisDefaults.EscalationPercent = 3;
        Setup.AnalysisDefaults.DiscountRatePercent = 7;
        Setup.AnalysisDefaults.EmissionFactorKgPerKWh = 0.5123;
        // What a file without lifetime lines yields: static head 0, and the setup defaults for the
        // other four.
        const AnalysisInputs fromFile{0, 20, 3, 7, 0.5123};
        // Starting values unlike both the file's and the defaults, so they show that a load
        // replaces every input, not only the one on the line.
        Analysis = AnalysisInputs{1, 2, 3, 4, 1};
        QList<QByteArray> lines = head();
        if (!line.isEmpty())
            lines.insert(4, line);
        lines << "P005=A1-05=75;"
              << ""
              << "[INFO]"
              << "Ann";
        const QString name = env->file(QStringLiteral("lines.KSF"));
        QVERIFY(writeFile(name, crlf(lines)));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        for (int i = 0; i < AnalysisInputCount; ++i)
            QCOMPARE(Analysis.*analysisInput(i).value,
                     i == input ? value : fromFile.*analysisInput(i).value);
        // The rest of the file reads as before.
        QCOMPARE(Parameter(5).value, 75.0f);
        // The single info line fills the first customer field.
        QCOMPARE(fields.text(CustomerFields::PREPFOR), QStringLiteral("Ann"));
    }

    // The lines count in "[FILE INFO]" only; a check, or a read that fails, changes nothing.
    void lifetimeLinesOnlyLoadFromTheirSection() {
        // A marker value that shows whether a read touched the input.
        Analysis.StaticHeadPercent = 10;
        const QString elsewhere = env->file(QStringLiteral("elsewhere.KSF"));
        // Lifetime lines before any header, under "[APPLICATION]" and under "[INFO]"; none of them
        // is inside "[FILE INFO]".
        QVERIFY(writeFile(elsewhere, crlf({"STATIC HEAD: 50", "[APPLICATION]", "FAN",
                                           "STATIC HEAD: 50", "[INFO]", "STATIC HEAD: 50"})));
        const QString good = env->file(QStringLiteral("good.KSF"));
        QVERIFY(writeFile(good, crlf({"[FILE INFO]", "STATIC HEAD: 50", "[APPLICATION]", "FAN"})));
        const QString noApplication = env->file(QStringLiteral("noapp.KSF"));
        QVERIFY(writeFile(noApplication, crlf({"[FILE INFO]", "STATIC HEAD: 50"})));

        // A check pass reads the lifetime line but leaves Analysis unchanged.
        QVERIFY(ReadProjectFile(good, ParameterTableKind::Shadow, ReadMode::CheckOnly));
        QCOMPARE(Analysis.StaticHeadPercent, 10.0);
        fake->expect(
            Icon::Error,
            QStringLiteral("Application Information is Missing! Unable to load this file."),
            Buttons::Ok);
        // With no application the load fails, and the lifetime line in the file is not applied.
        QVERIFY(!ReadProjectFile(noApplication, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Analysis.StaticHeadPercent, 10.0);
        // The load succeeds and sets static head to 0, as for a file without a lifetime line; the
        // line under "[INFO]" becomes the first customer text.
        QVERIFY(ReadProjectFile(elsewhere, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Analysis.StaticHeadPercent, 0.0);
        QCOMPARE(fields.text(CustomerFields::PREPFOR), QStringLiteral("STATIC HEAD: 50"));
        QVERIFY(ReadProjectFile(good, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Analysis.StaticHeadPercent, 50.0);
    }

    void writesFormatAndUnitTexts() {
        // The table is emptied so only the two parameters defined below are written.
        clearParameters();
        DefineParameter(1, "A1", 1, QStringLiteral("kW"), QStringLiteral("F9"), 3, 0, 5, 1, 0);
        DefineParameter(2, "A1", 112, QStringLiteral("m"), QStringLiteral("LONGFORMAT"), 1, 0, 2, 1,
                        0);
        // -1.5 appears in the file as -2, with no decimals; the minimum is lowered to -2 so that
        // value lies within the limits.
        Parameter(2).value = -1.5f;
        Parameter(2).minimum = -2;
        const QString name = env->file(QStringLiteral("units.KSF"));
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        QVERIFY(WriteProjectFile(name));
        const QByteArray bytes = readAll(name);
        // "3;" plus 13 blanks makes the 15-character value part, and "F9" plus 5 blanks the
        // 7-character format part, before the unit "kW".
        QVERIFY(bytes.contains("\r\nP001=A1-01=3;" + QByteArray(13, ' ') + "F9     kW\r\n"));
        // A tag above 9 has no leading zero added; a longer format text is written whole.
        QVERIFY(bytes.contains("\r\nP002=A1-112=-2;" + QByteArray(12, ' ') + "LONGFORMATm\r\n"));
    }

    void lineBreaksInACustomerTextBecomeBlanks() {
        // CR, LF and Ctrl+Z (0x1a) are each written as one blank, so CR LF becomes two blanks;
        // unchanged they would end a line or, for Ctrl+Z, the whole file on reading.
        fields.setText(CustomerFields::AddressFor, QStringLiteral("1 Main St\r\nSuite 2\x1a!"));
        fields.setText(CustomerFields::ZipFor, QStringLiteral("Springfield"));
        const QString name = env->file(QStringLiteral("breaks.KSF"));
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        QVERIFY(WriteProjectFile(name));
        fields.clear();
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(fields.text(CustomerFields::AddressFor), QStringLiteral("1 Main St  Suite 2 !"));
        // The field after the address is unaffected, so the address text stayed on one line.
        QCOMPARE(fields.text(CustomerFields::ZipFor), QStringLiteral("Springfield"));
    }

    void roundTripRestoresEverything() {
        const float values[20] = {8,   5, 48, 12.34f, 0.2f, 88.5f, 96.1f, 12.5f, 1000000, 0,
                                  100, 0, 0,  0,      0,    0,     0,     0,     0,       0};
        for (int n = 1; n <= 20; ++n)
            Parameter(n).value = values[n - 1];
        Shared.AppTypeText = QStringLiteral("PUMP");
        // A 60-character text, the most an info line keeps on reading.
        const QString sixty = QStringLiteral("%1").arg(QString(), 60, QLatin1Char('x'));
        // Characters from both halves of the code page, leading blanks, an empty field and the
        // separators ';' and '=' must all read back unchanged.
        const QStringList texts = {
            QStringLiteral("Ren\u00E9e M\u00FCller"),
            QStringLiteral("Price \u20AC 12 \u2013 \u201Cquoted\u201D \u2122"),
            QStringLiteral("\u0152uvre \u0160koda \u017D\u00FF"),
            sixty,
            QStringLiteral("  leading blanks kept"),
            QString(),
            QStringLiteral("+1 555 0100"),
            QStringLiteral("fax; with = signs"),
            QStringLiteral("ann@example.com"),
            QStringLiteral("Project \u00C6\u00D8\u00C5"),
        };
        for (int i = 0; i < CustomerFields::Count; ++i)
            fields.setText(AllFields[i], texts[i]);
        const QString name = env->file(QStringLiteral("round.KSF"));
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        QVERIFY(WriteProjectFile(name));
        // The euro, en dash, curly quotes and trade mark sign are written as single Windows-1252
        // bytes.
        QVERIFY(readAll(name).contains("Price \x80 12 \x96 \x93quoted\x94 \x99\r\n"));

        // Everything the read restores is reset first; parameter 20 is set to 1 so the read has to
        // bring back the 0 that was saved.
        resetParametersToDefaults();
        Parameter(20).value = 1;
        fields.clear();
        // FileAppType is 0 before the read and must become 2 for "PUMP".
        Shared.FileAppType = 0;
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Shared.FileAppType, 2);
        for (int n = 1; n <= 20; ++n)
            QCOMPARE(Parameter(n).value, values[n - 1]);
        for (int i = 0; i < CustomerFields::Count; ++i)
            QCOMPARE(fields.text(AllFields[i]), texts[i]);
        QVERIFY(fake->messages.size() == 1); // only "Estimation Saved!"
    }

    void checkOnlyLeavesLiveTableUntouched() {
        Parameter(1).value = 9;
        Parameter(20).value = 0;
        fields.setText(CustomerFields::PREPFOR, QStringLiteral("From the file"));
        const QString name = env->file(QStringLiteral("check.KSF"));
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        QVERIFY(WriteProjectFile(name));
        Parameter(1).value = 3;
        Parameter(20).value = 1;
        fields.setText(CustomerFields::PREPFOR, QStringLiteral("On screen"));

        // A check reads into the shadow table: the live parameters and the customer fields stay as
        // they were.
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Shadow, ReadMode::CheckOnly));
        QCOMPARE(Parameter(1).value, 3.0f);
        QCOMPARE(Parameter(20).value, 1.0f);
        // The shadow value is 24, not the file's 9: the check pass does not store the parameter
        // values it reads.
        QCOMPARE(ShadowParameter(1).value, 24.0f);
        QCOMPARE(fields.text(CustomerFields::PREPFOR), QStringLiteral("On screen"));
        // The check pass still fills the info buffer and the application.
        QCOMPARE(Shared.InfoTextLines[0], QStringLiteral("From the file"));
        QCOMPARE(Shared.FileAppType, 1);

        // The load afterwards puts the file's values into the live table and the fields.
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Parameter(1).value, 9.0f);
        QCOMPARE(Parameter(20).value, 0.0f);
        QCOMPARE(fields.text(CustomerFields::PREPFOR), QStringLiteral("From the file"));
    }

    void checkOnlyStillAsksAboutSyntaxErrors() {
        const QString name = env->file(QStringLiteral("bad.KSF"));
        QVERIFY(writeFile(name, project({"P001=A1-01=24", "P021=A1-21=5;"})));
        fake->expect(Icon::Question, QStringLiteral("Error in line : 14 !"), Buttons::OkCancel);
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Shadow, ReadMode::CheckOnly));
        // The syntax-error question comes with one beep.
        QCOMPARE(fake->beeps, 1);
    }

    // -- saving safely ---------------------------------------------------------------------

    void directoryInPlaceOfTheTarget() {
        const QString name = env->file(QStringLiteral("taken.KSF"));
        // A folder with content in it stands at the target path.
        QVERIFY(QDir().mkpath(name + QStringLiteral("/inside")));
        fake->expect(Icon::Warning,
                     QStringLiteral("\"") + name +
                         QStringLiteral("\" is not a regular file (it is a folder, a device, a "
                                        "pipe or a socket); nothing was written to it."),
                     Buttons::Ok);
        // The save is refused before anything is written: the folder and its content stay, and the
        // test folder holds no file, hidden ones included, so no temporary is left behind.
        QVERIFY(!WriteProjectFile(name));
        QVERIFY(QFileInfo(name + QStringLiteral("/inside")).isDir());
        QCOMPARE(QDir(env->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void missingFolder() {
        const QString name = env->file(QStringLiteral("no/such/folder/p.KSF"));
        // The missing folder is reported with the ENOENT text, and no file appears.
        fake->expect(Icon::Warning, ioText(ENOENT), Buttons::Ok);
        QVERIFY(!WriteProjectFile(name));
        QVERIFY(!QFileInfo::exists(name));
    }

    void failedWriteKeepsThePreviousFile() {
        const QString name = env->file(QStringLiteral("previous.KSF"));
        const QByteArray previous = project({"P001=A1-01=12;"});
        QVERIFY(writeFile(name, previous));
        // Files may not grow beyond 100 bytes: the save fails half-way, even for root.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // 100 bytes is less than a full project, so the write stops part-way.
        small.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        fake->expect(Icon::Warning, ioText(EFBIG), Buttons::Ok);
        const bool written = WriteProjectFile(name);
        // Limit and handler are restored before any check, so a failed check can't leave them in
        // force for later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        // The old content is intact and no temporary file is left beside it.
        QCOMPARE(readAll(name), previous);
        QCOMPARE(QDir(env->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("previous.KSF")});
    }

    // A read-only project is not replaced behind the user's back, not even by root.
    void readOnlyFileIsRefused() {
        const QString name = env->file(QStringLiteral("kept.KSF"));
        QVERIFY(writeFile(name, "old"));
        // Read-only for owner and group; the save is refused with the EACCES text even where the
        // process could still write the file.
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup));
        fake->expect(Icon::Warning, ioText(EACCES), Buttons::Ok);
        QVERIFY(!WriteProjectFile(name));
        QCOMPARE(readAll(name), QByteArray("old"));
        QCOMPARE(QDir(env->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("kept.KSF")});
    }

    void replacingKeepsPermissionsAndLinks() {
        const QString real = env->file(QStringLiteral("real.KSF"));
        const QString link = env->file(QStringLiteral("link.KSF"));
        QVERIFY(writeFile(real, "old"));
        // Owner-only read and write, a mode the save must keep when it replaces the content.
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::link(real, link));
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        // Saving through the symbolic link writes the file it points to, and the link stays a
        // link.
        QVERIFY(WriteProjectFile(link));
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(readAll(real).startsWith("[FILE INFO]\r\n"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &info), 0);
        // The replaced file keeps 0600 rather than getting the mode of a new file.
        QCOMPARE(int(info.st_mode & 07777), 0600);
    }

    // -- reader: opening -------------------------------------------------------------------

    void fileThatCannotBeOpened() {
        // A stale info line must be cleared even when the file can't be opened.
        Shared.InfoTextLines[3] = QStringLiteral("stale");
        fake->expect(Icon::Warning, ioText(ENOENT), Buttons::Ok);
        QVERIFY(!ReadProjectFile(env->file(QStringLiteral("missing.KSF")), ParameterTableKind::Live,
                                 ReadMode::Load));
        QVERIFY(Shared.InfoTextLines[3].isEmpty());
    }

    void folderCannotBeRead() {
        fake->expect(Icon::Warning, ioText(EISDIR), Buttons::Ok);
        // Reading the test folder itself gives the EISDIR text.
        QVERIFY(!ReadProjectFile(env->path(), ParameterTableKind::Live, ReadMode::Load));
    }

    void onlyRegularFilesAreRead_data() {
        QTest::addColumn<QString>("special");
        // An endless device and a named pipe are both refused with the EINVAL text instead of
        // being read.
        QTest::newRow("endless device") << QStringLiteral("/dev/zero");
        QTest::newRow("named pipe") << QStringLiteral("fifo");
    }
    void onlyRegularFilesAreRead() {
        QFETCH(QString, special);
        // The pipe is made inside the test folder; the device path is used as it stands.
        if (special == QStringLiteral("fifo")) {
            special = env->file(special);
            QCOMPARE(::mkfifo(QFile::encodeName(special).constData(), 0600), 0);
        }
        fake->expect(Icon::Warning, ioText(EINVAL), Buttons::Ok);
        QVERIFY(!ReadProjectFile(special, ParameterTableKind::Live, ReadMode::Load));
    }

    // -- reader: sections and applications -------------------------------------------------

    void headersAndApplicationsInAnyCase() {
        // Headers and the application name match in any case and with blanks around them, and a
        // data line in lower case reads too.
        const QByteArray bytes =
            crlf({"  [file info]  ", "[Application]", " Pump ", "[data energy saver]",
                  "p001=a1-01=7;", "  [info]  ", "  Ann  "});
        const QString name = env->file(QStringLiteral("case.KSF"));
        QVERIFY(writeFile(name, bytes));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        // " Pump " gives code 2.
        QCOMPARE(Shared.FileAppType, 2);
        QCOMPARE(Parameter(1).value, 7.0f);
        // Info texts are taken as read, blanks and case kept.
        QCOMPARE(fields.text(CustomerFields::PREPFOR), QStringLiteral("  Ann  "));
    }

    void applications_data() {
        QTest::addColumn<QByteArray>("application");
        QTest::addColumn<int>("code");
        // FAN, PUMP and COOLING TOWER give codes 1, 2 and 3.
        QTest::newRow("fan") << QByteArray("FAN") << 1;
        QTest::newRow("pump") << QByteArray("pump") << 2;
        QTest::newRow("cooling tower") << QByteArray("  Cooling Tower ") << 3;
    }
    void applications() {
        QFETCH(QByteArray, application);
        QFETCH(int, code);
        // No data lines, only "[INFO]" after the head: a known application is enough for the read
        // to succeed.
        QList<QByteArray> lines = head(application);
        lines << "[INFO]";
        const QString name = env->file(QStringLiteral("app.KSF"));
        QVERIFY(writeFile(name, crlf(lines)));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Shared.FileAppType, code);
    }

    void missingApplication_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Only a name inside the "[APPLICATION]" section counts: names outside it don't, nor an
        // unknown name, one with a doubled inner blank, or an empty file.
        QTest::newRow("no section") << crlf({"[FILE INFO]", "FAN", "[DATA ENERGY SAVER]"});
        QTest::newRow("unknown name") << crlf({"[APPLICATION]", "BLOWER", "COOLING  TOWER"});
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("name outside") << crlf({"FAN", "[APPLICATION]", "", "[INFO]", "FAN"});
    }
    void missingApplication() {
        QFETCH(QByteArray, bytes);
        const QString name = env->file(QStringLiteral("noapp.KSF"));
        QVERIFY(writeFile(name, bytes));
        // Set to 0 so the check can show that a failed read leaves the code alone.
        Shared.FileAppType = 0;
        fake->expect(
            Icon::Error,
            QStringLiteral("Application Information is Missing! Unable to load this file."),
            Buttons::Ok);
        QVERIFY(!ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Shared.FileAppType, 0);
    }

    void incentiveSection_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Parameter 20 reads 1 only when an "[INCENTIVE]" header is followed by an empty line,
        // wherever the section stands; otherwise it reads 0, even though the data sets it to 1.
        QTest::addColumn<float>("incentiveKind");
        // The P020 line sets 1, yet the incentive section decides the final value of parameter 20.
        const QByteArray data = "P020=A1-20=1;\r\nP001=A1-01=5;\r\n";
        QTest::newRow("header and empty line")
            << QByteArray("[APPLICATION]\r\nFAN\r\n[INCENTIVE]\r\n\r\n[DATA ENERGY SAVER]\r\n" +
                          data)
            << 1.f;
        QTest::newRow("missing") << QByteArray("[APPLICATION]\r\nFAN\r\n[DATA ENERGY SAVER]\r\n" +
                                               data)
                                 << 0.f;
        QTest::newRow("header is the last line")
            << QByteArray("[APPLICATION]\r\nFAN\r\n[DATA ENERGY SAVER]\r\n" + data +
                          "[INCENTIVE]\r\n")
            << 0.f;
        QTest::newRow("header then an empty last line")
            << QByteArray("[APPLICATION]\r\nFAN\r\n[DATA ENERGY SAVER]\r\n" + data +
                          "[INCENTIVE]\r\n\r\n")
            << 1.f;
        // A CR is never part of a line: one left after the last line break makes no line.
        QTest::newRow("header then a stray CR")
            << QByteArray("[APPLICATION]\r\nFAN\r\n[DATA ENERGY SAVER]\r\n" + data +
                          "[INCENTIVE]\r\n\r")
            << 0.f;
        // Stray CRs and a final Ctrl+Z after the header make no empty line.
        QTest::newRow("header then a stray CR and Ctrl+Z")
            << QByteArray("[APPLICATION]\r\nFAN\r\n[DATA ENERGY SAVER]\r\n" + data +
                          "[INCENTIVE]\r\n\r\r\x1a")
            << 0.f;
        // A header right after "[INCENTIVE]" doesn't count as its empty line.
        QTest::newRow("header then the next header")
            << QByteArray("[APPLICATION]\r\nFAN\r\n[INCENTIVE]\r\n[DATA ENERGY SAVER]\r\n" + data)
            << 0.f;
    }
    void incentiveSection() {
        QFETCH(QByteArray, bytes);
        QFETCH(float, incentiveKind);
        const QString name = env->file(QStringLiteral("incentive.KSF"));
        QVERIFY(writeFile(name, bytes));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        // Parameter 1 shows that the data section was read in every row.
        QCOMPARE(Parameter(1).value, 5.0f);
        QCOMPARE(Parameter(20).value, incentiveKind);
    }

    void incentiveIsOnlyChangedByALoad() {
        const QString name = env->file(QStringLiteral("noincentive.KSF"));
        QVERIFY(writeFile(name, crlf({"[APPLICATION]", "FAN"})));
        // The file has no incentive section, yet the check changes parameter 20 in neither table.
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Shadow, ReadMode::CheckOnly));
        QCOMPARE(ShadowParameter(20).value, 1.0f);
        QCOMPARE(Parameter(20).value, 1.0f);
    }

    // -- reader: parameter lines -----------------------------------------------------------

    void parameterLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("message"); // empty: none
        // 0 when the row expects no message.
        QTest::addColumn<int>("icon");

        const int question = int(Icon::Question);
        const int error = int(Icon::Error);
        QTest::newRow("plain") << QByteArray("P001=A1-01=5;") << 1 << 5.f << "" << 0;
        QTest::newRow("no semicolon")
            << QByteArray("P001=A1-01=24") << 1 << 24.f << "Error in line : 14 !" << question;
        // The value between the second '=' and ';' may hold at most eight characters: "00012.34"
        // has eight and reads, "000012.34" has nine and is a syntax error.
        QTest::newRow("eight value characters")
            << QByteArray("P004=A1-04=00012.34;") << 4 << 12.34f << "" << 0;
        QTest::newRow("nine value characters") << QByteArray("P004=A1-04=000012.34;") << 4 << 10.f
                                               << "Error in line : 14 !" << question;
        // Any non-digit may end the line number; the colon and the comma are accepted like '='.
        QTest::newRow("colon after the number")
            << QByteArray("P001:A1-01=5;") << 1 << 5.f << "" << 0;
        QTest::newRow("comma after the number")
            << QByteArray("P001,A1-01=5;") << 1 << 5.f << "" << 0;
        QTest::newRow("position ten not looked at")
            << QByteArray("P001=A1-01x5;") << 1 << 5.f << "" << 0;
        // A line counts as a parameter line only when it starts with P and has A1 at the sixth and
        // seventh characters after trimming; every other line is skipped without a message.
        QTest::newRow("two-digit number is ignored")
            << QByteArray("P01=A1-01=5;") << 1 << 24.f << "" << 0;
        QTest::newRow("other first letter is ignored")
            << QByteArray("X001=A1-01=5;") << 1 << 24.f << "" << 0;
        QTest::newRow("short line is ignored") << QByteArray("P1") << 1 << 24.f << "" << 0;
        QTest::newRow("other list is ignored")
            << QByteArray("P001=B1-01=5;") << 1 << 24.f << "" << 0;
        QTest::newRow("lower case and blanks")
            << QByteArray("   p001=a1-01=5;   ") << 1 << 5.f << "" << 0;
        QTest::newRow("text after the semicolon")
            << QByteArray("P001=A1-01=5;   F9  kW") << 1 << 5.f << "" << 0;
        // Once A1 is in place, the characters before it must be a line number from 1 to 20 ended
        // by a non-digit: a blank, an empty or zero number, or digits running into the fifth
        // character make a syntax error.
        QTest::newRow("number still running at position 5")
            << QByteArray("P1234A1-01=5;") << 1 << 24.f << "Error in line : 14 !" << question;
        QTest::newRow("blank in the number")
            << QByteArray("P 01=A1-01=5;") << 1 << 24.f << "Error in line : 14 !" << question;
        QTest::newRow("zero line number")
            << QByteArray("P000=A1-01=5;") << 1 << 24.f << "Error in line : 14 !" << question;
        QTest::newRow("empty line number")
            << QByteArray("P=xxxA1-01=5;") << 1 << 24.f << "Error in line : 14 !" << question;
        // An empty value, a letter or a blank in the value also makes a syntax error.
        QTest::newRow("empty value")
            << QByteArray("P001=A1-01=;") << 1 << 24.f << "Error in line : 14 !" << question;
        QTest::newRow("letter in the value")
            << QByteArray("P001=A1-01=2x;") << 1 << 24.f << "Error in line : 14 !" << question;
        QTest::newRow("blank in the value")
            << QByteArray("P001=A1-01=2 ;") << 1 << 24.f << "Error in line : 14 !" << question;
        // A number above 20 brings a question, while a tag the table doesn't know brings an error
        // box.
        QTest::newRow("number above the count") << QByteArray("P021=A1-01=5;") << 1 << 24.f
                                                << "Line/Parameter # out of range !" << question;
        // The tag, not the line number, picks the parameter.
        QTest::newRow("number and tag differ")
            << QByteArray("P002=A1-01=5;") << 1 << 5.f << "" << 0;
        QTest::newRow("unknown tag") << QByteArray("P001=A1-21=5;") << 1 << 24.f
                                     << "Parameter A1-21 does not match !" << error;
        // Parameter 5's minimum is 0.2, so 0.1 is refused and the default 150 stays.
        QTest::newRow("motor minimum passes")
            << QByteArray("P005=A1-05=0.2;") << 5 << 0.2f << "" << 0;
        QTest::newRow("below the motor minimum") << QByteArray("P005=A1-05=0.1;") << 5 << 150.f
                                                 << "Parameter A1-05 out of range !" << error;
        // A value outside the limits is refused with an error box and the old value stays: 25 is
        // above parameter 1's maximum, and -1 below parameter 4's minimum.
        QTest::newRow("above the maximum") << QByteArray("P001=A1-01=25;") << 1 << 24.f
                                           << "Parameter A1-01 out of range !" << error;
        QTest::newRow("negative value") << QByteArray("P004=A1-04=-1;") << 4 << 10.f
                                        << "Parameter A1-04 out of range !" << error;
        // A value of digits and points that isn't a valid number reads as 0, which lies within
        // parameter 4's limits, with no message.
        QTest::newRow("malformed number reads as zero")
            << QByteArray("P004=A1-04=1.2.3;") << 4 << 0.f << "" << 0;
        QTest::newRow("lone point reads as zero")
            << QByteArray("P004=A1-04=.;") << 4 << 0.f << "" << 0;
    }
    void parameterLines() {
        QFETCH(QByteArray, line);
        QFETCH(int, parameter);
        QFETCH(float, value);
        QFETCH(QString, message);
        QFETCH(int, icon);
        const QString name = env->file(QStringLiteral("line.KSF"));
        QVERIFY(writeFile(name, project({line})));
        // Every message is answered OK, so the read carries on and succeeds.
        if (!message.isEmpty())
            fake->expect(Icon(icon), message, Buttons::OkCancel, Answer::Ok);
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Parameter(parameter).value, value);
        // Only the syntax-error question comes with a beep.
        QCOMPARE(fake->beeps, message.startsWith(QStringLiteral("Error in line")) ? 1 : 0);
    }

    void lineNumberCountsEveryPhysicalLine_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Line numbers count physical lines: LF and CR LF each end one line, a CR anywhere is
        // dropped, and a last line without a break still counts.
        QTest::newRow("LF") << QByteArray(
                                   "[APPLICATION]\nFAN\n\n[DATA ENERGY SAVER]\nP001=A1-01=9\n")
                            << "Error in line : 5 !";
        QTest::newRow("CR LF")
            << QByteArray("[APPLICATION]\r\nFAN\r\n\r\n[DATA ENERGY SAVER]\r\nP001=A1-01=9\r\n")
            << "Error in line : 5 !";
        QTest::newRow("stray CR is dropped")
            << QByteArray("[APPLICATION]\r\nFA\rN\r\r\n\r\n[DATA ENERGY SAVER]\n\rP001=A1-01=9")
            << "Error in line : 5 !";
    }
    void lineNumberCountsEveryPhysicalLine() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString name = env->file(QStringLiteral("lines.KSF"));
        QVERIFY(writeFile(name, bytes));
        fake->expect(Icon::Question, message, Buttons::OkCancel);
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        // Code 1 shows that "FA\rN" read as FAN once its CR was dropped.
        QCOMPARE(Shared.FileAppType, 1);
    }

    void strayCarriageReturnInsideAValue() {
        const QString name = env->file(QStringLiteral("cr.KSF"));
        // The CR inside the value is dropped, so "1\r2" reads as 12.
        QVERIFY(writeFile(name, project({"P001=A1-01=1\r2;"})));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Parameter(1).value, 12.0f);
    }

    void ctrlZEndsTheFile() {
        // Ctrl+Z in the second info line ends the file there: the title keeps only "Title", and
        // the broken line appended after the info is never read, so no question appears.
        QByteArray bytes = project({"P001=A1-01=3;"}, {"Ann", "Title\x1aHidden"});
        bytes += "P001=A1-01=bad\r\n";
        const QString name = env->file(QStringLiteral("ctrlz.KSF"));
        QVERIFY(writeFile(name, bytes));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(fields.text(CustomerFields::Titlefor), QStringLiteral("Title"));
        QCOMPARE(Parameter(1).value, 3.0f);
    }

    void ctrlZAtTheStartOfALineAddsNoLine() {
        // "[INCENTIVE]" is the last line: Ctrl+Z after it does not make an empty line.
        const QString name = env->file(QStringLiteral("ctrlz2.KSF"));
        QVERIFY(writeFile(name, QByteArray("[APPLICATION]\r\nFAN\r\n[INCENTIVE]\r\n\x1a\r\n")));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        // No empty line follows "[INCENTIVE]", so parameter 20 reads 0.
        QCOMPARE(Parameter(20).value, 0.0f);
    }

    void longLinesAreClassifiedWhole() {
        const QByteArray blanks(200000, ' ');
        const QByteArray bytes = "[APPLICATION]" + blanks + "\r\nFAN" + blanks + "x\r\n" + blanks +
                                 "PUMP" + blanks + "\r\n[DATA ENERGY SAVER]\r\n" + "P001=A1-01=6;" +
                                 QByteArray(100000, 'z') + "\r\n" + "P002=A1-02=3" + blanks +
                                 "\r\n";
        const QString name = env->file(QStringLiteral("long.KSF"));
        QVERIFY(writeFile(name, bytes));
        fake->expect(Icon::Question, QStringLiteral("Error in line : 6 !"), Buttons::OkCancel);
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Shared.FileAppType, 2);
        QCOMPARE(Parameter(1).value, 6.0f);
        // Parameter 2 holds 7 rather than the 3 on the broken line.
        QCOMPARE(Parameter(2).value, 7.0f);
    }

    // -- reader: questions and Cancel ------------------------------------------------------

    void okOnEveryQuestionReadsOn() {
        const QString name = env->file(QStringLiteral("ok.KSF"));
        QVERIFY(writeFile(name, project({"P001=A1-01=2;", "P002=A1-02=x;", "P021=A1-21=1;",
                                         "P005=A1-05=0.1;", "P022=A1-22=1;", "P003=A1-03=4;"},
                                        {"Ann", "Boss"})));
        Parameter(20).value = 1;
        fake->expect(Icon::Question, QStringLiteral("Error in line : 15 !"), Buttons::OkCancel);
        fake->expect(Icon::Question, QStringLiteral("Line/Parameter # out of range !"),
                     Buttons::OkCancel);
        fake->expect(Icon::Error, QStringLiteral("Parameter A1-05 out of range !"),
                     Buttons::OkCancel);
        fake->expect(Icon::Question, QStringLiteral("Line/Parameter # out of range !"),
                     Buttons::OkCancel);
        // Each answer is OK, so the four messages come in file order, and good lines before and
        // after them are stored.
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Parameter(1).value, 2.0f);
        QCOMPARE(Parameter(3).value, 4.0f);
        // The refused 0.1 leaves parameter 5 at its default 150.
        QCOMPARE(Parameter(5).value, 150.0f);
        QCOMPARE(fields.text(CustomerFields::Titlefor), QStringLiteral("Boss"));
    }

    void singleCancelStopsTheRead_data() {
        QTest::addColumn<QByteArray>("badLine");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax error")
            << QByteArray("P002=A1-02=x;") << int(Icon::Question) << "Error in line : 15 !";
        QTest::newRow("line number") << QByteArray("P099=A1-02=1;") << int(Icon::Question)
                                     << "Line/Parameter # out of range !";
        QTest::newRow("limits") << QByteArray("P002=A1-02=8;") << int(Icon::Error)
                                << "Parameter A1-02 out of range !";
        QTest::newRow("no match") << QByteArray("P002=A1-32=8;") << int(Icon::Error)
                                  << "Parameter A1-32 does not match !";
    }
    void singleCancelStopsTheRead() {
        QFETCH(QByteArray, badLine);
        QFETCH(int, icon);
        QFETCH(QString, message);
        const QString name = env->file(QStringLiteral("cancel.KSF"));
        // No incentive section, a bad line after it and info lines: none of it may count.
        QByteArray bytes = crlf({"[APPLICATION]", "FAN", "[DATA ENERGY SAVER]", "", "P001=A1-01=2;",
                                 "P004=A1-04=3.5;"});
        bytes.replace("FAN\r\n", "FAN\r\n" + QByteArray("\r\n").repeated(8)); // the bad line is 15
        // After the bad line come a good line, another bad one and the info section; Cancel must
        // leave all of them unread.
        bytes += crlf({badLine, "P003=A1-03=4;", "bad=A1-01=1;", "[INFO]", "Ann"});
        QVERIFY(writeFile(name, bytes));
        Parameter(20).value = 1;
        fields.setText(CustomerFields::PREPFOR, QStringLiteral("Kept"));
        // Cancel on the only message ends the read, and it fails.
        fake->expect(Icon(icon), message, Buttons::OkCancel, Answer::Cancel);
        QVERIFY(!ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(fake->messages.size(), 1);
        // Lines before the bad one stay applied; the read is not undone.
        QCOMPARE(Parameter(1).value, 2.0f);
        QCOMPARE(Parameter(4).value, 3.5f);
        // Parameter 3 keeps its default 52, since the line after the bad one was never read.
        QCOMPARE(Parameter(3).value, 52.0f);
        // A finished load without an incentive section would set parameter 20 to 0; after Cancel
        // it stays 1.
        QCOMPARE(Parameter(20).value, 1.0f);
        QCOMPARE(fields.text(CustomerFields::PREPFOR), QStringLiteral("Kept"));
        // The info buffer stays empty because no info line was read.
        QVERIFY(Shared.InfoTextLines[0].isEmpty());
    }

    void cancelOnTheLastLine() {
        const QString name = env->file(QStringLiteral("last.KSF"));
        QVERIFY(writeFile(name, crlf({"[APPLICATION]", "FAN", "[DATA ENERGY SAVER]", "P1=x",
                                      "P001=A1-01=3;", "P001=A1-01=;"})));
        fake->expect(Icon::Question, QStringLiteral("Error in line : 6 !"), Buttons::OkCancel,
                     Answer::Cancel);
        QVERIFY(!ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Parameter(1).value, 3.0f);
    }

    // -- reader: info lines ----------------------------------------------------------------

    void fifteenInfoLines() {
        QList<QByteArray> info;
        for (int i = 1; i <= 15; ++i)
            info << "info " + QByteArray::number(i);
        const QString name = env->file(QStringLiteral("info15.KSF"));
        QVERIFY(writeFile(name, project({}, info)));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        // The ten fields take the first ten info lines in order.
        for (int i = 0; i < CustomerFields::Count; ++i)
            QCOMPARE(fields.text(AllFields[i]), QStringLiteral("info %1").arg(i + 1));
        // The buffer gets the first fourteen info lines, so slot 14 stays empty and the fifteenth
        // line is dropped.
        QCOMPARE(Shared.InfoTextLines[13], QStringLiteral("info 14"));
        QVERIFY(Shared.InfoTextLines[14].isEmpty());
    }

    void seventyCharacterInfoLine() {
        // Three blanks, 57 'a' and 10 'b' make 70 characters; the field keeps the first 60,
        // leading blanks included.
        const QByteArray line = "   " + QByteArray(57, 'a') + QByteArray(10, 'b');
        const QString name = env->file(QStringLiteral("info70.KSF"));
        // Info bytes are decoded as Windows-1252, so 0xE9 becomes é.
        QVERIFY(writeFile(name, project({}, {line, "\xE9t\xE9"})));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(fields.text(CustomerFields::PREPFOR), QString::fromLatin1(line.left(60)));
        QCOMPARE(fields.text(CustomerFields::Titlefor), QStringLiteral("\u00E9t\u00E9"));
    }

    void customerTextThatLooksLikeAHeader() {
        fields.setText(CustomerFields::Titlefor, QStringLiteral("Boss"));
        // Trimmed, this text matches the "[INFO]" header.
        fields.setText(CustomerFields::Companyfor, QStringLiteral(" [info] "));
        fields.setText(CustomerFields::AddressFor, QStringLiteral("1 Main St"));
        fields.setText(CustomerFields::PROJECTNAME, QStringLiteral("Loop"));
        const QString name = env->file(QStringLiteral("company.KSF"));
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        QVERIFY(WriteProjectFile(name));
        QVERIFY(ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load));
        // The company line starts the section again; the fields after it move up by one.
        QCOMPARE(fields.text(CustomerFields::Titlefor), QStringLiteral("Boss"));
        QCOMPARE(fields.text(CustomerFields::Companyfor), QStringLiteral("1 Main St"));
        QCOMPARE(fields.text(CustomerFields::EmailFor), QStringLiteral("Loop"));
        // The project name ends up in the email field, and the last field gets nothing.
        QCOMPARE(fields.text(CustomerFields::PROJECTNAME), QString());
    }

    void readingFromMemoryMatchesTheFile() {
        // readProjectData reads the bytes directly, giving the same results as ReadProjectFile
        // gives for a file.
        QVERIFY(readProjectData(project({"P001=A1-01=4;"}, {"Ann"}), ParameterTableKind::Live,
                                ReadMode::Load));
        QCOMPARE(Parameter(1).value, 4.0f);
        QCOMPARE(fields.text(CustomerFields::PREPFOR), QStringLiteral("Ann"));
        fake->expect(Icon::Question, QStringLiteral("Error in line : 14 !"), Buttons::OkCancel,
                     Answer::Cancel);
        // Cancel on the question makes the read from memory fail too.
        QVERIFY(
            !readProjectData(project({"P001=A1-01=4"}), ParameterTableKind::Live, ReadMode::Load));
    }

    void hostileBytesNeverCrash() {
        // Every question is answered OK, so each round reads to its end.
        fake->answerEverything(Answer::Ok);
        // A fixed seed makes every run produce the same 200 inputs.
        quint32 state = 12345;
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes;
            // Lengths from 0 to 2999 bytes.
            const int size = int(state % 3000);
            for (int i = 0; i < size; ++i) {
                // A linear congruential step on a 32-bit state; its upper bits choose each byte.
                state = state * 1664525u + 1013904223u;
                // Mostly the characters of real files, so the parser is reached.
                static const char alphabet[] = "P0123456789=:,;-.A1 \r\n\x1a[]INFOAPLCTDSV";
                // About one byte in four is any value taken from the state; the others come from
                // the alphabet, with its terminating zero left out.
                bytes.append((state >> 24) % 4 == 0
                                 ? char(state >> 16)
                                 : alphabet[(state >> 16) % (sizeof alphabet - 1)]);
            }
            // Each input is read twice: after a valid head as a load into the live table, and
            // after "[INFO]" as a check into the shadow table.
            readProjectData("[APPLICATION]\nFAN\n[DATA ENERGY SAVER]\n" + bytes,
                            ParameterTableKind::Live, ReadMode::Load);
            readProjectData("[INFO]\n" + bytes, ParameterTableKind::Shadow, ReadMode::CheckOnly);
        }
        // Whatever was read, every live parameter stays within its limits.
        for (int n = 1; n <= 20; ++n) {
            QVERIFY(Parameter(n).value >= Parameter(n).minimum);
            QVERIFY(Parameter(n).value <= Parameter(n).maximum);
        }
    }

    // -- snapshots ---------------------------------------------------------------------------

    void snapshotReadsAsTheProgramReads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QList<QByteArray> lifetime = head("PUMP");
        // Lifetime lines inside "[FILE INFO]", one in lower case with a blank before the colon.
        lifetime.insert(4, "STATIC HEAD: 30");
        lifetime.insert(5, "discount rate : 7.25");
        lifetime << "P005=A1-05=300.0;"
                 << "P010=A1-10=50;"
                 << ""
                 << "[INFO]"
                 << "Ann"
                 << "Engineer";
        QList<QByteArray> noIncentive = head();
        // Index 9 is the "[INCENTIVE]" header; the empty line after it stays.
        noIncentive.removeAt(9); // [INCENTIVE]
        noIncentive << "P020=A1-20=1;";
        QList<QByteArray> cooling = head("COOLING TOWER");
        // Sixteen info lines, more than the buffer keeps.
        QList<QByteArray> info = {"a", "b",         "c", "d", "e", "f", "g", "h",
                                  "i", "Project X", "k", "l", "m", "n", "o", "p"};
        QTest::newRow("values and customer")
            << project({"P004=A1-04=12.50;", "P009=A1-09=20000;"}, {"Ann", "Boss", "ACME"});
        QTest::newRow("pump with lifetime lines") << crlf(lifetime);
        QTest::newRow("broken, zero, out of range and unknown lines")
            << project({"P001=A1-01=4", "P000=A1-01=4;", "P005=A1-05=0.1;", "P001=A1-33=4;",
                        "P400=A1-01=4;", "P002=A1-02=5;"});
        QTest::newRow("no incentive section") << crlf(noIncentive);
        QTest::newRow("cooling tower") << crlf(cooling);
        QTest::newRow("no application") << QByteArray("[INFO]\r\nAnn\r\n");
        QTest::newRow("sixteen info lines") << project({}, info);
        QTest::newRow("empty") << QByteArray();
    }
    void snapshotReadsAsTheProgramReads() {
        QFETCH(QByteArray, bytes);
        // A service-life default that both reads must apply when the file has no service-life
        // line.
        Setup.AnalysisDefaults.ServiceLifeYears = 22;
        // The program's read into a table at the defined values (where the snapshot starts),
        // every question answered OK.
        fake->answerEverything(Answer::Ok);
        const bool programRead = readProjectData(bytes, ParameterTableKind::Live, ReadMode::Load);
        const QList<FakeDesktop::Message> programMessages = fake->messages;
        fake->messages.clear();
        // The program's results are saved before the snapshot runs, and FileAppType is set to -7
        // to show that the snapshot leaves the shared state alone.
        const std::array<QString, 20> infoLines = Shared.InfoTextLines;
        const AnalysisInputs analysis = Analysis;
        std::array<float, 21> values{};
        for (int n = 1; n <= 20; ++n)
            values[n] = Parameter(n).value;
        const int fileAppType = Shared.FileAppType;
        Shared.FileAppType = -7;

        // The snapshot reads only from the bytes and the given defaults, and it keeps the messages
        // it would have shown.
        const ProjectSnapshot snapshot = readProjectSnapshotData(bytes, Setup.AnalysisDefaults);
        QVERIFY(fake->messages.isEmpty()); // the snapshot asks nobody
        QCOMPARE(Shared.FileAppType, -7);
        // The outcome, the application, each message with its icon, text and buttons, the info
        // lines and all 20 values must match the program's read.
        QCOMPARE(snapshot.read, programRead);
        QCOMPARE(snapshot.app, fileAppType);
        QCOMPARE(snapshot.messages.size(), std::size_t(programMessages.size()));
        for (int i = 0; i < programMessages.size(); ++i) {
            QCOMPARE(snapshot.messages[std::size_t(i)].icon, programMessages[i].icon);
            QCOMPARE(snapshot.messages[std::size_t(i)].text, programMessages[i].text);
            QCOMPARE(snapshot.messages[std::size_t(i)].buttons, programMessages[i].buttons);
        }
        QCOMPARE(snapshot.InfoTextLines, infoLines);
        // Twenty-one entries, so parameter n is found at index n.
        QCOMPARE(snapshot.parameters.size(), std::size_t(21));
        for (int n = 1; n <= 20; ++n)
            QCOMPARE(snapshot.parameters[std::size_t(n)]->value, values[n]);
        // Customer fields and lifetime inputs are compared only when the program's read succeeded.
        if (programRead) {
            for (CustomerFields::Field field : AllFields)
                QCOMPARE(snapshot.customer[field], fields.text(field));
            for (int i = 0; i < AnalysisInputCount; ++i)
                QCOMPARE(snapshot.analysis.*analysisInput(i).value,
                         analysis.*analysisInput(i).value);
        }
    }

    void snapshotKeepsTheFirstQuestionsAndCountsAll() {
        QList<QByteArray> broken;
        // Twenty-five lines without ';', and no application.
        for (int i = 0; i < 25; ++i)
            broken << "P001=A1-01=4";
        QList<QByteArray> lines = broken;
        lines.prepend("[DATA ENERGY SAVER]");
        // The third argument keeps only the first three questions, while questionCount still
        // counts all 25.
        const ProjectSnapshot snapshot =
            readProjectSnapshotData(crlf(lines), Setup.AnalysisDefaults, 3);
        QVERIFY(!snapshot.read);
        QCOMPARE(snapshot.questionCount, 25);
        // Three questions, then the message that ends the read.
        QCOMPARE(snapshot.messages.size(), std::size_t(4));
        QCOMPARE(snapshot.messages[2].text, QStringLiteral("Error in line : 4 !"));
        // Once the lines are read, the missing application ends the read with its error, kept
        // after the three questions.
        QCOMPARE(snapshot.messages[3].text,
                 QStringLiteral("Application Information is Missing! Unable to load this file."));
    }

    void snapshotOfAFileThatCannotBeRead() {
        // A file that can't be opened gives one warning with the ENOENT text and no read.
        const ProjectSnapshot snapshot =
            readProjectSnapshot(env->file(QStringLiteral("missing.KSF")), Setup.AnalysisDefaults);
        QVERIFY(!snapshot.read);
        QCOMPARE(snapshot.messages.size(), std::size_t(1));
        QCOMPARE(snapshot.messages[0].icon, Icon::Warning);
        QCOMPARE(snapshot.messages[0].text, ioText(ENOENT));
    }

    void snapshotWritesWhatTheProgramWrites() {
        // A customer text with a comma and quotes must come back unchanged.
        const QByteArray bytes =
            crlf(head("PUMP") + QList<QByteArray>{"P004=A1-04=7.25;", "P012=A1-12=30;", "",
                                                  "[INFO]", "Ann", "", "ACME, \"Inc\""});
        const ProjectSnapshot snapshot = readProjectSnapshotData(bytes, Setup.AnalysisDefaults);
        QVERIFY(snapshot.read);

        fake->answerEverything(Answer::Ok);
        QVERIFY(readProjectData(bytes, ParameterTableKind::Live, ReadMode::Load));
        // The write takes the application text from AppTypeText, so it is set to match the file.
        Shared.AppTypeText = QStringLiteral("PUMP");
        const QString file = env->file(QStringLiteral("saved.KSF"));
        QVERIFY(WriteProjectFile(file));
        const QByteArray written = readAll(file);
        ProjectFileStamp stamp = currentProjectFileStamp();
        stamp.date = QString::fromLatin1(written.split('\n').at(3).mid(13).chopped(1)); // its day
        // projectFileContent builds, from the snapshot and the stamp, the same bytes that the save
        // wrote.
        QCOMPARE(projectFileContent(snapshot, stamp), written);
        // ... and reads back as the same project.
        const ProjectSnapshot again = readProjectSnapshotData(written, Setup.AnalysisDefaults);
        // The bytes read back as a pump project with the same customer texts and values.
        QCOMPARE(again.app, 2);
        QCOMPARE(again.customer, snapshot.customer);
        for (int n = 1; n <= 20; ++n)
            QCOMPARE(again.parameters[std::size_t(n)]->value,
                     snapshot.parameters[std::size_t(n)]->value);
    }

private:
    // Writes the raw bytes with no line-end conversion; the result is true only when the file
    // opened and every byte was written.
    static bool writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // The store that init installs for each test; tests read the customer texts from it directly.
    MemoryCustomerFields fields;
};

// Runs the tests without a GUI application object; every message goes through the fake desktop.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
