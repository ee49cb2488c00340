/*
 * Turns the 3-D series into projected solids and paints them in depth order. Each call to block,
 * ribbon or fastLine projects its faces or segments through the shared ChartProjection and files
 * them as one or more primitives. Each primitive has a sort key taken from the slice last set with
 * beginSlice, so beginSlice must come before the solids of each series. draw then sorts every
 * primitive farthest first and paints them in that order, so nearer faces cover farther ones.
 */
#include "charts/ChartSolids.h"

#include "charts/FillStyle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ChartSolids::ChartSolids(const ChartProjection& projection) : pr(projection) {}

void ChartSolids::beginSlice(double centre, bool categoriesAcrossY) {
    sliceCentre = centre;
    acrossY = categoriesAcrossY;
}

// The key is measured from the viewer. First comes the distance of the current slice's z centre
// from the eye. Then comes the distance along the category axis, then along the other axis. The
// solid's own z never enters the key.
ChartSolids::SortKey ChartSolids::key(double x, double y) const {
    const Vec3 eye = pr.eye();
    const double dx = std::abs(x - eye.x), dy = std::abs(y - eye.y);
    return {std::abs(sliceCentre - eye.z), acrossY ? dy : dx, acrossY ? dx : dy};
}

QPolygonF ChartSolids::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) const {
    QPolygonF poly;
    poly.reserve(4);
    poly << pr.map(a) << pr.map(b) << pr.map(c) << pr.map(d);
    return poly;
}

void ChartSolids::block(double x0, double x1, double y0, double y1, double z0, double z1,
                        const FillStyle& fill) {
    // Sorting the ends lets each face below be built with a fixed corner order, whichever way a
    // bar grows from zero.
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    Primitive prim;
    prim.depth = key((x0 + x1) / 2, (y0 + y1) / 2);
    // Keeps a face only when it faces the viewer and tints it by its light factor. Only the front
    // face (light 100) keeps the gradient.
    auto add = [&](const Vec3& n, const Vec3& at, QPolygonF poly, int light) {
        if (!pr.faces(n, at))
            return;
        FillStyle f = fill;
        f.color = shade(fill.color, light);
        f.gradient = fill.gradient && light == 100;
        prim.faces.push_back({std::move(poly), f, true, QColor()});
    };
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2, zm = (z0 + z1) / 2;
    // The light factors go through shade: 80 darkens by 125%, 60 by about 167% and 75 by about
    // 133%. 135 lightens the top, and 100 leaves the front face as it is.
    add({0, 0, 1}, {xm, ym, z1}, quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}), 80);
    add({0, -1, 0}, {xm, y0, zm}, quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}), 60);
    add({-1, 0, 0}, {x0, ym, zm}, quad({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}), 75);
    add({1, 0, 0}, {x1, ym, zm}, quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}), 75);
    add({0, 1, 0}, {xm, y1, zm}, quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}), 135);
    add({0, 0, -1}, {xm, ym, z0}, quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}),
        100);
    if (!prim.faces.empty())
        prims.push_back(std::move(prim));
}

void ChartSolids::ribbon(const QList<QPointF>& pts, double z0, double z1, const QColor& color,
                         bool area) {
    // An empty list adds nothing. A single point adds no ribbon, but for an area it still adds the
    // end faces and the front.
    if (pts.isEmpty())
        return;
    std::vector<Face> tops;
    std::vector<double> topDepth;
    for (qsizetype i = 0; i + 1 < pts.size(); ++i) {
        const QPointF a = pts[i], b = pts[i + 1];
        // The normal of segment a-b, turned a quarter to the left. For a segment rising to the
        // right (b.x > a.x) it points up and back over the line, so up means the upper side is
        // seen.
        const Vec3 n{-(b.y() - a.y()), b.x() - a.x(), 0};
        const Vec3 mid{(a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (z0 + z1) / 2};
        const bool up = pr.faces(n, mid);
        // An area shows only the tops that face the viewer. A line keeps both sides, lit at 130 or
        // darkened at 70.
        if (area && !up)
            continue;
        // A ribbon seen almost edge-on is a sliver: edged in its own color it still reads
        // as the line.
        Face face{
            quad({a.x(), a.y(), z0}, {b.x(), b.y(), z0}, {b.x(), b.y(), z1}, {a.x(), a.y(), z1}),
            {shade(color, up ? 130 : 70), Qt::SolidPattern, false},
            true,
            area ? QColor() : shade(color, 60)};
        if (area) {
            tops.push_back(std::move(face));
            topDepth.push_back(pr.depth(mid.x, mid.y, mid.z));
        } else {
            // Each line segment is its own primitive, so it sorts against neighbouring bars one
            // segment at a time.
            Primitive prim;
            prim.depth = key(mid.x, mid.y);
            prim.faces.push_back(std::move(face));
            prims.push_back(std::move(prim));
        }
    }
    if (!area)
        return;
    Primitive slab;
    // The whole slab sorts as one primitive, keyed at the middle of its x span and at y 0.
    slab.depth = key((pts.first().x() + pts.last().x()) / 2, 0);
    std::vector<size_t> order(tops.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Within the slab the tops are painted by their own projected depth, largest (farthest) first,
    // because the slab's single key cannot order them.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return topDepth[a] > topDepth[b]; });
    for (size_t i : order)
        slab.faces.push_back(tops[i]);
    const QPointF first = pts.first(), last = pts.last();
    const FillStyle side{shade(color, 75), Qt::SolidPattern, false};
    // The end walls run from y 0 up to the end point, and each is tested for facing at its half
    // height.
    if (pr.faces({1, 0, 0}, {last.x(), last.y() / 2, (z0 + z1) / 2}))
        slab.faces.push_back({quad({last.x(), 0, z0}, {last.x(), last.y(), z0},
                                   {last.x(), last.y(), z1}, {last.x(), 0, z1}),
                              side, true, QColor()});
    if (pr.faces({-1, 0, 0}, {first.x(), first.y() / 2, (z0 + z1) / 2}))
        slab.faces.push_back({quad({first.x(), 0, z0}, {first.x(), first.y(), z0},
                                   {first.x(), first.y(), z1}, {first.x(), 0, z1}),
                              side, true, QColor()});
    // The front face runs along y 0 from the first x, through every point, and back down at the
    // last x. It is filled with the plain series color and outlined in black.
    if (pr.faces({0, 0, -1}, {first.x(), 0, z0})) {
        QPolygonF front;
        front << pr.map(first.x(), 0, z0);
        for (const QPointF& p : pts)
            front << pr.map(p.x(), p.y(), z0);
        front << pr.map(last.x(), 0, z0);
        slab.faces.push_back({front, {color, Qt::SolidPattern, false}, true, QColor()});
    }
    prims.push_back(std::move(slab));
}

// Each segment is a separate primitive with its own key, so a long line can pass in front of some
// solids and behind others.
void ChartSolids::fastLine(const QList<QPointF>& pts, double z, const QColor& color, double width) {
    for (qsizetype i = 0; i + 1 < pts.size(); ++i) {
        Primitive prim;
        const QPointF a = pts[i], b = pts[i + 1];
        prim.depth = key((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
        prim.polyline << pr.map(a.x(), a.y(), z) << pr.map(b.x(), b.y(), z);
        prim.lineColor = color;
        prim.lineWidth = width;
        prims.push_back(std::move(prim));
    }
}

void ChartSolids::draw(QPainter& p, double u) {
    // A stable sort keeps the order of addition for equal keys, such as the faces of one block.
    std::stable_sort(prims.begin(), prims.end(),
                     [](const Primitive& a, const Primitive& b) { return a.depth > b.depth; });
    const QPen outline(QColor(0, 0, 0), std::max(1.0, 0.75 * u));
    for (const Primitive& prim : prims) {
        for (const Face& face : prim.faces) {
            // A face without an outline gets no pen. An edge color replaces black and keeps the
            // outline width of at least 1, 0.75 u.
            QPen pen = outline;
            if (!face.outline)
                pen = QPen(Qt::NoPen);
            else if (face.edge.isValid())
                pen.setColor(face.edge);
            fillPolygon(p, face.poly, face.fill, pen, u);
        }
        if (!prim.polyline.isEmpty()) {
            // Fast line segments are stroked after the faces of the same primitive, with round
            // caps so that the joints between segments close.
            p.setPen(QPen(prim.lineColor, prim.lineWidth, Qt::SolidLine, Qt::RoundCap));
            p.drawPolyline(prim.polyline);
        }
    }
}
