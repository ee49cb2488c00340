#pragma once

#include "analysis/LifetimeAnalysis.h"
#include "calc/CalcResults.h"
#include "charts/ChartModel.h"
#include "setup/SetupOptions.h"

#include <QColor>
#include <QStringList>

// Builds the estimation graphs as chart models from explicit inputs, with no process-wide
// state: the graphs page, the report pictures and the command line all draw what this
// returns.

enum class EstimationGraph {
    Cost,  // annual operating cost of every control method per flow point
    Hours, // annual hours of operation per flow point
    Time,  // percentage of the time per flow point
};

constexpr int GraphChartCount = 6; // graph types 1 .. 6
constexpr int MethodSlotCount = 5;

// The color of a method slot 1..5.
QColor slotColor(int slot);
// The hatch of a method slot 1..5 while "Pattern" is on.
Qt::BrushStyle slotPattern(int slot);

// The texts of the graph selection list, in the order of EstimationGraph.
QStringList graphSelectionTexts();
// The graph for "cost", "hours" or "time" (any case, blanks around allowed); -1 for others.
int graphSelectionIndex(const QString& graph);

// The fixed look of the chart of a graph type 1 .. 6 (1 area, 2 line, 3 horizontal bar,
// 4 point, 5 bar, 6 fast line): name Chart1 .. Chart6, walls, legend, five series in the slot
// colors, no data.
ChartModel baseGraphChart(int graphType);

// The title of an estimation graph of application `app` (1 fan, 2 pump).
QString graphTitle(EstimationGraph graph, int app);

// No speed control in the lifetime chart, which has no slot in the estimation graphs: purple,
// apart from the five slot colors.
QColor acrossLineColor();

// The lifetime chart: the cumulative discounted cash flow of the drive against each method of
// the figures that the results page shows (a user curve only while it is switched on), from
// year 0 (minus the drive's cost) to the end of the service life, as flat lines in the
// methods' slot colors (no speed control in acrossLineColor), with a grey line at 0 where the
// drive has paid for itself. A method whose amounts are unavailable has no line.
ChartModel buildLifetimeChart(const LifetimeResult& lifetime, const SetupOptions& setup);

// One estimation graph of application `app` (1 fan, 2 pump) drawn as graph type 1 .. 6, with
// the given 3-D view and, when `pattern` is set, the slots' hatches.
ChartModel buildGraphChart(EstimationGraph graph, int graphType, const ChartView3D& view,
                           bool pattern, const CalcResults& results, const SetupOptions& setup,
                           int app);
