#pragma once

#include <QColor>
#include <QPen>
#include <QPolygonF>

class QPainter;

// How the chart fills its bars, markers, areas, walls and legend swatches: a color, a hatch
// or a gradient, and the lighter or darker shades of the faces of a 3-D solid.

struct FillStyle {
    QColor color;
    Qt::BrushStyle style = Qt::SolidPattern;
    bool gradient = false;
};

// Fills the polygon with `fill` and draws its outline with `outline`; `u` is the chart's size
// unit, which sets the hatch spacing and line width.
void fillPolygon(QPainter& p, const QPolygonF& poly, const FillStyle& fill, const QPen& outline,
                 double u);

// The color lighter (factor above 100) or darker (below 100), in percent.
QColor shade(const QColor& c, int factor);
