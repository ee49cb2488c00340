#pragma once

#include "charts/ChartLayout.h"
#include "charts/ChartModel.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

// Where the front plane of a painted chart lies and what its axes show: the widget turns
// mouse positions into axis values with it (zoom and scroll).
struct ChartGeometry {
    QRectF front; // device rectangle of the plot's front face
    AxisScale x;
    AxisScale y;

    QPointF valueAt(const QPointF& pixel) const;
};

ChartGeometry chartFrontGeometry(const ChartModel& model, const QRectF& rect);

// Paints the whole chart (background, title, legend, axes, walls, series) into `rect`.
void paintChart(QPainter& painter, const ChartModel& model, const QRectF& rect);

// Where the mark of point `pointIndex` of series `seriesIndex` is drawn in `rect`: the
// centre of a bar's front face, of a point marker's front, of an area's front just below the
// point, or the point of a line. Empty when that series or point is not drawn.
std::optional<QPointF> chartMarkPosition(const ChartModel& model, const QRectF& rect,
                                         int seriesIndex, int pointIndex);
