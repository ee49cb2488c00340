#include "charts/ChartPainter.h"

#include "charts/ChartSolids.h"
#include "charts/FillStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool isBarKind(SeriesKind kind) {
    return kind == SeriesKind::Bar || kind == SeriesKind::HorizBar;
}

// Whether the series' fill brush (pattern) shows: bars and point markers.
bool usesFill(SeriesKind kind) {
    return isBarKind(kind) || kind == SeriesKind::Point;
}

// ---------------------------------------------------------------------------------------

bool finitePoint(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QList<QPointF> worldPoints(const ChartSeries& s, const WorldMapper& mp, double clampW,
                           double clampH) {
    QList<QPointF> out;
    out.reserve(s.points.size());
    for (const QPointF& p : s.points) {
        if (!finitePoint(p))
            continue;
        const QPointF w = mp.world(p);
        out << QPointF(std::clamp(w.x(), 0.0, clampW), std::clamp(w.y(), 0.0, clampH));
    }
    return out;
}

void drawWalls(QPainter& p, const ChartProjection& pr, const ChartModel& m, const ChartLayout& l) {
    const double W = pr.W, H = pr.H, D = pr.D;
    const QPen edge(QColor(128, 128, 128), std::max(1.0, 0.75 * l.u));
    const QPen grid(QColor(215, 215, 215), std::max(1.0, 0.5 * l.u), Qt::SolidLine);
    auto poly = [&](std::initializer_list<Vec3> pts) {
        QPolygonF out;
        for (const Vec3& v : pts)
            out << pr.map(v);
        return out;
    };
    if (pr.mode != ChartProjection::Flat) {
        p.setPen(edge);
        p.setBrush(m.leftWall);
        p.drawPolygon(poly({{0, 0, 0}, {0, H, 0}, {0, H, D}, {0, 0, D}}));
        p.setBrush(QColor(232, 232, 232));
        p.drawPolygon(poly({{0, 0, 0}, {W, 0, 0}, {W, 0, D}, {0, 0, D}}));
    }
    p.setPen(edge);
    if (m.backWallTransparent)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(m.backWall);
    p.drawPolygon(poly({{0, 0, D}, {W, 0, D}, {W, H, D}, {0, H, D}}));

    WorldMapper mp{l, W, H};
    p.setPen(grid);
    for (double t : l.ys.ticks()) {
        const double y = mp.wy(t);
        if (y < 0.5 || y > H - 0.5)
            continue;
        p.drawLine(pr.map(0, y, D), pr.map(W, y, D));
        if (D > 0)
            p.drawLine(pr.map(0, y, 0), pr.map(0, y, D));
    }
    for (double t : l.xs.ticks()) {
        const double x = mp.wx(t);
        if (x < 0.5 || x > W - 0.5)
            continue;
        p.drawLine(pr.map(x, 0, D), pr.map(x, H, D));
        if (D > 0)
            p.drawLine(pr.map(x, 0, 0), pr.map(x, 0, D));
    }
}

// Returns where the left labels begin, so the axis title can stand beside them.
double drawAxes(QPainter& p, const ChartProjection& pr, const ChartLayout& l, bool labels) {
    double leftmost = std::numeric_limits<double>::infinity();
    const QFontMetricsF fm(l.textFont);
    p.setFont(l.textFont);
    const QPen axis(Qt::black, std::max(1.0, l.u));
    WorldMapper mp{l, pr.W, pr.H};
    p.setPen(axis);
    p.drawLine(pr.map(0, 0, 0), pr.map(0, pr.H, 0));
    p.drawLine(pr.map(0, 0, 0), pr.map(pr.W, 0, 0));
    // A label that would run into one already drawn is left out, so that none overlap however
    // the box is turned.
    QList<QRectF> taken;
    auto place = [&](const QRectF& box, int alignment, const QString& text) {
        const QRectF padded = box.adjusted(-2 * l.u, -l.u, 2 * l.u, l.u);
        for (const QRectF& other : taken)
            if (padded.intersects(other))
                return false;
        taken.append(box);
        p.drawText(box, alignment, text);
        return true;
    };
    for (double t : l.ys.ticks()) {
        const double y = mp.wy(t);
        if (y < -0.5 || y > pr.H + 0.5)
            continue;
        const QPointF at = pr.map(0, y, 0);
        p.drawLine(at, at - QPointF(l.tick, 0));
        if (!labels)
            continue;
        const QString text = l.ys.label(t);
        const double w = fm.horizontalAdvance(text);
        const double x = at.x() - l.tick - 2 * l.u - w - 2;
        if (place(QRectF(x, at.y() - fm.height() / 2, w + 2, fm.height()),
                  Qt::AlignRight | Qt::AlignVCenter, text))
            leftmost = std::min(leftmost, x);
    }
    // Seen nearly from the side, the bottom axis runs down the picture: its labels then stand
    // left of it, clear of the data, instead of piling up below it.
    const QPointF run = pr.map(pr.W, 0, 0) - pr.map(0, 0, 0);
    const bool steep = std::abs(run.y()) > std::abs(run.x());
    for (double t : l.xs.ticks()) {
        const double x = mp.wx(t);
        if (x < -0.5 || x > pr.W + 0.5)
            continue;
        const QPointF at = pr.map(x, 0, 0);
        p.drawLine(at, at + (steep ? QPointF(-l.tick, 0) : QPointF(0, l.tick)));
        if (!labels)
            continue;
        const QString text = l.xs.label(t);
        const double w = fm.horizontalAdvance(text) + 2;
        if (steep) {
            const double left = at.x() - l.tick - 2 * l.u - w;
            if (place(QRectF(left, at.y() - fm.height() / 2, w, fm.height()),
                      Qt::AlignRight | Qt::AlignVCenter, text))
                leftmost = std::min(leftmost, left);
        } else {
            place(QRectF(at.x() - w / 2, at.y() + l.tick + l.u, w, fm.height()),
                  Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }
    return leftmost;
}

// The sum of a series' values (y, or x for horizontal bars): the larger of two areas is drawn
// behind the smaller, so that neither hides the other.
double seriesTotal(const ChartSeries& s) {
    double total = 0;
    for (const QPointF& pt : s.points)
        if (finitePoint(pt))
            total += s.kind == SeriesKind::HorizBar ? pt.x() : pt.y();
    return total;
}

// The order in which the series are drawn, from the back to the front: areas by size, the
// largest at the back; everything else from the last series to the first, so the first lies
// in front.
QList<int> backToFront(const ChartModel& m) {
    QList<int> order;
    for (int i = m.seriesCount() - 1; i >= 0; --i)
        if (m.series[i].drawable())
            order << i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const ChartSeries& sa = m.series[a];
        const ChartSeries& sb = m.series[b];
        if (sa.kind != SeriesKind::Area || sb.kind != SeriesKind::Area)
            return false;
        return seriesTotal(sa) > seriesTotal(sb);
    });
    return order;
}

// Bars of several series stand side by side within a flow point, in 2-D and in 3-D, so that
// no bar hides another: each series' place and width within the category.
struct BarSlots {
    QList<int> index; // series -> place among the bars of its kind
    int bars = 0;
    int hbars = 0;

    explicit BarSlots(const ChartModel& m) : index(m.seriesCount(), 0) {
        for (int i = 0; i < m.seriesCount(); ++i) {
            if (!m.series[i].drawable())
                continue;
            if (m.series[i].kind == SeriesKind::Bar)
                index[i] = bars++;
            if (m.series[i].kind == SeriesKind::HorizBar)
                index[i] = hbars++;
        }
    }
    // Offset from the category's centre and width of series i's bar, for categories
    // `spacing` apart.
    std::pair<double, double> span(int i, bool vertical, double spacing) const {
        const double group = spacing * 0.7;
        const double width = group / std::max(1, vertical ? bars : hbars);
        return {-group / 2 + index[i] * width, width};
    }
};

// Slices of the depth: one per drawable series that is not a bar (bars share the whole
// depth, side by side), from the front to the back in the drawing order reversed.
struct Slices {
    QList<int> order; // series index -> slice (or -1)
    int count = 0;
};

Slices makeSlices(const ChartModel& m) {
    Slices s;
    s.order = QList<int>(m.seriesCount(), -1);
    const QList<int> order = backToFront(m);
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (!isBarKind(m.series[*it].kind))
            s.order[*it] = s.count++;
    return s;
}

void paintSeries3D(QPainter& p, const ChartModel& m, const ChartLayout& l,
                   const ChartProjection& pr) {
    ChartSolids scene(pr);
    const Slices slices = makeSlices(m);
    const BarSlots bars(m);
    const double sliceDepth = slices.count > 0 ? pr.D / slices.count : pr.D;
    WorldMapper mp{l, pr.W, pr.H};
    const double marker = 4.5 * l.u;
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries& s = m.series[i];
        if (!s.drawable())
            continue;
        // Bars stand on the front plane, level with their labels, side by side; each block is
        // about as deep as its group is wide, so that it reads as a bar and not as a wall.
        const bool bar = isBarKind(s.kind);
        const double categoryDepth =
            0.7 * (s.kind == SeriesKind::HorizBar ? l.ySpacing / l.ys.span() * pr.H
                                                  : l.xSpacing / l.xs.span() * pr.W);
        const double z0 = bar ? 0 : slices.order[i] * sliceDepth;
        const double z1 = bar ? std::min(pr.D * 0.9, categoryDepth) : z0 + sliceDepth;
        const double gap = bar ? 0 : sliceDepth * 0.1;
        const FillStyle fill{s.color, s.fill, s.gradient};
        scene.beginSlice((z0 + z1) / 2, s.kind == SeriesKind::HorizBar);
        switch (s.kind) {
        case SeriesKind::Bar:
        case SeriesKind::HorizBar: {
            const bool vertical = s.kind == SeriesKind::Bar;
            const double spacing =
                vertical ? l.xSpacing / l.xs.span() * pr.W : l.ySpacing / l.ys.span() * pr.H;
            const auto [offset, width] = bars.span(i, vertical, spacing);
            for (const QPointF& pt : s.points) {
                if (!finitePoint(pt))
                    continue;
                const QPointF w = mp.world(pt);
                const double base = vertical ? mp.wy(0) : mp.wx(0);
                if (vertical) {
                    const double x0 = std::max(0.0, w.x() + offset),
                                 x1 = std::min(pr.W, w.x() + offset + width);
                    if (x1 <= x0 ||
                        std::abs(std::clamp(w.y(), 0.0, pr.H) - std::clamp(base, 0.0, pr.H)) < 0.5)
                        continue;
                    scene.block(x0, x1, std::clamp(base, 0.0, pr.H), std::clamp(w.y(), 0.0, pr.H),
                                z0 + gap, z1 - gap, fill);
                } else {
                    // The first series on top, as in the legend and in 2-D.
                    const double y0 = std::max(0.0, w.y() - offset - width),
                                 y1 = std::min(pr.H, w.y() - offset);
                    if (y1 <= y0 ||
                        std::abs(std::clamp(w.x(), 0.0, pr.W) - std::clamp(base, 0.0, pr.W)) < 0.5)
                        continue;
                    scene.block(std::clamp(base, 0.0, pr.W), std::clamp(w.x(), 0.0, pr.W), y0, y1,
                                z0 + gap, z1 - gap, fill);
                }
            }
            break;
        }
        case SeriesKind::Point: {
            const double zm = (z0 + z1) / 2;
            const double dz = std::min(marker, (sliceDepth - 2 * gap) / 2);
            for (const QPointF& pt : s.points) {
                if (!finitePoint(pt))
                    continue;
                const QPointF w = mp.world(pt);
                if (w.x() < -0.5 || w.x() > pr.W + 0.5 || w.y() < -0.5 || w.y() > pr.H + 0.5)
                    continue;
                scene.block(w.x() - marker, w.x() + marker, w.y() - marker, w.y() + marker, zm - dz,
                            zm + dz, fill);
            }
            break;
        }
        case SeriesKind::Area:
        case SeriesKind::Line:
            scene.ribbon(worldPoints(s, mp, pr.W, pr.H), z0 + gap, z1 - gap, s.color,
                         s.kind == SeriesKind::Area);
            break;
        case SeriesKind::FastLine:
            scene.fastLine(worldPoints(s, mp, pr.W, pr.H), (z0 + z1) / 2, s.color,
                           std::max(1, s.penWidth) * l.u);
            break;
        }
    }
    scene.draw(p, l.u);
}

void paintSeries2D(QPainter& p, const ChartModel& m, const ChartLayout& l,
                   const ChartProjection& pr) {
    WorldMapper mp{l, pr.W, pr.H};
    const QRectF front(pr.origin.x(), pr.origin.y() - pr.H, pr.W, pr.H);
    auto screen = [&](const QPointF& v) {
        const QPointF w = mp.world(v);
        return QPointF(front.left() + w.x(), front.bottom() - w.y());
    };
    p.save();
    p.setClipRect(front.adjusted(-1, -1, 1, 1));
    const QPen outline(Qt::black, std::max(1.0, 0.75 * l.u));
    const BarSlots bars(m);
    for (const int i : backToFront(m)) {
        const ChartSeries& s = m.series[i];
        const FillStyle fill{s.color, s.fill, s.gradient};
        QPolygonF line;
        for (const QPointF& pt : s.points)
            if (finitePoint(pt))
                line << screen(pt);
        switch (s.kind) {
        case SeriesKind::Area: {
            if (line.isEmpty())
                break;
            QPolygonF poly;
            const double base = front.bottom() - std::clamp(mp.wy(0), 0.0, pr.H);
            poly << QPointF(line.first().x(), base) << line << QPointF(line.last().x(), base);
            fillPolygon(p, poly, {s.color, Qt::SolidPattern, false}, outline, l.u);
            break;
        }
        case SeriesKind::Line:
        case SeriesKind::FastLine:
            p.setPen(QPen(s.color, std::max(1, s.penWidth) * l.u, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(line);
            break;
        case SeriesKind::Point: {
            // Markers are drawn whole, also on the plot's edges.
            const double r = 4.5 * l.u;
            p.save();
            p.setClipping(false);
            for (const QPointF& c : line)
                if (front.adjusted(-0.5, -0.5, 0.5, 0.5).contains(c))
                    fillPolygon(p, QPolygonF(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)), fill,
                                outline, l.u);
            p.restore();
            break;
        }
        case SeriesKind::Bar:
        case SeriesKind::HorizBar: {
            const bool vertical = s.kind == SeriesKind::Bar;
            const double spacing =
                vertical ? l.xSpacing / l.xs.span() * pr.W : l.ySpacing / l.ys.span() * pr.H;
            const auto [offset, width] = bars.span(i, vertical, spacing);
            for (const QPointF& pt : s.points) {
                if (!finitePoint(pt))
                    continue;
                const QPointF c = screen(pt);
                QRectF bar;
                if (vertical) {
                    const double base = front.bottom() - mp.wy(0);
                    bar = QRectF(QPointF(c.x() + offset, c.y()),
                                 QPointF(c.x() + offset + width, base));
                } else {
                    const double base = front.left() + mp.wx(0);
                    bar = QRectF(QPointF(base, c.y() + offset),
                                 QPointF(c.x(), c.y() + offset + width));
                }
                bar = bar.normalized();
                if (bar.width() < 0.01 || bar.height() < 0.01)
                    continue;
                fillPolygon(p, QPolygonF(bar), fill, outline, l.u);
            }
            break;
        }
        }
    }
    p.restore();
}

void drawLegend(QPainter& p, const ChartModel& m, const ChartLayout& l) {
    if (l.legendItems.isEmpty())
        return;
    const QFontMetricsF fm(l.textFont);
    p.setFont(l.textFont);
    const QRectF r = l.legendRect;
    p.setPen(QPen(Qt::black, std::max(1.0, 0.75 * l.u)));
    p.setBrush(Qt::white);
    p.drawRect(r);
    const double pad = 8 * l.u;
    for (int n = 0; n < l.legendItems.size(); ++n) {
        const ChartSeries& s = m.series[l.legendItems[n]];
        const double top = r.top() + n * l.legendLine;
        if (n > 0 && m.legendDividers) {
            p.setPen(QPen(QColor(128, 128, 128), std::max(1.0, 0.5 * l.u)));
            p.drawLine(QPointF(r.left(), top), QPointF(r.right(), top));
        }
        const QRectF swatch(r.left() + pad, top + (l.legendLine - 10 * l.u) / 2, 16 * l.u,
                            10 * l.u);
        const FillStyle fill{s.color, usesFill(s.kind) ? s.fill : Qt::SolidPattern, false};
        fillPolygon(p, QPolygonF(swatch), fill, QPen(Qt::black, std::max(1.0, 0.5 * l.u)), l.u);
        p.setPen(Qt::black);
        p.drawText(
            QRectF(swatch.right() + pad, top, r.right() - swatch.right() - pad, l.legendLine),
            Qt::AlignLeft | Qt::AlignVCenter, s.title);
    }
}

void drawTitles(QPainter& p, const ChartModel& m, const ChartLayout& l, double leftLabels) {
    p.setPen(Qt::black);
    if (!m.title.isEmpty()) {
        p.setFont(l.titleFont);
        // One line: a title wider than the chart loses its end rather than wrapping.
        const QString title =
            QFontMetricsF(l.titleFont).elidedText(m.title, Qt::ElideRight, l.titleRect.width());
        p.drawText(l.titleRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }
    p.setFont(l.textFont);
    if (!m.bottomAxisTitle.isEmpty())
        p.drawText(QRectF(l.plot.left(), l.bottomTitleRect.top(), l.plot.width(),
                          l.bottomTitleRect.height()),
                   Qt::AlignHCenter | Qt::AlignVCenter, m.bottomAxisTitle);
    if (!m.leftAxisTitle.trimmed().isEmpty()) {
        p.save();
        const QRectF r = l.leftTitleRect;
        // Beside the labels; in perspective they may stand further right than planned.
        const double x = std::isfinite(leftLabels)
                             ? std::max(r.left(), leftLabels - 4 * l.u - r.width())
                             : r.left();
        p.translate(x, l.plot.center().y());
        p.rotate(-90);
        const double w = l.plot.height() + 200 * l.u;
        p.drawText(QRectF(-w / 2, 0, w, r.width()), Qt::AlignHCenter | Qt::AlignVCenter,
                   m.leftAxisTitle);
        p.restore();
    }
}

} // namespace

void paintChart(QPainter& painter, const ChartModel& model, const QRectF& rect) {
    if (rect.width() < 4 || rect.height() < 4)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(rect);
    painter.fillRect(rect, model.background);

    const ChartLayout l = computeLayout(model, rect);
    const ChartProjection pr = makeProjection(model, l);
    drawWalls(painter, pr, model, l);
    // Flat, the axes lie under the series so markers on them stay whole; in 3-D they run
    // along the front edges, in front of everything.
    double leftLabels = 0;
    if (pr.mode == ChartProjection::Flat) {
        leftLabels = drawAxes(painter, pr, l, model.axisLabels);
        paintSeries2D(painter, model, l, pr);
    } else {
        paintSeries3D(painter, model, l, pr);
        leftLabels = drawAxes(painter, pr, l, model.axisLabels);
    }
    drawLegend(painter, model, l);
    drawTitles(painter, model, l, leftLabels);
    painter.restore();
}

std::optional<QPointF> chartMarkPosition(const ChartModel& model, const QRectF& rect,
                                         int seriesIndex, int pointIndex) {
    if (seriesIndex < 0 || seriesIndex >= model.seriesCount())
        return std::nullopt;
    const ChartSeries& s = model.series[seriesIndex];
    if (!s.drawable() || pointIndex < 0 || pointIndex >= s.points.size() ||
        !finitePoint(s.points[pointIndex]))
        return std::nullopt;
    const ChartLayout l = computeLayout(model, rect);
    const ChartProjection pr = makeProjection(model, l);
    const WorldMapper mp{l, pr.W, pr.H};
    const QPointF w = mp.world(s.points[pointIndex]);
    const bool vertical = s.kind == SeriesKind::Bar;
    if (pr.mode == ChartProjection::Flat) {
        QPointF at(pr.origin.x() + w.x(), pr.origin.y() - w.y());
        if (isBarKind(s.kind)) {
            const double spacing =
                vertical ? l.xSpacing / l.xs.span() * pr.W : l.ySpacing / l.ys.span() * pr.H;
            const auto [offset, width] = BarSlots(model).span(seriesIndex, vertical, spacing);
            if (vertical)
                at = QPointF(at.x() + offset + width / 2, pr.origin.y() - (mp.wy(0) + w.y()) / 2);
            else
                at = QPointF(pr.origin.x() + (mp.wx(0) + w.x()) / 2, at.y() + offset + width / 2);
        } else if (s.kind == SeriesKind::Area) {
            at.setY(pr.origin.y() - std::max(mp.wy(0), w.y() - 4 * l.u));
        }
        return at;
    }
    if (isBarKind(s.kind)) {
        // The middle of the bar's front face.
        const double spacing =
            vertical ? l.xSpacing / l.xs.span() * pr.W : l.ySpacing / l.ys.span() * pr.H;
        const auto [offset, width] = BarSlots(model).span(seriesIndex, vertical, spacing);
        if (vertical)
            return pr.map(w.x() + offset + width / 2, (mp.wy(0) + w.y()) / 2, 0);
        return pr.map((mp.wx(0) + w.x()) / 2, w.y() - offset - width / 2, 0);
    }
    const Slices slices = makeSlices(model);
    const double sliceDepth = slices.count > 0 ? pr.D / slices.count : pr.D;
    const double z0 = slices.order[seriesIndex] * sliceDepth;
    const double gap = sliceDepth * 0.1;
    switch (s.kind) {
    case SeriesKind::Bar:
    case SeriesKind::HorizBar:
        break;
    case SeriesKind::Area:
        return pr.map(w.x(), std::max(mp.wy(0), w.y() - 4 * l.u), z0 + gap);
    case SeriesKind::Point: {
        const double dz = std::min(4.5 * l.u, (sliceDepth - 2 * gap) / 2);
        return pr.map(w.x(), w.y(), z0 + sliceDepth / 2 - dz);
    }
    case SeriesKind::Line:
    case SeriesKind::FastLine:
        break;
    }
    return pr.map(w.x(), w.y(), z0 + sliceDepth / 2);
}
