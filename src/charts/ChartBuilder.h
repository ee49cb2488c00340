#pragma once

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

// One estimation graph of application `app` (1 fan, 2 pump) drawn as graph type 1 .. 6, with
// the given 3-D view and, when `pattern` is set, the slots' hatches.
ChartModel buildGraphChart(EstimationGraph graph, int graphType, const ChartView3D& view,
                           bool pattern, const CalcResults& results, const SetupOptions& setup,
                           int app);
