#pragma once

#include "charts/ChartLayout.h"
#include "charts/ChartModel.h"
#include "charts/ChartProjection.h"

#include <QList>
#include <QPointF>

// Where every drawn series of a chart and every one of its points stands in the plot box's
// world (x to the right, y up, z from the front to the back; see ChartProjection): each bar,
// point marker, line point and area point is placed here once, tagged with its series and
// flow point. The 2-D and the 3-D painting and the mark positions all read this one scene.

// A box in the world, its ends in either order.
struct SceneBox {
    double x0 = 0, x1 = 0;
    double y0 = 0, y1 = 0;
    double z0 = 0, z1 = 0;
};

struct SceneItem {
    int series = -1;   // index of the series in the model
    int point = -1;    // index of the point in its series: its flow point
    QPointF value;     // the point in world units, not held to the plot
    SceneBox box;      // bars and point markers: the solid; lines and areas: none
    Vec3 mark;         // where the point's mark is seen (see chartMarkPosition)
    bool shown = true; // a point marker lies on the plot (within half a unit of its edges)
};

struct SceneSeries {
    int index = -1; // index of the series in the model
    SeriesKind kind = SeriesKind::Bar;
    // The depth the series fills: its slice less a gap at both ends for lines and areas, the
    // depth of the bars for bars. `centre` is the middle of the slice.
    double front = 0;
    double back = 0;
    double centre = 0;
    // Bars: where the series' bar stands within its flow point's group, as an offset from the
    // category's centre along the category axis, and its width.
    double barOffset = 0;
    double barWidth = 0;
    QList<SceneItem> items; // one per point with finite coordinates, in the series' order
};

struct ChartScene {
    double W = 1, H = 1, D = 0; // the plot box
    double zeroX = 0;           // world x of the value 0: where horizontal bars stand
    double zeroY = 0;           // world y of the value 0: where bars and areas stand
    double marker = 0;          // half the side of a point marker
    QList<SceneSeries> series;  // the drawn series, in the model's order
    QList<int> backToFront;     // positions in `series`, the one drawn first (farthest) first

    // The item of point `pointIndex` of model series `seriesIndex`; null when it is not drawn.
    const SceneItem* item(int seriesIndex, int pointIndex) const;
};

ChartScene makeChartScene(const ChartModel& m, const ChartLayout& l, const ChartProjection& pr);
