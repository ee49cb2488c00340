/*
 * Paints charts and checks what comes out: the pixels of rendered images, the text of pictures
 * replayed into SVG, and pictures saved to files and loaded back. The helpers in the anonymous
 * namespace build small models and turn a painted QPicture into SVG bytes or a white-filled image,
 * and they measure how far two images differ. The test class works on the program's shared Setup,
 * Shared and Charts objects. init() sets a few of their fields before every test, and the tests
 * then change more of them.
 */
#include "ChartFixtures.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "TestEnvironment.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartPainter.h"
#include "charts/ChartPicture.h"
#include "charts/EstimationCharts.h"
#include "core/SharedState.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// A bar chart whose series stand at different flows, so no bar hides another in any view.
ChartModel separateBars(SeriesKind kind) {
    ChartModel m;
    m.title = QStringLiteral("Separate");
    for (int slot = 1; slot <= 5; ++slot) {
        ChartSeries s;
        s.kind = kind;
        s.color = slotColor(slot);
        s.title = QStringLiteral("Slot %1").arg(slot);
        // Each slot gets its own flow and value, slot 1 at flow 10 with value 1500 and slot 5 at
        // flow 50 with value 3500, so no two bars share a position. For horizontal bars the pair
        // is swapped so that the value runs along x.
        const double flow = 10.0 * slot, value = 1000.0 + 500 * slot;
        s.points << (kind == SeriesKind::HorizBar ? QPointF(value, flow) : QPointF(flow, value));
        m.series << s;
    }
    return m;
}

// View 0 is flat, 1 is oblique and 2 is rotated, matching the row numbers that the data functions
// pass in. Depth and rotation are fixed so that every view gives the same geometry from run to
// run.
void setView(ChartModel& m, int view) {
    m.view.enabled = view > 0;
    m.view.orthogonal = view == 1;
    m.view.rotation = 345;
    m.view.depth = 15;
}

QColor pixelAt(const QImage& image, const QPointF& at) {
    // toPoint rounds each coordinate, so the sample comes from the pixel nearest the mark and not
    // from the one below and to the left of it.
    return image.pixelColor(at.toPoint());
}

// Texts of a picture, as an SVG generator receives them.
QByteArray svgOf(const QPicture& picture) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The SVG takes its size from the picture's bounding rect, so callers must set that rect
    // before calling this. paintedSvg and the file loaders do that.
    svg.setSize(picture.boundingRect().size());
    QPainter painter(&svg);
    painter.drawPicture(0, 0, picture);
    // The painter must be ended before the buffer is read; until then the generator has not
    // finished writing the document.
    painter.end();
    return buffer.data();
}

// The model painted at 800 x 500 into a picture, read back as SVG text.
QByteArray paintedSvg(const ChartModel& model) {
    QPicture picture;
    {
        QPainter painter(&picture);
        paintChart(painter, model, QRectF(0, 0, 800, 500));
    }
    // Setting the rect by hand fixes the SVG size at the requested 800 x 500, instead of the
    // bounds of whatever happened to be drawn.
    picture.setBoundingRect(QRect(0, 0, 800, 500));
    return svgOf(picture);
}

QImage imageOf(const QPicture& picture, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The white fill sets every pixel that the picture leaves unpainted, so two images made this
    // way can be compared pixel by pixel.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    painter.end();
    return image;
}

// Share of pixels that differ clearly between two images of one size.
double differingShare(const QImage& a, const QImage& b) {
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // A pixel counts only when its red, green and blue differences add up to more than 60.
            // For example, (255, 255, 255) against (230, 240, 250) gives 25 + 15 + 5 = 45 and is
            // not counted. Both images are read at a's coordinates, so b must be at least as large
            // as a.
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                    std::abs(p.blue() - q.blue()) >
                60)
                ++differ;
        }
    return double(differ) / (a.width() * a.height());
}

} // namespace

class TestChartPainter : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() {
        // Setup here is changed in only these two fields. Other fields a test changes, such as
        // Custom2Enabled, are not set back by this method.
        DesktopTestCase::init();
        FillSampleResults();
        Shared.AppType = 1;
        Setup.Custom1Enabled = true;
        Setup.Custom1Name = QStringLiteral("Eddy Coupling");
    }
    void cleanup() { DesktopTestCase::cleanup(); }

    void niceScaleCases_data() {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("lastLabel");
        // The rows give the expected ends, step and label of the last tick. The "all zero" row,
        // for example, expects 0 to 1 in steps of 0.2, with the last label written as "1.0".
        QTest::newRow("costs") << 0.0 << 10560.0 << 8 << 0.0 << 11000.0 << 1000.0 << "11,000";
        QTest::newRow("percent") << 0.0 << 24.0 << 8 << 0.0 << 25.0 << 5.0 << "25";
        QTest::newRow("fractions") << 0.0 << 0.47 << 5 << 0.0 << 0.5 << 0.1 << "0.5";
        QTest::newRow("negative") << -712.0 << 1500.0 << 5 << -1000.0 << 1500.0 << 500.0 << "1,500";
        QTest::newRow("all zero") << 0.0 << 0.0 << 5 << 0.0 << 1.0 << 0.2 << "1.0";
        QTest::newRow("millions") << 0.0 << 2.4e6 << 6 << 0.0 << 2.5e6 << 5e5 << "2,500,000";
    }
    void niceScaleCases() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, ticks);
        const AxisScale s = niceScale(lo, hi, ticks);
        QTEST(s.min, "min");
        QTEST(s.max, "max");
        QTEST(s.step, "step");
        const QList<double> t = s.ticks();
        QVERIFY(!t.isEmpty());
        QCOMPARE(t.first(), s.min);
        QTEST(s.label(t.last()), "lastLabel");
        // A copy that differs only in its thousands mark must label the same tick identically,
        // apart from the separator. For example, "2,500,000" becomes "2'500'000".
        AxisScale other = s;
        other.thousandsMark = QLatin1Char('\'');
        QFETCH(QString, lastLabel);
        QCOMPARE(other.label(t.last()),
                 QString(lastLabel).replace(QLatin1Char(','), QLatin1Char('\'')));
    }

    void badScalesStayFinite() {
        // A NaN or infinite upper end must still give finite ends, a positive step and fewer than
        // 50 ticks, so that drawing the axis stays bounded.
        for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
            const AxisScale s = niceScale(0, bad, 5);
            QVERIFY(std::isfinite(s.min) && std::isfinite(s.max) && s.step > 0);
            QVERIFY(s.ticks().size() < 50);
        }
        // Finite ends whose distance is not.
        const double most = std::numeric_limits<double>::max();
        // Both ends are finite, but max minus -max overflows to infinity, so this case tests the
        // step computation rather than the ends.
        const AxisScale wide = niceScale(-most, most, 5);
        QVERIFY(std::isfinite(wide.min) && std::isfinite(wide.max) && std::isfinite(wide.step));
        QVERIFY(wide.min < 0 && wide.max > 0 && wide.step > 0);
        QVERIFY(!wide.ticks().isEmpty());
    }

    // Each slot's color lies where its bar is drawn, in 2-D, oblique 3-D and rotated 3-D.
    void slotColorsWhereTheBarsAre_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("view");
        const QStringList views{"2D", "3D", "rotated"};
        for (int v = 0; v < 3; ++v) {
            // The kind is passed as an int and cast back to SeriesKind in the test. The view
            // number feeds setView.
            QTest::newRow(qPrintable("bar " + views[v])) << int(SeriesKind::Bar) << v;
            QTest::newRow(qPrintable("horizontal " + views[v])) << int(SeriesKind::HorizBar) << v;
            QTest::newRow(qPrintable("point " + views[v])) << int(SeriesKind::Point) << v;
            QTest::newRow(qPrintable("area " + views[v])) << int(SeriesKind::Area) << v;
        }
    }
    void slotColorsWhereTheBarsAre() {
        QFETCH(int, kind);
        QFETCH(int, view);
        ChartModel m = separateBars(SeriesKind(kind));
        // Areas get eleven points each at a constant height of 1000 times the slot number, so slot
        // 1 is the lowest and each higher area rises above the one in front of it.
        if (SeriesKind(kind) == SeriesKind::Area) {
            // one wide area per slot, the first in front and lowest
            for (int i = 0; i < 5; ++i) {
                m.series[i].points.clear();
                for (int x = 0; x <= 100; x += 10)
                    m.series[i].points << QPointF(x, 1000.0 * (i + 1));
            }
        }
        setView(m, view);
        const QSize size(800, 500);
        const QImage image = renderChartImage(m, size);
        for (int i = 0; i < 5; ++i) {
            // The separate bars hold a single point, index 0. The areas sample their middle point,
            // index 5, which is at flow 50.
            const int point = SeriesKind(kind) == SeriesKind::Area ? 5 : 0;
            const std::optional<QPointF> at =
                chartMarkPosition(m, QRectF(0, 0, 800, 500), i, point);
            QVERIFY(at.has_value());
            // The comparison is exact, so the pixel at the mark must carry the slot's own color,
            // with nothing drawn over it and no blending.
            QCOMPARE(pixelAt(image, *at), slotColor(i + 1));
        }
    }

    // The fan's cost graph with a custom method: every series shows in the plot, in 2-D and
    // 3-D, as bars, horizontal bars and areas; in 3-D a series keeps a good share of what it
    // shows in 2-D (nothing stands in a row behind another).
    void everySeriesShows_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("area") << 1;
        QTest::newRow("horizontal bar") << 3;
        QTest::newRow("bar") << 5;
    }
    void everySeriesShows() {
        QFETCH(int, type);
        Setup.Custom1Enabled = true;
        // Counts, for each of the four drawn slots, the pixels that carry exactly that slot's
        // color inside the plot region of the given view.
        auto shown = [&](int view) {
            ChartView3D v;
            v.enabled = view > 0;
            v.orthogonal = view == 1;
            v.rotation = 330;
            const ChartModel m =
                buildGraphChart(EstimationGraph::Cost, type, v, false, Results, Setup, 1);
            const QRectF r(0, 0, 800, 500);
            const QImage image = renderChartImage(m, QSize(800, 500));
            // The plot and its 3-D box, without the legend to the right of it.
            const ChartGeometry g = chartFrontGeometry(m, r);
            // The region runs from x = 0 to the front face's right edge plus a fifth of its width,
            // covering the 3-D box's shift to the right while staying short of the legend. For
            // example, a front spanning 100 to 600 gives a right edge at 700.
            const QRect plot = QRectF(0, 0, g.front.right() + 0.2 * g.front.width(), 500).toRect();
            QList<int> counts(4, 0);
            for (int y = plot.top(); y < plot.bottom(); ++y)
                for (int x = plot.left(); x < plot.right() && x < image.width(); ++x)
                    for (int slot = 0; slot < 4; ++slot)
                        counts[slot] += image.pixelColor(x, y) == slotColor(slot + 1);
            return counts;
        };
        const QList<int> flat = shown(0);
        // Each 3-D view must keep more than 30 % of the flat count for every slot. For example, a
        // flat count of 1000 needs more than 300 pixels in 3-D, so no series may be almost hidden
        // behind another.
        for (int view : {1, 2}) {
            const QList<int> deep = shown(view);
            for (int slot = 0; slot < 4; ++slot) {
                QVERIFY2(
                    flat[slot] > 200,
                    qPrintable(QStringLiteral("slot %1 2-D: %2").arg(slot + 1).arg(flat[slot])));
                QVERIFY2(deep[slot] > 0.3 * flat[slot],
                         qPrintable(QStringLiteral("slot %1 view %2: %3 of %4")
                                        .arg(slot + 1)
                                        .arg(view)
                                        .arg(deep[slot])
                                        .arg(flat[slot])));
            }
        }
    }

    // In every view the horizontal bar of a flow point lies level with that point's label.
    void horizontalBarsLevelWithTheirLabels_data() {
        QTest::addColumn<int>("view");
        QTest::newRow("2D") << 0;
        QTest::newRow("3D") << 1;
    }
    void horizontalBarsLevelWithTheirLabels() {
        QFETCH(int, view);
        ChartView3D v;
        // Only enabled is set; the other view fields keep the defaults of ChartView3D.
        v.enabled = view > 0;
        const ChartModel m = buildGraphChart(EstimationGraph::Cost, 3, v, false, Results, Setup, 1);
        const QRectF r(0, 0, 800, 500);
        const ChartGeometry g = chartFrontGeometry(m, r);
        // The flow axis runs up the left side: 100 % flow at the value 100.
        const double labelY =
            g.front.bottom() - (100 - g.y.min) / (g.y.max - g.y.min) * g.front.height();
        for (int series = 0; series < 3; ++series) {
            const QPointF bar = *chartMarkPosition(m, r, series, 10); // 100 % flow
            // The tolerance is 45 % of one of eleven equal flow slots. For example, a front 330
            // pixels high gives slots of 30 and a tolerance of 13.5 pixels.
            QVERIFY2(std::abs(bar.y() - labelY) < 0.45 * g.front.height() / 11,
                     qPrintable(QStringLiteral("series %1: bar at %2, label at %3")
                                    .arg(series)
                                    .arg(bar.y())
                                    .arg(labelY)));
        }
    }

    void patternedBarShowsBothColors_data() {
        QTest::addColumn<int>("view");
        QTest::newRow("2D") << 0;
        QTest::newRow("3D") << 1;
    }
    // A patterned bar is black hatch lines on a light tint of its color; a plain one is its
    // color.
    void patternedBarShowsBothColors() {
        QFETCH(int, view);
        const QRectF r(0, 0, 800, 500);
        for (bool pattern : {false, true}) {
            ChartView3D v;
            v.enabled = view > 0;
            const ChartModel m =
                buildGraphChart(EstimationGraph::Cost, 5, v, pattern, Results, Setup, 1);
            const QImage image = renderChartImage(m, QSize(800, 500));
            for (int slot = 0; slot < 2; ++slot) {
                const QPointF c = *chartMarkPosition(m, r, slot, 6); // 60 % flow
                // The sample is a block of 7 by 17 pixels, 119 in all, around the mark of point 6.
                // No pixel may be pure white.
                int inColor = 0, black = 0, white = 0;
                for (int dy = -8; dy <= 8; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const QColor p = image.pixelColor(c.toPoint() + QPoint(dx, dy));
                        inColor += p == slotColor(slot + 1);
                        black += p == QColor(Qt::black);
                        white += p == QColor(Qt::white);
                    }
                const QString counts = QStringLiteral("slot %1: %2 in color, %3 black, %4 white")
                                           .arg(slot)
                                           .arg(inColor)
                                           .arg(black)
                                           .arg(white);
                QCOMPARE(white, 0);
                // Hatched bars must show some black lines and no pixel in the exact slot color,
                // since their ground is a tint. Plain bars must show no black and more than 100 of
                // the 119 pixels in the slot color.
                if (pattern)
                    QVERIFY2(black > 5 && inColor == 0, qPrintable(counts));
                else
                    QVERIFY2(black == 0 && inColor > 100, qPrintable(counts));
            }
        }
    }

    // The yellow slot's hatch still shows in shades of grey, on the bar and in the legend.
    void lightSlotHatchShowsInGrey() {
        // Turning on the second custom method gives the fifth slot, index 4, which is the one this
        // test samples.
        Setup.Custom2Enabled = true;
        ChartView3D flat;
        flat.enabled = false;
        const ChartModel m =
            buildGraphChart(EstimationGraph::Cost, 5, flat, true, Results, Setup, 1);
        const QImage grey =
            renderChartImage(m, QSize(800, 500)).convertToFormat(QImage::Format_Grayscale8);
        const QPointF c = *chartMarkPosition(m, QRectF(0, 0, 800, 500), 4, 6);
        int dark = 0, light = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int level = qGray(grey.pixel(c.toPoint() + QPoint(dx, dy)));
                dark += level < 100;
                // The light band stops below 255, so the white page does not count as the light
                // tint. The test needs both the dark hatch lines and the lighter ground within the
                // 5 by 17 block.
                light += level > 200 && level < 255;
            }
        QVERIFY2(dark > 3 && light > 10, qPrintable(QStringLiteral("%1 %2").arg(dark).arg(light)));
    }

    // Point markers on the plot's edges are drawn whole.
    void edgeMarkersAreWhole() {
        ChartView3D flat;
        flat.enabled = false;
        ChartModel m = buildGraphChart(EstimationGraph::Cost, 4, flat, false, Results, Setup, 1);
        const QRectF r(0, 0, 800, 500);
        const QImage image = renderChartImage(m, QSize(800, 500));
        // Point 0 of the first series lies at the plot's corner, so a marker clipped to the plot
        // would keep only the quarter inside it.
        const QPointF origin = *chartMarkPosition(m, r, 0, 0); // (0, 0): the corner
        int green = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                green += image.pixelColor(origin.toPoint() + QPoint(dx, dy)) == slotColor(1);
        // The whole square around the corner, not just the quarter inside the plot.
        QVERIFY2(green > 25, qPrintable(QString::number(green)));
    }

    void legendListsActiveMarkedSeries() {
        // With the first custom method off, its name must be absent from the legend while the
        // other methods stay listed.
        Setup.Custom1Enabled = false;
        FillCostGraph();
        ChartModel m = Charts.Graph[4];
        setView(m, 0);
        const QByteArray svg = paintedSvg(m);
        QVERIFY(svg.contains("Inverter"));
        QVERIFY(svg.contains("Outlet Damper"));
        QVERIFY(svg.contains("Inlet Vane"));
        QVERIFY(!svg.contains("Eddy Coupling"));
        QVERIFY(svg.contains("Annual Operating Cost / Fan Application"));
        FillHoursGraph();
        // Graph[4] now holds the hours graph. It is painted with its own view, since setView is
        // not applied again.
        m = Charts.Graph[4];
        const QByteArray hoursSvg = paintedSvg(m);
        QVERIFY(hoursSvg.contains("Annual Hours"));
        QVERIFY(!hoursSvg.contains("Inverter"));
    }

    // Only series that are active and marked for the legend are listed, under their titles.
    void legendSkipsInactiveAndUnmarkedSeries() {
        ChartModel m = separateBars(SeriesKind::Bar);
        // Series 1 is switched off and series 2 is left out of the legend, which allows the
        // drawing and the legend rules to be checked separately.
        m.series[1].title = QStringLiteral("Switched off");
        m.series[1].active = false;
        m.series[2].title = QStringLiteral("Not for the legend");
        m.series[2].inLegend = false;
        setView(m, 0);
        const QByteArray svg = paintedSvg(m);
        QVERIFY(svg.contains("Slot 1"));
        QVERIFY(svg.contains("Slot 4"));
        QVERIFY(!svg.contains("Switched off"));
        QVERIFY(!svg.contains("Not for the legend"));
        // The unmarked series is still drawn; the switched-off one is not.
        const QImage image = renderChartImage(m, QSize(800, 500));
        QCOMPARE(pixelAt(image, *chartMarkPosition(m, QRectF(0, 0, 800, 500), 2, 0)), slotColor(3));
        // A series that is switched off has no mark position at all.
        QVERIFY(!chartMarkPosition(m, QRectF(0, 0, 800, 500), 1, 0).has_value());
    }

    // Nothing a chart can hold makes the painter fail: points that are not finite are left
    // out as if they were not there, and the chart is painted whole, whatever the rest holds.
    void oddDataPaints_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("view");
        // Six kinds, cast from 0 to 5, are crossed with the three views.
        for (int k = 0; k < 6; ++k)
            for (int v = 0; v < 3; ++v)
                QTest::newRow(qPrintable(QStringLiteral("kind %1 view %2").arg(k).arg(v)))
                    << k << v;
    }
    void oddDataPaints() {
        QFETCH(int, kind);
        QFETCH(int, view);
        ChartModel m;
        ChartSeries s;
        s.kind = SeriesKind(kind);
        // Of the six points, only the NaN and the infinite one are not finite. The huge but finite
        // values, and the duplicate (5, 5), stay in the list, which is why four points remain.
        s.points << QPointF(std::nan(""), 1) << QPointF(5, std::numeric_limits<double>::infinity())
                 << QPointF(1e300, -1e300) << QPointF(5, 5) << QPointF(5, 5)
                 << QPointF(-std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::max());
        m.series << s;
        ChartSeries empty;
        empty.kind = SeriesKind(kind);
        m.series << empty;
        setView(m, view);
        m.view.depth = 100;
        // Depth 100 and rotation 270 push the rotated view to its far end, together with the odd
        // data.
        m.view.rotation = 270;
        // A background no other part of the chart has: the painter got to fill its rect.
        m.background = QColor(250, 240, 200);
        ChartModel finite = m;
        finite.series[0].points.removeIf([](const QPointF& p) { return !finitePoint(p); });
        QCOMPARE(finite.series[0].points.size(), 4);
        for (const QSize size : {QSize(800, 500), QSize(5, 5), QSize(3000, 40)}) {
            const QImage image = renderChartImage(m, size);
            QCOMPARE(image.size(), size);
            QCOMPARE(image.pixelColor(0, 0), m.background);
            QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), m.background);
            // The whole image must match pixel for pixel the one drawn from the finite points
            // alone, at the normal size, at 5 x 5 and at a thin strip.
            QVERIFY2(image == renderChartImage(finite, size),
                     qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
        // A zoom window without width or turned over still shows a chart with finite axes.
        m.zoomX = AxisRange{5, 5};
        m.zoomY = AxisRange{7, -7};
        const QImage zoomed = renderChartImage(m, QSize(400, 300));
        QCOMPARE(zoomed.pixelColor(0, 0), m.background);
        const ChartGeometry g = chartFrontGeometry(m, QRectF(0, 0, 400, 300));
        for (const AxisScale& a : {g.x, g.y})
            QVERIFY(std::isfinite(a.min) && std::isfinite(a.max) && a.max > a.min);
        QVERIFY(QRectF(0, 0, 400, 300).contains(g.front) && !g.front.isEmpty());
        // A chart without series shows its axes and walls.
        ChartModel none;
        setView(none, view);
        const QImage blank = renderChartImage(none, QSize(400, 300));
        QCOMPARE(blank.size(), QSize(400, 300));
        // Some byte of the pixel data below 128 means something darker than the light fill was
        // drawn, such as axes or walls.
        QVERIFY(std::any_of(blank.constBits(), blank.constBits() + blank.sizeInBytes(),
                            [](uchar byte) { return byte < 128; }));
    }

    // The painter writes its numbers with the marks it is given, not with the program's.
    void numbersUseTheGivenMarks() {
        FillCostGraph();
        const ChartModel& m = Charts.Graph[4];
        // The program-wide mark is set to an apostrophe while the painter is given a period. Only
        // the given mark may appear, so a text such as ">12.000<" must be present and "1'000" must
        // be absent.
        Shared.ThousandsMark = QLatin1Char('\'');
        NumberMarks marks;
        marks.ThousandsMark = QLatin1Char('.');
        QPicture picture;
        {
            QPainter painter(&picture);
            paintChart(painter, m, QRectF(0, 0, 800, 500), marks);
        }
        picture.setBoundingRect(QRect(0, 0, 800, 500));
        const QString svg = QString::fromUtf8(svgOf(picture));
        QVERIFY(svg.contains(QRegularExpression(QStringLiteral(">\\d{1,3}\\.\\d{3}<"))));
        QVERIFY(!svg.contains(QRegularExpression(QStringLiteral("\\d'\\d{3}"))));
    }

    void zoomShowsTheWindow() {
        FillCostGraph();
        ChartModel m = Charts.Graph[4];
        // In the zoom window, x runs from 40 to 60 and y from 0 to 2000, so the centre of the
        // front face must map back to the value (50, 1000).
        m.zoomX = AxisRange{40, 60};
        m.zoomY = AxisRange{0, 2000};
        const ChartGeometry g = chartFrontGeometry(m, QRectF(0, 0, 800, 500));
        QCOMPARE(g.x.min, 40.0);
        QCOMPARE(g.x.max, 60.0);
        QCOMPARE(g.y.max, 2000.0);
        const QPointF mid = g.valueAt(g.front.center());
        QCOMPARE(qRound(mid.x()), 50);
        QCOMPARE(qRound(mid.y()), 1000);
    }

    void pictureLoadsBackWithTextAndPatterns() {
        FillCostGraph();
        Charts.Pattern = true;
        ApplyFillPatterns();
        ChartModel& chart = Charts.Graph[4];
        // The saved picture takes the chart's own size, which the loaded picture's bounding rect
        // must then equal.
        chart.size = QSize(700, 420);
        const QString name = reportPictureName(1);
        QCOMPARE(name, Shared.TempFolder + QStringLiteral("/QVN_EE1.WMF"));
        QVERIFY(saveChartPicture(chart, currentNumberMarks(), name));
        QPicture picture;
        QVERIFY(loadChartPicture(name, picture));
        QCOMPARE(picture.boundingRect(), QRect(0, 0, 700, 420));
        const QByteArray svg = svgOf(picture);
        QVERIFY(svg.contains("Annual Operating Cost / Fan Application"));
        QVERIFY(svg.contains("Eddy Coupling"));
        QVERIFY(svg.contains("Operating cost $"));
        // drawn again, the picture is the chart, hatches and all
        const QImage direct = renderChartImage(chart, QSize(700, 420));
        // Replayed, the picture must differ from a direct render in under 1 % of its pixels. It
        // must also differ from a render without patterns in over 1 %, which shows that the
        // hatches were kept.
        QVERIFY(differingShare(imageOf(picture, QSize(700, 420)), direct) < 0.01);
        // The direct render above must come before this one, because the lambda switches
        // Charts.Pattern off and leaves it off.
        const QImage solid = [&] {
            Charts.Pattern = false;
            ApplyFillPatterns();
            return renderChartImage(chart, QSize(700, 420));
        }();
        QVERIFY(differingShare(imageOf(picture, QSize(700, 420)), solid) > 0.01);
    }

    void badPictureFilesDoNotLoad() {
        QPicture picture;
        // A missing file, and a file of 5000 identical bytes that is not a picture, must both fail
        // to load and leave the picture null.
        QVERIFY(!loadChartPicture(env->file(QStringLiteral("missing.WMF")), picture));
        QFile junk(env->file(QStringLiteral("junk.WMF")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(5000, '\x7f'));
        junk.close();
        QVERIFY(!loadChartPicture(junk.fileName(), picture));
        QVERIFY(picture.isNull());
        // Saving into a folder that does not exist must fail rather than create the folders.
        QVERIFY(!saveChartPicture(Charts.Graph[4], currentNumberMarks(),
                                  env->file(QStringLiteral("no/such/dir/x.WMF"))));
    }

    void reportPictures_data() {
        QTest::addColumn<int>("graphType");
        QTest::addColumn<int>("chartIndex");
        QTest::newRow("bar") << 5 << 4;
        QTest::newRow("horizontal") << 3 << 2;
        // A graph type of 0 is expected to use the same chart as type 5, Graph[4].
        QTest::newRow("outside") << 0 << 4;
    }
    void reportPictures() {
        QFETCH(int, graphType);
        QFETCH(int, chartIndex);
        Shared.GraphType = graphType;
        Charts.SelectionGraphType = 2;
        // The time graph is loaded first, so WriteReportPictures has to put the cost graph back.
        // The check after the loop verifies this.
        FillTimeGraph();
        QVERIFY(WriteReportPictures());
        const char* titles[3] = {"Annual Operating Cost / Fan Application",
                                 "Annual Hours of operation per percentage Flow Graph for Fans",
                                 "Percentage Time per percentage Flow Graph for Fans"};
        for (int n = 1; n <= 3; ++n) {
            QPicture picture;
            QVERIFY(loadChartPicture(reportPictureName(n), picture));
            QVERIFY2(svgOf(picture).contains(titles[n - 1]), titles[n - 1]);
        }
        // the charts hold the cost graph again; the selection list is left alone
        QCOMPARE(Charts.Graph[0].title, QString::fromLatin1(titles[0]));
        QCOMPARE(Charts.SelectionGraphType, 2);
        // the pictures are of the chart of the graph type with its view, drawn at the shape of
        // the report's frames whatever size the graphs page has
        QPicture cost;
        QVERIFY(loadChartPicture(reportPictureName(1), cost));
        const QSize size = reportPictureSize();
        QCOMPARE(cost.boundingRect().size(), size);
        // The chart's own size differs from the report size, so the match shows that the picture
        // was drawn at the report's shape.
        QVERIFY(Charts.Graph[chartIndex].size != size);
        QVERIFY(differingShare(imageOf(cost, size),
                               renderChartImage(Charts.Graph[chartIndex], size)) < 0.01);
    }

    void reportPicturesFailWhenTheFolderIsGone() {
        // The temp folder points to a path that does not exist, so writing the pictures must fail.
        // The fake desktop must see exactly this error box with an Ok button.
        Shared.TempFolder = env->file(QStringLiteral("gone"));
        FillHoursGraph();
        fake->expect(platform::Icon::Error,
                     QStringLiteral("An error occurred building the graph estimation report !"),
                     platform::Buttons::Ok);
        QVERIFY(!WriteReportPictures());
        // On failure the charts keep the hours graph loaded above, and the cost graph is not put
        // back.
        QCOMPARE(Charts.Graph[0].title,
                 QStringLiteral("Annual Hours of operation per percentage Flow Graph for Fans"));
    }

    void exportFormats() {
        FillCostGraph();
        const ChartModel& chart = Charts.Graph[4];
        const QSize size(800, 500);
        // An empty string means the export succeeded. The upper-case "g.PDF" shows that the
        // extension is matched without regard to case.
        QCOMPARE(exportChart(chart, env->file(QStringLiteral("g.png")), size), QString());
        QImage png(env->file(QStringLiteral("g.png")));
        QCOMPARE(png.size(), size);
        QCOMPARE(exportChart(chart, env->file(QStringLiteral("g.svg")), size), QString());
        QVERIFY(readAll(env->file(QStringLiteral("g.svg"))).contains("Outlet Damper"));
        QCOMPARE(exportChart(chart, env->file(QStringLiteral("g.PDF")), size), QString());
        QVERIFY(readAll(env->file(QStringLiteral("g.PDF"))).startsWith("%PDF"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // The PDF text is checked only when pdftotext is on the path; otherwise only the file
        // header is checked.
        if (!pdftotext.isEmpty()) {
            QProcess p;
            p.start(pdftotext, {env->file(QStringLiteral("g.PDF")), QStringLiteral("-")});
            QVERIFY(p.waitForFinished(30000));
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(text.contains(QStringLiteral("Annual Operating Cost / Fan Application")),
                     qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Inlet Vane")));
        }
        // An unsupported extension returns an error text and writes no file. So does a path inside
        // a missing folder.
        QVERIFY(!exportChart(chart, env->file(QStringLiteral("g.bmp")), size).isEmpty());
        QVERIFY(!QFile::exists(env->file(QStringLiteral("g.bmp"))));
        QVERIFY(!exportChart(chart, env->file(QStringLiteral("none/g.png")), size).isEmpty());
    }
};

QTEST_MAIN(TestChartPainter)
#include "tst_chartpainter.moc"
