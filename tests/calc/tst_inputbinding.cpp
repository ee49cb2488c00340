// The binding of the wizard's numeric fields to the parameter table: its consistency checks,
// loading and storing, and the key filter, without a window.
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"

#include "calc/InputBinding.h"
#include "core/AnalysisInputs.h"
#include "core/ParameterTable.h"
#include "setup/SetupOptions.h"

#include <QtTest>

class TestInputBinding : public DesktopTestCase {
    Q_OBJECT
private slots:
    void bindingFollowsTheTable() {
        DefineAllParameters();
        BindParameterControls();
        for (int n = 1; n <= 20; ++n)
            QCOMPARE(WizardFields.Tag[static_cast<std::size_t>(n - 1)], n);
        // A record of another list is none of the wizard's business.
        DefineParameter(21, "B7", 40, QString(), QString(), 1, 0, 2, 1, 0);
        BindParameterControls();
        QVERIFY(fake->endedWith.isEmpty());
    }

    void aRecordWithoutAFieldEndsTheProgram() {
        DefineAllParameters();
        DefineParameter(21, "A1", 21, QString(), QString(), 1, 0, 2, 1, 0);
        fake->expect(platform::Icon::Error, QStringLiteral("TAG NUMBER A1 NOT FOUND!"),
                     platform::Buttons::Ok);
        BindParameterControls();
        QCOMPARE(fake->endedWith.size(), 1);
    }

    void anUnboundFieldEndsTheProgram() {
        DefineAllParameters();
        fake->expect(platform::Icon::Warning, QStringLiteral("LIST TAG NUMBER = 0"),
                     platform::Buttons::Yes);
        set_fields(LoadFields); // no binding ran
        QCOMPARE(fake->endedWith.size(), 1);
    }

    void loadAndStore() {
        DefineAllParameters();
        BindParameterControls();
        Parameter(9).value = 1000000; // a file's drive cost: more than the field can take typed
        set_fields(LoadFields);
        QCOMPARE(fieldText(4), QStringLiteral("10.00"));
        QCOMPARE(fieldText(9), QStringLiteral("1000000"));
        setFieldText(5, QStringLiteral("75.5"));
        set_fields(StoreFields);
        QCOMPARE(Parameter(5).value, 75.5f);
        QCOMPARE(Parameter(9).value, 1000000.0f);
    }

    // Storing checks every field as leaving it does, but silently: no beep, and the project is
    // not marked modified. The table gets the checked value, as a 32-bit float.
    void storingChecksEveryField_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<float>("stored");
        QTest::newRow("hours above") << 1 << "30"
                                     << "24" << 24.0f;
        QTest::newRow("hours below") << 1 << "0"
                                     << "1" << 1.0f;
        QTest::newRow("price as a float") << 4 << "7.455"
                                          << "7.45" << 7.45f;
        QTest::newRow("price normalised") << 4 << "8"
                                          << "8.00" << 8.0f;
        QTest::newRow("motor emptied") << 5 << ""
                                       << "0.2" << 0.2f;
        QTest::newRow("motor rounds") << 5 << "0.25"
                                      << "0.3" << 0.3f;
        QTest::newRow("incentive negative") << 8 << "-5"
                                            << "0.0" << 0.0f;
        QTest::newRow("duty rounds") << 10 << "12.7"
                                     << "13" << 13.0f;
        QTest::newRow("duty above") << 19 << "250"
                                    << "100" << 100.0f;
        QTest::newRow("incentive kind") << 20 << "7"
                                        << "1" << 1.0f;
        QTest::newRow("lone minus") << 2 << "-"
                                    << "1" << 1.0f;
    }
    void storingChecksEveryField() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, checked);
        QFETCH(float, stored);
        startEstimation(1);
        Shared.ProjectModified = false;
        setFieldText(field, text);
        set_fields(StoreFields);
        QCOMPARE(fieldText(field), checked);
        QCOMPARE(Parameter(field).value, stored);
        QCOMPARE(fake->beeps, 0);
        QVERIFY(!Shared.ProjectModified);
        // Leaving the field now finds nothing to clamp.
        CheckRange(field);
        QCOMPARE(fieldText(field), checked);
        QCOMPARE(fake->beeps, 0);
    }

    // A new project starts from the parameters' defaults and from the lifetime defaults of the
    // setup, whatever the project before it held.
    void newProjectTakesTheSetupDefaults() {
        DefineAllParameters();
        Parameter(5).value = 75;
        Analysis.StaticHeadPercent = 12.5;
        Analysis.DiscountRatePercent = 9;
        Setup.AnalysisDefaults.StaticHeadPercent = 40;
        Setup.AnalysisDefaults.ServiceLifeYears = 20;
        set_default_values();
        QCOMPARE(Parameter(5).value, 150.0f);
        QCOMPARE(Analysis.StaticHeadPercent, 40.0);
        QCOMPARE(Analysis.ServiceLifeYears, 20.0);
        QCOMPARE(Analysis.DiscountRatePercent, 5.0);
        QCOMPARE(Analysis.EscalationPercent, 2.5);
    }

    // The key filter for one character: a comma is the decimal point of a field with decimals
    // (A104 .. A108) and dropped in a field of whole numbers.
    void keyFilter_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QChar>("taken");
        for (char c : QByteArray("0123456789-."))
            QTest::newRow(QByteArray(1, c).constData())
                << 1 << QChar::fromLatin1(c) << QChar::fromLatin1(c);
        QTest::newRow("backspace") << 1 << QChar(8) << QChar(8);
        QTest::newRow("letter") << 4 << QChar::fromLatin1('e') << QChar();
        QTest::newRow("blank") << 4 << QChar::fromLatin1(' ') << QChar();
        QTest::newRow("plus") << 4 << QChar::fromLatin1('+') << QChar();
        QTest::newRow("paste (Ctrl+V)") << 4 << QChar(22) << QChar();
        QTest::newRow("copy (Ctrl+C)") << 4 << QChar(3) << QChar();
        QTest::newRow("comma, price") << 4 << QChar::fromLatin1(',') << QChar::fromLatin1('.');
        QTest::newRow("comma, motor") << 5 << QChar::fromLatin1(',') << QChar::fromLatin1('.');
        QTest::newRow("comma, incentive") << 8 << QChar::fromLatin1(',') << QChar::fromLatin1('.');
        QTest::newRow("comma, hours") << 1 << QChar::fromLatin1(',') << QChar();
        QTest::newRow("comma, drive cost") << 9 << QChar::fromLatin1(',') << QChar();
        QTest::newRow("comma, duty") << 10 << QChar::fromLatin1(',') << QChar();
        QTest::newRow("arabic comma") << 4 << QChar(0x060C) << QChar();
    }
    void keyFilter() {
        QFETCH(int, field);
        QFETCH(QChar, key);
        QFETCH(QChar, taken);
        DefineAllParameters();
        BindParameterControls();
        QCOMPARE(KEYLOCK(field, key), taken);
    }

    // The key filter over the text a field would hold after an edit: one decimal point at most,
    // whichever mark was typed.
    void textFilter_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filtered"); // empty: refused
        QTest::newRow("decimal comma") << 4 << "12,5"
                                       << "12.5";
        QTest::newRow("comma first") << 5 << ",5"
                                     << ".5";
        QTest::newRow("two points") << 4 << "1.2.3" << QString();
        QTest::newRow("comma and point") << 4 << "1,2.3" << QString();
        QTest::newRow("two commas") << 5 << "1,2,3" << QString();
        QTest::newRow("point in a whole number") << 10 << "12.7"
                                                 << "12.7";
        QTest::newRow("comma in a whole number") << 9 << "12,500" << QString();
        QTest::newRow("minus") << 8 << "-1-2"
                               << "-1-2";
        QTest::newRow("letter") << 4 << "1e5" << QString();
        QTest::newRow("backspace in a text") << 4 << QStringLiteral("1\b2") << QString();
    }
    void textFilter() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, filtered);
        DefineAllParameters();
        BindParameterControls();
        QString edited = text;
        QCOMPARE(filterFieldText(field, edited), !filtered.isEmpty());
        QCOMPARE(edited, filtered.isEmpty() ? text : filtered);
    }

    // The typing limit: a text longer than the limit (from a file) stays, but an edit that
    // leaves it over the limit may only remove characters; an insertion is cut to what fits.
    void typingLimit_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("cursor");     // where the edit leaves the cursor
        QTest::addColumn<QString>("result"); // empty: refused
        QTest::addColumn<int>("resultCursor");
        QTest::newRow("within") << "abc"
                                << "abcd" << 4 << "abcd" << 4;
        QTest::newRow("typed at the limit") << "abcdef"
                                            << "abcdefg" << 7 << QString() << 7;
        QTest::newRow("typed over the limit") << "abcdefgh"
                                              << "abcdefghi" << 9 << QString() << 9;
        QTest::newRow("typed after a removal") << "abcdefg"
                                               << "abcdefx" << 7 << QString() << 7;
        QTest::newRow("backspace on a long text") << "abcdefgh"
                                                  << "abcdefg" << 7 << "abcdefg" << 7;
        QTest::newRow("delete in the middle") << "abcdefgh"
                                              << "abdefgh" << 2 << "abdefgh" << 2;
        QTest::newRow("a long text replaced by a short") << "abcdefgh"
                                                         << "x" << 1 << "x" << 1;
        QTest::newRow("a selection replaced, still long") << "abcdefgh"
                                                          << "axdefgh" << 2 << QString() << 2;
        QTest::newRow("a paste cut to fit") << "ab"
                                            << "a123456b" << 7 << "a1234b" << 5;
        QTest::newRow("a paste over a long text cut") << "abcdefgh"
                                                      << "a12345h" << 6 << "a1234h" << 5;
        QTest::newRow("repeated letters") << "aaaaaaa"
                                          << "aaaaaaaa" << 8 << QString() << 8;
    }
    void typingLimit() {
        QFETCH(QString, held);
        QFETCH(QString, edited);
        QFETCH(int, cursor);
        QFETCH(QString, result);
        QFETCH(int, resultCursor);
        QString text = edited;
        int at = cursor;
        QCOMPARE(holdTypingLimit(held, text, 6, &at), !result.isEmpty());
        QCOMPARE(text, result.isEmpty() ? edited : result);
        QCOMPARE(at, resultCursor);
    }
};

QTEST_MAIN(TestInputBinding)
#include "tst_inputbinding.moc"
