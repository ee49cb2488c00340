/*
 * Tests the shared program state: the defaults that InitSharedState sets, how the program and data
 * folders are found, and how the private temporary folder is chosen and checked. The number and
 * money formatting helpers, the text form that reads back as the same double, and the I/O error
 * message are tested too. Each test gets fresh fake desktop paths from init, so calls to
 * InitSharedState see a temporary folder that exists and a program folder that does not.
 */
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "TestEnvironment.h"
#include "core/Numbers.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <cerrno>
#include <limits>
#include <sys/stat.h>

using platform::Buttons;
using platform::Icon;

class TestSharedState : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() {
        DesktopTestCase::init();
        // The fake desktop's temporary folder is made here, so the tests that create a private
        // folder inside it have a parent. The program folder is named but not created.
        fake->tempFolder = env->path() + QStringLiteral("/systemp");
        QDir().mkpath(fake->tempFolder);
        fake->programDir = env->path() + QStringLiteral("/prog");
    }
    void cleanup() { DesktopTestCase::cleanup(); }

    void initialValues() {
        // These are set to non-default values first, so the checks below prove that
        // InitSharedState resets them rather than merely finding them unset.
        Shared.ProjectActive = true;
        Shared.GraphType = 4;
        // Parameters are defined before InitSharedState so that the zero count below shows
        // InitSharedState empties the parameter table.
        DefineAllParameters();
        InitSharedState();
        QCOMPARE(ParameterCount(), 0);
        QCOMPARE(Shared.FileTypeText, QStringLiteral("QVN ENERGY FILE"));
        QCOMPARE(Shared.VersionText, QStringLiteral("1.005.10"));
        QCOMPARE(Shared.ProductTitle, QStringLiteral("QVN DRV742 Enervane"));
        QCOMPARE(Shared.AppTypeText, QStringLiteral("FAN"));
        QCOMPARE(Shared.CurrencySymbol, QStringLiteral("$"));
        QCOMPARE(Shared.GraphType, 1);
        QCOMPARE(Shared.OverviewAppType, 1);
        QCOMPARE(Shared.OverviewMethod, 1);
        QVERIFY(!Shared.ProjectActive);
        QVERIFY(!Shared.ProjectModified);
        QVERIFY(!Shared.CommandLineFileFound);
        QCOMPARE(Shared.ProgramFolder, fake->programDir);
        for (const QString& line : Shared.InfoTextLines)
            QVERIFY(line.isEmpty());
    }

    // The program's files: the installed data folder beside bin/ when there is one, else the
    // program's own folder (the build tree keeps them beside the program).
    void programFilesFolder_data() {
        // Each path is relative to the test environment's root: the program's folder, the folders
        // to create, and the folder expected as the program's files.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installed") << "/usr/bin" << QStringList{"/usr/bin", "/usr/share/enervane"}
                                   << "/usr/share/enervane";
        QTest::newRow("build tree")
            << "/build/src/app" << QStringList{"/build/src/app/QVN_EE32"} << "/build/src/app";
        QTest::newRow("another program's share folder")
            << "/opt/bin" << QStringList{"/opt/bin", "/opt/share/other"} << "/opt/bin";
        QTest::newRow("a file in the data folder's place")
            << "/usr/bin" << QStringList{"/usr/bin", "/usr/share"} << "/usr/bin";
    }
    void programFilesFolder() {
        QFETCH(QString, program);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        for (const QString& folder : folders)
            QVERIFY(QDir().mkpath(env->path() + folder));
        // Only the row whose tag begins "a file" puts a plain file where the data folder would be,
        // showing that a non-folder at that path is not taken as the data folder.
        if (QByteArray(QTest::currentDataTag()).startsWith("a file")) {
            QFile planted(env->path() + QStringLiteral("/usr/share/enervane"));
            QVERIFY(planted.open(QIODevice::WriteOnly));
        }
        fake->programDir = env->path() + program;
        InitSharedState();
        QCOMPARE(Shared.ProgramFolder, env->path() + expected);
        // The free function must agree with what InitSharedState stored, given the same program
        // folder.
        QCOMPARE(::programFilesFolder(env->path() + program), env->path() + expected);
    }

    void tempFolderIsPrivate() {
        InitSharedState();
        // The private folder must sit directly inside the system temporary folder, not be that
        // folder itself.
        QVERIFY(Shared.TempFolder.startsWith(fake->tempFolder + QLatin1Char('/')));
        struct stat info {};
        // lstat is used instead of stat so that a symbolic link would be reported as a link and
        // fail the directory check, rather than being followed.
        QCOMPARE(::lstat(QFile::encodeName(Shared.TempFolder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        // Only the owner's read, write and search bits may be set; any group or other bit fails
        // the test.
        QCOMPARE(int(info.st_mode & 0777), 0700);
        // A second start finds the same folder.
        const QString first = Shared.TempFolder;
        InitSharedState();
        QCOMPARE(Shared.TempFolder, first);
    }

    void plantedLinkIsNotUsed() {
        // The folder name the program prefers, built from the user id, is taken in advance by a
        // link to a folder elsewhere.
        const QString planted =
            fake->tempFolder + QStringLiteral("/enervane-") + QString::number(getuid());
        const QString elsewhere = env->path() + QStringLiteral("/elsewhere");
        QDir().mkpath(elsewhere);
        QVERIFY(QFile::link(elsewhere, planted));
        InitSharedState();
        QVERIFY(Shared.TempFolder != planted);
        QVERIFY(QFileInfo(Shared.TempFolder).isDir());
        QVERIFY(!QFileInfo(Shared.TempFolder).isSymLink());
    }

    // Our folder writable by others may hold something planted: a fresh one is taken, and
    // removed again when the program ends, so that repeated starts leave nothing behind.
    void foldersOthersCanWriteAreNotReused_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("group-writable") << 0770;
        QTest::newRow("world-writable") << 0777;
    }
    void foldersOthersCanWriteAreNotReused() {
        QFETCH(int, mode);
        const QString preferred =
            fake->tempFolder + QStringLiteral("/enervane-") + QString::number(getuid());
        // The preferred folder exists and belongs to this user, but the chmod below opens it to
        // the group or to everyone.
        QVERIFY(QDir().mkpath(preferred));
        QCOMPARE(::chmod(QFile::encodeName(preferred).constData(), mode_t(mode)), 0);
        InitSharedState();
        const QString fresh = Shared.TempFolder;
        // The fallback name is the preferred name followed by a dash and a suffix.
        QVERIFY(fresh.startsWith(preferred + QLatin1Char('-')));
        // QFileInfo permission flags are hex nibbles per class, so 0x0777 masks user, group and
        // other bits, and 0x0700 leaves only the user's.
        QCOMPARE(int(QFileInfo(fresh).permissions() & 0x0777), 0x0700);
        // A file is left inside so the removal below must delete a folder that is not empty.
        QVERIFY(QFile(fresh + QStringLiteral("/QVN_EE1.WMF")).open(QIODevice::WriteOnly));
        removeFallbackTempFolders();
        QVERIFY(!QFileInfo::exists(fresh));
        QVERIFY(QFileInfo(preferred).isDir()); // the user's own folder is left alone
    }

    // With no private folder to be had, the shared folder is never used in its place.
    void noPrivateFolderIsSaid() {
        // The parent of this folder does not exist, so no private folder can be made under it.
        fake->tempFolder = env->path() + QStringLiteral("/missing/temp");
        fake->expect(platform::Icon::Warning,
                     QStringLiteral("No private folder for temporary files could be made in \"") +
                         fake->tempFolder +
                         QStringLiteral("\". Graphs cannot be put into reports until it can."),
                     platform::Buttons::Ok);
        InitSharedState();
        QVERIFY(Shared.TempFolder.isEmpty());
        // No folder is created along the way, including the missing parent.
        QVERIFY(!QFileInfo::exists(fake->tempFolder));
    }

    void formatThousands_data() {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("thousands");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        // Across these rows the decimal part is always written with a point. Only the thousands
        // mark follows the locale, and empty marks leave a comma.
        QTest::newRow("comma") << "."
                               << "," << 2 << 1200.5f << "1,200.50";
        QTest::newRow("point as separator") << ","
                                            << "." << 2 << 1200.5f << "1.200.50";
        QTest::newRow("equal separators") << ","
                                          << "," << 2 << 1200.5f << "1,200.50";
        QTest::newRow("unreadable") << ""
                                    << "" << 2 << 1200.5f << "1,200.50";
        QTest::newRow("negative") << "."
                                  << "," << 0 << -2500.f << "-2,500";
        QTest::newRow("below a thousand") << "."
                                          << "," << 0 << 999.f << "999";
        // 999.996 rounds to 1000.00, yet no separator is expected in the rounded text.
        QTest::newRow("rounds up, no separator") << "."
                                                 << "," << 2 << 999.996f << "1000.00";
        QTest::newRow("millions") << "."
                                  << "," << 0 << 12345678.f << "12,345,678";
        // 1234567890 is not exact as a float and becomes 1234567936, which is the value the text
        // shows.
        QTest::newRow("billions") << "."
                                  << "," << 0 << 1234567890.f << "1,234,567,936";
        // 2199023255552 gets only three separators, so the leading "2199" stays ungrouped.
        QTest::newRow("three groups only") << "."
                                           << "," << 0 << 2199023255552.f << "2199,023,255,552";
        // Halves round away from zero: 2.5 gives 3 and -712.5 gives -713.
        QTest::newRow("half away") << "."
                                   << "," << 0 << 2.5f << "3";
        QTest::newRow("negative half") << "."
                                       << "," << 0 << -712.5f << "-713";
        // -0.004 rounds to zero at two decimals but keeps its minus sign.
        QTest::newRow("small negative") << "."
                                        << "," << 2 << -0.004f << "-0.00";
    }
    void formatThousands() {
        QFETCH(QString, decimal);
        QFETCH(QString, thousands);
        QFETCH(int, decimals);
        QFETCH(float, value);
        QFETCH(QString, text);
        applyLocaleMarks(decimal, thousands);
        QCOMPARE(FormatThousands(decimals, value), text);
        // The same with the mark given, whatever the program's marks are.
        const QChar mark = Shared.ThousandsMark;
        applyLocaleMarks(QStringLiteral("."), QStringLiteral("'"));
        QCOMPARE(FormatThousands(decimals, value, mark), text);
    }

    void moneyTextCases() {
        applyLocaleMarks(QStringLiteral("."), QStringLiteral(","));
        // The currency symbol comes before the sign, and the default rounds to no decimals.
        QCOMPARE(moneyText(-712.3), QStringLiteral("$-712"));
        QCOMPARE(moneyText(180467.4), QStringLiteral("$180,467"));
        QCOMPARE(moneyText(12.144, 2), QStringLiteral("$12.14"));
        Shared.CurrencySymbol = QStringLiteral("EUR ");
        // Explicit marks supply both the thousands mark and the symbol, overriding
        // Shared.CurrencySymbol, which was set just above to "EUR ".
        QCOMPARE(moneyText(180467.4, 0, NumberMarks{QLatin1Char('.'), QStringLiteral("$")}),
                 QStringLiteral("$180.467"));
        QCOMPARE(moneyText(-712.3), QStringLiteral("EUR -712"));
        QCOMPARE(currentNumberMarks().CurrencySymbol, QStringLiteral("EUR "));
    }

    void wholeNumberTexts_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << qint64(999) << "999";
        QTest::newRow("thousand") << qint64(8760) << "8,760";
        QTest::newRow("million") << qint64(1000000) << "1,000,000";
        // Unlike FormatThousands, every group of three gets a separator here, beyond the third as
        // well.
        QTest::newRow("beyond three groups") << qint64(1234567890123) << "1,234,567,890,123";
        QTest::newRow("negative") << qint64(-123456) << "-123,456";
        QTest::newRow("negative three digits") << qint64(-100) << "-100";
        QTest::newRow("zero") << qint64(0) << "0";
    }
    void wholeNumberTexts() {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(wholeNumberText(value, QLatin1Char(',')), text);
    }

    // The text reads back as the same double, with a point whatever the locale.
    void roundTripTexts() {
        // A German default locale would write a decimal comma, so the check below shows the text
        // ignores the default locale.
        QLocale::setDefault(QLocale(QLocale::German));
        // The values include a repeating fraction, tiny and huge exponents, the smallest denormal
        // and the largest finite double; each must parse back exactly.
        for (double value : {0.1, 1.0 / 3.0, 8760.0, 103183.78947368421, 1e-5, 1e21, -712.5, 5e-324,
                             1.7976931348623157e308}) {
            const QString text = roundTripText(value);
            QVERIFY2(!text.contains(QLatin1Char(',')), qPrintable(text));
            double back = 0;
            QVERIFY2(parseWellFormedNumber(text, &back), qPrintable(text));
            QCOMPARE(back, value);
        }
        QLocale::setDefault(QLocale::c());
        QCOMPARE(roundTripText(8760.0), QStringLiteral("8760"));
        // NaN is written as "0".
        QCOMPARE(roundTripText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
    }

    void showIoError() {
        // An error number of zero returns false and shows no message.
        QVERIFY(!ShowIoError(0));
        QVERIFY(fake->messages.isEmpty());
        // A nonzero error number shows the system's text for it as a warning with an OK button,
        // and returns true.
        fake->expect(Icon::Warning, QString::fromLocal8Bit(strerror(ENOENT)), Buttons::Ok);
        QVERIFY(ShowIoError(ENOENT));
    }

private:
};

QTEST_GUILESS_MAIN(TestSharedState)
#include "tst_sharedstate.moc"
