#pragma once

#include "charts/ChartBuilder.h"
#include "charts/ChartModel.h"

#include <QString>

#include <array>

// The charts of an estimation: the six graph charts (one per graph type, all holding the
// same data, only the one of the current graph type shown) and the duty chart. The data is
// process-wide like the results it is drawn from; every routine below that changes a chart
// ends with changeSignals().chartsChanged, which the chart widgets follow.

struct EstimationCharts {
    EstimationCharts(); // the fixed setup of every chart

    std::array<ChartModel, GraphChartCount> Graph; // Chart1 .. Chart6
    ChartModel DutyChart;
    std::array<QString, MethodSlotCount> MethodNames; // series titles by method slot
    int SelectionGraphType = 0;                       // entry of the graph selection list
    bool Pattern = false; // the "Pattern" box: hatch fills for black-and-white printers
};

inline EstimationCharts Charts;

// The chart of a graph type 1..6; nullptr outside.
ChartModel* graphChart(int graphType);

void ClearGraphs();
void FillCostGraph();
void FillHoursGraph();
void FillTimeGraph();
// Runs the fill routine of the entry `Charts.SelectionGraphType` (0 cost, 1 hours, 2 time).
void SelectionGraphTypeChange();
void RefreshDutyChart();
// The duty bars turn red while the duty total is not 100 and blue again when it is.
void dutyChartTotalChanged(int total);

// Shows only the chart of Shared.GraphType (none for a value outside 1..6).
void ShowGraphOfType();
// Hatch per slot while Charts.Pattern is set, solid otherwise, on all six charts.
void ApplyFillPatterns();

// View settings, always for the six graph charts together.
void setGraphs3D(bool on);
void setGraphsDepth(int percent);
void rotateGraphs(int degrees); // orthogonal view off, rotation set
void resetGraphsView();         // orthogonal view, rotation 345, depth 15
void applyShowTimeView();       // undo zoom; area/bars orthogonal, line/point/fast line at 345
void undoGraphsZoom();

// Connects the charts to the recalculation and the duty total: after every recalculation the
// selected graph is refilled (when the duty check passed) and then the duty chart; every duty
// total colors the duty bars (after whatever was connected to it before). Installing again
// replaces the earlier connection.
void installChartSteps();
// The charts no longer follow the recalculation and the duty total.
void removeChartSteps();
