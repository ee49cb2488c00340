/*
 * Places a chart's parts inside a rectangle and picks its axis scales. computeLayout takes the
 * title, legend, right margin, axis titles and tick-label room off the edges, then computeScales
 * fits the scales to the drawable points. niceScale chooses steps of 1, 2 or 5 times a power of
 * ten. The order matters: the y tick count depends on the height left, and the left edge depends
 * on the y labels' width. The x scale is recomputed with fewer ticks when its labels would crowd.
 * All sizes scale with u.
 */
#include "charts/ChartLayout.h"

#include "core/Numbers.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QFont chartFont(double pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // The pixel size is rounded and never drops below 6.
    font.setPixelSize(std::max(6, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    return font;
}

// The scale of an axis of categories: half a category's spacing beyond the first and the last.
AxisScale categoryScale(double lo, double hi, int ticks, double spacing) {
    AxisScale scale = niceScale(lo, hi, ticks, false);
    // Keeps niceScale's step and decimals but moves the ends out by half a spacing. For example,
    // flows 0..100 at spacing 10 give -5..105, so the outer bars are not cut.
    scale.min = lo - spacing / 2;
    scale.max = hi + spacing / 2;
    return scale;
}

// Gaps under 1e-9 (duplicates) are ignored, e.g. 0, 10, 10, 20 gives 10. A single value or
// all-equal values give 1.0.
double smallestSpacing(QList<double> values) {
    std::sort(values.begin(), values.end());
    double best = std::numeric_limits<double>::infinity();
    for (qsizetype i = 1; i < values.size(); ++i) {
        const double d = values[i] - values[i - 1];
        if (d > 1e-9)
            best = std::min(best, d);
    }
    return std::isfinite(best) ? best : 1.0;
}

void computeScales(const ChartModel& m, ChartLayout& l, int xTicks, int yTicks, QChar mark) {
    double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo;
    double ylo = xlo, yhi = -xlo;
    QList<double> xCats, yCats;
    bool any = false;
    for (const ChartSeries& s : m.series) {
        if (!s.drawable())
            continue;
        for (const QPointF& p : s.points) {
            if (!finitePoint(p))
                continue;
            any = true;
            xlo = std::min(xlo, p.x());
            xhi = std::max(xhi, p.x());
            ylo = std::min(ylo, p.y());
            yhi = std::max(yhi, p.y());
            if (s.kind == SeriesKind::Bar)
                xCats << p.x();
            if (s.kind == SeriesKind::HorizBar)
                yCats << p.y();
        }
        // Bars and areas grow from zero, so the value range always includes 0: y for these kinds,
        // x for horizontal bars.
        if (s.kind == SeriesKind::Bar || s.kind == SeriesKind::Area) {
            ylo = std::min(ylo, 0.0);
            yhi = std::max(yhi, 0.0);
        }
        if (s.kind == SeriesKind::HorizBar) {
            xlo = std::min(xlo, 0.0);
            xhi = std::max(xhi, 0.0);
        }
    }
    // With no finite point in any drawable series, the defaults are x 0..100 and y 0..1.
    if (!any) {
        xlo = 0;
        xhi = 100;
        ylo = 0;
        yhi = 1;
    }
    l.xCategories = !xCats.isEmpty();
    l.yCategories = !yCats.isEmpty();
    l.xSpacing = l.xCategories ? smallestSpacing(xCats) : 0;
    l.ySpacing = l.yCategories ? smallestSpacing(yCats) : 0;

    // Bottom axis.
    if (m.zoomX) {
        l.xs = niceScale(m.zoomX->min, m.zoomX->max, xTicks, false);
    } else if (m.bottomFixed) {
        l.xs = niceScale(m.bottomFixed->min, m.bottomFixed->max, xTicks, false);
    } else if (l.xCategories) {
        l.xs = categoryScale(xlo, xhi, xTicks, l.xSpacing);
    } else {
        l.xs = niceScale(xlo, xhi, xTicks, true);
    }
    // Left axis.
    if (m.zoomY) {
        l.ys = niceScale(m.zoomY->min, m.zoomY->max, yTicks, false);
    } else if (l.yCategories) {
        l.ys = categoryScale(ylo, yhi, yTicks, l.ySpacing);
    } else {
        // The fixed minimum is capped at yhi so that lo never exceeds hi, and it is restored after
        // rounding. For example, fixed 0 with data 3..47 and 5 ticks gives a step of 10 and an
        // axis of 0..50.
        const double lo = m.leftFixedMin ? std::min(*m.leftFixedMin, yhi) : ylo;
        l.ys = niceScale(lo, std::max(yhi, lo), yTicks, true);
        if (m.leftFixedMin)
            l.ys.min = *m.leftFixedMin;
    }
    l.xs.thousandsMark = mark;
    l.ys.thousandsMark = mark;
}

} // namespace

ChartLayout computeLayout(const ChartModel& m, const QRectF& rect, const NumberMarks& marks) {
    ChartLayout l;
    l.rect = rect;
    // u is sqrt(area / 400000), at least 0.75. For example, 1600 x 1000 gives 2, while 400 x 250
    // gives 0.5 and is raised to 0.75.
    l.u = std::max(0.75, std::sqrt(std::max(1.0, rect.width() * rect.height()) / (800.0 * 500.0)));
    const double u = l.u;
    l.titleFont = chartFont(14 * u, true);
    l.textFont = chartFont(11 * u, false);
    l.tick = 4 * u;
    const QFontMetricsF tfm(l.titleFont), fm(l.textFont);
    const double pad = 8 * u;

    double top = rect.top() + pad;
    double bottom = rect.bottom() - pad;
    double left = rect.left() + pad;
    double right = rect.right() - pad;

    if (!m.title.isEmpty()) {
        l.titleRect = QRectF(left, top, right - left, tfm.height());
        top += tfm.height() + pad;
    }

    if (m.legendVisible) {
        for (int i = 0; i < m.seriesCount(); ++i)
            if (m.series[i].active && m.series[i].inLegend)
                l.legendItems << i;
    }
    if (!l.legendItems.isEmpty()) {
        double textWidth = 0;
        for (int i : l.legendItems)
            textWidth = std::max(textWidth, fm.horizontalAdvance(m.series[i].title));
        l.legendLine = fm.height() + 6 * u;
        const double width = 3 * pad + 16 * u + textWidth;
        const double height = l.legendLine * l.legendItems.size();
        // Centred in the height left; a legend taller than that starts at the top.
        const double y = top + std::max(0.0, (bottom - top - height) / 2);
        l.legendRect = QRectF(right - width, y, width, height);
        right -= width + pad;
    }
    // The extra margin is clamped to 0..50 percent of the full rectangle's width.
    right -= rect.width() * std::clamp(m.rightMarginPercent, 0.0, 50.0) / 100.0;

    if (!m.bottomAxisTitle.isEmpty()) {
        l.bottomTitleRect = QRectF(left, bottom - fm.height(), right - left, fm.height());
        bottom -= fm.height() + pad / 2;
    }
    if (!m.leftAxisTitle.trimmed().isEmpty()) {
        l.leftTitleRect = QRectF(left, top, fm.height(), bottom - top);
        left += fm.height() + pad / 2;
    }
    if (m.axisLabels) {
        bottom -= fm.height() + l.tick + 2 * u; // bottom labels
        top += fm.height() / 2;                 // half of the top label
    }

    // About one tick per 2.2 text lines, kept within 2..10. For example, 330 px with 15-px text
    // gives 10.
    const int yTicks = std::clamp(static_cast<int>((bottom - top) / (fm.height() * 2.2)), 2, 10);
    computeScales(m, l, 10, yTicks, marks.ThousandsMark);
    // Without tick labels the plot takes all the room left, and is never under 10 px either way.
    if (!m.axisLabels) {
        l.plot = QRectF(QPointF(left, top),
                        QPointF(std::max(left + 10, right), std::max(top + 10, bottom)));
        return l;
    }
    double labelWidth = 0;
    for (double t : l.ys.ticks())
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(l.ys.label(t)));
    left += labelWidth + l.tick + 3 * u;
    // The last bottom label is centred on the right end.
    double lastWidth = 0;
    const QList<double> xt = l.xs.ticks();
    if (!xt.isEmpty())
        lastWidth = fm.horizontalAdvance(l.xs.label(xt.last()));
    right -= lastWidth / 2;
    // Fewer bottom ticks when their labels would touch.
    double widest = 0;
    for (double t : xt)
        widest = std::max(widest, fm.horizontalAdvance(l.xs.label(t)));
    const int xTicks = std::clamp(static_cast<int>((right - left) / (widest + 12 * u)), 2, 10);
    // The first pass assumed 10 x ticks, and the label widths come from that pass; the scale is
    // recomputed only when fewer fit.
    if (xTicks < 10)
        computeScales(m, l, xTicks, yTicks, marks.ThousandsMark);

    l.plot =
        QRectF(QPointF(left, top), QPointF(std::max(left + 10, right), std::max(top + 10, bottom)));
    return l;
}

QList<double> AxisScale::ticks() const {
    QList<double> out;
    // Returns no ticks for a step that is not positive or is NaN, for infinite ends, or for
    // reversed ends.
    if (!(step > 0) || !std::isfinite(min) || !std::isfinite(max) || max < min)
        return out;
    const double eps = step * 1e-6;
    double first = std::ceil((min - eps) / step) * step;
    for (int n = 0; n < 1000; ++n) {
        const double v = first + n * step;
        if (v > max + eps)
            break;
        // Values within eps of zero become exactly 0, so no "-0" label appears; the 1000 cap
        // bounds the loop.
        out << (std::abs(v) < eps ? 0.0 : v);
    }
    return out;
}

QString AxisScale::label(double value) const {
    return FormatThousands(decimals, static_cast<float>(value), thousandsMark);
}

AxisScale niceScale(double lo, double hi, int targetTicks, bool roundEnds) {
    AxisScale s;
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    }
    // Ends so far apart that their distance overflows are brought within reach.
    constexpr double Reach = 1e300;
    lo = std::clamp(lo, -Reach, Reach);
    hi = std::clamp(hi, -Reach, Reach);
    if (hi < lo)
        std::swap(lo, hi);
    // For a zero-width range at 0: 0..1 with roundEnds, otherwise -1..1. For 5: 5..5.5 with
    // roundEnds, otherwise 4.5..5.5.
    if (hi - lo < 1e-12) {
        const double pad = lo == 0 ? 1.0 : std::abs(lo) * 0.1;
        if (lo >= 0 && roundEnds)
            hi = lo + pad;
        else {
            lo -= pad;
            hi += pad;
        }
    }
    const double raw = (hi - lo) / std::max(1, targetTicks);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    // For example, 0..47 with 10 ticks: raw 4.7, magnitude 1, norm 4.7 gives factor 5, step 5, 0
    // decimals and ends 0..50.
    const double factor = norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10;
    s.step = factor * magnitude;
    // A step of 0.5 gives 1 decimal and 0.02 gives 2; 0.001 would give 3 but is capped at 2.
    s.decimals =
        s.step >= 1 ? 0 : std::min(2, static_cast<int>(std::ceil(-std::log10(s.step) - 1e-9)));
    if (roundEnds) {
        // The 1e-9 nudges keep an end that already lies on a tick from moving out a further step.
        s.min = std::floor(lo / s.step + 1e-9) * s.step;
        s.max = std::ceil(hi / s.step - 1e-9) * s.step;
    } else {
        s.min = lo;
        s.max = hi;
    }
    return s;
}
