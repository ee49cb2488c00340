/*
 * Checks the energy model without a window: the fan and pump results from the default parameters,
 * the drive's power with and without static head, rounding to cents, reading integers and numbers
 * from field texts, the duty cycle capture and check, the recalculation gate and the method
 * buttons. Most tests start from startEstimation, change wizard fields by their number with
 * setFieldText, call CheckDutyCycle before CalculateEnergy, and read the shared Results. Expected
 * message boxes are announced to fake before the call that shows them. The anonymous helpers
 * compare arrays exactly or within a tolerance, and rebuild the plain cube-law drive as a
 * reference for the model's own computeDrive.
 */
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "TestEnvironment.h"
#include "calc/ChangeSignals.h"
#include "calc/ControlMethods.h"
#include "calc/EnergyModel.h"
#include "calc/ResultsPage.h"
#include "core/AnalysisInputs.h"
#include "core/Numbers.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

using platform::Buttons;
using platform::Icon;

namespace {

// Checks the ten points in order and fails on the first whose distance from its expectation
// exceeds tolerance, printing both values with 17 significant digits so that a difference in the
// last bit is visible.
void comparePoints(const PointArray& actual, const std::array<double, 10>& expected,
                   double tolerance) {
    for (int k = 0; k < 10; ++k) {
        if (std::fabs(actual[k] - expected[k]) > tolerance)
            QFAIL(qPrintable(QStringLiteral("point %1: %2 instead of %3")
                                 .arg(k)
                                 .arg(actual[k], 0, 'g', 17)
                                 .arg(expected[k], 0, 'g', 17)));
    }
}

// Cost per hour values are compared exactly: each is the double nearest its cents.
void compareCents(const PointArray& actual, const std::array<double, 10>& expected) {
    // A tolerance of 0.0 lets only equal values pass, because the model stores each cost per hour
    // as the double nearest its cents.
    comparePoints(actual, expected, 0.0);
}

// Exact: QCOMPARE on doubles is fuzzy and would take a cent on a large amount as equal.
void compareExactly(double actual, double expected) {
    // Uses plain != rather than QCOMPARE, and prints 17 digits so two doubles that differ only in
    // their last bits can be told apart.
    if (actual != expected)
        QFAIL(qPrintable(
            QStringLiteral("%1 instead of %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// What the charts do after each recalculation, counted while `scope` lives: the duty chart
// always, the selected graph only after a passed duty check.
void countChartSteps(QObject* scope, int& charts, int& graphs) {
    // The lambda keeps references to the caller's counters, so scope must be destroyed before they
    // are. Because scope is the connection's context, destroying it ends the counting, which
    // recalculateGate uses to go on with nothing connected.
    QObject::connect(&changeSignals(), &ChangeSignals::recalculated, scope,
                     [&charts, &graphs](bool checked) {
                         // charts counts every recalculated signal, whatever the duty check said;
                         // graphs counts only those with checked true.
                         ++charts;
                         if (checked)
                             ++graphs;
                     });
}

// The drive exactly as it was computed before static head existed: the cube law, each cost per
// hour rounded to cents, the yearly costs and their total in long double.
MethodResult cubeLawDrive(const EnergyInputs& in, const PointArray& hours) {
    // Reference result for computeDrive when StaticHead is 0; noStaticHeadKeepsTheCubeLawBitForBit
    // compares the two bit for bit, so each step keeps its own precision and order.
    MethodResult m;
    // cube(k) is the cube of the flow fraction (10 - k) / 10, so with 150 HP, k = 1 gives 0.729 ×
    // 150 = 109.35, the value fanDefaults expects.
    for (int k = 0; k < 10; ++k)
        m.HP[k] = static_cast<double>(cube(k) * in.MotorHP);
    // The losses of motor and drive are multiplied once in long double: with the defaults 0.95 ×
    // 0.97 = 0.9215.
    const long double divisor =
        static_cast<long double>(in.MotorEfficiency) * static_cast<long double>(in.DriveEfficiency);
    for (int k = 0; k < 10; ++k)
        m.CostPerHour[k] = roundToCents(0.746L * m.HP[k] * in.EnergyPrice / divisor);
    for (int k = 0; k < 10; ++k) {
        // Each yearly cost is the product in long double, narrowed to double before it is added.
        m.AnnualCost[k] = static_cast<double>(static_cast<long double>(m.CostPerHour[k]) *
                                              static_cast<long double>(hours[k]));
        // The running total is narrowed to double after every addition, so it rounds like a sum
        // kept in double.
        m.TotalCost = static_cast<double>(static_cast<long double>(m.TotalCost) + m.AnnualCost[k]);
    }
    return m;
}

// memcmp compares representations, so it also tells 0.0 from -0.0; it reads a.size() doubles from
// both arrays, which share the type PointArray.
bool sameBits(const PointArray& a, const PointArray& b) {
    return std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

// Sums in plain double, in a different order and precision than the model, so callers compare its
// result within 1e-9 only.
double sumOfProducts(const PointArray& a, const PointArray& b) {
    double total = 0;
    for (int k = 0; k < 10; ++k)
        total += a[k] * b[k];
    return total;
}

} // namespace

// Runs without widgets; DesktopTestCase gives each test its reset program state and the fake
// desktop that takes the expected message boxes.
class TestEnergyModel : public DesktopTestCase {
    Q_OBJECT
private slots:
    // The defaults: 24 hours, 7 days, 52 weeks, a 150 HP motor at 95 %, a drive at 97 % and 10.00
    // cents per kWh, which Results holds as 0.1 dollars.
    void fanDefaults() {
        startEstimation(1);
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        QCOMPARE(Results.AnnualHours, 8760);
        QCOMPARE(Results.HoursPerDay, 24);
        QCOMPARE(Results.EnergyPrice, 0.1);
        QCOMPARE(Results.MotorEfficiency, 0.95);
        QCOMPARE(Results.DriveEfficiency, 0.97);
        QCOMPARE(Results.FanDutyPercent, (std::array<int, 10>{1, 2, 9, 17, 24, 17, 13, 11, 6, 0}));
        // 24 % of 8760 hours is 2102.40; the last point's duty of 0 % leaves it no hours.
        QCOMPARE(formatFixed(Results.FanHours[4], 2), QStringLiteral("2102.40"));
        QCOMPARE(Results.FanHours[9], 0.0);
        QCOMPARE(formatFixed(Results.FanTotalHours, 2), QStringLiteral("8760.00"));

        // No speed control loses only in the motor: 150 / 0.95 × 0.746 × 0.10 = 11.7789… per hour,
        // over 8760 hours.
        const double acrossLine = 8760 * 150 / 0.95 * 0.746 * 0.10;
        QVERIFY(std::fabs(Results.AcrossLineTotalCost - acrossLine) < 1e-9);
        QVERIFY(Results.AcrossLineAvailable);

        comparePoints(Results.FanVfdHP,
                      {150, 109.35, 76.8, 51.45, 32.4, 18.75, 9.6, 4.05, 1.2, 0.15}, 1e-12);
        compareCents(Results.FanVfdCostPerHour,
                     {12.14, 8.85, 6.22, 4.17, 2.62, 1.52, 0.78, 0.33, 0.10, 0.01});
        // Damper, vane and the custom curves start at full power without the drive's loss, so
        // their first point is the no-control 11.7789… rounded to 11.78, below the drive's 12.14.
        compareCents(Results.DamperCostPerHour,
                     {11.78, 11.18, 10.53, 9.86, 9.12, 8.33, 7.45, 6.49, 5.26, 3.57});
        compareCents(Results.VaneCostPerHour,
                     {11.78, 10.60, 9.42, 8.25, 7.07, 5.89, 4.71, 3.49, 2.36, 1.13});
        // Custom 1 follows the cube law without the drive's loss: 109.35 × 0.746 × 0.10 / 0.95 =
        // 8.587…, rounded to 8.59, below the drive's 8.85.
        compareCents(Results.Custom1CostPerHour,
                     {11.78, 8.59, 6.03, 4.04, 2.54, 1.47, 0.75, 0.32, 0.09, 0.01});
        // Only two decimals of the damper's power are listed, hence the tolerance of half a
        // hundredth.
        comparePoints(Results.DamperHP,
                      {150.00, 142.33, 134.15, 125.55, 116.17, 106.11, 94.86, 82.65, 67.04, 45.45},
                      0.005);

        // Walks every fan method through its member pointers, so a method added to fanMethods() is
        // checked as well.
        for (const ControlMethod& method : fanMethods().methods) {
            const PointArray& annual = Results.*method.annualCost;
            const PointArray& perHour = Results.*method.costPerHour;
            for (int k = 0; k < 10; ++k)
                QVERIFY(std::fabs(annual[k] - perHour[k] * Results.FanHours[k]) < 1e-9);
        }
        QVERIFY(std::fabs(Results.FanVfdTotalCost -
                          sumOfProducts(Results.FanVfdCostPerHour, Results.FanHours)) < 1e-9);
        QVERIFY(std::fabs(Results.DamperTotalCost -
                          sumOfProducts(Results.DamperCostPerHour, Results.FanHours)) < 1e-9);
        // With the default setup the two custom totals are equal, and both lie below the drive's
        // because they carry no drive loss.
        QVERIFY(Results.Custom1TotalCost < Results.FanVfdTotalCost);
        QCOMPARE(Results.Custom1TotalCost, Results.Custom2TotalCost);
        QVERIFY(Results.FanVfdAvailable && Results.DamperAvailable && Results.VaneAvailable);
    }

    void pumpRunEqualsFanRun() {
        startEstimation(2);
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        // A copy of the fan run, to compare the pump run with.
        const CalcResults fan = Results;
        // A fan run leaves the pump arrays alone.
        QCOMPARE(Results.PumpVfdTotalCost, 0.0);
        QCOMPARE(Results.PumpHours[4], 0.0);

        // With the same inputs the pump's drive and valve give exactly the fan's drive and damper
        // figures.
        CalculateEnergy(2);
        QCOMPARE(Results.PumpVfdTotalCost, fan.FanVfdTotalCost);
        QCOMPARE(Results.ValveTotalCost, fan.DamperTotalCost);
        QCOMPARE(Results.PumpVfdCostPerHour, fan.FanVfdCostPerHour);
        QCOMPARE(Results.PumpHours, fan.FanHours);
        QCOMPARE(Results.PumpTotalHours, fan.FanTotalHours);
        QCOMPARE(Results.PumpDutyPercent, fan.FanDutyPercent);
        // ...and the pump run leaves the fan arrays alone.
        QCOMPARE(Results.FanVfdTotalCost, fan.FanVfdTotalCost);
        QCOMPARE(Results.VaneTotalCost, fan.VaneTotalCost);

        // The user curves, AnnualHours and the no-control total follow the latest run.
        setFieldText(5, QStringLiteral("100.0"));
        setFieldText(1, QStringLiteral("12"));
        CalculateEnergy(2);
        QCOMPARE(Results.AnnualHours, 4368);
        // Shared figures such as the custom totals and the no-control total follow this smaller
        // pump run, while the fan arrays keep the earlier run.
        QVERIFY(Results.Custom1TotalCost < fan.Custom1TotalCost);
        QVERIFY(Results.AcrossLineTotalCost < fan.AcrossLineTotalCost);
        QCOMPARE(Results.FanVfdTotalCost, fan.FanVfdTotalCost);
        QCOMPARE(Results.FanHours, fan.FanHours);
    }

    void smallMotorCostsNothingAtLowFlow() {
        startEstimation(1);
        // 1 HP at 5.00 cents: at full flow 0.746 × 0.05 / 0.9215 = 0.0405, so 0.04. From 40 % flow
        // down the cost per hour rounds to 0.
        setFieldText(5, QStringLiteral("1.0"));
        setFieldText(4, QStringLiteral("5.00"));
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        compareCents(Results.FanVfdCostPerHour, {0.04, 0.03, 0.02, 0.01, 0.01, 0.01, 0, 0, 0, 0});
        // With the default hours: 0.04 × 87.6 + 0.03 × 175.2 + 0.02 × 788.4 + 0.01 × (1489.2 +
        // 2102.4 + 1489.2) = 3.504 + 5.256 + 15.768 + 50.808 = 75.336.
        QVERIFY(std::fabs(Results.FanVfdTotalCost - 75.336) < 1e-9);
        QCOMPARE(formatFixed(Results.FanVfdTotalCost, 3), QStringLiteral("75.336"));
    }

    void zeroDutyPointCostsNothing() {
        startEstimation(1);
        // The first point moves its 1 % to the third, so the total stays 100.
        setDuty({"0", "2", "10", "17", "24", "17", "13", "11", "6", "0"});
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        QCOMPARE(Results.FanHours[0], 0.0);
        // The cost per hour is still worked out for a point with no hours; only its yearly cost
        // becomes 0.
        QCOMPARE(Results.FanVfdCostPerHour[0], 12.14);
        QCOMPARE(Results.DamperCostPerHour[0], 11.78);
        for (const ControlMethod& method : fanMethods().methods)
            QCOMPARE((Results.*method.annualCost)[0], 0.0);
    }

    void allTimeAtOnePoint() {
        startEstimation(1);
        setDuty({"0", "0", "0", "0", "100", "0", "0", "0", "0", "0"});
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        QCOMPARE(Results.FanHours[4], 8760.0);
        // 32.4 HP × 0.746 × 0.10 / 0.9215 = 2.6229…, so 2.62 per hour over all 8760 hours;
        // QCOMPARE allows a tiny relative difference here.
        QCOMPARE(Results.FanVfdTotalCost, 2.62 * 8760.0);
    }

    void annualHours_data() {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<int>("annual");
        // 24 hours, 7 days and 52 weeks give 8760, a full 365 days, while 12 hours give the plain
        // product 12 × 7 × 52 = 4368.
        QTest::newRow("whole year") << 24 << 7 << 52 << 8760;
        QTest::newRow("51 weeks") << 24 << 7 << 51 << 8568;
        QTest::newRow("half days") << 12 << 7 << 52 << 4368;
        QTest::newRow("office") << 8 << 5 << 52 << 2080;
        QTest::newRow("smallest") << 1 << 1 << 1 << 1;
        // Products beyond an int end at its limits: 999999³ gives INT_MAX, and with negative hours
        // INT_MIN.
        QTest::newRow("unchecked huge") << 999999 << 999999 << 999999 << 2147483647;
        QTest::newRow("unchecked negative") << -999999 << 999999 << 999999 << -2147483647 - 1;
    }
    void annualHours() {
        QFETCH(int, hours);
        QFETCH(int, days);
        QFETCH(int, weeks);
        QFETCH(int, annual);
        QCOMPARE(annualHoursFor(hours, days, weeks), annual);
    }

    void annualHoursFromFields() {
        startEstimation(1);
        setFieldText(3, QStringLiteral("51"));
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        // 51 weeks × 7 days × 24 hours = 8568, and the first point's 1 % of that is 85.68.
        QCOMPARE(Results.AnnualHours, 8568);
        QCOMPARE(Results.FanHours[0], 85.68);
    }

    // integerValue skips leading blanks, takes one sign and then digits until the first other
    // character; as the rows show, a stop after a negative number drops its sign, and values
    // beyond 32 bits end at the int limits.
    void integerValueCases_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "17" << 17;
        QTest::newRow("decimals stop the digits") << "12.5" << 12;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("lone minus") << "-" << 0;
        QTest::newRow("negative") << "-12" << -12;
        QTest::newRow("negative stopped loses its sign") << "-12.5" << 12;
        QTest::newRow("plus") << "+5" << 5;
        QTest::newRow("leading blanks") << "   7" << 7;
        QTest::newRow("trailing blank") << "7 " << 7;
        QTest::newRow("leading zeros") << "00005" << 5;
        QTest::newRow("beyond 32 bits") << "99999999999" << 2147483647;
        QTest::newRow("negative beyond 32 bits")
            << "-99999999999" << std::numeric_limits<int>::min();
    }
    void integerValueCases() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(integerValue(text), value);
    }

    void dutyCapture_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("total");
        // The other nine defaults add up to 99, so the first field's count decides the total: 12 +
        // 99 = 111.
        QTest::newRow("12.5 counts 12") << "12.5" << 111;
        // Only the first five characters are kept: "00005" counts 5, giving 104 rather than 149.
        QTest::newRow("000050 counts 5") << "000050" << 104;
        QTest::newRow("empty counts 0") << "" << 99;
        QTest::newRow("exactly 100") << "1" << 100;
    }
    void dutyCapture() {
        QFETCH(QString, first);
        QFETCH(int, total);
        startEstimation(1);
        setFieldText(10, first);
        QCOMPARE(captureDutyCycle(), total);
        // DutyText keeps at most the first five characters of the field.
        QCOMPARE(Results.DutyText[0], first.left(5));
        if (total != 100)
            fake->expect(Icon::Error,
                         QStringLiteral("Total Duty Cycle Percentages should equal 100%\r"
                                        "Percentages entered currently equal: %1%")
                             .arg(total),
                         Buttons::Ok);
        // A total other than 100 shows the error announced above and fails the check.
        QCOMPARE(CheckDutyCycle(), total == 100);
    }

    void dutyTotalRunningLabel() {
        startEstimation(1);
        QList<QPair<int, bool>> totals;
        int charts = 0;
        int graphs = 0;
        QObject scope;
        connect(&changeSignals(), &ChangeSignals::dutyTotalChanged, &scope,
                [&](int total, bool complete) {
                    totals.append({total, complete});
                });
        countChartSteps(&scope, charts, graphs);

        // Fields 10 to 19 hold the duty points from full flow down; field 19 is the last, 10 %
        // flow, at 0 by default.
        setFieldText(19, QStringLiteral("5")); // 10 % flow: the total becomes 105
        // Field 18 goes from its default 6 to 1, so the total is 105 - 5 = 100 and the complete
        // total starts a recalculation.
        setFieldText(18, QStringLiteral("1"));
        QVERIFY(UpdateDutyTotal());
        QCOMPARE(totals.last(), qMakePair(100, true));
        QCOMPARE(dutyTotalText(100), QStringLiteral("100%"));
        QCOMPARE(charts, 1);
        QCOMPARE(graphs, 1);
        QCOMPARE(Results.FanDutyPercent[9], 5);

        // Back to 99: the total is told as incomplete without a message box, nothing is
        // recalculated and the last captured duty stays in Results.
        setFieldText(18, QStringLiteral("0"));
        QVERIFY(UpdateDutyTotal());
        QCOMPARE(totals.last(), qMakePair(99, false));
        QCOMPARE(dutyTotalText(99), QStringLiteral("99!"));
        QCOMPARE(dutyTotalText(95), QStringLiteral("95!"));
        QCOMPARE(charts, 1); // nothing recalculated
        QCOMPARE(Results.FanDutyPercent[9], 5);
    }

    void recalculateGate() {
        startEstimation(1);
        int charts = 0;
        int graphs = 0;
        auto scope = std::make_unique<QObject>();
        countChartSteps(scope.get(), charts, graphs);
        Recalculate();
        QCOMPARE(charts, 1);
        QCOMPARE(graphs, 1);
        const double before = Results.FanVfdTotalCost;
        QVERIFY(before > 0);

        // 10 HP and a first duty of 2, giving 101 %: the check fails and the results keep the 150
        // HP run.
        setFieldText(5, QStringLiteral("10.0"));
        setFieldText(10, QStringLiteral("2"));
        fake->expect(Icon::Error,
                     QStringLiteral("Total Duty Cycle Percentages should equal 100%\r"
                                    "Percentages entered currently equal: 101%"),
                     Buttons::Ok);
        Recalculate();
        // A failed check still sends recalculated, with checked false, so only charts counts it.
        QCOMPARE(charts, 2); // the duty chart follows even a failed check
        QCOMPARE(graphs, 1);
        QCOMPARE(Results.FanVfdTotalCost, before);

        // With nothing connected the recalculation still runs.
        scope.reset();
        setFieldText(10, QStringLiteral("1"));
        Recalculate();
        QVERIFY(Results.FanVfdTotalCost < before);
    }

    void methodButtons_data() {
        QTest::addColumn<int>("appType");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("overviewApp");
        QTest::addColumn<int>("overviewMethod");
        QTest::newRow("fan drive") << 1 << "LINE2" << 1 << 1;
        QTest::newRow("fan damper") << 1 << "LINE3" << 1 << 2;
        QTest::newRow("fan vane") << 1 << "LINE4" << 1 << 3;
        QTest::newRow("fan custom 1") << 1 << "LINECUSTOM1" << 1 << 4;
        QTest::newRow("fan custom 2") << 1 << "LINECUSTOM2" << 1 << 5;
        QTest::newRow("pump drive") << 2 << "LINE2" << 2 << 1;
        QTest::newRow("pump valve") << 2 << "LINE3" << 2 << 3;
        // Pumps have no vane, so its button opens the fan's third method.
        QTest::newRow("pump, hidden vane button") << 2 << "LINE4" << 1 << 3;
        QTest::newRow("pump custom 1") << 2 << "LINECUSTOM1" << 2 << 4;
        QTest::newRow("pump custom 2") << 2 << "LINECUSTOM2" << 2 << 5;
    }
    void methodButtons() {
        QFETCH(int, appType);
        QFETCH(QString, button);
        QFETCH(int, overviewApp);
        QFETCH(int, overviewMethod);
        startEstimation(appType);
        QVERIFY(methodButtonClick(button));
        QCOMPARE(Shared.OverviewAppType, overviewApp);
        QCOMPARE(Shared.OverviewMethod, overviewMethod);
        // The model ran for that application, the results page did not.
        QVERIFY((overviewApp == 1 ? Results.FanVfdTotalCost : Results.PumpVfdTotalCost) > 0);
        // Clicking a method button runs the model for the overview but leaves the results page
        // unfilled.
        QVERIFY(resultsPage().value(QStringLiteral("VAL1")).text.isEmpty());
    }

    void methodButtonGates() {
        startEstimation(1);
        // No speed control only shows its explanation; the click returns false and the model does
        // not run.
        fake->expect(Icon::Information,
                     QStringLiteral("No Speed Control: Energy Cost when the motor is running "
                                    "across the line."),
                     Buttons::Ok);
        QVERIFY(!methodButtonClick(QStringLiteral("LINE1")));
        QCOMPARE(Results.FanVfdTotalCost, 0.0);
        // A duty total of 99 makes the button show the duty error and return false, leaving the
        // overview method as it was and the model unrun.
        setFieldText(10, QStringLiteral("0"));
        fake->expect(Icon::Error,
                     QStringLiteral("Total Duty Cycle Percentages should equal 100%\r"
                                    "Percentages entered currently equal: 99%"),
                     Buttons::Ok);
        Shared.OverviewMethod = 1;
        QVERIFY(!methodButtonClick(QStringLiteral("LINE3")));
        QCOMPARE(Shared.OverviewMethod, 1);
        QCOMPARE(Results.FanVfdTotalCost, 0.0);
    }

    void otherApplicationOnlyReadsInputs() {
        startEstimation(1);
        QVERIFY(CheckDutyCycle());
        // Application 3 reads the inputs but computes nothing: the price stays in cents, the hours
        // at 0 and the fan's totals empty.
        CalculateEnergy(3);
        QCOMPARE(Results.MotorHP, 150.0);
        QCOMPARE(Results.EnergyPrice, 10.0); // read, not converted
        QCOMPARE(Results.AnnualHours, 0);
        QCOMPARE(Results.FanVfdTotalCost, 0.0);
    }

    void cubeCases() {
        // The cubes of the flow fractions 1.0 down to 0.1.
        const double expected[10] = {1.0,   0.729, 0.512, 0.343, 0.216,
                                     0.125, 0.064, 0.027, 0.008, 0.001};
        for (int k = 0; k < 10; ++k)
            QVERIFY(std::fabs(static_cast<double>(cube(k)) - expected[k]) < 1e-15);
    }

    void roundToCentsCases_data() {
        QTest::addColumn<double>("input");
        QTest::addColumn<double>("cents");
        QTest::newRow("down") << 12.1432 << 12.14;
        QTest::newRow("up") << 8.8479 << 8.85;
        // Halves round away from zero on both signs.
        QTest::newRow("half away from zero") << 0.125 << 0.13;
        QTest::newRow("negative half") << -0.125 << -0.13;
        QTest::newRow("below a half cent") << 0.0049 << 0.0;
        QTest::newRow("half cent") << 0.005 << 0.01;
        // The double nearest 2.345 lies just below it, yet the digits decide and it rounds up.
        QTest::newRow("2.345 by its digits") << 2.345 << 2.35;
        QTest::newRow("-2.345 by its digits") << -2.345 << -2.35;
        // Amounts too large to carry cents come back unchanged.
        QTest::newRow("huge") << 1e20 << 1e20;
        QTest::newRow("huge negative") << -1.234e19 << -1.234e19;
        // The double of 12345678901234.565 is ...234.564453125: .5645 to eighteen digits.
        QTest::newRow("large with cents") << 12345678901234.565 << 12345678901234.56;
        QTest::newRow("zero") << 0.0 << 0.0;
    }
    void roundToCentsCases() {
        QFETCH(double, input);
        QFETCH(double, cents);
        compareExactly(roundToCents(static_cast<long double>(input)), cents);
    }

    void roundToCentsTakesEighteenDigitsFirst() {
        // Just below half a cent, closer than the eighteenth digit: counts as the half.
        const long double nearHalf = 0.015L - 1e-21L;
        QVERIFY(nearHalf < 0.015L);
        QCOMPARE(roundToCents(nearHalf), 0.02);
        QCOMPARE(roundToCents(-nearHalf), -0.02);
        // Clearly below: down.
        QCOMPARE(roundToCents(0.015L - 1e-15L), 0.01);
        // A large amount: its eighteenth digit lies at the fifth decimal, so .444999 is taken
        // as .44500 first and then rounds up, although it lies well below the half cent.
        compareExactly(roundToCents(1234567890123.444999L), 1234567890123.45);
        compareExactly(roundToCents(-1234567890123.444999L), -1234567890123.45);
        compareExactly(roundToCents(1234567890123.444949L), 1234567890123.44);
        // 5000 HP at 100 cents over a stored curve entry of 0.0001: tens of millions an hour.
        compareExactly(roundToCents(74600000.00499999997L), 74600000.01);
        // Infinity passes through rounding unchanged.
        QVERIFY(std::isinf(roundToCents(std::numeric_limits<long double>::infinity())));
    }

    void zeroCurveEntryMarksMethodUnavailable() {
        startEstimation(1);
        // A zero anywhere in a method's curve makes that method unavailable and zeroes all of its
        // arrays and its total, while the other methods stay available.
        Setup.DamperCurve[9] = 0;
        Setup.Custom2Curve[0] = 0;
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        QVERIFY(!Results.DamperAvailable);
        QVERIFY(!Results.Custom2Available);
        QVERIFY(Results.VaneAvailable && Results.FanVfdAvailable && Results.Custom1Available);
        for (int k = 0; k < 10; ++k) {
            QCOMPARE(Results.DamperHP[k], 0.0);
            QCOMPARE(Results.DamperCostPerHour[k], 0.0);
            QCOMPARE(Results.DamperAnnualCost[k], 0.0);
            QCOMPARE(Results.Custom2HP[k], 0.0);
        }
        QCOMPARE(Results.DamperTotalCost, 0.0);
        QCOMPARE(Results.VaneCostPerHour[0], 11.78);

        // Fixed curve: available again on the next run.
        Setup.DamperCurve[9] = 0.0033;
        CalculateEnergy(1);
        QVERIFY(Results.DamperAvailable);
        QCOMPARE(Results.DamperCostPerHour[9], 3.57);
    }

    void zeroDivisorsNeverGiveInfinity_data() {
        QTest::addColumn<double>("driveEfficiency");
        QTest::addColumn<QString>("motorEfficiency");
        QTest::addColumn<QString>("motorHP");
        QTest::addColumn<bool>("driveAvailable");
        QTest::addColumn<bool>("othersAvailable");
        // With the drive's efficiency at 0 only the drive becomes unavailable; a motor efficiency
        // of 0 or a motor power of 1e308 makes every method and the no-control figure unavailable.
        QTest::newRow("drive efficiency 0") << 0.0 << "95.0"
                                            << "150.0" << false << true;
        QTest::newRow("motor efficiency 0 (not yet checked)") << 0.97 << "0"
                                                              << "150.0" << false << false;
        QTest::newRow("motor power 0 and efficiency 0") << 0.97 << "0"
                                                        << "0" << false << false;
        QTest::newRow("overflowing motor power") << 0.97 << "95.0"
                                                 << "1e308" << false << false;
    }
    void zeroDivisorsNeverGiveInfinity() {
        QFETCH(double, driveEfficiency);
        QFETCH(QString, motorEfficiency);
        QFETCH(QString, motorHP);
        QFETCH(bool, driveAvailable);
        QFETCH(bool, othersAvailable);
        // Each application starts from a fresh estimation, and every array of both applications'
        // methods must stay finite, including the ones the run did not compute.
        for (int app : {1, 2}) {
            startEstimation(app);
            // The first entry of the drive's curve is used here as the drive's efficiency, 0.97 by
            // default.
            Setup.VfdCurve[0] = driveEfficiency;
            setFieldText(6, motorEfficiency);
            setFieldText(5, motorHP);
            QVERIFY(CheckDutyCycle());
            CalculateEnergy(app);
            QCOMPARE(app == 1 ? Results.FanVfdAvailable : Results.PumpVfdAvailable, driveAvailable);
            QCOMPARE(Results.Custom1Available, othersAvailable);
            QCOMPARE(Results.AcrossLineAvailable, othersAvailable);
            const CalcResults& r = Results;
            for (const ApplicationMethods* application : {&fanMethods(), &pumpMethods()}) {
                for (const ControlMethod& method : application->methods) {
                    for (const PointArray* a :
                         {&(r.*method.hp), &(r.*method.costPerHour), &(r.*method.annualCost)})
                        for (double v : *a)
                            QVERIFY(std::isfinite(v));
                    QVERIFY(std::isfinite(r.*method.totalCost));
                }
            }
            QVERIFY(std::isfinite(r.AcrossLineTotalCost) && std::isfinite(r.MotorHP));
        }
    }

    // fieldNumber reads spaces, one sign, digits with one point and an exponent, stopping at the
    // first character that does not fit; values beyond a double end at its largest value and
    // values below its smallest at 0.
    void fieldNumberCases_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("fixed") << "10.00" << 10.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks") << "  7.5" << 7.5;
        QTest::newRow("sign") << "-5" << -5.0;
        QTest::newRow("exponent") << "1.5E2" << 150.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("two points") << "1.2.3" << 1.2;
        QTest::newRow("minus inside") << "1-2" << 1.0;
        QTest::newRow("lone minus") << "-" << 0.0;
        QTest::newRow("letters") << "inf" << 0.0;
        QTest::newRow("too large") << "1e999" << std::numeric_limits<double>::max();
        QTest::newRow("too small") << "1e-999" << 0.0;
        // Beyond a double either way: decided by the size, not by the exponent's sign.
        QTest::newRow("large, negative exponent")
            << QStringLiteral("1") + QString(400, '0') + QStringLiteral("e-5")
            << std::numeric_limits<double>::max();
        QTest::newRow("small, no exponent")
            << QStringLiteral("0.") + QString(400, '0') + QStringLiteral("1") << 0.0;
        // Only a space counts as a blank: a leading tab stops the reading at once.
        QTest::newRow("tab is no blank") << "\t42" << 0.0;
    }
    void fieldNumberCases() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(fieldNumber(text), value);
    }

    // Without static head the drive is the cube law to the last bit, whatever the inputs.
    void noStaticHeadKeepsTheCubeLawBitForBit() {
        // A fixed seed keeps the 5000 random cases the same on every run.
        std::mt19937_64 random(20260511);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int run = 0; run < 5000; ++run) {
            EnergyInputs in;
            // Motor power from 0.2 to 5000 HP in tenths, efficiencies in thousandths (motor 0.5 to
            // 1, drive 0.001 to 1), a price of up to 1 in steps of 0.0001, and each point's hours
            // up to a tenth of the year's, in tenths.
            in.MotorHP = std::round((0.2 + unit(random) * 4999.8) * 10) / 10;
            in.MotorEfficiency = std::round(500 + unit(random) * 500) / 1000;
            in.DriveEfficiency = std::round(1 + unit(random) * 999) / 1000;
            in.EnergyPrice = std::round(unit(random) * 10000) / 100 / 100;
            in.AnnualHours = static_cast<int>(unit(random) * 8760);
            in.StaticHead = 0;
            PointArray hours{};
            for (double& h : hours)
                h = std::round(unit(random) * in.AnnualHours) / 10;
            // With StaticHead 0, computeDrive must equal the reference in every bit of power, cost
            // per hour, yearly cost and total.
            const MethodResult now = computeDrive(in, hours);
            const MethodResult before = cubeLawDrive(in, hours);
            QVERIFY(now.Available);
            QVERIFY2(sameBits(now.HP, before.HP), qPrintable(QString::number(run)));
            QVERIFY(sameBits(now.CostPerHour, before.CostPerHour));
            QVERIFY(sameBits(now.AnnualCost, before.AnnualCost));
            QVERIFY(std::memcmp(&now.TotalCost, &before.TotalCost, sizeof(double)) == 0);
        }
    }

    // Static head changes the drive's power along the system curve and nothing else.
    void staticHeadChangesOnlyTheDrive_data() {
        QTest::addColumn<int>("app");
        QTest::addColumn<double>("staticHead");
        QTest::addColumn<double>("tenPercentHP"); // 150 HP at 10 % flow, worked out by hand
        QTest::newRow("fan, cube law") << 1 << 0.0 << 0.15;
        // At 10 % flow with 30 % static head: 150 × 0.1 × (0.3 + 0.7 × 0.01) = 15 × 0.307 = 4.605.
        QTest::newRow("fan, 30 %") << 1 << 30.0 << 4.605;
        QTest::newRow("fan, 90 %") << 1 << 90.0 << 13.515;
        QTest::newRow("pump, 90 %") << 2 << 90.0 << 13.515;
        // 0.1 % static head: 15 × (0.001 + 0.999 × 0.01) = 15 × 0.01099 = 0.16485.
        QTest::newRow("pump, 0.1 %") << 2 << 0.1 << 0.16485;
    }
    void staticHeadChangesOnlyTheDrive() {
        QFETCH(int, app);
        QFETCH(double, staticHead);
        QFETCH(double, tenPercentHP);
        startEstimation(app);
        Setup.Custom1Enabled = true;
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(app);
        const CalcResults cubeLaw = Results;
        // The first run, without static head, is kept as the cube-law reference for the second.
        Analysis.StaticHeadPercent = staticHead;
        CalculateEnergy(app);

        const ApplicationMethods& methods = applicationMethods(app);
        const ControlMethod& drive = methods.drive();
        const PointArray& hp = Results.*drive.hp;
        const double h = staticHead / 100;
        // At full flow q is 1, so h + (1 - h) × 1 = 1 and the power is the full 150 HP.
        QCOMPARE(hp[0], 150.0); // full flow needs full power with any system curve
        QVERIFY(std::fabs(hp[9] - tenPercentHP) < 1e-12);
        for (int k = 0; k < 10; ++k) {
            const double q = (10 - k) / 10.0;
            // The system curve: power is full power × q × (h + (1 - h) × q²), with q the flow
            // fraction and h the static head as a fraction.
            QVERIFY(std::fabs(hp[k] - 150 * q * (h + (1 - h) * q * q)) < 1e-12);
            // Static lift never lets the power fall faster than the cube law.
            QVERIFY(hp[k] >= (cubeLaw.*drive.hp)[k]);
        }
        QCOMPARE(sameBits(hp, cubeLaw.*drive.hp), staticHead == 0);
        QVERIFY(Results.*drive.totalCost >= cubeLaw.*drive.totalCost);
        // Every method other than the drive, and the no-control total, must keep its cube-law
        // figures exactly.
        for (const ControlMethod& method : methods.methods) {
            if (method.isDrive())
                continue;
            QVERIFY(sameBits(Results.*method.hp, cubeLaw.*method.hp));
            QVERIFY(sameBits(Results.*method.costPerHour, cubeLaw.*method.costPerHour));
            QCOMPARE(Results.*method.totalCost, cubeLaw.*method.totalCost);
        }
        QCOMPARE(Results.AcrossLineTotalCost, cubeLaw.AcrossLineTotalCost);
    }

    void fieldsFromParameters() {
        startEstimation(1);
        // The default field texts carry their display decimals, such as 10.00 cents and 150.0 HP,
        // and fields are named A101 to A120.
        QCOMPARE(fieldText(1), QStringLiteral("24"));
        QCOMPARE(fieldText(4), QStringLiteral("10.00"));
        QCOMPARE(fieldText(5), QStringLiteral("150.0"));
        QCOMPARE(fieldText(9), QStringLiteral("0"));
        QCOMPARE(fieldText(14), QStringLiteral("24"));
        QCOMPARE(fieldText(20), QStringLiteral("1"));
        QCOMPARE(fieldName(1), QStringLiteral("A101"));
        QCOMPARE(fieldName(20), QStringLiteral("A120"));
        setFieldText(5, QStringLiteral("75.5"));
        storeFieldsToParameters();
        // Parameters hold float, hence the 75.5f; fields 0 and 21 lie outside 1 to 20 and read as
        // empty.
        QCOMPARE(Parameter(5).value, 75.5f);
        QVERIFY(fieldText(0).isEmpty());
        QVERIFY(fieldText(21).isEmpty());
    }
};

// No widgets are needed; QTEST_GUILESS_MAIN starts the tests without a GUI application.
QTEST_GUILESS_MAIN(TestEnergyModel)
#include "tst_energymodel.moc"
