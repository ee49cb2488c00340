/*
 * Qt Test cases that check how the estimation charts are built and refilled from calculation
 * results. They cover the six graph charts' fixed setup, and which series slots are active, titled
 * and filled for fan and pump applications and for custom methods. They also cover the axis
 * titles, the duty-cycle chart, the lifetime chart, the view settings and the fill patterns. Most
 * cases act on process-wide state (Charts, Results, Setup, Shared) and read it back, so init
 * resets it to the sample results before each one. The recalculation cases install the chart steps
 * and listen to ChangeSignals to check what the charts hold each time views are told of a change.
 */
#include "ChartFixtures.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "TestEnvironment.h"
#include "calc/Calculation.h"
#include "calc/ChangeSignals.h"
#include "calc/InputBinding.h"
#include "calc/WizardFields.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartPicture.h"
#include "charts/EstimationCharts.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using platform::Buttons;
using platform::Icon;

namespace {

// The values of a series after the point (0, 0), from 10 % to 100 % flow.
QList<double> valuesOf(const ChartSeries& s, bool horizontal) {
    // Index 0 is skipped because every series starts at the origin. On the horizontal bar chart
    // the value lies on x and the flow on y, so the coordinate read is swapped.
    QList<double> out;
    for (qsizetype i = 1; i < s.points.size(); ++i)
        out << (horizontal ? s.points[i].x() : s.points[i].y());
    return out;
}

// Reverses the first ten entries, so a[9] becomes the value at 10 % flow and a[0] the value at 100
// %. The dutyChart case shows the same order: point i takes duty[10 - i]. The array needs at least
// ten entries.
template <typename Array> QList<double> expected(const Array& a) {
    QList<double> out;
    for (int i = 9; i >= 0; --i)
        out << static_cast<double>(a[i]);
    return out;
}

// Every chart has eleven points on the series, from (0, 0), at flows 0, 10, .. 100.
void verifyPointsOf(int slot, const QList<double>& values) {
    // Checks the same slot in every graph chart, since one fill writes all of them from the same
    // results.
    for (int c = 0; c < GraphChartCount; ++c) {
        const ChartSeries& s = Charts.Graph[c].series[slot];
        // Chart index 2 is the horizontal bar chart (see fixedSetup), where flow runs up the y
        // axis.
        const bool horizontal = c == 2;
        QCOMPARE(s.points.size(), 11);
        QCOMPARE(s.points.first(), QPointF(0, 0));
        // Point i sits at 10 * i % flow, including the origin at i = 0; for example, point 6 is at
        // 60 %.
        for (int i = 0; i <= 10; ++i)
            QCOMPARE(horizontal ? s.points[i].y() : s.points[i].x(), 10.0 * i);
        QCOMPARE(valuesOf(s, horizontal), values);
    }
}

// An inactive slot is not emptied: each graph chart keeps exactly the origin point in it.
void verifyOnlyZeroPoint(int slot) {
    for (const ChartModel& chart : Charts.Graph) {
        QCOMPARE(chart.series[slot].points.size(), 1);
        QCOMPARE(chart.series[slot].points.first(), QPointF(0, 0));
    }
}

// Gives the slots' active flags in slot order, so a chart's whole slot state compares as one list.
QList<bool> activeFlags(const ChartModel& chart) {
    QList<bool> out;
    for (const ChartSeries& s : chart.series)
        out << s.active;
    return out;
}

// Series titles in slot order; an unused slot contributes an empty string.
QStringList titlesOf(const ChartModel& chart) {
    QStringList out;
    for (const ChartSeries& s : chart.series)
        out << s.title;
    return out;
}

} // namespace

// Qt Test runs init before and cleanup after every test slot, so each case starts from the sample
// results with application type 1.
class TestChartFill : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() {
        DesktopTestCase::init();
        FillSampleResults();
        // Type 1 gives the fan titles and fan result arrays; pump cases set 2 themselves after
        // this.
        Shared.AppType = 1;
    }
    void cleanup() { DesktopTestCase::cleanup(); }

    // The lifetime chart: a line for each method the results page shows, in its slot color (no
    // speed control in purple), from minus the drive's cost at year 0 to the end of the
    // service life; a method without figures has none; a grey line at 0 out of the legend.
    void lifetimeChart() {
        // Three years at 10 % discount; each line starts at -1000 and adds year t's flow divided
        // by 1.1^t.
        LifetimeResult lifetime;
        lifetime.inputs.ServiceLifeYears = 3;
        lifetime.inputs.DiscountRatePercent = 10;
        // Only an available method gets cash flows: the 1000 paid at year 0 plus one value per
        // year. An unavailable one keeps none.
        const auto figures = [](const char* key, const ControlMethod* method, bool available,
                                std::vector<double> yearly) {
            MethodLifetime m;
            m.key = key;
            m.method = method;
            m.available = available;
            if (available)
                m.flows = CashFlows{1000, std::move(yearly)};
            return m;
        };
        const ApplicationMethods& fan = fanMethods();
        // Vane has no figures and Custom1 is switched off below, so three lines remain. The
        // method's index in the fan list sets the slot color: Damper (index 1) takes slotColor(2)
        // and Custom2 (index 4) takes slotColor(5). The across-the-line entry has no method and is
        // drawn in purple.
        lifetime.methods = {figures("AcrossLine", nullptr, true, {600, 600, 600}),
                            figures("Damper", &fan.methods[1], true, {400, 440, 484}),
                            figures("Vane", &fan.methods[2], false, {}),
                            figures("Custom1", &fan.methods[3], true, {1, 1, 1}),
                            figures("Custom2", &fan.methods[4], true, {-50, -50, -50})};
        // Custom1 has figures, but its disabled setup switch drops it just as the missing figures
        // drop Vane.
        Setup.Custom1Enabled = false;
        Setup.Custom2Enabled = true;
        const ChartModel chart = buildLifetimeChart(lifetime, Setup);

        // The lifetime chart is flat, and its bottom axis is fixed to the service life, 0 to 3
        // years.
        QVERIFY(!chart.view.enabled);
        QCOMPARE(chart.bottomFixed->min, 0.0);
        QCOMPARE(chart.bottomFixed->max, 3.0);
        // The unnamed fourth series is the break-even line, always placed last.
        QCOMPARE(titlesOf(chart), (QStringList{"No Speed Control", "Outlet Damper Control",
                                               "Custom Control 2", QString()}));
        const QList<QColor> colors{QColor(128, 0, 128), slotColor(2), slotColor(5),
                                   QColor(128, 128, 128)};
        // Damper worked through: 400/1.1, 440/1.21 and 484/1.331 are each 363.64. So its points
        // run -1000, -636.36, -272.73, 90.91.
        const QList<QList<double>> yearly{{600, 600, 600}, {400, 440, 484}, {-50, -50, -50}};
        for (int i = 0; i < 3; ++i) {
            const ChartSeries& line = chart.series[i];
            QCOMPARE(line.color, colors[i]);
            QCOMPARE(line.kind, SeriesKind::Line);
            QVERIFY(line.inLegend);
            QCOMPARE(line.points.size(), 4);
            // Year 0 is minus the drive's cost; later years accumulate discounted flows, compared
            // within 1e-9.
            double paid = -1000;
            for (int t = 0; t <= 3; ++t) {
                if (t > 0)
                    paid += yearly[i][t - 1] / std::pow(1.1, t);
                QCOMPARE(line.points[t].x(), double(t));
                QVERIFY(std::fabs(line.points[t].y() - paid) < 1e-9);
            }
        }
        // A grey line along y = 0 across the service life, kept out of the legend.
        const ChartSeries& breakEven = chart.series.last();
        QCOMPARE(breakEven.color, colors.last());
        QVERIFY(!breakEven.inLegend);
        QCOMPARE(breakEven.points, (QList<QPointF>{QPointF(0, 0), QPointF(3, 0)}));

        // Every line shows in its color where the report draws it.
        const QImage image = renderChartImage(chart, reportPictureSize(QSizeF(190, 122)));
        // For each line color, counts pixels whose summed RGB distance to that color is under 60.
        // More than 100 such pixels means the line was drawn visibly at report size.
        for (int i = 0; i < 3; ++i) {
            int near = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    near += std::abs(c.red() - colors[i].red()) +
                                std::abs(c.green() - colors[i].green()) +
                                std::abs(c.blue() - colors[i].blue()) <
                            60;
                }
            QVERIFY2(near > 100, qPrintable(colors[i].name()));
        }
    }

    void fixedSetup() {
        QStringList kinds;
        // Every graph chart has five slots colored slotColor(1) to slotColor(5), all of the same
        // kind within a chart. The kind differs per chart index, as checked below.
        for (int c = 0; c < GraphChartCount; ++c) {
            const ChartModel& chart = Charts.Graph[c];
            QCOMPARE(chart.name, QStringLiteral("Chart%1").arg(c + 1));
            QCOMPARE(chart.seriesCount(), 5);
            QCOMPARE(chart.background, QColor(Qt::white));
            QVERIFY(chart.backWallTransparent);
            QCOMPARE(chart.leftWall, QColor(192, 192, 192));
            QVERIFY(chart.legendVisible);
            QVERIFY(chart.legendDividers);
            QVERIFY(chart.view.enabled);
            QCOMPARE(chart.view.depth, 15);
            QVERIFY(chart.view.orthogonal);
            QCOMPARE(chart.view.rotation, 345);
            for (int slot = 0; slot < 5; ++slot) {
                QCOMPARE(chart.series[slot].color, slotColor(slot + 1));
                QCOMPARE(chart.series[slot].kind, chart.series[0].kind);
            }
        }
        QCOMPARE(Charts.Graph[0].series[0].kind, SeriesKind::Area);
        QCOMPARE(Charts.Graph[1].series[0].kind, SeriesKind::Line);
        QCOMPARE(Charts.Graph[2].series[0].kind, SeriesKind::HorizBar);
        QCOMPARE(Charts.Graph[3].series[0].kind, SeriesKind::Point);
        QCOMPARE(Charts.Graph[4].series[0].kind, SeriesKind::Bar);
        // The fast-line chart alone sets a pen width, 2.
        QCOMPARE(Charts.Graph[5].series[0].kind, SeriesKind::FastLine);
        QCOMPARE(Charts.Graph[5].series[0].penWidth, 2);
        QCOMPARE(slotColor(1), QColor(0, 255, 0));
        QCOMPARE(slotColor(2), QColor(255, 0, 0));
        QCOMPARE(slotColor(3), QColor(0, 0, 255));
        QCOMPARE(slotColor(4), QColor(0, 128, 0));
        QCOMPARE(slotColor(5), QColor(255, 255, 0));

        const ChartModel& duty = Charts.DutyChart;
        QCOMPARE(duty.name, QStringLiteral("DutyChart"));
        QCOMPARE(duty.title, QStringLiteral("Duty Cycle"));
        QVERIFY(!duty.legendVisible);
        QCOMPARE(duty.bottomAxisTitle, QStringLiteral("Flow (%)"));
        QCOMPARE(duty.leftAxisTitle, QStringLiteral("Time (%)"));
        // The duty chart's flow axis is fixed at 0 to 105, so it reaches past the last bar at 100
        // % flow.
        QVERIFY(duty.bottomFixed.has_value());
        QCOMPARE(duty.bottomFixed->min, 0.0);
        QCOMPARE(duty.bottomFixed->max, 105.0);
        // value_or(-1) makes an unset left minimum fail the comparison with 0.
        QCOMPARE(duty.leftFixedMin.value_or(-1), 0.0);
        QCOMPARE(duty.rightMarginPercent, 5.0);
        QVERIFY(!duty.allowScroll);
        QCOMPARE(duty.background, QColor(244, 248, 255));
        QCOMPARE(duty.seriesCount(), 1);
        QCOMPARE(duty.series[0].name, QStringLiteral("DutySeries1"));
        QCOMPARE(duty.series[0].color, QColor(Qt::blue));
        QVERIFY(duty.series[0].gradient);
        QVERIFY(!duty.series[0].inLegend);
    }

    // Fan cost graph with no custom methods: the three fan methods fill slots 0 to 2, and slots 3
    // and 4 stay inactive and untitled.
    void fanCostGraphWithoutCustomMethods() {
        FillCostGraph();
        for (int c = 0; c < GraphChartCount; ++c) {
            const ChartModel& chart = Charts.Graph[c];
            QCOMPARE(chart.title, QStringLiteral("Annual Operating Cost / Fan Application"));
            QCOMPARE(activeFlags(chart), (QList<bool>{true, true, true, false, false}));
            QCOMPARE(titlesOf(chart),
                     (QStringList{"Inverter", "Outlet Damper", "Inlet Vane", "", ""}));
            // On the cost graph slot 2 is in the legend; the single-series graphs take it out.
            QVERIFY(chart.series[2].inLegend);
        }
        verifyPointsOf(0, expected(Results.FanVfdAnnualCost));
        verifyPointsOf(1, expected(Results.DamperAnnualCost));
        verifyPointsOf(2, expected(Results.VaneAnnualCost));
        verifyOnlyZeroPoint(3);
        verifyOnlyZeroPoint(4);
    }

    // On a pump only two methods apply, so slot 2 goes inactive. Custom1 takes slot 3 with the
    // name from the setup and the slot color (0, 128, 0).
    void pumpCostGraphWithCustom1() {
        Shared.AppType = 2;
        Setup.Custom1Enabled = true;
        Setup.Custom1Name = QStringLiteral("Eddy Coupling");
        FillCostGraph();
        for (const ChartModel& chart : Charts.Graph) {
            QCOMPARE(chart.title, QStringLiteral("Annual Operating Cost / Pumping Application"));
            QCOMPARE(activeFlags(chart), (QList<bool>{true, true, false, true, false}));
            QCOMPARE(titlesOf(chart),
                     (QStringList{"Inverter", "Throttling Valve", "", "Eddy Coupling", ""}));
            QCOMPARE(chart.series[3].color, QColor(0, 128, 0));
        }
        verifyPointsOf(0, expected(Results.PumpVfdAnnualCost));
        verifyPointsOf(1, expected(Results.ValveAnnualCost));
        verifyOnlyZeroPoint(2);
        verifyPointsOf(3, expected(Results.Custom1AnnualCost));
        verifyOnlyZeroPoint(4);
    }

    // All four on/off combinations of the two custom methods.
    void customSlots_data() {
        QTest::addColumn<bool>("custom1");
        QTest::addColumn<bool>("custom2");
        QTest::newRow("none") << false << false;
        QTest::newRow("first") << true << false;
        QTest::newRow("second") << false << true;
        QTest::newRow("both") << true << true;
    }
    void customSlots() {
        QFETCH(bool, custom1);
        QFETCH(bool, custom2);
        Setup.Custom1Enabled = custom1;
        Setup.Custom2Enabled = custom2;
        Setup.Custom1Name = QStringLiteral("Magnetic");
        Setup.Custom2Name = QStringLiteral("Two Speed");
        FillCostGraph();
        // MethodNames[3] and [4] carry a custom name only while that method is enabled, and are
        // otherwise empty.
        QCOMPARE(Charts.MethodNames[3], custom1 ? QStringLiteral("Magnetic") : QString());
        QCOMPARE(Charts.MethodNames[4], custom2 ? QStringLiteral("Two Speed") : QString());
        for (const ChartModel& chart : Charts.Graph) {
            QCOMPARE(chart.series[3].active, custom1);
            QCOMPARE(chart.series[4].active, custom2);
        }
        if (custom1)
            verifyPointsOf(3, expected(Results.Custom1AnnualCost));
        else
            verifyOnlyZeroPoint(3);
        if (custom2)
            verifyPointsOf(4, expected(Results.Custom2AnnualCost));
        else
            verifyOnlyZeroPoint(4);
    }

    // Selection entries 0 to 2 pick cost, hours or time. The expected titles keep their trailing
    // blank.
    void axisTitles_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("valueTitle");
        QTest::newRow("cost") << 0 << "Operating cost $ ";
        QTest::newRow("hours") << 1 << "Annual Hours ";
        QTest::newRow("time") << 2 << "Percentage Time (%) ";
    }
    // The builder draws from what it is given: the process-wide results, setup, application
    // and charts (a fan, the sample costs, no custom methods) neither leak in nor change.
    void builderTakesOnlyItsInputs() {
        // The values differ from the process-wide sample results, so data taken from the wrong
        // source would show.
        CalcResults results;
        results.ValveAnnualCost.fill(7); // the sample results differ
        SetupOptions setup;
        setup.Custom2Enabled = true;
        setup.Custom2Name = QStringLiteral("Eddy Coupling");
        // A copy of the global horizontal bar chart, used to prove the builder leaves it
        // untouched.
        const ChartModel before = Charts.Graph[2];
        // Chart number 3 with application type 2 builds "Chart3", the horizontal bar chart, for a
        // pump. It uses the local results and setup only.
        const ChartModel chart =
            buildGraphChart(EstimationGraph::Cost, 3, ChartView3D{}, true, results, setup, 2);
        QCOMPARE(chart.name, QStringLiteral("Chart3"));
        QCOMPARE(chart.title, QStringLiteral("Annual Operating Cost / Pumping Application"));
        QCOMPARE(titlesOf(chart),
                 (QStringList{"Inverter", "Throttling Valve", "", "", "Eddy Coupling"}));
        QList<bool> active;
        for (const ChartSeries& s : chart.series)
            active << s.active;
        QCOMPARE(active, (QList<bool>{true, true, false, false, true}));
        // horizontal bars: the value along the bottom axis, the flow up the left one
        QCOMPARE(chart.series[1].points.size(), 11);
        // Point 10 carries value 7 on x at 100 % flow on y.
        QCOMPARE(chart.series[1].points.at(10), QPointF(7, 100));
        QCOMPARE(chart.series[4].fill, slotPattern(5));
        QCOMPARE(Charts.Graph[2].series[1].points, before.series[1].points);
        QCOMPARE(Charts.Graph[2].title, before.title);
    }

    // SelectionGraphTypeChange refills every graph chart from Charts.SelectionGraphType, including
    // their axis titles.
    void axisTitles() {
        QFETCH(int, entry);
        QFETCH(QString, valueTitle);
        Charts.SelectionGraphType = entry;
        SelectionGraphTypeChange();
        const QString flow = QStringLiteral("Percentage Flow (%)");
        for (int c = 0; c < GraphChartCount; ++c) {
            const ChartModel& chart = Charts.Graph[c];
            QString value = valueTitle;
            if (c == 3)
                value.chop(1); // the point chart's title has no trailing blank
            // The horizontal bar chart swaps the axes: the value runs along the bottom and the
            // flow up the left.
            if (c == 2) {
                QCOMPARE(chart.bottomAxisTitle, value);
                QCOMPARE(chart.leftAxisTitle, flow);
            } else {
                QCOMPARE(chart.leftAxisTitle, value);
                QCOMPARE(chart.bottomAxisTitle, flow);
            }
        }
    }

    void singleSeriesGraphs_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("app");
        QTest::addColumn<QString>("title");
        QTest::newRow("fan hours")
            << 1 << 1 << "Annual Hours of operation per percentage Flow Graph for Fans";
        QTest::newRow("pump hours")
            << 1 << 2 << "Annual Hours of operation per percentage Flow Graph for Pumps";
        QTest::newRow("fan time") << 2 << 1 << "Percentage Time per percentage Flow Graph for Fans";
        QTest::newRow("pump time")
            << 2 << 2 << "Percentage Time per percentage Flow Graph for Pumps";
    }
    void singleSeriesGraphs() {
        QFETCH(int, entry);
        QFETCH(int, app);
        QFETCH(QString, title);
        Shared.AppType = app;
        Setup.Custom1Enabled = true;
        Setup.Custom2Enabled = true;
        // The cost graph fills MethodNames and activates the custom slots first. The switch below
        // must clear them.
        FillCostGraph(); // the names and flags of the cost graph must not survive
        Charts.SelectionGraphType = entry;
        SelectionGraphTypeChange();
        // The hours and time graphs use slot 2 alone, in blue, untitled and outside the legend.
        for (const ChartModel& chart : Charts.Graph) {
            QCOMPARE(chart.title, title);
            QCOMPARE(activeFlags(chart), (QList<bool>{false, false, true, false, false}));
            QVERIFY(!chart.series[2].inLegend);
            QCOMPARE(titlesOf(chart), (QStringList{"", "", "", "", ""}));
            QCOMPARE(chart.series[2].color, QColor(0, 0, 255));
        }
        for (const QString& name : Charts.MethodNames)
            QVERIFY(name.isEmpty());
        // Entry 1 plots hours and entry 2 plots duty percentages, each picked by application type.
        if (entry == 1)
            verifyPointsOf(2, expected(app == 1 ? Results.FanHours : Results.PumpHours));
        else
            verifyPointsOf(2,
                           expected(app == 1 ? Results.FanDutyPercent : Results.PumpDutyPercent));
        for (int slot : {0, 1, 3, 4})
            verifyOnlyZeroPoint(slot);
    }

    void hoursOfADefaultYear() {
        // Point 6 reads array index 4, where the sample duty is 24 %. So 60 % flow gets 0.24 ×
        // 8760 = 2102.4 hours; the 10 % entry is 0.
        FillHoursGraph();
        const ChartSeries& hours = Charts.Graph[4].series[2];
        QCOMPARE(hours.points[1], QPointF(10, 0));
        QCOMPARE(hours.points[6], QPointF(60, 0.24 * 8760));
        // the horizontal bar chart turns the same point around
        QCOMPARE(Charts.Graph[2].series[2].points[6], QPointF(0.24 * 8760, 60));
    }

    // ClearGraphs removes every point, the origin too, unlike an inactive slot after a fill. It
    // keeps the active flags of the last fill and empties MethodNames.
    void clearGraphsKeepsFlags() {
        FillCostGraph();
        ClearGraphs();
        for (const ChartModel& chart : Charts.Graph) {
            QCOMPARE(activeFlags(chart), (QList<bool>{true, true, true, false, false}));
            for (const ChartSeries& s : chart.series)
                QVERIFY(s.points.isEmpty());
        }
        for (const QString& name : Charts.MethodNames)
            QVERIFY(name.isEmpty());
    }

    // Selection values 3 and -1 match no graph, so both calls leave the time graph's points and
    // title as they were.
    void unknownSelectionLeavesCharts() {
        FillTimeGraph();
        const auto before = Charts.Graph[4].series[2].points;
        Charts.SelectionGraphType = 3;
        SelectionGraphTypeChange();
        Charts.SelectionGraphType = -1;
        SelectionGraphTypeChange();
        QCOMPARE(Charts.Graph[4].series[2].points, before);
        QCOMPARE(Charts.Graph[4].title,
                 QStringLiteral("Percentage Time per percentage Flow Graph for Fans"));
    }

    // At least one chartsChanged per fill; the exact count is not pinned.
    void fillsNotifyViews() {
        QSignalSpy spy(&changeSignals(), &ChangeSignals::chartsChanged);
        FillCostGraph();
        QVERIFY(spy.count() >= 1);
    }

    void dutyChart_data() {
        QTest::addColumn<int>("app");
        QTest::newRow("fan") << 1;
        QTest::newRow("pump") << 2;
    }
    void dutyChart() {
        QFETCH(int, app);
        Shared.AppType = app;
        // Pump rows get ten 10 % entries so they differ from the fan sample. The case then shows
        // the application type picks the array.
        Results.PumpDutyPercent = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
        RefreshDutyChart();
        const ChartSeries& bars = Charts.DutyChart.series[0];
        QCOMPARE(bars.points.size(), 11);
        QCOMPARE(bars.points[0], QPointF(0, 0));
        const auto& duty = app == 1 ? Results.FanDutyPercent : Results.PumpDutyPercent;
        // Bar i sits at 10 * i % flow with the entry duty[10 - i], so index 0 is the 100 % row.
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(bars.points[i], QPointF(10.0 * i, duty[10 - i]));
    }

    // The bars are blue only at a total of exactly 100. Totals on either side, 95 and 101, turn
    // them red.
    void dutyColorFollowsTheTotal() {
        dutyChartTotalChanged(95);
        QCOMPARE(Charts.DutyChart.series[0].color, QColor(Qt::red));
        dutyChartTotalChanged(100);
        QCOMPARE(Charts.DutyChart.series[0].color, QColor(Qt::blue));
        dutyChartTotalChanged(101);
        QCOMPARE(Charts.DutyChart.series[0].color, QColor(Qt::red));
    }

    // Through the recalculation: a wrong total keeps the last valid bars and turns them red;
    // the chosen graph is refilled only after a successful check.
    void recalculationSteps() {
        // Fields 10 to 19 hold the ten duty percentages. These sum to 0+5+10+15+24+20+15+8+3+0 =
        // 100.
        installChartSteps();
        const int good[10] = {0, 5, 10, 15, 24, 20, 15, 8, 3, 0};
        for (int i = 0; i < 10; ++i)
            setFieldText(10 + i, QString::number(good[i]));
        // Results are set to match the fields, so the bars built from them are predictable: bar 6
        // reads index 4, 24 %.
        Results = CalcResults{};
        Results.FanDutyPercent = {0, 5, 10, 15, 24, 20, 15, 8, 3, 0};
        Charts.SelectionGraphType = 2;
        UpdateDutyTotal(); // total 100: recalculates
        QCOMPARE(Charts.DutyChart.series[0].color, QColor(Qt::blue));
        QCOMPARE(Charts.Graph[0].title,
                 QStringLiteral("Percentage Time per percentage Flow Graph for Fans"));
        const auto bars = Charts.DutyChart.series[0].points;
        QCOMPARE(bars.size(), 11);
        QCOMPARE(bars[6], QPointF(60, 24));

        // Changing field 10 from 0 to 1 makes the total 101.
        setFieldText(10, QStringLiteral("1")); // 101 %
        UpdateDutyTotal();
        QCOMPARE(Charts.DutyChart.series[0].color, QColor(Qt::red));
        Charts.SelectionGraphType = 0;
        // The fake desktop expects this error box, lines joined by \r, with one OK button; the
        // failed check shows it.
        fake->expect(Icon::Error,
                     QStringLiteral("Total Duty Cycle Percentages should equal 100%\r"
                                    "Percentages entered currently equal: 101%"),
                     Buttons::Ok);
        Recalculate();
        // The bars from the last valid check stay, only recolored.
        QCOMPARE(Charts.DutyChart.series[0].points, bars);
        QCOMPARE(Charts.DutyChart.series[0].color, QColor(Qt::red));
        // the graph was not refilled: still the time graph
        QCOMPARE(Charts.Graph[0].title,
                 QStringLiteral("Percentage Time per percentage Flow Graph for Fans"));
        // choosing a graph meanwhile still fills it from the last valid results
        SelectionGraphTypeChange();
        QCOMPARE(Charts.Graph[0].title, QStringLiteral("Annual Operating Cost / Fan Application"));
    }

    // The charts' turn comes after the results: first the chosen graph is refilled, then the
    // duty chart; after a failed duty check only the duty chart.
    void chartsRefillAfterTheResults_data() {
        QTest::addColumn<QString>("firstDuty");
        QTest::addColumn<QStringList>("events");
        // With field 10 at "1" the loaded parameters total 100. resultsChanged fires twice, then
        // chartsChanged fires once with only the graph filled and once with both.
        QTest::newRow("checked") << "1"
                                 << QStringList{QStringLiteral("results"),
                                                QStringLiteral("results"), QStringLiteral("graph"),
                                                QStringLiteral("graph duty")};
        // A total of 101 gives one chartsChanged, with only the duty chart holding points.
        QTest::newRow("duty 101") << "2" << QStringList{QStringLiteral("duty")};
    }
    void chartsRefillAfterTheResults() {
        QFETCH(QString, firstDuty);
        QFETCH(QStringList, events);
        DefineAllParameters();
        loadFieldsFromParameters();
        setFieldText(10, firstDuty);
        installChartSteps();
        // Both charts start empty, so each notification shows only what the recalculation filled.
        ClearGraphs();
        Charts.DutyChart.series[0].points.clear();
        QStringList seen;
        // The lambdas use scope as their context object, so Qt disconnects them when scope is
        // destroyed at the end of the case.
        QObject scope;
        connect(&changeSignals(), &ChangeSignals::resultsChanged, &scope,
                [&seen] { seen << QStringLiteral("results"); });
        // Which charts hold data when the charts are told.
        connect(&changeSignals(), &ChangeSignals::chartsChanged, &scope, [&seen] {
            QStringList filled;
            // A filled graph is recognised by MethodNames[0], which the cost fill sets and
            // ClearGraphs empties.
            if (!Charts.MethodNames[0].isEmpty())
                filled << QStringLiteral("graph");
            if (!Charts.DutyChart.series[0].points.isEmpty())
                filled << QStringLiteral("duty");
            seen << filled.join(QLatin1Char(' '));
        });
        // Only the failing row triggers the error box, so only it registers the expectation.
        if (firstDuty != QLatin1String("1"))
            fake->expect(Icon::Error,
                         QStringLiteral("Total Duty Cycle Percentages should equal 100%\r"
                                        "Percentages entered currently equal: 101%"),
                         Buttons::Ok);
        Recalculate();
        QCOMPARE(seen, events);
    }

    // A handler connected before installChartSteps still gets the total. Ten fields of 9 give 90,
    // and the bars still turn red.
    void earlierDutyStepStillRuns() {
        int seen = -1;
        QObject scope;
        connect(&changeSignals(), &ChangeSignals::dutyTotalChanged, &scope,
                [&seen](int total, bool) { seen = total; });
        installChartSteps();
        for (int i = 0; i < 10; ++i)
            setFieldText(10 + i, QStringLiteral("9"));
        UpdateDutyTotal();
        QCOMPARE(seen, 90);
        QCOMPARE(Charts.DutyChart.series[0].color, QColor(Qt::red));
    }

    void showGraphOfType_data() {
        QTest::addColumn<int>("graphType");
        // Includes values outside 1 to 6 and far beyond them.
        for (int t : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 100})
            QTest::newRow(qPrintable(QString::number(t))) << t;
    }
    void showGraphOfType() {
        QFETCH(int, graphType);
        Shared.GraphType = graphType;
        ShowGraphOfType();
        for (int c = 0; c < GraphChartCount; ++c)
            QCOMPARE(Charts.Graph[c].visible, c + 1 == graphType);
        // graphChart returns a chart only for types 1 to 6, and null otherwise.
        QCOMPARE(graphChart(graphType) != nullptr, graphType >= 1 && graphType <= 6);
    }

    void patterns() {
        Charts.Pattern = true;
        ApplyFillPatterns();
        // One hatch per slot, the same in every graph chart.
        const Qt::BrushStyle hatch[5] = {Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
                                         Qt::FDiagPattern, Qt::HorPattern};
        for (const ChartModel& chart : Charts.Graph)
            for (int slot = 0; slot < 5; ++slot)
                QCOMPARE(chart.series[slot].fill, hatch[slot]);
        // refills keep the fill
        FillCostGraph();
        // After a cost fill and an hours fill, slot 2 still has its hatch.
        FillHoursGraph();
        QCOMPARE(Charts.Graph[4].series[2].fill, Qt::DiagCrossPattern);
        Charts.Pattern = false;
        ApplyFillPatterns();
        for (const ChartModel& chart : Charts.Graph)
            for (const ChartSeries& s : chart.series)
                QCOMPARE(s.fill, Qt::SolidPattern);
    }

    void viewSettings() {
        // After these three calls every chart is flat and non-orthogonal, with depth 40 and
        // rotation 300.
        setGraphs3D(false);
        setGraphsDepth(40);
        rotateGraphs(300);
        for (const ChartModel& chart : Charts.Graph) {
            QVERIFY(!chart.view.enabled);
            QCOMPARE(chart.view.depth, 40);
            QVERIFY(!chart.view.orthogonal);
            QCOMPARE(chart.view.rotation, 300);
        }
        // Depth is held between 1 and 100: 0 becomes 1 and 1000 becomes 100.
        setGraphsDepth(0);
        QCOMPARE(Charts.Graph[0].view.depth, 1);
        setGraphsDepth(1000);
        QCOMPARE(Charts.Graph[0].view.depth, 100);
        // Rotating to 10 gives 270, while 300 and 345 are kept.
        rotateGraphs(10);
        QCOMPARE(Charts.Graph[0].view.rotation, 270);

        rotateGraphs(300);
        setGraphsDepth(40);
        // The reset restores rotation 345, depth 15 and orthogonal, but leaves the 3-D switch off.
        resetGraphsView();
        for (const ChartModel& chart : Charts.Graph) {
            QVERIFY(chart.view.orthogonal);
            QCOMPARE(chart.view.rotation, 345);
            QCOMPARE(chart.view.depth, 15);
            QVERIFY(!chart.view.enabled); // the 3-D switch is left alone
        }
    }

    // Every chart starts zoomed and rotated to 300.
    void showTimeViewCases() {
        rotateGraphs(300);
        for (ChartModel& chart : Charts.Graph) {
            chart.zoomX = AxisRange{10, 20};
            chart.zoomY = AxisRange{0, 5};
        }
        applyShowTimeView();
        for (int c = 0; c < GraphChartCount; ++c) {
            const ChartModel& chart = Charts.Graph[c];
            QVERIFY(!chart.zoomX && !chart.zoomY);
            // The area, horizontal bar and bar charts (indices 0, 2 and 4) end orthogonal and keep
            // rotation 300. The others end non-orthogonal at 345. All six lose their zoom.
            const bool flatKinds = c == 0 || c == 2 || c == 4;
            QCOMPARE(chart.view.orthogonal, flatKinds);
            QCOMPARE(chart.view.rotation, flatKinds ? 300 : 345);
        }
    }

private:
};

// QTEST_MAIN supplies main, which creates the application and runs every slot. The moc include is
// needed because Q_OBJECT sits in a .cpp file.
QTEST_MAIN(TestChartFill)
#include "tst_chartfill.moc"
