#pragma once

#include "charts/ChartLayout.h"
#include "charts/ChartModel.h"
#include "charts/ChartProjection.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

// Paints the whole chart (background, title, legend, axes, walls, series) into `rect`.
void paintChart(QPainter& painter, const ChartModel& model, const QRectF& rect);

// Where the mark of point `pointIndex` of series `seriesIndex` is drawn in `rect`: the
// centre of a bar's front face, of a point marker's front, of an area's front just below the
// point, or the point of a line. Empty when that series or point is not drawn.
std::optional<QPointF> chartMarkPosition(const ChartModel& model, const QRectF& rect,
                                         int seriesIndex, int pointIndex);
