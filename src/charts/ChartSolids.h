#pragma once

#include "charts/ChartProjection.h"
#include "charts/FillStyle.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPolygonF>

#include <vector>

class QPainter;

// The 3-D series as projected solids (blocks, ribbons, area slabs, line segments), drawn from
// the back to the front so that whatever is nearer covers what lies behind it.
class ChartSolids {
public:
    explicit ChartSolids(const ChartProjection& projection);

    // The slice of the depth the next solids stand in (its z centre), and whether their
    // categories lie along y (horizontal bars) rather than along x.
    void beginSlice(double centre, bool categoriesAcrossY);
    // A box; the ends may come in either order.
    void block(double x0, double x1, double y0, double y1, double z0, double z1,
               const FillStyle& fill);
    // Line ribbons (area == false) or an area slab (area == true) in the slice z0..z1.
    void ribbon(const QList<QPointF>& pts, double z0, double z1, const QColor& color, bool area);
    // A plain polyline at depth z.
    void fastLine(const QList<QPointF>& pts, double z, const QColor& color, double width);
    // Draws everything added, farthest first.
    void draw(QPainter& p, double u);

private:
    struct Face {
        QPolygonF poly;
        FillStyle fill;
        bool outline = true;
        QColor edge; // invalid: black
    };

    // Drawn farthest first. The primitives of the scene are boxes and ribbons in a grid
    // (slices of the depth, categories along x or y) that never intersect, so a plane between
    // two of them always exists along z, x or y; ordering by the distance from the camera
    // along those axes, slice first, draws whichever of two overlapping primitives is nearer
    // last.
    struct SortKey {
        double slice = 0;
        double primary = 0;
        double secondary = 0;
        bool operator>(const SortKey& o) const {
            if (slice != o.slice)
                return slice > o.slice;
            if (primary != o.primary)
                return primary > o.primary;
            return secondary > o.secondary;
        }
    };

    struct Primitive {
        SortKey depth;
        std::vector<Face> faces;
        QPolygonF polyline; // a fast line segment
        QColor lineColor;
        double lineWidth = 0;
    };

    SortKey key(double x, double y) const;
    QPolygonF quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) const;

    const ChartProjection& pr;
    std::vector<Primitive> prims;
    double sliceCentre = 0; // z centre of the slice being built
    bool acrossY = false;   // categories lie along y (horizontal bars)
};
