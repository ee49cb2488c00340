#pragma once

#include "charts/ChartLayout.h"
#include "charts/ChartModel.h"
#include "charts/ChartProjection.h"
#include "core/Numbers.h"

#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

// The chart painter draws from its inputs alone: the model, the rectangle and the marks its
// numbers are written with. The program passes its current marks (currentNumberMarks());
// work away from the program's state passes its own.

// Paints the whole chart (background, title, legend, axes, walls, series) into `rect`.
void paintChart(QPainter& painter, const ChartModel& model, const QRectF& rect,
                const NumberMarks& marks = currentNumberMarks());

// Where the mark of point `pointIndex` of series `seriesIndex` is drawn in `rect`: the
// centre of a bar's front face, of a point marker's front, of an area's front just below the
// point, or the point of a line. Empty when that series or point is not drawn.
std::optional<QPointF> chartMarkPosition(const ChartModel& model, const QRectF& rect,
                                         int seriesIndex, int pointIndex,
                                         const NumberMarks& marks = currentNumberMarks());
