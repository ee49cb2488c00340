/*
 * Turns the layout's plot rectangle and the model's 3-D view into a world box (W, H, D) and the
 * parameters that map it to the page. The result is flat, oblique with depth shifted at 45
 * degrees, or perspective from a camera circling the box. chartFrontGeometry gives the front
 * rectangle and the axis scales, and valueAt turns a pixel into axis values.
 */
#include "charts/ChartProjection.h"

#include <cmath>
#include <limits>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Elevation = 12.0; // degrees the rotated view looks down onto the floor

} // namespace

ChartProjection makeProjection(const ChartModel& m, const ChartLayout& l) {
    ChartProjection pr;
    const QRectF& P = l.plot;
    const bool threeD = m.view.enabled;
    // Depth is clamped to 1..100 percent and made a fraction, so 15 becomes 0.15.
    const double d = std::clamp(m.view.depth, 1, 100) / 100.0;
    if (!threeD) {
        pr.mode = ChartProjection::Flat;
        pr.W = P.width();
        pr.H = P.height();
        pr.D = 0;
        pr.origin = P.bottomLeft();
        return pr;
    }
    if (m.view.orthogonal) {
        pr.mode = ChartProjection::Oblique;
        // Width plus the depth's sideways shift fill the plot: W(1 + d cos45) = P.width. With a
        // 600 width and d = 0.5, W ≈ 443.3 and D ≈ 221.6.
        double W = P.width() / (1 + d * Cos45);
        double D = d * W;
        // The depth's upward shift is held to half the plot's height, and the width is then
        // recomputed to fill the rest.
        if (D * Cos45 > 0.5 * P.height()) {
            D = 0.5 * P.height() / Cos45;
            W = P.width() - D * Cos45;
        }
        pr.W = W;
        pr.D = D;
        pr.H = P.height() - D * Cos45;
        pr.origin = P.bottomLeft();
        return pr;
    }
    pr.mode = ChartProjection::Perspective;
    pr.W = P.width();
    pr.H = P.height();
    pr.D = d * P.width();
    // Rotation is clamped to 270..360 degrees, so theta runs from 90 degrees down to 0.
    const double theta = (360 - std::clamp(m.view.rotation, 270, 360)) * Pi / 180.0;
    const double phi = Elevation * Pi / 180.0;
    pr.ct = std::cos(theta);
    pr.st = std::sin(theta);
    pr.ce = std::cos(phi);
    pr.se = std::sin(phi);
    pr.f = 3.0 * std::max({pr.W, pr.H, pr.D});
    pr.camera = {pr.W / 2 + pr.f * pr.ce * pr.st, pr.H / 2 + pr.f * pr.se,
                 pr.D / 2 - pr.f * pr.ce * pr.ct};
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (int c = 0; c < 8; ++c) {
        // The bits of c pick each of the box's eight corners.
        const QPointF r = pr.raw(c & 1 ? pr.W : 0, c & 2 ? pr.H : 0, c & 4 ? pr.D : 0);
        minX = std::min(minX, r.x());
        maxX = std::max(maxX, r.x());
        minY = std::min(minY, r.y());
        maxY = std::max(maxY, r.y());
    }
    // k scales the projected corners' extent into the plot, keeping their shape. bx and by are the
    // extent's centre, moved onto target.
    pr.k =
        std::min(P.width() / std::max(1e-9, maxX - minX), P.height() / std::max(1e-9, maxY - minY));
    pr.bx = (minX + maxX) / 2;
    pr.by = (minY + maxY) / 2;
    pr.target = P.center();
    return pr;
}

QPointF ChartGeometry::valueAt(const QPointF& pixel) const {
    // A zero-width or zero-height front gives fraction 0, so the value is the axis minimum.
    const double fx = front.width() > 0 ? (pixel.x() - front.left()) / front.width() : 0;
    const double fy = front.height() > 0 ? (front.bottom() - pixel.y()) / front.height() : 0;
    return {x.min + fx * (x.max - x.min), y.min + fy * (y.max - y.min)};
}

ChartGeometry chartFrontGeometry(const ChartModel& model, const QRectF& rect,
                                 const NumberMarks& marks) {
    const ChartLayout l = computeLayout(model, rect, marks);
    const ChartProjection pr = makeProjection(model, l);
    ChartGeometry g;
    // In perspective the whole plot rectangle is used as the front.
    if (pr.mode == ChartProjection::Perspective)
        g.front = l.plot;
    else
        g.front = QRectF(pr.origin.x(), pr.origin.y() - pr.H, pr.W, pr.H);
    g.x = l.xs;
    g.y = l.ys;
    return g;
}
