/*
 * Paints a chart from its model into a rectangle and finds where a point's mark lands. paintChart
 * computes a layout, a projection and a scene from the model, then fills the background and draws
 * the walls with their grid, the axes and the series, then the legend and the titles. The order of
 * axes and series depends on whether the projection is flat. Flat series are painted directly,
 * clipped to the plot's front. 3-D series are collected into ChartSolids and painted in one call.
 * drawAxes returns the leftmost x of the left labels it placed, and drawTitles uses that to put
 * the rotated left title beside them. chartMarkPosition rebuilds the same layout, projection and
 * scene, so its positions match what paintChart draws.
 */
#include "charts/ChartPainter.h"

#include "charts/ChartScene.h"
#include "charts/ChartSolids.h"
#include "charts/FillStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Whether the series' fill brush (pattern) shows: bars and point markers.
bool usesFill(SeriesKind kind) {
    // The legend uses this: lines and areas get a solid swatch there instead of the series'
    // pattern.
    return isBarKind(kind) || kind == SeriesKind::Point;
}

// The points of a line or area held to the plot box.
QList<QPointF> heldToPlot(const SceneSeries& s, const ChartScene& scene) {
    QList<QPointF> out;
    out.reserve(s.items.size());
    // Points are clamped, not dropped, so the list keeps one point per item. With W = 400 and H =
    // 200, a value of (-12, 250) becomes (0, 200).
    for (const SceneItem& item : s.items)
        out << QPointF(std::clamp(item.value.x(), 0.0, scene.W),
                       std::clamp(item.value.y(), 0.0, scene.H));
    return out;
}

void drawWalls(QPainter& p, const ChartProjection& pr, const ChartModel& m, const ChartLayout& l) {
    // D is the world depth of the box; in Flat it is 0, so every wall collapses onto the front
    // plane.
    const double W = pr.W, H = pr.H, D = pr.D;
    // Pens scale with the layout unit u, but never get thinner than one device unit.
    const QPen edge(QColor(128, 128, 128), std::max(1.0, 0.75 * l.u));
    const QPen grid(QColor(215, 215, 215), std::max(1.0, 0.5 * l.u), Qt::SolidLine);
    auto poly = [&](std::initializer_list<Vec3> pts) {
        QPolygonF out;
        for (const Vec3& v : pts)
            out << pr.map(v);
        return out;
    };
    // Only the 3-D modes draw the left wall (the x = 0 plane) and the floor (the y = 0 plane). In
    // Flat they would be lines of zero area.
    if (pr.mode != ChartProjection::Flat) {
        p.setPen(edge);
        p.setBrush(m.leftWall);
        p.drawPolygon(poly({{0, 0, 0}, {0, H, 0}, {0, H, D}, {0, 0, D}}));
        p.setBrush(QColor(232, 232, 232));
        p.drawPolygon(poly({{0, 0, 0}, {W, 0, 0}, {W, 0, D}, {0, 0, D}}));
    }
    // The back wall lies at z = D. In Flat that is the front rectangle itself, and its outline
    // frames the plot.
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
        // Grid lines within half a unit of the bottom or top edge are skipped, because the wall's
        // outline already runs there.
        if (y < 0.5 || y > H - 0.5)
            continue;
        p.drawLine(pr.map(0, y, D), pr.map(W, y, D));
        // With depth, each horizontal grid line also runs across the left wall from front to back.
        if (D > 0)
            p.drawLine(pr.map(0, y, 0), pr.map(0, y, D));
    }
    for (double t : l.xs.ticks()) {
        const double x = mp.wx(t);
        if (x < 0.5 || x > W - 0.5)
            continue;
        p.drawLine(pr.map(x, 0, D), pr.map(x, H, D));
        // Likewise each vertical grid line continues across the floor to the back.
        if (D > 0)
            p.drawLine(pr.map(x, 0, 0), pr.map(x, 0, D));
    }
}

// Returns where the left labels begin, so the axis title can stand beside them.
double drawAxes(QPainter& p, const ChartProjection& pr, const ChartLayout& l, bool labels) {
    // This stays infinite when no left label gets placed; drawTitles checks for that with
    // isfinite.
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
        // The new box is padded by 2u sideways and u vertically, but stored unpadded. Labels
        // therefore keep at least that gap, and the first label placed wins. With u = 1, a label
        // ending at x = 100 blocks any later box starting before x = 102.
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
        // Unlike the grid, axis ticks are kept up to half a unit beyond the edges, so ticks at the
        // plot's ends still get marks and labels.
        if (y < -0.5 || y > pr.H + 0.5)
            continue;
        const QPointF at = pr.map(0, y, 0);
        p.drawLine(at, at - QPointF(l.tick, 0));
        if (!labels)
            continue;
        const QString text = l.ys.label(t);
        const double w = fm.horizontalAdvance(text);
        // The box is w + 2 wide, so its right edge sits at at.x() - tick - 2u: right-aligned text
        // ends 2u left of the tick's end.
        const double x = at.x() - l.tick - 2 * l.u - w - 2;
        if (place(QRectF(x, at.y() - fm.height() / 2, w + 2, fm.height()),
                  Qt::AlignRight | Qt::AlignVCenter, text))
            leftmost = std::min(leftmost, x);
    }
    // Seen nearly from the side, the bottom axis runs down the picture: its labels then stand
    // left of it, clear of the data, instead of piling up below it.
    const QPointF run = pr.map(pr.W, 0, 0) - pr.map(0, 0, 0);
    // The bottom axis counts as steep when its projected run moves more in y than in x.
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
            // Labels below the axis are centred under their tick and do not affect leftmost, which
            // only tracks labels left of the axes.
            place(QRectF(at.x() - w / 2, at.y() + l.tick + l.u, w, fm.height()),
                  Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }
    return leftmost;
}

void paintSeries3D(QPainter& p, const ChartModel& m, const ChartScene& scene,
                   const ChartProjection& pr, double u) {
    // Solids are only collected here; nothing is painted until draw is called after the loop.
    ChartSolids solids(pr);
    for (const SceneSeries& ss : scene.series) {
        const ChartSeries& s = m.series[ss.index];
        const FillStyle fill{s.color, s.fill, s.gradient};
        // Each series opens its own slice at its depth centre; horizontal bars are flagged so the
        // slice knows their orientation.
        solids.beginSlice(ss.centre, s.kind == SeriesKind::HorizBar);
        switch (s.kind) {
        case SeriesKind::Bar:
        case SeriesKind::HorizBar: {
            // Across its flow point a bar is cut at the plot's sides, along its value it is held
            // to the plot; nothing is drawn when no width or less than half a unit is left.
            const bool vertical = s.kind == SeriesKind::Bar;
            // When across is true, only the outer ends are cut, so a bar wholly outside gets a
            // negative width. When across is false, both ends are clamped into [0, end]. For a
            // vertical bar with W = 400 and H = 200: x 410..420 gives (410, 400), a width of -10,
            // and is skipped; y 0..250 gives (0, 200).
            auto limit = [](double lo, double hi, double end, bool across) {
                return across ? std::pair(std::max(0.0, lo), std::min(end, hi))
                              : std::pair(std::clamp(lo, 0.0, end), std::clamp(hi, 0.0, end));
            };
            for (const SceneItem& item : ss.items) {
                const SceneBox& b = item.box;
                const auto [x0, x1] = limit(b.x0, b.x1, pr.W, vertical);
                const auto [y0, y1] = limit(b.y0, b.y1, pr.H, !vertical);
                const double width = vertical ? x1 - x0 : y1 - y0;
                const double height = vertical ? y1 - y0 : x1 - x0;
                // The height can be negative for bars below zero, hence abs. Bars shorter than
                // half a unit, such as zero values, draw nothing.
                if (width <= 0 || std::abs(height) < 0.5)
                    continue;
                solids.block(x0, x1, y0, y1, b.z0, b.z1, fill);
            }
            break;
        }
        case SeriesKind::Point:
            for (const SceneItem& item : ss.items) {
                const SceneBox& b = item.box;
                // Only items marked shown get a marker block.
                if (item.shown)
                    solids.block(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, fill);
            }
            break;
        case SeriesKind::Area:
        case SeriesKind::Line:
            // A ribbon spans the slice from front to back depth; for Area it is filled down, for
            // Line it is not.
            solids.ribbon(heldToPlot(ss, scene), ss.front, ss.back, s.color,
                          s.kind == SeriesKind::Area);
            break;
        case SeriesKind::FastLine:
            // The pen width is at least one, scaled by the unit.
            solids.fastLine(heldToPlot(ss, scene), ss.centre, s.color, std::max(1, s.penWidth) * u);
            break;
        }
    }
    solids.draw(p, u);
}

void paintSeries2D(QPainter& p, const ChartModel& m, const ChartScene& scene,
                   const ChartProjection& pr, double u) {
    // The front face in device coordinates. World y grows upward, so screen flips it against the
    // front's bottom.
    const QRectF front(pr.origin.x(), pr.origin.y() - pr.H, pr.W, pr.H);
    auto screen = [&](double x, double y) { return QPointF(front.left() + x, front.bottom() - y); };
    p.save();
    // The clip is one unit larger on each side, so outlines lying on the plot's edges are not cut
    // in half.
    p.setClipRect(front.adjusted(-1, -1, 1, 1));
    const QPen outline(Qt::black, std::max(1.0, 0.75 * u));
    // backToFront sets the painting order, so later series cover earlier ones.
    for (const int n : scene.backToFront) {
        const SceneSeries& ss = scene.series[n];
        const ChartSeries& s = m.series[ss.index];
        const FillStyle fill{s.color, s.fill, s.gradient};
        QPolygonF line;
        for (const SceneItem& item : ss.items)
            line << screen(item.value.x(), item.value.y());
        switch (s.kind) {
        case SeriesKind::Area: {
            if (line.isEmpty())
                break;
            QPolygonF poly;
            // The area closes at the zero line, held to the plot. With zeroY = -30, the base
            // becomes the front's bottom.
            const double base = front.bottom() - std::clamp(scene.zeroY, 0.0, pr.H);
            poly << QPointF(line.first().x(), base) << line << QPointF(line.last().x(), base);
            // Areas are always filled solid, without the series' pattern or gradient.
            fillPolygon(p, poly, {s.color, Qt::SolidPattern, false}, outline, u);
            break;
        }
        case SeriesKind::Line:
        case SeriesKind::FastLine:
            p.setPen(QPen(s.color, std::max(1, s.penWidth) * u, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(line);
            break;
        case SeriesKind::Point: {
            // Markers are drawn whole, also on the plot's edges.
            const double r = scene.marker;
            p.save();
            // Clipping is off only inside this nested save; the restore turns the clip back on for
            // later series.
            p.setClipping(false);
            for (const SceneItem& item : ss.items) {
                const QPointF c = screen(item.value.x(), item.value.y());
                if (item.shown)
                    fillPolygon(p, QPolygonF(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)), fill,
                                outline, u);
            }
            p.restore();
            break;
        }
        case SeriesKind::Bar:
        case SeriesKind::HorizBar:
            // Laid out on the device from the point, as the markers are, with the bar's place
            // in its group: the rectangle of its box, rounded as the point is.
            for (const SceneItem& item : ss.items) {
                const QPointF c = screen(item.value.x(), item.value.y());
                const double offset = ss.barOffset, width = ss.barWidth;
                QRectF bar;
                // A vertical bar runs from the point's y to the zero line; a horizontal one runs
                // from zeroX to the point's x. Neither is held to the plot here, so the clip cuts
                // any overhang.
                if (s.kind == SeriesKind::Bar)
                    bar = QRectF(QPointF(c.x() + offset, c.y()),
                                 QPointF(c.x() + offset + width, front.bottom() - scene.zeroY));
                else
                    bar = QRectF(QPointF(front.left() + scene.zeroX, c.y() + offset),
                                 QPointF(c.x(), c.y() + offset + width));
                // Normalizing gives bars below zero, or left of zeroX, a positive size before the
                // size test.
                bar = bar.normalized();
                if (bar.width() < 0.01 || bar.height() < 0.01)
                    continue;
                fillPolygon(p, QPolygonF(bar), fill, outline, u);
            }
            break;
        }
    }
    p.restore();
}

void drawLegend(QPainter& p, const ChartModel& m, const ChartLayout& l) {
    // With no legend items, not even the legend box is drawn.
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
        // Items stack downward, each legendLine tall, from the top of the legend box.
        const double top = r.top() + n * l.legendLine;
        if (n > 0 && m.legendDividers) {
            p.setPen(QPen(QColor(128, 128, 128), std::max(1.0, 0.5 * l.u)));
            p.drawLine(QPointF(r.left(), top), QPointF(r.right(), top));
        }
        // The swatch is 16u by 10u, centred vertically in its line and inset by pad from the box's
        // left.
        const QRectF swatch(r.left() + pad, top + (l.legendLine - 10 * l.u) / 2, 16 * l.u,
                            10 * l.u);
        // Swatches never use a gradient, and only bars and points show their pattern.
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
    // The bottom title is centred across the plot's width, within the vertical band of
    // bottomTitleRect.
    if (!m.bottomAxisTitle.isEmpty())
        p.drawText(QRectF(l.plot.left(), l.bottomTitleRect.top(), l.plot.width(),
                          l.bottomTitleRect.height()),
                   Qt::AlignHCenter | Qt::AlignVCenter, m.bottomAxisTitle);
    // A left title of only spaces is skipped, while the bottom title is drawn whenever it is not
    // empty.
    if (!m.leftAxisTitle.trimmed().isEmpty()) {
        p.save();
        const QRectF r = l.leftTitleRect;
        // Beside the labels; in perspective they may stand further right than planned.
        const double x = std::isfinite(leftLabels)
                             ? std::max(r.left(), leftLabels - 4 * l.u - r.width())
                             : r.left();
        p.translate(x, l.plot.center().y());
        // After rotating by -90, local y from 0 to r.width() maps to screen x from x to x +
        // r.width(), and the text reads upward.
        p.rotate(-90);
        // The text rect is 200u longer than the plot's height and centred on it, so a long title
        // can extend past the plot's ends.
        const double w = l.plot.height() + 200 * l.u;
        p.drawText(QRectF(-w / 2, 0, w, r.width()), Qt::AlignHCenter | Qt::AlignVCenter,
                   m.leftAxisTitle);
        p.restore();
    }
}

} // namespace

void paintChart(QPainter& painter, const ChartModel& model, const QRectF& rect,
                const NumberMarks& marks) {
    // Below 4 units in either direction nothing is drawn, and the painter is left untouched.
    if (rect.width() < 4 || rect.height() < 4)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Clip, render hints and fill all stay inside the save, so the caller's painter state returns
    // at the restore.
    painter.setClipRect(rect);
    painter.fillRect(rect, model.background);

    // Layout, projection and scene are rebuilt on every paint from the model, rect and marks
    // alone.
    const ChartLayout l = computeLayout(model, rect, marks);
    const ChartProjection pr = makeProjection(model, l);
    const ChartScene scene = makeChartScene(model, l, pr);
    drawWalls(painter, pr, model, l);
    // Flat, the axes lie under the series so markers on them stay whole; in 3-D they run
    // along the front edges, in front of everything.
    double leftLabels = 0;
    if (pr.mode == ChartProjection::Flat) {
        leftLabels = drawAxes(painter, pr, l, model.axisLabels);
        paintSeries2D(painter, model, scene, pr, l.u);
    } else {
        paintSeries3D(painter, model, scene, pr, l.u);
        leftLabels = drawAxes(painter, pr, l, model.axisLabels);
    }
    drawLegend(painter, model, l);
    drawTitles(painter, model, l, leftLabels);
    painter.restore();
}

std::optional<QPointF> chartMarkPosition(const ChartModel& model, const QRectF& rect,
                                         int seriesIndex, int pointIndex,
                                         const NumberMarks& marks) {
    const ChartLayout l = computeLayout(model, rect, marks);
    const ChartProjection pr = makeProjection(model, l);
    const ChartScene scene = makeChartScene(model, l, pr);
    // item is null when that series or point is not in the scene, such as a series that is not
    // drawn.
    const SceneItem* item = scene.item(seriesIndex, pointIndex);
    if (!item)
        return std::nullopt;
    // The mark is a world point; the projection turns it into device coordinates.
    return pr.map(item->mark);
}
