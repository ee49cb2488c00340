// The lifetime value and emissions of the drive: cash flows, present value, rate of return and
// discounted payback at their edges, the figures of a run against every method, and their
// texts as the window and the report show them.
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "analysis/LifetimeAnalysis.h"
#include "analysis/LifetimeTable.h"
#include "calc/ControlMethods.h"
#include "calc/ResultsPage.h"
#include "core/AnalysisInputs.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>

namespace {

// "None" in a data table.
constexpr double None = std::numeric_limits<double>::quiet_NaN();

CashFlows flowsOf(double initialCost, const QList<double>& yearly) {
    return CashFlows{initialCost, std::vector<double>(yearly.begin(), yearly.end())};
}

// The rate of return as a plain bisection on netPresentValue between -99 % and 1000 %.
std::optional<double> bisectedRate(const CashFlows& flows) {
    if (!(flows.initialCost > 0))
        return std::nullopt;
    double low = -0.99;
    double high = 10.0;
    double lowValue = netPresentValue(flows, low);
    const double highValue = netPresentValue(flows, high);
    if (lowValue == 0)
        return low;
    if (highValue == 0)
        return high;
    if (!std::isfinite(lowValue) || !std::isfinite(highValue) || (lowValue < 0) == (highValue < 0))
        return std::nullopt;
    while (high - low > 1e-12) {
        const double middle = (low + high) / 2;
        const double value = netPresentValue(flows, middle);
        if (value == 0)
            return middle;
        if ((value < 0) == (lowValue < 0)) {
            low = middle;
            lowValue = value;
        } else {
            high = middle;
        }
    }
    return (low + high) / 2;
}

bool near(double actual, double expected, double tolerance = 1e-9) {
    return std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}

void compareOptional(const std::optional<double>& actual, double expected) {
    if (std::isnan(expected)) {
        QVERIFY2(!actual, qPrintable(QStringLiteral("%1 instead of none").arg(actual.value_or(0))));
        return;
    }
    QVERIFY2(actual, "none");
    QVERIFY2(near(*actual, expected),
             qPrintable(QStringLiteral("%1 instead of %2").arg(*actual, 0, 'g', 17).arg(expected)));
}

// The fan defaults with a drive of 20000 and an incentive of 10 per HP (1500 in all), the
// results of their energy model run.
void runFanWithDriveCost(bool oneTime) {
    startEstimation(1);
    setFieldText(8, QStringLiteral("10.0"));
    setFieldText(9, QStringLiteral("20000"));
    setFieldText(20, oneTime ? QStringLiteral("1") : QStringLiteral("0"));
    QVERIFY(CheckDutyCycle());
    CalculateEnergy(1);
}

const MethodLifetime& figuresFor(const LifetimeResult& lifetime, const char* key) {
    for (const MethodLifetime& m : lifetime.methods)
        if (QByteArray(m.key) == key)
            return m;
    qFatal("no figures for %s", key);
}

} // namespace

class TestLifetime : public DesktopTestCase {
    Q_OBJECT
private slots:
    void cashFlows_data() {
        QTest::addColumn<bool>("oneTime");
        QTest::addColumn<double>("savings");
        QTest::addColumn<double>("escalation");
        QTest::addColumn<int>("years");
        QTest::addColumn<double>("initialCost");
        QTest::addColumn<QList<double>>("yearly");
        // Incentive 300, drive cost 2000 in every row.
        QTest::newRow("one-time incentive lowers the cost")
            << true << 1000.0 << 0.1 << 3 << 1700.0 << QList<double>{1000, 1100, 1210};
        QTest::newRow("yearly incentive comes every year")
            << false << 1000.0 << 0.1 << 3 << 2000.0 << QList<double>{1300, 1400, 1510};
        QTest::newRow("falling energy price")
            << true << 1000.0 << -0.1 << 2 << 1700.0 << QList<double>{1000, 900};
        QTest::newRow("negative savings, yearly incentive")
            << false << -500.0 << 0.0 << 2 << 2000.0 << QList<double>{-200, -200};
        QTest::newRow("one year") << true << 50.0 << 0.2 << 1 << 1700.0 << QList<double>{50};
    }
    void cashFlows() {
        QFETCH(bool, oneTime);
        QFETCH(double, savings);
        QFETCH(double, escalation);
        QFETCH(int, years);
        QFETCH(double, initialCost);
        QFETCH(QList<double>, yearly);
        CashFlowInputs in;
        in.savings = savings;
        in.incentive = 300;
        in.driveCost = 2000;
        in.kind = oneTime ? IncentiveKind::OneTime : IncentiveKind::Yearly;
        in.escalation = escalation;
        in.serviceLife = years;
        const CashFlows flows = driveCashFlows(in);
        QCOMPARE(flows.initialCost, initialCost);
        QCOMPARE(flows.yearly.size(), static_cast<std::size_t>(yearly.size()));
        for (qsizetype t = 0; t < yearly.size(); ++t)
            QVERIFY(near(flows.yearly[static_cast<std::size_t>(t)], yearly[t]));
    }

    void presentValueAndLifetimeSavings() {
        const CashFlows flows = flowsOf(1000, {600, 600});
        QVERIFY(near(netLifetimeSavings(flows), 200));
        QVERIFY(near(netPresentValue(flows, 0), 200));
        const double discounted = 600 / 1.1 + 600 / 1.21 - 1000; // 41.32...
        QVERIFY(near(netPresentValue(flows, 0.1), discounted));
        const std::vector<double> cumulative = cumulativeDiscountedCashFlow(flows, 0.1);
        QCOMPARE(cumulative.size(), std::size_t{3});
        QCOMPARE(cumulative.front(), -1000.0);
        QVERIFY(near(cumulative[1], 600 / 1.1 - 1000));
        QVERIFY(near(cumulative.back(), discounted));
        // Negative savings lose money over the whole life.
        QVERIFY(netPresentValue(flowsOf(1000, {-10, -10}), 0.05) < -1000);
    }

    void rateOfReturn_data() {
        QTest::addColumn<double>("initialCost");
        QTest::addColumn<QList<double>>("yearly");
        QTest::addColumn<double>("rate"); // None: no rate of return
        // 600 x + 600 x^2 = 1000 with x = 1 / (1 + r).
        const double x = (-600 + std::sqrt(600.0 * 600 + 4 * 600 * 1000)) / (2 * 600);
        QTest::newRow("one year at 10 %") << 1000.0 << QList<double>{1100} << 0.1;
        QTest::newRow("two years") << 1000.0 << QList<double>{600, 600} << 1 / x - 1;
        QTest::newRow("nothing to repay") << 0.0 << QList<double>{100} << None;
        QTest::newRow("incentive above the cost") << -50.0 << QList<double>{100} << None;
        QTest::newRow("negative savings") << 1000.0 << QList<double>{-10, -10} << None;
        QTest::newRow("above 1000 %") << 1.0 << QList<double>{100} << None;
        QTest::newRow("just below 1000 %") << 1000.0 << QList<double>{10999} << 9.999;
        QTest::newRow("just above -99 %") << 1000.0 << QList<double>{11} << -0.989;
        QTest::newRow("below -99 %") << 1000.0 << QList<double>{5} << None;
    }
    void rateOfReturn() {
        QFETCH(double, initialCost);
        QFETCH(QList<double>, yearly);
        QFETCH(double, rate);
        compareOptional(internalRateOfReturn(flowsOf(initialCost, yearly)), rate);
    }

    // The rate of return is the bisection of the present value, step by step: over random cash
    // flows (long lives, flows that change sign, amounts far apart) it is exactly the rate a
    // bisection on netPresentValue itself finds.
    void rateOfReturnIsTheBisectionOfThePresentValue() {
        std::mt19937_64 random(26);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int round = 0; round < 3000; ++round) {
            CashFlows flows;
            const double scale = std::pow(10.0, static_cast<int>(unit(random) * 12) - 3);
            flows.initialCost = scale * unit(random) * 100;
            const int years = 1 + static_cast<int>(unit(random) * 40);
            const double growth = unit(random) * 0.6 - 0.3;
            double flow = scale * (unit(random) * 60 - (round % 5 == 0 ? 40 : 5));
            for (int t = 0; t < years; ++t) {
                // Some lives alternate between gains and losses: their present value cancels
                // so far that the last steps of the bisection lie within rounding of 0.
                const double sign = round % 3 == 0 && t % 2 == 1 ? -1 : 1;
                flows.yearly.push_back(sign * flow + (round % 7 == 0 ? -scale * 3 : 0));
                flow *= 1 + growth;
            }
            QCOMPARE(internalRateOfReturn(flows), bisectedRate(flows));
        }
    }

    void discountedPayback_data() {
        QTest::addColumn<double>("initialCost");
        QTest::addColumn<QList<double>>("yearly");
        QTest::addColumn<double>("discountRate");
        QTest::addColumn<double>("years"); // None: not repaid within the service life
        QTest::newRow("nothing to repay") << 0.0 << QList<double>{100} << 0.05 << 0.0;
        QTest::newRow("incentive covers the cost, savings negative")
            << -1.0 << QList<double>{-100} << 0.05 << 0.0;
        QTest::newRow("half way through year two")
            << 1500.0 << QList<double>{1000, 1000} << 0.0 << 1.5;
        QTest::newRow("discounted, one year") << 1000.0 << QList<double>{1100, 1210} << 0.1 << 1.0;
        QTest::newRow("discounted, half way through year two")
            << 1500.0 << QList<double>{1100, 1210} << 0.1 << 1.5;
        QTest::newRow("in the last year") << 5000.0 << QList<double>(5, 1000) << 0.0 << 5.0;
        QTest::newRow("beyond the service life")
            << 5000.01 << QList<double>(5, 1000) << 0.0 << None;
        QTest::newRow("discounting pushes it beyond")
            << 4500.0 << QList<double>(5, 1000) << 0.05 << None;
        QTest::newRow("negative savings") << 1000.0 << QList<double>(10, -100) << 0.0 << None;
        // Repaid in year two, but the flows turn negative and take it back by the end.
        QTest::newRow("repaid, then lost")
            << 1000.0 << QList<double>{800, 800, -700} << 0.0 << None;
    }
    void discountedPayback() {
        QFETCH(double, initialCost);
        QFETCH(QList<double>, yearly);
        QFETCH(double, discountRate);
        QFETCH(double, years);
        compareOptional(::discountedPayback(flowsOf(initialCost, yearly), discountRate), years);
    }

    // Every method of the run is compared with the drive, the user curves whether switched on
    // or not, and no speed control first.
    void methodsOfTheRun_data() {
        QTest::addColumn<int>("app");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("fan") << 1
                             << QStringList{"AcrossLine", "Damper", "Vane", "Custom1", "Custom2"};
        QTest::newRow("pump") << 2 << QStringList{"AcrossLine", "Valve", "Custom1", "Custom2"};
    }
    void methodsOfTheRun() {
        QFETCH(int, app);
        QFETCH(QStringList, keys);
        startEstimation(app);
        QVERIFY(!Setup.Custom1Enabled && !Setup.Custom2Enabled);
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(app);
        const LifetimeResult lifetime = currentLifetime(app);
        QStringList found;
        for (const MethodLifetime& m : lifetime.methods) {
            found << QString::fromLatin1(m.key);
            QVERIFY(m.available);
            QCOMPARE(m.method == nullptr, found.size() == 1);
            QCOMPARE(m.flows.yearly.size(), std::size_t{15});
        }
        QCOMPARE(found, keys);
    }

    // The figures of a run follow from its own amounts: the yearly energy prices back to the
    // yearly cost, the savings are the results page's, the emissions follow the energy saved.
    void figuresOfARun_data() {
        QTest::addColumn<bool>("oneTime");
        QTest::newRow("one-time incentive") << true;
        QTest::newRow("yearly incentive") << false;
    }
    void figuresOfARun() {
        QFETCH(bool, oneTime);
        runFanWithDriveCost(oneTime);
        Analysis.EmissionFactorKgPerKWh = 0.5;
        const LifetimeResult lifetime = currentLifetime(1);
        QCOMPARE(lifetime.inputs.EmissionFactorKgPerKWh, 0.5);
        QVERIFY(lifetime.DriveAnnualKWh);
        // Each cost per hour is rounded to cents: the energy priced at 0.1 per kWh lies within
        // half a cent per operating hour of the drive's yearly cost.
        QVERIFY(std::fabs(*lifetime.DriveAnnualKWh * 0.1 - Results.FanVfdTotalCost) <=
                0.005 * 8760);
        QVERIFY(*lifetime.DriveAnnualKWh * 0.1 < Results.FanVfdTotalCost); // 0.97 drive losses
        const MethodLifetime& acrossLine = figuresFor(lifetime, "AcrossLine");
        QVERIFY(near(*acrossLine.AnnualKWh * 0.1, Results.AcrossLineTotalCost, 1e-12));
        QVERIFY(near(*acrossLine.AnnualKWh, 8760 * 150 * 0.746 / 0.95, 1e-12));

        const double incentive = 1500;
        for (const MethodLifetime& m : lifetime.methods) {
            const double total =
                m.method ? Results.*m.method->totalCost : Results.AcrossLineTotalCost;
            QCOMPARE(*m.KWhSaved, *m.AnnualKWh - *lifetime.DriveAnnualKWh);
            QCOMPARE(*m.CO2SavedKg, *m.KWhSaved * 0.5);
            QCOMPARE(m.flows.initialCost, oneTime ? 20000 - incentive : 20000);
            // The first year's savings are the results page's, the same doubles.
            QCOMPARE(m.flows.yearly.front(),
                     (total - Results.FanVfdTotalCost) + (oneTime ? 0 : incentive));
            QVERIFY(near(m.flows.yearly[1],
                         (total - Results.FanVfdTotalCost) * 1.025 + (oneTime ? 0 : incentive)));
        }
        // The user curves of 1.000 everywhere are cheaper than the drive: the drive loses
        // energy and money against them. Without a yearly incentive every year loses, so
        // there is no rate of return; with it every year still gains a little, at a rate of
        // return below zero.
        const MethodLifetime& custom = figuresFor(lifetime, "Custom1");
        QVERIFY(*custom.KWhSaved < 0 && *custom.CO2SavedKg < 0);
        QVERIFY(*custom.NPV < 0 && *custom.NetLifetimeSavings < 0);
        QVERIFY(!custom.DiscountedPaybackYears);
        if (oneTime)
            QVERIFY(!custom.IRRPercent);
        else
            QVERIFY(*custom.IRRPercent < 0 && *custom.IRRPercent > -99);
        // Against the damper the drive repays itself within the first year.
        const MethodLifetime& damper = figuresFor(lifetime, "Damper");
        QVERIFY(*damper.DiscountedPaybackYears > 0 && *damper.DiscountedPaybackYears < 1);
        QVERIFY(*damper.IRRPercent > 100);
        QVERIFY(*damper.NPV > 0 && *damper.NPV < *damper.NetLifetimeSavings);
    }

    // A method whose amounts are unavailable has none of the figures; without the drive's
    // amounts there is nothing to compare.
    void unavailableAmounts() {
        startEstimation(1);
        Setup.DamperCurve[3] = 0;
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        LifetimeResult lifetime = currentLifetime(1);
        const MethodLifetime& damper = figuresFor(lifetime, "Damper");
        QVERIFY(!damper.available);
        for (const auto* figure :
             {&damper.AnnualKWh, &damper.KWhSaved, &damper.CO2SavedKg, &damper.NetLifetimeSavings,
              &damper.NPV, &damper.IRRPercent, &damper.DiscountedPaybackYears})
            QVERIFY(!*figure);
        QVERIFY(damper.flows.yearly.empty());
        QVERIFY(figuresFor(lifetime, "Vane").available);

        CalcResults noAcrossLine = Results;
        noAcrossLine.AcrossLineAvailable = false;
        lifetime = computeLifetime(fanMethods(), noAcrossLine, Analysis, IncentiveKind::OneTime);
        QVERIFY(!figuresFor(lifetime, "AcrossLine").AnnualKWh);
        QVERIFY(figuresFor(lifetime, "Vane").AnnualKWh);

        Setup.VfdCurve[0] = 0; // the drive's efficiency
        CalculateEnergy(1);
        lifetime = currentLifetime(1);
        QVERIFY(!lifetime.DriveAnnualKWh);
        for (const MethodLifetime& m : lifetime.methods) {
            QVERIFY(!m.available);
            QVERIFY(!m.AnnualKWh && !m.NPV && !m.DiscountedPaybackYears);
        }
    }

    // Static lift makes the drive save less energy against every method; the other methods
    // use what they used.
    void staticHeadLowersTheSavings() {
        runFanWithDriveCost(true);
        const LifetimeResult cubeLaw = currentLifetime(1);
        Analysis.StaticHeadPercent = 90;
        CalculateEnergy(1);
        const LifetimeResult lifted = currentLifetime(1);
        QVERIFY(*lifted.DriveAnnualKWh > *cubeLaw.DriveAnnualKWh);
        for (std::size_t i = 0; i < lifted.methods.size(); ++i) {
            const MethodLifetime& before = cubeLaw.methods[i];
            const MethodLifetime& after = lifted.methods[i];
            QCOMPARE(*after.AnnualKWh, *before.AnnualKWh);
            QVERIFY(*after.KWhSaved < *before.KWhSaved);
            QVERIFY(*after.NPV < *before.NPV);
        }
    }

    void serviceLifeAndRatesReachTheFigures() {
        runFanWithDriveCost(true);
        Analysis.ServiceLifeYears = 1;
        Analysis.DiscountRatePercent = 0;
        Analysis.EscalationPercent = 20;
        const MethodLifetime vane = figuresFor(currentLifetime(1), "Vane");
        QCOMPARE(vane.flows.yearly.size(), std::size_t{1});
        const double savings = Results.VaneTotalCost - Results.FanVfdTotalCost;
        QCOMPARE(*vane.NetLifetimeSavings, savings - 18500);
        QCOMPARE(*vane.NPV, *vane.NetLifetimeSavings);
        QVERIFY(near(*vane.IRRPercent, (savings / 18500 - 1) * 100, 1e-7));

        Analysis.ServiceLifeYears = 40;
        Analysis.DiscountRatePercent = 30;
        const MethodLifetime long40 = figuresFor(currentLifetime(1), "Vane");
        QCOMPARE(long40.flows.yearly.size(), std::size_t{40});
        QVERIFY(near(long40.flows.yearly.back(), savings * std::pow(1.2, 39)));
    }

    // The rate of return and the discounted payback as texts, at their edges.
    void figureTexts_data() {
        QTest::addColumn<bool>("rate"); // else the discounted payback
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("rate") << true << 12.34 << "12.3 %";
        QTest::newRow("rate below zero") << true << -5.26 << "-5.3 %";
        QTest::newRow("highest rate") << true << 1000.0 << "1,000.0 %";
        QTest::newRow("no rate") << true << None << "None";
        QTest::newRow("payback") << false << 4.24 << "4.2 Years";
        QTest::newRow("nothing to repay") << false << 0.0 << "Immediate";
        QTest::newRow("under a day") << false << 0.0027 << "Immediate";
        QTest::newRow("a day") << false << 1 / 365.0 << "0.0 Years";
        QTest::newRow("beyond the service life") << false << None << "Beyond service life";
    }
    void figureTexts() {
        QFETCH(bool, rate);
        QFETCH(double, value);
        QFETCH(QString, text);
        const std::optional<double> figure =
            std::isnan(value) ? std::nullopt : std::optional<double>(value);
        QCOMPARE(rate ? irrText(figure) : discountedPaybackText(figure), text);
    }

    void inputTexts_data() {
        QTest::addColumn<int>("input");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("static head") << int(InputStaticHead) << 30.0 << "Static Head:"
                                     << "30 % of design head";
        QTest::newRow("service life") << int(InputServiceLife) << 15.0 << "Service Life:"
                                      << "15 Years";
        QTest::newRow("escalation") << int(InputEscalation) << -2.5 << "Energy Price Escalation:"
                                    << "-2.5 % per year";
        QTest::newRow("discount rate") << int(InputDiscountRate) << 0.0 << "Discount Rate:"
                                       << "0 % per year";
        QTest::newRow("emission factor") << int(InputEmissionFactor) << 0.3731 << "Emission Factor:"
                                         << "0.3731 kg CO2 per kWh";
    }
    void inputTexts() {
        QFETCH(int, input);
        QFETCH(double, value);
        QFETCH(QString, label);
        QFETCH(QString, text);
        AnalysisInputs inputs;
        inputs.*analysisInput(input).value = value;
        const LifetimeInputText shown = lifetimeInputText(inputs, input);
        QCOMPARE(shown.label, label);
        QCOMPARE(shown.value, text);
        QVERIFY(shown.value.endsWith(shown.unit));
    }

    // The rows follow the results page: no speed control, the drive with its yearly energy
    // alone, then the application's other methods, a user curve only while it is switched on.
    void rowsFollowTheResultsPage_data() {
        QTest::addColumn<int>("app");
        QTest::addColumn<bool>("custom1");
        QTest::addColumn<bool>("custom2");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QList<int>>("chartSlots");
        QTest::newRow("fan") << 1 << false << false
                             << QStringList{"No Speed Control", "Variable Frequency Drive",
                                            "Outlet Damper Control", "Inlet Vane Control"}
                             << QList<int>{0, 1, 2, 3};
        QTest::newRow("fan, second user curve")
            << 1 << false << true
            << QStringList{"No Speed Control", "Variable Frequency Drive", "Outlet Damper Control",
                           "Inlet Vane Control", "Custom Control 2"}
            << QList<int>{0, 1, 2, 3, 5};
        QTest::newRow("pump, both user curves")
            << 2 << true << true
            << QStringList{"No Speed Control", "Variable Frequency Drive",
                           "Throttling Valve Control", "Custom Control 1", "Custom Control 2"}
            << QList<int>{0, 1, 2, 4, 5};
    }
    void rowsFollowTheResultsPage() {
        QFETCH(int, app);
        QFETCH(bool, custom1);
        QFETCH(bool, custom2);
        QFETCH(QStringList, methods);
        QFETCH(QList<int>, chartSlots);
        startEstimation(app);
        Setup.Custom1Enabled = custom1;
        Setup.Custom2Enabled = custom2;
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(app);
        ShowSavings(app);
        const QList<LifetimeRow> rows =
            lifetimeRows(currentLifetime(app), applicationMethods(app), Setup);
        QStringList names;
        QList<int> rowSlots;
        for (const LifetimeRow& row : rows) {
            names << row.method;
            rowSlots << row.slot;
            QCOMPARE(row.drive, names.size() == 2);
            for (int column = 0; column < LifetimeColumnCount; ++column)
                QCOMPARE(row.cells[column].isEmpty(), row.drive && column != ColumnAnnualKWh);
        }
        QCOMPARE(names, methods);
        QCOMPARE(rowSlots, chartSlots);
        // The same methods as the results page's cost rows, in the same order.
        QStringList costRows;
        for (int row = 0; row < 6; ++row) {
            const PageControl& line = resultsPage()[pageId(PageLINE1, row)];
            if (line.visible && !line.text.isEmpty())
                costRows << line.text;
        }
        QCOMPARE(costRows, names);
        // The user curves of 1.000 use less energy than the drive.
        for (const LifetimeRow& row : rows)
            if (row.slot >= 4)
                QVERIFY2(row.cells[ColumnKWhSaved].startsWith(QLatin1Char('-')),
                         qPrintable(row.cells[ColumnKWhSaved]));
    }

    // A method whose amounts are unavailable says so in every column.
    void unavailableRowsSaySo() {
        startEstimation(1);
        Setup.DamperCurve[3] = 0;
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        const QList<LifetimeRow> rows = lifetimeRows(currentLifetime(1), fanMethods(), Setup);
        QCOMPARE(rows.at(2).method, QStringLiteral("Outlet Damper Control"));
        for (const QString& cell : rows.at(2).cells)
            QCOMPARE(cell, UnavailableText);
        QVERIFY(rows.at(3).cells[ColumnNPV].startsWith(QLatin1Char('$')));
    }
};

QTEST_GUILESS_MAIN(TestLifetime)
#include "tst_lifetime.moc"
