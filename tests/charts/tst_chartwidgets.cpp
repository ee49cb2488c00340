/*
 * Exercises the graph-type chooser, the energy graphs page, chart views and graph printing through
 * real widgets, then checks both the widgets and the shared model objects (Shared, Charts, Setup)
 * they write to. Mouse input comes from QTest clicks or the local helpers below, which send raw
 * press, move and release events so that drags carry held buttons. Before each test, init refills
 * sample results and sets GraphType 5, so every test starts with chart 5 as the one shown. Print
 * dialogs and message boxes go through the fake desktop's queued answers and expectations, and
 * PDFs are written into the test environment's files. Checks that need command-line PDF tools skip
 * the test when the tool is not on the path.
 */
#include "ChartFixtures.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "TestEnvironment.h"
#include "charts/ChartPainter.h"
#include "charts/EstimationCharts.h"
#include "chartviews/ChartView.h"
#include "chartviews/EnergyGraphsPage.h"
#include "chartviews/TGRSEL.h"
#include "core/SharedState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Builds an event with a matching global position and delivers it synchronously with sendEvent, so
// the widget has handled it before the call returns; `button` is the button that changed,
// `buttons` the ones held afterwards.
void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               QPoint at) {
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Press at `from`, a move to the midpoint, a move to `to`, then release. The moves carry the
// button in the held mask, so the view sees a drag. For example, (100,100) to (300,260) moves
// through (200,180). The release reports no buttons held because the button has just been let go.
void dragWith(QWidget* w, Qt::MouseButton button, QPoint from, QPoint to) {
    sendMouse(w, QEvent::MouseButtonPress, button, button, from);
    sendMouse(w, QEvent::MouseMove, Qt::NoButton, button, (from + to) / 2);
    sendMouse(w, QEvent::MouseMove, Qt::NoButton, button, to);
    sendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, to);
}

QList<int> visibleFrames(const TGRSEL& chooser) {
    QList<int> out;
    for (int t = 1; t <= 6; ++t)
        if (!chooser.frame(t)->isHidden())
            out << t;
    return out;
}

// Same as visibleFrames, but for the six charts on the page.
QList<int> shownCharts(const EnergyGraphsPage& page) {
    QList<int> out;
    for (int t = 1; t <= 6; ++t)
        if (!page.chart(t)->isHidden())
            out << t;
    return out;
}

// Returns an empty string when the tool is not on the path, which callers treat as the tool being
// missing. Only standard output is read, after waiting up to 30 seconds.
QString runTool(const QString& tool, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return {};
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestChartWidgets : public DesktopTestCase {
    Q_OBJECT
private slots:
    // Base init runs first; the model values are set afterwards so that widgets built in each test
    // read GraphType 5 and the filled results.
    void init() {
        DesktopTestCase::init();
        FillSampleResults();
        Shared.AppType = 1;
        Shared.GraphType = 5;
    }
    void cleanup() { DesktopTestCase::cleanup(); }

    void chooserLayout() {
        TGRSEL chooser;
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Graph Type"));
        // The dialog has a fixed size, so any layout change shows up here as a failure.
        QCOMPARE(chooser.size(), QSize(359, 283));
        const QStringList hints{"Select Area Graph",       "Select Line Graph",
                                "Select Horizontal Graph", "Select Point Graph",
                                "Select Bar Graph",        "Select Fast Line Graph"};
        for (int t = 1; t <= 6; ++t) {
            QLabel* picture = chooser.picture(t);
            QCOMPARE(picture->objectName(), QStringLiteral("Picture%1").arg(t));
            QCOMPARE(picture->toolTip(), hints[t - 1]);
            QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(!picture->pixmap().isNull());
            // Each picture must lie inside its own frame, because showing a frame is how the
            // chooser marks the selected type.
            QVERIFY(chooser.frame(t)->geometry().contains(picture->geometry()));
        }
        // two rows of three
        QCOMPARE(chooser.picture(1)->y(), chooser.picture(3)->y());
        // Picture 4 starts the second row: it is below picture 1 and in the same column, while
        // picture 2 is to the right of picture 1.
        QVERIFY(chooser.picture(4)->y() > chooser.picture(1)->y());
        QVERIFY(chooser.picture(2)->x() > chooser.picture(1)->x());
        QCOMPARE(chooser.picture(4)->x(), chooser.picture(1)->x());
        QVERIFY(chooser.findChild<QLabel*>(QStringLiteral("Label1")));
        QCOMPARE(chooser.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Select Graph Type"));
        QCOMPARE(chooser.closeButton()->text(), QStringLiteral("&Close"));
        // the pictures differ from each other
        QVERIFY(chooser.picture(1)->pixmap().toImage() != chooser.picture(5)->pixmap().toImage());
    }

    // A click on a picture writes Shared.GraphType at once and moves the visible frame. Escape and
    // Close only hide the dialog, and show() reads GraphType again.
    void chooserMovesTheFrame() {
        TGRSEL chooser;
        Shared.GraphType = 5;
        chooser.show();
        QCOMPARE(visibleFrames(chooser), QList<int>{5});
        QTest::mouseClick(chooser.picture(2), Qt::LeftButton);
        QCOMPARE(Shared.GraphType, 2);
        QCOMPARE(visibleFrames(chooser), QList<int>{2});
        QVERIFY(chooser.isVisible());
        QTest::keyClick(&chooser, Qt::Key_Escape);
        QVERIFY(!chooser.isVisible());
        // A value outside 1..6 matches no frame, so none is shown.
        Shared.GraphType = 9;
        chooser.show();
        QCOMPARE(visibleFrames(chooser), QList<int>{});
        QTest::mouseClick(chooser.closeButton(), Qt::LeftButton);
        QVERIFY(!chooser.isVisible());
    }

    void graphTypeTakesEffectOnClose() {
        EnergyGraphsPage page;
        page.resize(900, 600);
        page.show();
        QCOMPARE(shownCharts(page), QList<int>{5});
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            auto* chooser = qobject_cast<TGRSEL*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            QTest::mouseClick(chooser->picture(2), Qt::LeftButton);
            // The chosen type is already in Shared, but the page must not redraw until the dialog
            // has closed.
            QCOMPARE(shownCharts(page), QList<int>{5}); // not yet
            checked = true;
            QTest::mouseClick(chooser->closeButton(), Qt::LeftButton);
        });
        QTest::mouseClick(page.BitBtn9, Qt::LeftButton);
        QVERIFY(checked);
        QCOMPARE(Shared.GraphType, 2);
        QCOMPARE(shownCharts(page), QList<int>{2});
    }

    // The page is only constructed, not shown: captions, tooltips, ranges and starting values (3D
    // on, depth bar 1..100, rotation 270..360 at 345) must all be set up in the constructor.
    void toolBarInitialState() {
        EnergyGraphsPage page;
        QCOMPARE(page.BitBtn9->text(), QStringLiteral("&Graph Type"));
        QCOMPARE(page.BitBtn9->toolTip(), QStringLiteral("Select graph (Area, Bar, etc..)"));
        QCOMPARE(page.BitBtn16->text(), QStringLiteral("&Reset"));
        QCOMPARE(page.BitBtn16->toolTip(), QStringLiteral("Reset graph position"));
        QCOMPARE(page.BitBtn17->text(), QStringLiteral("&Print Graph"));
        QCOMPARE(page.CheckBox1->text(), QStringLiteral("3&D:"));
        QVERIFY(page.CheckBox1->isChecked());
        QCOMPARE(page.Label6A->text(), QStringLiteral("3D View (%):"));
        QCOMPARE(page.Bar3D->minimum(), 1);
        QCOMPARE(page.Bar3D->maximum(), 100);
        QCOMPARE(page.Bar3D->toolTip(), QStringLiteral("Change 3D Perspective"));
        QCOMPARE(page.Label60->text(), QStringLiteral("&Rotation:"));
        QCOMPARE(page.Label60->buddy(), page.ScrollBar3);
        QCOMPARE(page.ScrollBar3->minimum(), 270);
        QCOMPARE(page.ScrollBar3->maximum(), 360);
        QCOMPARE(page.ScrollBar3->value(), 345);
        QCOMPARE(page.ScrollBar3->toolTip(), QStringLiteral("Rotate Graph"));
        QVERIFY(page.Bar3D->isEnabled() && page.ScrollBar3->isEnabled());
        QCOMPARE(page.BW->text(), QStringLiteral("Pattern"));
        QVERIFY(!page.BW->isChecked());
        QCOMPARE(page.BW->toolTip(),
                 QStringLiteral("Check here to use fill pattern for use with B/W printer"));
        QCOMPARE(page.SelectLabel->text(), QStringLiteral("Select Energy Graph:"));
        QCOMPARE(page.SelectionGraphType->toolTip(),
                 QStringLiteral("Select Energy Estimation Graph"));
        QCOMPARE(page.SelectionGraphType->count(), 3);
        QCOMPARE(page.SelectionGraphType->itemText(0),
                 QStringLiteral("%Flow versus Cost Estimation Graph"));
        QCOMPARE(page.SelectionGraphType->itemText(1),
                 QStringLiteral("%Flow versus Annual Hours Graph"));
        QCOMPARE(page.SelectionGraphType->itemText(2), QStringLiteral("%Flow versus %Time Graph"));
        for (int t = 1; t <= 6; ++t) {
            QCOMPARE(page.chart(t)->objectName(), QStringLiteral("Chart%1").arg(t));
            QVERIFY(page.chart(t)->toolTip().isEmpty());
        }
    }

    // Unchecking 3D turns off the view in every chart model and disables both bars.
    void threeDSwitchDisablesTheScrollBars() {
        EnergyGraphsPage page;
        page.show();
        QTest::mouseClick(page.CheckBox1, Qt::LeftButton);
        QVERIFY(!page.CheckBox1->isChecked());
        for (const ChartModel& chart : Charts.Graph)
            QVERIFY(!chart.view.enabled);
        QVERIFY(!page.Bar3D->isEnabled());
        QVERIFY(!page.ScrollBar3->isEnabled());
        // a disabled rotation bar changes nothing, even when it gets a value
        page.ScrollBar3->setValue(300);
        for (const ChartModel& chart : Charts.Graph) {
            QVERIFY(chart.view.orthogonal);
            QCOMPARE(chart.view.rotation, 345);
        }
        QTest::mouseClick(page.CheckBox1, Qt::LeftButton);
        QVERIFY(page.Bar3D->isEnabled() && page.ScrollBar3->isEnabled());
        // Re-checking enables the bars again; one chart model is checked as a sample.
        QVERIFY(Charts.Graph[3].view.enabled);
    }

    // The bars write straight into every chart model: a rotation below 345 (300 here) turns
    // orthogonal off. The Reset button restores the charts' defaults (depth 15, orthogonal,
    // rotation 345) but leaves the bars and the label as they were.
    void depthRotationAndReset() {
        EnergyGraphsPage page;
        page.Bar3D->setValue(40);
        // The label's text changes from its initial caption to the current percentage once the bar
        // moves.
        QCOMPARE(page.Label6A->text(), QStringLiteral("3D View 40%"));
        page.ScrollBar3->setValue(300);
        for (const ChartModel& chart : Charts.Graph) {
            QCOMPARE(chart.view.depth, 40);
            QVERIFY(!chart.view.orthogonal);
            QCOMPARE(chart.view.rotation, 300);
        }
        QTest::mouseClick(page.BitBtn16, Qt::LeftButton);
        for (const ChartModel& chart : Charts.Graph) {
            QCOMPARE(chart.view.depth, 15);
            QVERIFY(chart.view.orthogonal);
            QCOMPARE(chart.view.rotation, 345);
        }
        QCOMPARE(page.ScrollBar3->value(), 300);
        QCOMPARE(page.Bar3D->value(), 40);
        QCOMPARE(page.Label6A->text(), QStringLiteral("3D View 40%"));
    }

    void showTimeViewCases() {
        EnergyGraphsPage page;
        page.ScrollBar3->setValue(300);
        page.Bar3D->setValue(60);
        Charts.Graph[4].zoomX = AxisRange{10, 20};
        resetGraphsView(); // depth 15 in the charts, the bar still at 60
        // showTimeView sets the depth bar back to the charts' depth (60 to 15), updates the label
        // to match, and clears Graph[4]'s horizontal zoom.
        page.showTimeView();
        QCOMPARE(page.Bar3D->value(), 15);
        QCOMPARE(page.Label6A->text(), QStringLiteral("3D View 15%"));
        QVERIFY(!Charts.Graph[4].zoomX);
    }

    // Each click on BW flips Charts.Pattern, and series 1 of Graph[4] switches between the cross
    // hatch and a solid fill.
    void patternBox() {
        EnergyGraphsPage page;
        page.show();
        QTest::mouseClick(page.BW, Qt::LeftButton);
        QVERIFY(Charts.Pattern);
        QCOMPARE(Charts.Graph[4].series[1].fill, Qt::CrossPattern);
        QTest::mouseClick(page.BW, Qt::LeftButton);
        QCOMPARE(Charts.Graph[4].series[1].fill, Qt::SolidPattern);
    }

    void selectionListFillsTheGraph() {
        EnergyGraphsPage page;
        page.show();
        page.SelectionGraphType->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt raises only for user choices, so the
        // signal is emitted by hand to reach the page's handler.
        emit page.SelectionGraphType->activated(1);
        QCOMPARE(Charts.SelectionGraphType, 1);
        QCOMPARE(Charts.Graph[4].title,
                 QStringLiteral("Annual Hours of operation per percentage Flow Graph for Fans"));
        // selectFirstGraph puts both the combo box and Charts.SelectionGraphType back to index 0.
        page.selectFirstGraph();
        QCOMPARE(page.SelectionGraphType->currentIndex(), 0);
        QCOMPARE(Charts.SelectionGraphType, 0);
    }

    void chartsFollowTheGraphType() {
        EnergyGraphsPage page;
        page.show();
        Shared.GraphType = 3;
        ShowGraphOfType();
        QCOMPARE(shownCharts(page), QList<int>{3});
        // 7 matches none of the six charts, so all of them are hidden.
        Shared.GraphType = 7;
        ShowGraphOfType();
        QCOMPARE(shownCharts(page), QList<int>{});
    }

    void zoomAndScrollByMouse() {
        FillCostGraph();
        // The view draws straight from Graph[4], so zoom and scroll are read back from that model.
        // The drag points are placed 100 and 80 pixels on either side of the front area's centre,
        // so they stay inside the plotted area.
        ChartView view(&Charts.Graph[4]);
        view.resize(800, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const ChartGeometry before = chartFrontGeometry(Charts.Graph[4], QRectF(view.rect()));
        const QPoint from = before.front.center().toPoint() - QPoint(100, 80);
        const QPoint to = before.front.center().toPoint() + QPoint(100, 80);
        dragWith(&view, Qt::LeftButton, from, to);
        // A down-right left drag stores x and y ranges strictly inside the unzoomed axes, and the
        // model records the view's pixel size.
        QVERIFY(Charts.Graph[4].zoomX.has_value());
        const AxisRange zx = *Charts.Graph[4].zoomX, zy = *Charts.Graph[4].zoomY;
        QVERIFY(zx.min > before.x.min && zx.max < before.x.max && zx.min < zx.max);
        QVERIFY(zy.min > before.y.min && zy.max < before.y.max && zy.min < zy.max);
        QCOMPARE(Charts.Graph[4].size, QSize(800, 500));

        // scroll: the window moves against the mouse
        dragWith(&view, Qt::RightButton, QPoint(400, 250), QPoint(300, 250));
        // A right drag 100 pixels to the left shifts the x window to higher values while keeping
        // its width within 1e-6.
        QVERIFY(Charts.Graph[4].zoomX->min > zx.min);
        QVERIFY(std::abs((Charts.Graph[4].zoomX->max - Charts.Graph[4].zoomX->min) -
                         (zx.max - zx.min)) < 1e-6);

        // dragging up and left undoes zoom and scroll
        dragWith(&view, Qt::LeftButton, to, from);
        QVERIFY(!Charts.Graph[4].zoomX && !Charts.Graph[4].zoomY);

        // a click zooms nothing
        dragWith(&view, Qt::LeftButton, from, from + QPoint(2, 2));
        QVERIFY(!Charts.Graph[4].zoomX);
    }

    void dutyChartDoesNotPan() {
        RefreshDutyChart();
        // The factory view has no parent, so the unique_ptr owns it and deletes it.
        std::unique_ptr<ChartView> view(createDutyChartView(nullptr));
        QCOMPARE(view->objectName(), QStringLiteral("DutyChart"));
        view->resize(320, 260);
        view->show();
        // A right drag on the duty chart would pan a graph chart, but DutyChart must keep no zoom.
        dragWith(view.get(), Qt::RightButton, QPoint(200, 100), QPoint(100, 100));
        QVERIFY(!Charts.DutyChart.zoomX);
        // not a graph chart: it stays shown whatever the graph type
        Shared.GraphType = 1;
        ShowGraphOfType();
        QVERIFY(!view->isHidden());
    }

    void cancelledPrintPrintsNothing() {
        EnergyGraphsPage page;
        const QString pdf = env->file(QStringLiteral("graph.pdf"));
        page.printer().setOutputFormat(QPrinter::PdfFormat);
        page.printer().setOutputFileName(pdf);
        // The queued false answer cancels the print dialog, so no PDF file may appear.
        fake->printAnswers << false;
        QTest::mouseClick(page.BitBtn17, Qt::LeftButton);
        QCOMPARE(fake->printDialogs, 1);
        QVERIFY(!QFile::exists(pdf));
        // no chart shown: no dialog, nothing printed
        Shared.GraphType = 0;
        page.PrintGraphClick();
        QCOMPARE(fake->printDialogs, 1);
    }

    void printsOneLandscapePage() {
        FillCostGraph();
        EnergyGraphsPage page;
        const QString pdf = env->file(QStringLiteral("graph.pdf"));
        page.printer().setOutputFormat(QPrinter::PdfFormat);
        page.printer().setOutputFileName(pdf);
        page.printer().setPageOrientation(QPageLayout::Portrait);
        fake->printAnswers << true;
        page.PrintGraphClick();
        QCOMPARE(fake->printDialogs, 1);
        QVERIFY(readAll(pdf).startsWith("%PDF"));
        QCOMPARE(page.printer().pageLayout().orientation(), QPageLayout::Portrait);
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        if (info.isEmpty())
            QSKIP("pdfinfo is not installed");
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))),
                 qPrintable(info));
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        QVERIFY(size.hasMatch());
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble()); // landscape
        const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Annual Operating Cost / Fan Application")));
    }

    // Hatches on paper, printed in shades of grey: a printer's resolution must not shrink them
    // to a tint, and every slot's hatch (the light yellow one too) shows as dark lines.
    void printedHatchesStayVisible() {
        // Each run prints the same graph to PDF, rasterises it in grey at 150 dpi, and counts
        // horizontal neighbour pixels whose grey levels differ by more than 100. Hatched fills
        // must give more than 1.5 times the plain count; for example, 200 plain steps need at
        // least 301 hatched ones, since 200*3/2 is 300 in integer maths.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        // Both custom slots are enabled before FillCostGraph, and 3D is switched off, so the
        // comparison includes these slots' fills.
        Setup.Custom1Enabled = true;
        Setup.Custom2Enabled = true;
        FillCostGraph();
        setGraphs3D(false);
        // A fresh page is built after ApplyFillPatterns, so each print uses the fills just chosen.
        // A timeout returns -1, which makes one of the checks below fail.
        auto lightDarkSteps = [&](bool pattern) {
            Charts.Pattern = pattern;
            ApplyFillPatterns();
            EnergyGraphsPage page;
            const QString pdf =
                env->file(pattern ? QStringLiteral("hatched.pdf") : QStringLiteral("plain.pdf"));
            page.printer().setOutputFormat(QPrinter::PdfFormat);
            page.printer().setOutputFileName(pdf);
            fake->printAnswers << true;
            page.PrintGraphClick();
            const QString base =
                env->file(pattern ? QStringLiteral("hatched") : QStringLiteral("plain"));
            QProcess p;
            p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
            if (!p.waitForFinished(60000))
                return -1;
            // Hatch lines are sharp steps from light to dark along a row; plain bars are flat.
            const QImage image(base + QStringLiteral(".png"));
            int steps = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 1; x < image.width(); ++x)
                    steps +=
                        std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x - 1, y))) > 100;
            return steps;
        };
        const int plain = lightDarkSteps(false);
        const int hatched = lightDarkSteps(true);
        QVERIFY(plain > 0);
        QVERIFY2(
            hatched > plain * 3 / 2,
            qPrintable(
                QStringLiteral("%1 light-dark steps plain, %2 hatched").arg(plain).arg(hatched)));
    }

    // The output path points into a folder that does not exist, so printing cannot start. The fake
    // desktop is told to expect a warning box with an Ok button carrying this message.
    void printerThatCannotStartIsReported() {
        EnergyGraphsPage page;
        page.printer().setOutputFormat(QPrinter::PdfFormat);
        page.printer().setOutputFileName(env->file(QStringLiteral("no/such/folder/graph.pdf")));
        fake->printAnswers << true;
        fake->expect(platform::Icon::Warning, QStringLiteral("The graph could not be printed."),
                     platform::Buttons::Ok);
        page.PrintGraphClick();
    }
};

// Creates the application object and runs each private slot as a test. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestChartWidgets)
#include "tst_chartwidgets.moc"
