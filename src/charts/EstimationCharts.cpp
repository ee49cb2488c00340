/*
 * Keeps the process-wide estimation charts in step with the results and the view settings. The
 * graph routines refill the six graph charts from buildGraphChart. Every changing routine ends by
 * emitting chartsChanged. The view routines apply one setting to all six charts. installChartSteps
 * ties the refills to the recalculation and duty-total signals through the two stored connections.
 */
#include "charts/EstimationCharts.h"

#include "calc/CalcResults.h"
#include "calc/ChangeSignals.h"
#include "calc/ControlMethods.h"
#include "charts/ChartBuilder.h"
#include "core/ApplicationKind.h"
#include "core/SharedState.h"
#include "setup/SetupOptions.h"

#include <algorithm>
#include <array>

namespace {

// The charts' part of the recalculation and of the duty total, while installed.
std::array<QMetaObject::Connection, 2> chartSteps;

// The graph charts show what the builder makes of the current results; each keeps its own
// view, zoom, size and visibility.
void fillGraphs(EstimationGraph graph) {
    // Only the titles, points, active flag and legend flag are copied from the built chart. The
    // chart's view, size, visibility and fill survive the refill.
    for (int c = 0; c < GraphChartCount; ++c) {
        ChartModel& chart = Charts.Graph[c];
        const ChartModel built = buildGraphChart(graph, c + 1, chart.view, Charts.Pattern, Results,
                                                 Setup, Shared.AppType);
        chart.title = built.title;
        chart.leftAxisTitle = built.leftAxisTitle;
        chart.bottomAxisTitle = built.bottomAxisTitle;
        for (int slot = 0; slot < MethodSlotCount; ++slot) {
            ChartSeries& series = chart.series[slot];
            const ChartSeries& from = built.series[slot];
            series.points = from.points;
            series.title = from.title;
            series.active = from.active;
            series.inLegend = from.inLegend;
        }
    }
    // The slot names come from chart 0's series titles. All six charts hold the same series, so
    // any chart would do.
    for (int slot = 0; slot < MethodSlotCount; ++slot)
        Charts.MethodNames[slot] = Charts.Graph[0].series[slot].title;
    emit changeSignals().chartsChanged();
}

} // namespace

EstimationCharts::EstimationCharts() {
    for (int c = 0; c < GraphChartCount; ++c) {
        Graph[c] = baseGraphChart(c + 1);
        // Index 4 is graph type 5, as graphChart maps type t to index t - 1.
        Graph[c].visible = c == 4; // the bar chart until the graph type says otherwise
    }
    DutyChart.name = QStringLiteral("DutyChart");
    DutyChart.title = QStringLiteral("Duty Cycle");
    DutyChart.legendVisible = false;
    DutyChart.bottomAxisTitle = QStringLiteral("Flow (%)");
    DutyChart.leftAxisTitle = QStringLiteral("Time (%)");
    // The flow axis runs to 105, so the bar at 100 is not cut at the plot's edge.
    DutyChart.bottomFixed = AxisRange{0, 105};
    DutyChart.leftFixedMin = 0;
    DutyChart.rightMarginPercent = 5;
    DutyChart.allowScroll = false;
    DutyChart.background = QColor(244, 248, 255);
    DutyChart.backWall = QColor(244, 248, 255);
    DutyChart.view.enabled = false;
    DutyChart.size = QSize(320, 260);
    ChartSeries duty;
    duty.name = QStringLiteral("DutySeries1");
    duty.kind = SeriesKind::Bar;
    duty.color = Qt::blue;
    duty.gradient = true;
    duty.inLegend = false;
    DutyChart.series.append(duty);
}

// For example, type 1 gives Graph[0] and type 6 gives Graph[5]; 0 or 7 give nullptr.
ChartModel* graphChart(int graphType) {
    if (graphType < 1 || graphType > GraphChartCount)
        return nullptr;
    return &Charts.Graph[graphType - 1];
}

void ClearGraphs() {
    for (ChartModel& chart : Charts.Graph)
        chart.clearPoints();
    for (QString& name : Charts.MethodNames)
        name.clear();
    emit changeSignals().chartsChanged();
}

void FillCostGraph() {
    fillGraphs(EstimationGraph::Cost);
}

void FillHoursGraph() {
    fillGraphs(EstimationGraph::Hours);
}

void FillTimeGraph() {
    fillGraphs(EstimationGraph::Time);
}

// An entry outside 0..2 fills nothing and emits no chartsChanged.
void SelectionGraphTypeChange() {
    switch (Charts.SelectionGraphType) {
    case 0:
        FillCostGraph();
        break;
    case 1:
        FillHoursGraph();
        break;
    case 2:
        FillTimeGraph();
        break;
    default:
        break;
    }
}

void RefreshDutyChart() {
    ChartSeries& bars = Charts.DutyChart.series[0];
    bars.points.clear();
    // A zero point at flow 0 comes first. The loop then adds flows 10..100, reading the duty array
    // backwards: flow 10 takes duty[9] and flow 100 takes duty[0].
    bars.points.append(QPointF(0, 0));
    // The member pointer of the fan or the pump method table picks which duty array of Results is
    // read.
    const auto& duty =
        Results.*(Shared.AppType == FanApplication ? fanMethods() : pumpMethods()).dutyPercent;
    for (int i = 1; i <= 10; ++i)
        bars.points.append(QPointF(10.0 * i, duty[10 - i]));
    emit changeSignals().chartsChanged();
}

void dutyChartTotalChanged(int total) {
    // Any total other than exactly 100, say 99 or 101, gives red.
    Charts.DutyChart.series[0].color = total == 100 ? QColor(Qt::blue) : QColor(Qt::red);
    emit changeSignals().chartsChanged();
}

void ShowGraphOfType() {
    for (int c = 0; c < GraphChartCount; ++c)
        Charts.Graph[c].visible = c + 1 == Shared.GraphType;
    emit changeSignals().chartsChanged();
}

void ApplyFillPatterns() {
    for (ChartModel& chart : Charts.Graph)
        for (int slot = 0; slot < MethodSlotCount; ++slot)
            chart.series[slot].fill = Charts.Pattern ? slotPattern(slot + 1) : Qt::SolidPattern;
    emit changeSignals().chartsChanged();
}

void setGraphs3D(bool on) {
    for (ChartModel& chart : Charts.Graph)
        chart.view.enabled = on;
    emit changeSignals().chartsChanged();
}

void setGraphsDepth(int percent) {
    // The depth is held to 1..100: 0 becomes 1 and 150 becomes 100.
    for (ChartModel& chart : Charts.Graph)
        chart.view.depth = std::clamp(percent, 1, 100);
    emit changeSignals().chartsChanged();
}

void rotateGraphs(int degrees) {
    for (ChartModel& chart : Charts.Graph) {
        chart.view.orthogonal = false;
        // The rotation is held to 270..360: 200 becomes 270 and 400 becomes 360.
        chart.view.rotation = std::clamp(degrees, 270, 360);
    }
    emit changeSignals().chartsChanged();
}

void resetGraphsView() {
    for (ChartModel& chart : Charts.Graph) {
        chart.view.orthogonal = true;
        chart.view.rotation = 345;
    }
    for (ChartModel& chart : Charts.Graph)
        chart.view.depth = 15;
    emit changeSignals().chartsChanged();
}

void undoGraphsZoom() {
    for (ChartModel& chart : Charts.Graph)
        chart.undoZoom();
    emit changeSignals().chartsChanged();
}

void applyShowTimeView() {
    for (ChartModel& chart : Charts.Graph)
        chart.undoZoom();
    // Charts at indices 0, 2 and 4 (types 1, 3, 5) become orthogonal. The others only get rotation
    // 345, and their orthogonal flag stays as it was.
    for (int c : {0, 2, 4})
        Charts.Graph[c].view.orthogonal = true;
    for (int c : {1, 3, 5})
        Charts.Graph[c].view.rotation = 345;
    emit changeSignals().chartsChanged();
}

void installChartSteps() {
    // Removing first keeps a second install from connecting each step twice.
    removeChartSteps();
    ChangeSignals& hub = changeSignals();
    chartSteps[0] = QObject::connect(&hub, &ChangeSignals::recalculated, [](bool checked) {
        // The graphs refill only when the recalculation's check passed; the duty chart refreshes
        // either way.
        if (checked)
            SelectionGraphTypeChange();
        RefreshDutyChart();
    });
    chartSteps[1] = QObject::connect(&hub, &ChangeSignals::dutyTotalChanged,
                                     [](int total, bool) { dutyChartTotalChanged(total); });
}

void removeChartSteps() {
    for (QMetaObject::Connection& step : chartSteps)
        QObject::disconnect(step);
}
