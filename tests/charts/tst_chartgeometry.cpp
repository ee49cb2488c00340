// The chart's geometry as numbers, without painting: the axis scales, the layout around the
// plot, the projection of the plot box and the scene that places every bar, marker and point.

#include "ChartFixtures.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartLayout.h"
#include "charts/ChartPainter.h"
#include "charts/ChartProjection.h"
#include "charts/ChartScene.h"
#include "setup/SetupOptions.h"

#include <QFontMetricsF>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

enum View { Flat, Oblique, Rotated };

ChartView3D viewOf(int view, int depth = 15, int rotation = 330) {
    ChartView3D v;
    v.enabled = view != Flat;
    v.orthogonal = view == Oblique;
    v.depth = depth;
    v.rotation = rotation;
    return v;
}

// The fan's cost graph with the first custom method: four drawn series (the fifth slot is
// switched off), eleven points each.
ChartModel costGraph(int graphType, const ChartView3D& view) {
    SetupOptions setup;
    setup.Custom1Enabled = true;
    setup.Custom1Name = QStringLiteral("Eddy Coupling");
    setup.Custom2Enabled = false;
    return buildGraphChart(EstimationGraph::Cost, graphType, view, false, Results, setup, 1);
}

struct Placed {
    ChartLayout layout;
    ChartProjection projection;
    ChartScene scene;
};

Placed place(const ChartModel& m, const QRectF& rect) {
    Placed p{computeLayout(m, rect, NumberMarks()), {}, {}};
    p.projection = makeProjection(m, p.layout);
    p.scene = makeChartScene(m, p.layout, p.projection);
    return p;
}

bool near(double a, double b, double tolerance = 1e-6) {
    return std::abs(a - b) <= tolerance * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-6) {
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

QString text(const QPointF& p) {
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12);
}

QList<Vec3> boxCorners(const ChartProjection& pr) {
    QList<Vec3> corners;
    for (int c = 0; c < 8; ++c)
        corners << Vec3{c & 1 ? pr.W : 0, c & 2 ? pr.H : 0, c & 4 ? pr.D : 0};
    return corners;
}

// The device rectangle around the projected box.
QRectF projectedBox(const ChartProjection& pr) {
    double left = std::numeric_limits<double>::infinity(), right = -left, top = left,
           bottom = -left;
    for (const Vec3& c : boxCorners(pr)) {
        const QPointF at = pr.map(c);
        left = std::min(left, at.x());
        right = std::max(right, at.x());
        top = std::min(top, at.y());
        bottom = std::max(bottom, at.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The centre of the face at depth z, on the device.
QPointF faceCentre(const ChartProjection& pr, double z) {
    return pr.map(pr.W / 2, pr.H / 2, z);
}

bool insideRect(const QRectF& outer, const QPointF& p, double slack = 1e-6) {
    return p.x() >= outer.left() - slack && p.x() <= outer.right() + slack &&
           p.y() >= outer.top() - slack && p.y() <= outer.bottom() + slack;
}

} // namespace

class TestChartGeometry : public QObject {
    Q_OBJECT
private slots:
    void init() { FillSampleResults(); }

    // ---- scales

    void niceScaleEdges_data() {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("roundEnds");
        // Whether two neighbouring ticks always get different labels (two decimals at most).
        QTest::addColumn<bool>("distinctLabels");
        QTest::newRow("all zero") << 0.0 << 0.0 << 5 << true << true;
        QTest::newRow("all zero, ends as given") << 0.0 << 0.0 << 5 << false << true;
        QTest::newRow("one value") << 37.0 << 37.0 << 5 << true << true;
        QTest::newRow("one negative value") << -50.0 << -50.0 << 5 << true << true;
        QTest::newRow("negative") << -480.0 << -35.0 << 6 << true << true;
        QTest::newRow("across zero") << -712.0 << 1500.0 << 5 << true << true;
        QTest::newRow("reversed") << 90.0 << 10.0 << 8 << true << true;
        QTest::newRow("huge") << 0.0 << 4.2e15 << 8 << true << true;
        QTest::newRow("huge negative") << -9e20 << -1e20 << 4 << true << true;
        QTest::newRow("tiny") << 0.0 << 3e-4 << 5 << true << false;
        QTest::newRow("tiny far from zero") << 1000.0 << 1000.0004 << 5 << true << false;
        QTest::newRow("ends as given") << 13.7 << 88.2 << 10 << false << true;
        QTest::newRow("one tick wanted") << 0.0 << 100.0 << 1 << true << true;
        QTest::newRow("no tick wanted") << 0.0 << 100.0 << 0 << true << true;
    }
    void niceScaleEdges() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, ticks);
        QFETCH(bool, roundEnds);
        QFETCH(bool, distinctLabels);
        const AxisScale s = niceScale(lo, hi, ticks, roundEnds);
        QVERIFY(std::isfinite(s.min) && std::isfinite(s.max) && std::isfinite(s.step));
        QVERIFY(s.step > 0);
        QVERIFY(s.max > s.min);
        // A step of 1, 2 or 5 times a power of ten.
        const double mantissa = s.step / std::pow(10.0, std::floor(std::log10(s.step)));
        QVERIFY2(near(mantissa, 1) || near(mantissa, 2) || near(mantissa, 5),
                 qPrintable(QString::number(s.step)));
        const double low = std::min(lo, hi), high = std::max(lo, hi);
        if (roundEnds) {
            // The ends lie on ticks, around every value.
            QVERIFY(s.min <= low || near(s.min, low));
            QVERIFY(s.max >= high || near(s.max, high));
            QVERIFY(near(s.min / s.step, std::round(s.min / s.step)));
            QVERIFY(near(s.max / s.step, std::round(s.max / s.step)));
        } else if (high > low) {
            QCOMPARE(s.min, low);
            QCOMPARE(s.max, high);
        }
        const QList<double> t = s.ticks();
        QVERIFY2(t.size() >= 2 && t.size() <= 2 * std::max(1, ticks) + 3,
                 qPrintable(QString::number(t.size())));
        for (qsizetype i = 0; i < t.size(); ++i) {
            QVERIFY(std::isfinite(t[i]));
            QVERIFY(t[i] >= s.min - s.step * 1e-6 && t[i] <= s.max + s.step * 1e-6);
            if (i > 0)
                QVERIFY(near(t[i] - t[i - 1], s.step));
            if (i > 0 && distinctLabels)
                QVERIFY2(s.label(t[i]) != s.label(t[i - 1]), qPrintable(s.label(t[i])));
        }
        if (roundEnds && s.min < 0 && s.max > 0)
            QVERIFY(t.contains(0.0));
    }

    void labelsUseTheScalesMark_data() {
        QTest::addColumn<QChar>("mark");
        QTest::addColumn<QString>("label");
        QTest::newRow("comma") << QChar(u',') << "12,000";
        QTest::newRow("point") << QChar(u'.') << "12.000";
        QTest::newRow("blank") << QChar(u' ') << "12 000";
    }
    void labelsUseTheScalesMark() {
        QFETCH(QChar, mark);
        QFETCH(QString, label);
        const ChartModel m = costGraph(5, viewOf(Flat));
        NumberMarks marks;
        marks.ThousandsMark = mark;
        const ChartLayout l = computeLayout(m, QRectF(0, 0, 800, 500), marks);
        QCOMPARE(l.ys.thousandsMark, mark);
        QCOMPARE(l.xs.thousandsMark, mark);
        QCOMPARE(l.ys.label(12000), label);
    }

    // ---- layout

    void layoutFitsTheRect_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("decorated"); // title, legend and tick labels
        QTest::newRow("thumbnail") << QSizeF(90, 79) << false;
        QTest::newRow("small") << QSizeF(240, 160) << true;
        QTest::newRow("report picture") << QSizeF(539, 196) << true;
        QTest::newRow("screen") << QSizeF(800, 500) << true;
        QTest::newRow("large") << QSizeF(2400, 1500) << true;
        QTest::newRow("wide") << QSizeF(1600, 300) << true;
        QTest::newRow("tall") << QSizeF(400, 900) << true;
        QTest::newRow("moved origin") << QSizeF(800, 500) << true;
    }
    void layoutFitsTheRect() {
        QFETCH(QSizeF, size);
        QFETCH(bool, decorated);
        ChartModel m = costGraph(5, viewOf(Flat));
        if (!decorated) {
            m.title.clear();
            m.legendVisible = false;
            m.axisLabels = false;
        }
        const QPointF origin = QString::fromLatin1(QTest::currentDataTag()) == "moved origin"
                                   ? QPointF(-300, 120)
                                   : QPointF(0, 0);
        const QRectF rect(origin, size);
        const ChartLayout l = computeLayout(m, rect, NumberMarks());
        QVERIFY2(rect.contains(l.plot), qPrintable(QStringLiteral("plot %1 %2 %3 x %4")
                                                       .arg(l.plot.left())
                                                       .arg(l.plot.top())
                                                       .arg(l.plot.width())
                                                       .arg(l.plot.height())));
        QVERIFY(l.plot.width() > 10 && l.plot.height() > 10);
        if (!decorated) {
            QVERIFY(l.legendRect.isNull());
            return;
        }
        // The title above the plot, the legend right of it, both inside the rect.
        QVERIFY(rect.contains(l.titleRect));
        QVERIFY(l.titleRect.bottom() <= l.plot.top());
        QVERIFY(rect.contains(l.legendRect));
        QVERIFY(l.legendRect.left() >= l.plot.right());
        QVERIFY(l.legendRect.top() >= l.titleRect.bottom());
        QCOMPARE(l.legendItems, (QList<int>{0, 1, 2, 3}));
        // The legend stands in the middle of the height below the title.
        QVERIFY(std::abs(l.legendRect.center().y() - (l.titleRect.bottom() + rect.bottom()) / 2) <
                l.u);
        // The axis titles beside and below the plot.
        QVERIFY(l.bottomTitleRect.top() >= l.plot.bottom());
        QVERIFY(l.bottomTitleRect.bottom() <= rect.bottom());
        QVERIFY(l.leftTitleRect.right() <= l.plot.left());
        QVERIFY(l.leftTitleRect.left() >= rect.left());
        // Every left label and its tick fit between the rect's edge and the plot; the bottom
        // labels fit below the plot.
        const QFontMetricsF fm(l.textFont);
        for (double t : l.ys.ticks())
            QVERIFY2(fm.horizontalAdvance(l.ys.label(t)) + l.tick <= l.plot.left() - rect.left(),
                     qPrintable(l.ys.label(t)));
        QVERIFY(l.plot.bottom() + l.tick + l.u + fm.height() <= l.bottomTitleRect.top());
    }

    void legendTakesItsRoomOnTheRight() {
        const QRectF rect(0, 0, 800, 500);
        ChartModel m = costGraph(5, viewOf(Flat));
        const ChartLayout with = computeLayout(m, rect, NumberMarks());
        m.legendVisible = false;
        const ChartLayout without = computeLayout(m, rect, NumberMarks());
        QVERIFY(without.legendRect.isNull());
        QVERIFY(without.legendItems.isEmpty());
        QVERIFY(without.plot.right() >= with.legendRect.left());
        QCOMPARE(without.plot.left(), with.plot.left());
        // Extra room on the right, as the duty chart keeps, is taken from the plot.
        m.rightMarginPercent = 5;
        const ChartLayout margin = computeLayout(m, rect, NumberMarks());
        QVERIFY(margin.plot.right() <= rect.right() - 0.05 * rect.width());
    }

    // Values the data can hold still give a usable axis.
    void layoutScalesOfOddData_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("all zero") << QList<double>(11, 0.0);
        QTest::newRow("negative") << QList<double>{-5, -40, -712, -3};
        QTest::newRow("huge") << QList<double>{0, 3e12, 8e12};
        QTest::newRow("tiny") << QList<double>{0, 1e-9, 4e-9};
        QTest::newRow("not finite")
            << QList<double>{std::nan(""), 20, std::numeric_limits<double>::infinity(), 60};
    }
    void layoutScalesOfOddData() {
        QFETCH(QList<double>, values);
        ChartModel m;
        ChartSeries s;
        s.kind = SeriesKind::Bar;
        for (qsizetype i = 0; i < values.size(); ++i)
            s.points << QPointF(10.0 * i, values[i]);
        m.series << s;
        const ChartLayout l = computeLayout(m, QRectF(0, 0, 800, 500), NumberMarks());
        for (const AxisScale& a : {l.xs, l.ys}) {
            QVERIFY(std::isfinite(a.min) && std::isfinite(a.max) && a.max > a.min);
            QVERIFY(!a.ticks().isEmpty());
        }
        // Bars stand on zero: the value axis always shows it, and every finite value.
        QVERIFY(l.ys.min <= 0 && l.ys.max >= 0);
        for (double v : values)
            if (std::isfinite(v))
                QVERIFY(v >= l.ys.min && v <= l.ys.max);
        QVERIFY(std::isfinite(l.plot.width()) && l.plot.width() > 10 && l.plot.height() > 10);
    }

    // A rect too small for the chart still gives a plot of finite, positive size.
    void tinyRectsKeepAFinitePlot_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("5 x 5") << QSizeF(5, 5);
        QTest::newRow("3000 x 40") << QSizeF(3000, 40);
        QTest::newRow("40 x 3000") << QSizeF(40, 3000);
    }
    void tinyRectsKeepAFinitePlot() {
        QFETCH(QSizeF, size);
        for (int view : {Flat, Oblique, Rotated}) {
            const ChartModel m = costGraph(5, viewOf(view));
            const Placed p = place(m, QRectF(QPointF(0, 0), size));
            QVERIFY(p.layout.plot.width() >= 10 && p.layout.plot.height() >= 10);
            for (const Vec3& c : boxCorners(p.projection)) {
                const QPointF at = p.projection.map(c);
                QVERIFY(std::isfinite(at.x()) && std::isfinite(at.y()));
            }
        }
    }

    // ---- projection

    // Flat, the front face is the plot; in every view the front geometry is the front face.
    void frontFaceIsTheFrontGeometry_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("depth");
        QTest::newRow("flat") << int(Flat) << 15;
        QTest::newRow("oblique 1") << int(Oblique) << 1;
        QTest::newRow("oblique 15") << int(Oblique) << 15;
        QTest::newRow("oblique 100") << int(Oblique) << 100;
    }
    void frontFaceIsTheFrontGeometry() {
        QFETCH(int, view);
        QFETCH(int, depth);
        const ChartModel m = costGraph(5, viewOf(view, depth));
        const QRectF rect(0, 0, 800, 500);
        const Placed p = place(m, rect);
        const ChartProjection& pr = p.projection;
        const QRectF front(pr.map(0, pr.H, 0), pr.map(pr.W, 0, 0));
        const ChartGeometry g = chartFrontGeometry(m, rect);
        QVERIFY(near(g.front.topLeft(), front.topLeft()));
        QVERIFY(near(g.front.bottomRight(), front.bottomRight()));
        QCOMPARE(pr.map(0, 0, 0), p.layout.plot.bottomLeft());
        if (view == Flat) {
            QCOMPARE(pr.D, 0.0);
            QVERIFY(near(front.topLeft(), p.layout.plot.topLeft()));
            QVERIFY(near(front.bottomRight(), p.layout.plot.bottomRight()));
        }
        // A value maps to its place on the front face and back.
        const QPointF value(35, 4000);
        const WorldMapper mp{p.layout, pr.W, pr.H};
        QVERIFY(near(g.valueAt(pr.map(mp.wx(value.x()), mp.wy(value.y()), 0)), value));
    }

    // The oblique back face is the front face moved up and to the right by the same distance,
    // which grows with the depth; the whole box fills the plot.
    void obliqueBackFace() {
        const QRectF rect(0, 0, 800, 500);
        double lastShift = 0, lastWidth = std::numeric_limits<double>::infinity();
        for (int depth : {1, 5, 15, 40, 70, 100}) {
            const Placed p = place(costGraph(5, viewOf(Oblique, depth)), rect);
            const ChartProjection& pr = p.projection;
            QVERIFY(pr.D > 0);
            const QPointF shift = pr.map(0, 0, pr.D) - pr.map(0, 0, 0);
            QVERIFY(shift.x() > 0);
            QVERIFY(near(shift.y(), -shift.x()));
            QVERIFY(near(pr.map(pr.W, pr.H, pr.D) - pr.map(pr.W, pr.H, 0), shift));
            QVERIFY2(shift.x() > lastShift, qPrintable(QString::number(depth)));
            QVERIFY(pr.W < lastWidth);
            lastShift = shift.x();
            lastWidth = pr.W;
            const QRectF box = projectedBox(pr);
            QVERIFY(near(box.topLeft(), p.layout.plot.topLeft()));
            QVERIFY(near(box.bottomRight(), p.layout.plot.bottomRight()));
        }
    }

    // Rotated, the box is seen in perspective from a little above: face-on at 360 the back
    // face lies straight behind the front one, smaller; turning towards 270 moves it further
    // to the right, and the right side comes into view.
    void rotationMovesTheBackFace() {
        const QRectF rect(0, 0, 800, 500);
        double lastShift = -1;
        for (int rotation : {360, 350, 345, 330, 315, 300, 285, 280}) {
            const Placed p = place(costGraph(5, viewOf(Rotated, 40, rotation)), rect);
            const ChartProjection& pr = p.projection;
            const QString row = QString::number(rotation);
            const QPointF front = faceCentre(pr, 0), back = faceCentre(pr, pr.D);
            const double shift = back.x() - front.x();
            if (rotation == 360) {
                QVERIFY2(std::abs(shift) < 1e-6, qPrintable(QString::number(shift)));
                QVERIFY(pr.map(pr.W, 0, pr.D).x() - pr.map(0, 0, pr.D).x() <
                        pr.map(pr.W, 0, 0).x() - pr.map(0, 0, 0).x());
            } else {
                QVERIFY2(shift > lastShift, qPrintable(row));
            }
            lastShift = shift;
            // Seen from above: the back face higher up.
            QVERIFY2(back.y() < front.y(), qPrintable(row));
            // The box is fitted into the plot, touching it on two sides.
            const QRectF box = projectedBox(pr);
            QVERIFY2(insideRect(p.layout.plot, box.topLeft()) &&
                         insideRect(p.layout.plot, box.bottomRight()),
                     qPrintable(row + " " + text(box.topLeft()) + " " + text(box.bottomRight())));
            QVERIFY(near(box.width(), p.layout.plot.width()) ||
                    near(box.height(), p.layout.plot.height()));
            // What faces the viewer.
            const Vec3 mid{pr.W / 2, pr.H / 2, pr.D / 2};
            QVERIFY(pr.faces({0, 0, -1}, {mid.x, mid.y, 0}));
            QVERIFY(!pr.faces({0, 0, 1}, {mid.x, mid.y, pr.D}));
            QVERIFY(pr.faces({0, 1, 0}, {mid.x, pr.H, mid.z}));
            QVERIFY(!pr.faces({0, -1, 0}, {mid.x, 0, mid.z}));
            QCOMPARE(pr.faces({1, 0, 0}, {pr.W, mid.y, mid.z}), rotation != 360);
            QVERIFY(!pr.faces({-1, 0, 0}, {0, mid.y, mid.z}));
            QVERIFY(pr.depth(mid.x, mid.y, pr.D) > pr.depth(mid.x, mid.y, 0));
        }
    }

    // ---- scene

    // One item per drawn point of every drawn series, tagged with its series and point; the
    // mark positions are the scene's marks.
    void sceneHoldsEveryPointOnce_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("view");
        const char* kinds[] = {"area", "line", "horizontal bar", "point", "bar", "fast line"};
        const char* views[] = {"flat", "oblique", "rotated"};
        for (int type = 1; type <= 6; ++type)
            for (int view : {Flat, Oblique, Rotated})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kinds[type - 1], views[view])))
                    << type << view;
    }
    void sceneHoldsEveryPointOnce() {
        QFETCH(int, type);
        QFETCH(int, view);
        ChartModel m = costGraph(type, viewOf(view));
        // A point that cannot be drawn is left out, the others keep their numbers.
        m.series[1].points.insert(5, QPointF(std::nan(""), 3));
        const QRectF rect(0, 0, 800, 500);
        const Placed p = place(m, rect);
        const ChartScene& scene = p.scene;
        QCOMPARE(scene.series.size(), 4); // the fifth slot is off
        QList<int> order = scene.backToFront;
        std::sort(order.begin(), order.end());
        QCOMPARE(order, (QList<int>{0, 1, 2, 3}));
        for (int n = 0; n < scene.series.size(); ++n) {
            const SceneSeries& ss = scene.series[n];
            QCOMPARE(ss.index, n);
            QCOMPARE(ss.kind, m.series[n].kind);
            QCOMPARE(ss.items.size(), 11);
            int expected = 0;
            for (const SceneItem& item : ss.items) {
                if (n == 1 && expected == 5)
                    ++expected;
                QCOMPARE(item.series, n);
                QCOMPARE(item.point, expected++);
                QCOMPARE(scene.item(n, item.point), &item);
                const std::optional<QPointF> at = chartMarkPosition(m, rect, n, item.point);
                QVERIFY(at.has_value());
                QVERIFY2(near(*at, p.projection.map(item.mark), 1e-12),
                         qPrintable(text(*at) + " " + text(p.projection.map(item.mark))));
            }
        }
        QVERIFY(!scene.item(1, 5));
        QVERIFY(!chartMarkPosition(m, rect, 1, 5));
        QVERIFY(!scene.item(4, 0));
        QVERIFY(!chartMarkPosition(m, rect, 4, 0));
        QVERIFY(!scene.item(0, 11));
        QVERIFY(!scene.item(-1, 0));
    }

    // The bars of one flow point stand side by side in the series' order, the group centred
    // on the flow point and narrower than the distance to the next; each bar stands on zero,
    // reaches its value and shows its mark in the middle of its front face.
    void barsStandSideBySide_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("view");
        QTest::newRow("bar flat") << 5 << int(Flat);
        QTest::newRow("bar oblique") << 5 << int(Oblique);
        QTest::newRow("bar rotated") << 5 << int(Rotated);
        QTest::newRow("horizontal flat") << 3 << int(Flat);
        QTest::newRow("horizontal oblique") << 3 << int(Oblique);
        QTest::newRow("horizontal rotated") << 3 << int(Rotated);
    }
    void barsStandSideBySide() {
        QFETCH(int, type);
        QFETCH(int, view);
        const bool vertical = type == 5;
        const Placed p = place(costGraph(type, viewOf(view, 40)), QRectF(0, 0, 800, 500));
        const ChartScene& scene = p.scene;
        const int count = static_cast<int>(scene.series.size());
        for (int point = 0; point < 11; ++point) {
            double groupStart = 0, groupEnd = 0;
            for (int n = 0; n < count; ++n) {
                const SceneItem& bar = scene.series[n].items[point];
                const SceneBox& b = bar.box;
                // Across: x for bars, y downwards for horizontal bars (the first on top).
                const double start = vertical ? b.x0 : -b.y1, end = vertical ? b.x1 : -b.y0;
                QVERIFY(end > start);
                if (n == 0)
                    groupStart = start;
                else
                    QVERIFY(near(start, groupEnd));
                groupEnd = end;
                const double base = vertical ? b.y0 : b.x0, top = vertical ? b.y1 : b.x1;
                QCOMPARE(base, vertical ? scene.zeroY : scene.zeroX);
                QCOMPARE(top, vertical ? bar.value.y() : bar.value.x());
                QVERIFY(near(bar.mark.x, (b.x0 + b.x1) / 2));
                QVERIFY(near(bar.mark.y, (b.y0 + b.y1) / 2));
                QCOMPARE(bar.mark.z, 0.0);
                QCOMPARE(b.z0, 0.0);
                QVERIFY(b.z1 <= 0.9 * scene.D);
                if (view != Flat)
                    QVERIFY(b.z1 > 0);
            }
            const SceneItem& first = scene.series[0].items[point];
            const double centre = vertical ? first.value.x() : -first.value.y();
            QVERIFY(near((groupStart + groupEnd) / 2, centre));
            if (point > 0) {
                const SceneItem& previous = scene.series[0].items[point - 1];
                const double distance = std::abs(vertical ? first.value.x() - previous.value.x()
                                                          : first.value.y() - previous.value.y());
                QVERIFY(groupEnd - groupStart < distance);
                QVERIFY(groupEnd - groupStart > distance / 2);
            }
        }
    }

    // Series that are not bars each stand in a slice of the depth: the one drawn first lies
    // farthest back, no two slices overlap, the first series (the drive, which costs least)
    // lies in front and of two areas the larger stands behind. Their marks: a marker's in the
    // middle of its cube's front face, an area's on its front just below the point, a line's
    // at the point in the middle of its slice.
    void slicesFromBackToFront_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("view");
        for (int view : {Oblique, Rotated}) {
            const QString v =
                view == Oblique ? QStringLiteral(" oblique") : QStringLiteral(" rotated");
            QTest::newRow(qPrintable("area" + v)) << 1 << view;
            QTest::newRow(qPrintable("line" + v)) << 2 << view;
            QTest::newRow(qPrintable("point" + v)) << 4 << view;
            QTest::newRow(qPrintable("fast line" + v)) << 6 << view;
        }
    }
    void slicesFromBackToFront() {
        QFETCH(int, type);
        QFETCH(int, view);
        const ChartModel m = costGraph(type, viewOf(view, 60));
        const Placed p = place(m, QRectF(0, 0, 800, 500));
        const ChartScene& scene = p.scene;
        QCOMPARE(scene.series[scene.backToFront.last()].index, 0);
        auto total = [&](const SceneSeries& s) {
            double sum = 0;
            for (const QPointF& pt : m.series[s.index].points)
                sum += pt.y();
            return sum;
        };
        for (qsizetype k = 0; k < scene.backToFront.size(); ++k) {
            const SceneSeries& s = scene.series[scene.backToFront[k]];
            QVERIFY(s.front >= 0 && s.back <= scene.D + 1e-9 && s.front < s.back);
            QVERIFY(s.centre > s.front && s.centre < s.back);
            if (k > 0) {
                const SceneSeries& behind = scene.series[scene.backToFront[k - 1]];
                QVERIFY(behind.front >= s.back);
                if (type == 1)
                    QVERIFY(total(behind) >= total(s));
            }
            for (const SceneItem& item : s.items) {
                switch (s.kind) {
                case SeriesKind::Point: {
                    const SceneBox& b = item.box;
                    QVERIFY(near(b.x1 - b.x0, 2 * scene.marker));
                    QVERIFY(near(b.y1 - b.y0, 2 * scene.marker));
                    QVERIFY(b.z0 >= s.front && b.z1 <= s.back && b.z1 > b.z0);
                    QVERIFY(near(item.mark.x, (b.x0 + b.x1) / 2));
                    QVERIFY(near(item.mark.y, (b.y0 + b.y1) / 2));
                    QCOMPARE(item.mark.z, b.z0);
                    QVERIFY(item.shown);
                    break;
                }
                case SeriesKind::Area:
                    QCOMPARE(item.mark.x, item.value.x());
                    QVERIFY(item.mark.y <= item.value.y() && item.mark.y >= scene.zeroY);
                    QVERIFY(item.mark.y > item.value.y() - 2 * scene.marker ||
                            item.mark.y == scene.zeroY);
                    QCOMPARE(item.mark.z, s.front);
                    break;
                default:
                    QCOMPARE(item.mark.x, item.value.x());
                    QCOMPARE(item.mark.y, item.value.y());
                    QCOMPARE(item.mark.z, s.centre);
                }
            }
        }
    }

    // Point markers outside the zoomed window are not drawn.
    void markersOutsideTheWindowAreNotShown() {
        for (int view : {Flat, Oblique, Rotated}) {
            ChartModel m = costGraph(4, viewOf(view));
            m.zoomX = AxisRange{35, 72};
            const Placed p = place(m, QRectF(0, 0, 800, 500));
            int shown = 0;
            for (const SceneSeries& s : p.scene.series)
                for (const SceneItem& item : s.items) {
                    const double flow = m.series[item.series].points[item.point].x();
                    const double value = m.series[item.series].points[item.point].y();
                    const bool inside = flow >= 35 && flow <= 72 && value >= p.layout.ys.min &&
                                        value <= p.layout.ys.max;
                    QCOMPARE(item.shown, inside);
                    shown += item.shown;
                }
            QCOMPARE(shown, 4 * 4); // flows 40 .. 70 of the four series
        }
    }
};

QTEST_MAIN(TestChartGeometry)
#include "tst_chartgeometry.moc"
