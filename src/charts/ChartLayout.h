#pragma once

#include "charts/ChartModel.h"
#include "core/Numbers.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <cmath>

// The scales of a chart's axes and the place of everything outside its plot: title, legend,
// axis titles and the room the tick labels need.

// An axis: its two ends in axis units, the distance of its labelled ticks and how their
// labels are written.
struct AxisScale {
    double min = 0;
    double max = 1;
    double step = 1;
    int decimals = 0;
    QChar thousandsMark = QLatin1Char(',');

    QList<double> ticks() const;
    QString label(double value) const;
    // max - min, or 1 when the two ends meet, so that dividing by it is always safe.
    double span() const {
        const double distance = max - min;
        return std::abs(distance) < 1e-12 ? 1.0 : distance;
    }
};

// A readable scale over [lo, hi] with about `targetTicks` ticks at 1, 2 or 5 times a power
// of ten. When `roundEnds` is set the ends move out to the next tick.
AxisScale niceScale(double lo, double hi, int targetTicks, bool roundEnds = true);

// Everything outside the plot of a chart painted into `rect`, and its axes' scales.
struct ChartLayout {
    double u = 1; // size unit: 1 at 800 x 500
    QFont titleFont;
    QFont textFont;
    QRectF rect;
    QRectF titleRect;
    QRectF legendRect;
    QRectF leftTitleRect; // before rotation: centre and height used
    QRectF bottomTitleRect;
    QRectF plot; // room for the plot including its 3-D depth
    AxisScale xs;
    AxisScale ys;
    bool xCategories = false; // bars stand on the x values
    bool yCategories = false;
    double xSpacing = 0; // smallest distance of the category values, axis units
    double ySpacing = 0;
    QList<int> legendItems;
    double legendLine = 0;
    double tick = 4;
};

// The layout of the chart painted into `rect`, its tick labels written with `marks`.
ChartLayout computeLayout(const ChartModel& model, const QRectF& rect, const NumberMarks& marks);
