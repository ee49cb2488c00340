#pragma once

#include "charts/ChartLayout.h"
#include "charts/ChartModel.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>

// The plot as a box in a world of its own (x to the right, y up, z from the front (0) to the
// back, in device units) and how that box is projected onto the device: flat, oblique or
// rotated with perspective.

inline constexpr double Cos45 = 0.70710678118654752;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct ChartProjection {
    enum Mode { Flat, Oblique, Perspective } mode = Flat;
    double W = 1, H = 1, D = 0;
    // flat and oblique: the device point of the box's front bottom-left corner
    QPointF origin;
    // perspective
    double ct = 1, st = 0, ce = 1, se = 0, f = 1, k = 1;
    double bx = 0, by = 0; // centre of the projected box before fitting
    QPointF target;
    Vec3 camera;

    void view(double x, double y, double z, double& X, double& Y, double& Z) const {
        const double px = x - W / 2, py = y - H / 2, pz = z - D / 2;
        X = px * ct + pz * st;
        const double zr = -px * st + pz * ct;
        Y = py * ce + zr * se;
        Z = zr * ce - py * se;
    }
    QPointF raw(double x, double y, double z) const {
        double X, Y, Z;
        view(x, y, z, X, Y, Z);
        const double s = f / std::max(f * 0.05, f + Z);
        return {X * s, Y * s};
    }
    QPointF map(double x, double y, double z) const {
        if (mode == Perspective) {
            const QPointF r = raw(x, y, z);
            return {target.x() + k * (r.x() - bx), target.y() - k * (r.y() - by)};
        }
        return {origin.x() + x + z * Cos45, origin.y() - y - z * Cos45};
    }
    QPointF map(const Vec3& v) const { return map(v.x, v.y, v.z); }
    // Larger is farther from the viewer.
    double depth(double x, double y, double z) const {
        if (mode == Perspective) {
            double X, Y, Z;
            view(x, y, z, X, Y, Z);
            return Z;
        }
        return z - 0.01 * x - 0.01 * y;
    }
    // The viewer's position; far away for the oblique view.
    Vec3 eye() const {
        if (mode == Perspective)
            return camera;
        return {1e9 * Cos45, 1e9 * Cos45, -1e9};
    }
    bool faces(const Vec3& n, const Vec3& p) const {
        if (mode == Perspective) {
            const double dx = camera.x - p.x, dy = camera.y - p.y, dz = camera.z - p.z;
            return n.x * dx + n.y * dy + n.z * dz > 1e-9;
        }
        if (mode == Oblique)
            return n.x * Cos45 + n.y * Cos45 - n.z > 1e-9;
        return n.z < 0;
    }
};

// The projection of the plot box of a chart with the given layout.
ChartProjection makeProjection(const ChartModel& m, const ChartLayout& l);

// Axis values to world coordinates of the plot box (W x H).
struct WorldMapper {
    const ChartLayout& l;
    double W, H;
    double wx(double v) const { return (v - l.xs.min) / l.xs.span() * W; }
    double wy(double v) const { return (v - l.ys.min) / l.ys.span() * H; }
    QPointF world(const QPointF& p) const { return {wx(p.x()), wy(p.y())}; }
};

// Where the front plane of a painted chart lies and what its axes show: the widget turns
// mouse positions into axis values with it (zoom and scroll).
struct ChartGeometry {
    QRectF front; // device rectangle of the plot's front face
    AxisScale x;
    AxisScale y;

    QPointF valueAt(const QPointF& pixel) const;
};

// The front geometry of the chart painted into `rect` with paintChart and the same marks.
ChartGeometry chartFrontGeometry(const ChartModel& model, const QRectF& rect,
                                 const NumberMarks& marks = currentNumberMarks());
