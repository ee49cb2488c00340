#include "charts/ChartScene.h"

#include <algorithm>
#include <utility>

namespace {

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

} // namespace

const SceneItem* ChartScene::item(int seriesIndex, int pointIndex) const {
    for (const SceneSeries& s : series) {
        if (s.index != seriesIndex)
            continue;
        for (const SceneItem& it : s.items)
            if (it.point == pointIndex)
                return &it;
        return nullptr;
    }
    return nullptr;
}

ChartScene makeChartScene(const ChartModel& m, const ChartLayout& l, const ChartProjection& pr) {
    ChartScene scene;
    scene.W = pr.W;
    scene.H = pr.H;
    scene.D = pr.D;
    const WorldMapper mp{l, pr.W, pr.H};
    scene.zeroX = mp.wx(0);
    scene.zeroY = mp.wy(0);
    scene.marker = 4.5 * l.u;
    // An area's mark stands a little below its point, on the area's front, inside its color.
    const double areaMarkDrop = 4 * l.u;

    // Slices of the depth: one per series that is not a bar (bars share the whole depth, side
    // by side), from the front to the back in the drawing order reversed.
    const QList<int> order = backToFront(m);
    QList<int> slice(m.seriesCount(), -1);
    int sliceCount = 0;
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (!isBarKind(m.series[*it].kind))
            slice[*it] = sliceCount++;
    const double sliceDepth = sliceCount > 0 ? pr.D / sliceCount : pr.D;

    // Bars of several series stand side by side within a flow point, in 2-D and in 3-D, so
    // that no bar hides another: each series takes its place in a group 0.7 of the distance
    // of the categories wide.
    int bars = 0, horizontalBars = 0;
    QList<int> barPlace(m.seriesCount(), 0);
    for (int i = 0; i < m.seriesCount(); ++i) {
        if (!m.series[i].drawable())
            continue;
        if (m.series[i].kind == SeriesKind::Bar)
            barPlace[i] = bars++;
        if (m.series[i].kind == SeriesKind::HorizBar)
            barPlace[i] = horizontalBars++;
    }
    const double xCategory = l.xSpacing / l.xs.span() * pr.W;
    const double yCategory = l.ySpacing / l.ys.span() * pr.H;

    QList<int> position(m.seriesCount(), -1);
    scene.series.reserve(order.size());
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries& s = m.series[i];
        if (!s.drawable())
            continue;
        SceneSeries out;
        out.index = i;
        out.kind = s.kind;
        const bool bar = isBarKind(s.kind);
        const bool vertical = s.kind == SeriesKind::Bar;
        const double group = (s.kind == SeriesKind::HorizBar ? yCategory : xCategory) * 0.7;
        if (bar) {
            out.barWidth = group / std::max(1, vertical ? bars : horizontalBars);
            out.barOffset = -group / 2 + barPlace[i] * out.barWidth;
        }
        // Bars stand on the front plane, level with their labels, side by side; each block is
        // about as deep as its group is wide, so that it reads as a bar and not as a wall.
        const double z0 = bar ? 0 : slice[i] * sliceDepth;
        const double z1 = bar ? std::min(pr.D * 0.9, group) : z0 + sliceDepth;
        const double gap = bar ? 0 : sliceDepth * 0.1;
        out.front = z0 + gap;
        out.back = z1 - gap;
        out.centre = (z0 + z1) / 2;
        // A point marker is a cube, as deep as its slice allows.
        const double markerDepth = std::min(scene.marker, (sliceDepth - 2 * gap) / 2);
        const double offset = out.barOffset, width = out.barWidth, r = scene.marker;
        out.items.reserve(s.points.size());

        for (int j = 0; j < s.points.size(); ++j) {
            if (!finitePoint(s.points[j]))
                continue;
            SceneItem item;
            item.series = i;
            item.point = j;
            item.value = mp.world(s.points[j]);
            const double x = item.value.x(), y = item.value.y();
            switch (s.kind) {
            case SeriesKind::Bar:
                item.box = {x + offset, x + offset + width, scene.zeroY, y, out.front, out.back};
                // The middle of the bar's front face.
                item.mark = {x + offset + width / 2, (scene.zeroY + y) / 2, 0};
                break;
            case SeriesKind::HorizBar:
                // The first series on top, as in the legend and in 2-D.
                item.box = {scene.zeroX, x, y - offset - width, y - offset, out.front, out.back};
                item.mark = {(scene.zeroX + x) / 2, y - offset - width / 2, 0};
                break;
            case SeriesKind::Point:
                item.box = {
                    x - r, x + r, y - r, y + r, out.centre - markerDepth, out.centre + markerDepth};
                item.mark = {x, y, out.centre - markerDepth};
                item.shown = x >= -0.5 && x <= pr.W + 0.5 && y >= -0.5 && y <= pr.H + 0.5;
                break;
            case SeriesKind::Area:
                item.mark = {x, std::max(scene.zeroY, y - areaMarkDrop), out.front};
                break;
            case SeriesKind::Line:
            case SeriesKind::FastLine:
                item.mark = {x, y, out.centre};
                break;
            }
            out.items << item;
        }
        position[i] = static_cast<int>(scene.series.size());
        scene.series << std::move(out);
    }
    scene.backToFront.reserve(order.size());
    for (int i : order)
        scene.backToFront << position[i];
    return scene;
}
