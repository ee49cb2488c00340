/*
 * Tests the parameter table and the number formatting beside it. DefineAllParameters fills numbers
 * 1 to 20 with their defaults and a separate shadow copy of each. DefineParameter checks each
 * definition: a bad one shows an error message through the test case's fake and leaves 1 in the
 * fake's endedWith list. formatFixed and formatFixedShort turn values into text, rounding halves
 * away from zero, and the short form then drops trailing zeros.
 */
#include "DesktopTestCase.h"
#include "TestEnvironment.h"
#include "core/Numbers.h"
#include "core/ParameterTable.h"

#include <QTest>

using platform::Buttons;
using platform::Icon;

class TestParameterTable : public DesktopTestCase {
    Q_OBJECT
private slots:
    void definesTwentyParametersWithDefaults() {
        DefineAllParameters();
        QCOMPARE(ParameterCount(), 20);
        // defaults[n - 1] belongs to parameter n: parameter 1 starts at 24, parameter 5 at 150 and
        // parameter 20 at 1.
        const float defaults[20] = {24, 7, 52, 10, 150, 95, 97, 0, 0, 1,
                                    2,  9, 17, 24, 17,  13, 11, 6, 0, 1};
        for (int n = 1; n <= 20; ++n) {
            const ParameterRecord& p = Parameter(n);
            QCOMPARE(int(p.number), n);
            QCOMPARE(int(p.tagNumber), n);
            QCOMPARE(p.listText(), QStringLiteral("A1"));
            QCOMPARE(p.value, defaults[n - 1]);
            // Each shadow starts with the same value as its parameter.
            QCOMPARE(ShadowParameter(n).value, defaults[n - 1]);
        }
        QVERIFY(fake->messages.isEmpty());
    }

    void decimalsAndTexts_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Each parameter has its own decimal count, and its text shows exactly that many digits:
        // parameter 4 holds 10 with 2 decimals, so it reads "10.00".
        QTest::newRow("hours") << 1 << 0 << "24";
        QTest::newRow("price") << 4 << 2 << "10.00";
        QTest::newRow("motor") << 5 << 1 << "150.0";
        QTest::newRow("drive cost") << 9 << 0 << "0";
    }
    void decimalsAndTexts() {
        QFETCH(int, number);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        DefineAllParameters();
        QCOMPARE(DecimalsOf(Parameter(number)), decimals);
        QCOMPARE(parameterText(Parameter(number)), text);
    }

    void motorMinimumIsTheFloatNearestTwoTenths() {
        DefineAllParameters();
        const ParameterRecord& motor = Parameter(5);
        // 0.2 has no exact 32-bit float. The nearest float lies just above the double 0.2, which
        // the next check proves.
        QCOMPARE(motor.minimum, 0.2f);
        QVERIFY(double(motor.minimum) > 0.2);
        // 0.2 compared as a 32-bit float lies inside the limits.
        QVERIFY(!(float(0.2) < motor.minimum));
        QCOMPARE(formatFixed(motor.minimum, 1), QStringLiteral("0.2"));
    }

    void resetKeepsParameterTwenty() {
        DefineAllParameters();
        // Parameter 20 is set to 0 here although its default is 1. After the reset it must still
        // hold 0, while 1 and 19 go back to 24 and 0.
        Parameter(20).value = 0;
        Parameter(1).value = 8;
        Parameter(19).value = 40;
        resetParametersToDefaults();
        QCOMPARE(Parameter(1).value, 24.0f);
        QCOMPARE(Parameter(19).value, 0.0f);
        QCOMPARE(Parameter(20).value, 0.0f);
    }

    void shadowIsASeparateCopy() {
        DefineAllParameters();
        // Only the working value changes; the shadow of parameter 3 keeps its default of 52.
        Parameter(3).value = 12;
        QCOMPARE(ShadowParameter(3).value, 52.0f);
    }

    void threeHundredthPassesThreeHundredFirstFails() {
        for (int n = 1; n <= MaxParameters; ++n)
            DefineParameter(n, "A1", n, {}, {}, 1, 0, 2, 1, 0);
        // All MaxParameters definitions are accepted, so that limit is 300 here; one more is
        // refused.
        QCOMPARE(ParameterCount(), 300);
        QVERIFY(fake->messages.isEmpty());
        fake->expect(Icon::Error, QStringLiteral("Maximum number of parameters exceeded !"),
                     Buttons::Ok);
        DefineParameter(301, "A1", 301, {}, {}, 1, 0, 2, 1, 0);
        QCOMPARE(fake->endedWith.size(), 1);
    }

    void definitionErrors_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<float>("def");
        QTest::addColumn<float>("minimum");
        QTest::addColumn<float>("maximum");
        QTest::addColumn<float>("step");
        QTest::addColumn<int>("editType");
        QTest::addColumn<QString>("message");
        QTest::newRow("min equals max")
            << 7 << 1.f << 1.f << 1.f << 1.f << 0 << "PARAMETER LIST ERROR MIN>=MAX LIST NO. :7";
        QTest::newRow("min above max")
            << 12 << 1.f << 3.f << 2.f << 1.f << 0 << "PARAMETER LIST ERROR MIN>=MAX LIST NO. :12";
        QTest::newRow("step zero")
            << 1 << 1.f << 0.f << 2.f << 0.f << 0 << "RANGE STEP LIST ERROR LIST NO. :1";
        // A step of 0 and a step below 1 are refused with different messages.
        QTest::newRow("step half")
            << 1 << 1.f << 0.f << 2.f << 0.5f << 0 << "RANGE STEP LIST ERROR LIST < 1 NO. :1";
        // The default must lie in [minimum, maximum]. The bounds themselves pass (see
        // boundaryDefinitionsPass); 0.01 outside either bound does not.
        QTest::newRow("default below")
            << 1 << -0.01f << 0.f << 2.f << 1.f << 0 << "DEFAULT VALUE VF not in Range LIST NO :1";
        QTest::newRow("default above")
            << 1 << 2.01f << 0.f << 2.f << 1.f << 0 << "DEFAULT VALUE VF not in Range LIST NO :1";
        QTest::newRow("edit type 3")
            << 1 << 1.f << 0.f << 2.f << 1.f << 3 << "EDIT TYPE is not 0/1 LIST NO :1";
        // The number in the message keeps only its first three digits: 1234 shows as 123.
        QTest::newRow("number cut to three") << 1234 << 1.f << 1.f << 1.f << 1.f << 0
                                             << "PARAMETER LIST ERROR MIN>=MAX LIST NO. :123";
    }
    void definitionErrors() {
        QFETCH(int, number);
        QFETCH(float, def);
        QFETCH(float, minimum);
        QFETCH(float, maximum);
        QFETCH(float, step);
        QFETCH(int, editType);
        QFETCH(QString, message);
        fake->expect(Icon::Error, message, Buttons::Ok);
        DefineParameter(number, "A1", number, {}, {}, def, minimum, maximum, step, editType);
        QCOMPARE(fake->endedWith, QList<int>{1});
    }

    void boundaryDefinitionsPass_data() {
        QTest::addColumn<float>("def");
        QTest::addColumn<int>("editType");
        QTest::newRow("default at minimum") << 0.f << 0;
        QTest::newRow("default at maximum") << 2.f << 0;
        // Edit type 2 passes, although the message for type 3 names only 0 and 1.
        QTest::newRow("edit type 2") << 1.f << 2;
    }
    void boundaryDefinitionsPass() {
        QFETCH(float, def);
        QFETCH(int, editType);
        DefineParameter(1, "A1", 1, QString(40, 'u'), QString(12, 'f'), def, 0, 2, 1, editType);
        QVERIFY(fake->messages.isEmpty());
        QCOMPARE(Parameter(1).value, def);
        // A unit text of 40 characters is stored as 38, and a format text of 12 as 10.
        QCOMPARE(Parameter(1).unitText.size(), 38);
        QCOMPARE(Parameter(1).formatText.size(), 10);
    }

    void formatFixedRoundsHalvesAwayFromZero_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("exact half up") << 0.125 << 2 << "0.13";
        QTest::newRow("negative half") << -2.5 << 0 << "-3";
        // As a double, 9.995 is stored a little below 9.995, so it rounds down to 9.99.
        QTest::newRow("carry") << 9.995 << 2 << "9.99"; // 9.995 is below the half as a double
        QTest::newRow("carry 2") << 99.5 << 0 << "100";
        // -0.001 rounds to zero and is shown without a minus sign.
        QTest::newRow("negative zero") << -0.001 << 2 << "0.00";
        QTest::newRow("four decimals") << 1.23456 << 4 << "1.2346";
        // 0.0078125 is exactly 2^-7, a true half in the sixth decimal, so it rounds up to
        // 0.007813.
        QTest::newRow("exact half, six decimals") << 0.0078125 << 6 << "0.007813";
        // 1e15 + 0.5 is exact in a double, and its half rounds away from zero to 1000000000000001.
        QTest::newRow("huge") << 1e15 + 0.5 << 0 << "1000000000000001";
    }
    void formatFixedRoundsHalvesAwayFromZero() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(formatFixed(value, decimals), text);
    }

    void formatFixedShortDropsTrailingZeros_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 30.0 << 1 << "30";
        // Only zeros after the point are dropped: 40 stays "40", and 30.0 loses its point as well.
        QTest::newRow("tens kept") << 40.0 << 0 << "40";
        QTest::newRow("one decimal") << 2.5 << 2 << "2.5";
        QTest::newRow("three decimals") << 0.373 << 4 << "0.373";
        // Rounding comes first: 0.37299999 to four decimals is 0.3730, which is then trimmed to
        // 0.373.
        QTest::newRow("rounded, then trimmed") << 0.37299999 << 4 << "0.373";
        QTest::newRow("negative") << -10.25 << 2 << "-10.25";
        QTest::newRow("negative zero") << -0.001 << 2 << "0";
        QTest::newRow("zero") << 0.0 << 4 << "0";
        QTest::newRow("half away from zero") << 0.125 << 2 << "0.13";
    }
    void formatFixedShortDropsTrailingZeros() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(formatFixedShort(value, decimals), text);
    }
};

QTEST_GUILESS_MAIN(TestParameterTable)
#include "tst_parametertable.moc"
