/*
 * Each test opens a fresh, modal TReportPreview on a two-page report built in memory and drives it
 * only through its children's object names, failing the whole run when a name is missing. Zoom,
 * paging, outline and find are checked through the page widgets' sizes, positions within the
 * scroll viewport and grabbed pixels. Printing goes through the fake desktop's print dialog or
 * straight to a QPrinter writing a PDF, which pdftotext and pdfinfo read back to learn which
 * report page landed where and at what size. The test keeps its own copy of the report so that
 * expected objects can be found by name.
 */
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "PrintIntoFile.h"
#include "TestEnvironment.h"
#include "reports/ReportDocument.h"
#include "reportviews/ReportPrinting.h"
#include "reportviews/TReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <memory>

namespace {

// Every text object is 12 points; the callers give only the name, page, place in millimetres and
// text.
ReportObject textObject(const QString& name, int page, const QRectF& mm, const QString& text) {
    ReportObject object;
    object.name = name;
    object.kind = ReportObjectKind::Text;
    object.page = page;
    object.rectMm = mm;
    object.pointSize = 12;
    object.text = text;
    return object;
}

// Two pages with a few texts: "Alpha" on page 1, "Beta" twice on page 2 (the lower one comes
// first in drawing order), a text about costs on each page, and a hidden "Beta" on page 1.
ReportDocument sampleReport() {
    ReportDocument report;
    // The frame stands 10 mm in from every edge of a 215.9 x 279.4 mm Letter page: 10 + 195.9 =
    // 205.9 and 10 + 259.4 = 269.4.
    ReportObject frame;
    frame.name = QStringLiteral("Frame");
    frame.kind = ReportObjectKind::Rectangle;
    frame.page = 2;
    frame.rectMm = QRectF(10, 10, 195.9, 259.4);
    frame.frame = Qt::black;
    report.objects << frame;
    report.objects << textObject(QStringLiteral("Alpha"), 1, QRectF(20, 30, 120, 8),
                                 QStringLiteral("Alpha"));
    report.objects << textObject(QStringLiteral("CostsOne"), 1, QRectF(20, 220, 120, 8),
                                 QStringLiteral("Yearly costs"));
    // The hidden object's text holds both "Beta" and "hidden", so the find tests show that hidden
    // texts are neither counted nor found.
    ReportObject hidden = textObject(QStringLiteral("Hidden"), 1, QRectF(20, 100, 120, 8),
                                     QStringLiteral("Beta hidden"));
    hidden.visible = false;
    report.objects << hidden;
    // BetaLow is added before BetaTop, so a search that walks top to bottom cannot simply follow
    // the order of the list.
    report.objects << textObject(QStringLiteral("BetaLow"), 2, QRectF(20, 240, 120, 8),
                                 QStringLiteral("Beta below"));
    report.objects << textObject(QStringLiteral("CostsTwo"), 2, QRectF(20, 120, 120, 8),
                                 QStringLiteral("COSTS of the drive"));
    report.objects << textObject(QStringLiteral("BetaTop"), 2, QRectF(20, 40, 120, 8),
                                 QStringLiteral("Beta above"));
    return report;
}

struct ToolResult {
    int exitCode = -1;
    QString output;
};

ToolResult runTool(const QString& tool, const QStringList& args) {
    // A tool that is not installed gives exit code -1 and a message in place of its output; a
    // crashed run also gives -1.
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return {-1, QStringLiteral("%1 is not installed").arg(tool)};
    QProcess process;
    process.start(exe, args);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

// The text of every page of a PDF, by pdftotext (pages end in a form feed).
QStringList pdfPageTexts(const QString& file) {
    const ToolResult text = runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (text.exitCode != 0)
        return {};
    // The text after the last form feed is empty or blank, and it is dropped so the count is one
    // per page.
    QStringList pages = text.output.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Which page of the sample report each page of the PDF shows: 1 for "Alpha", 2 for "Beta".
QList<int> reportPagesOf(const QString& file) {
    QList<int> pages;
    for (const QString& text : pdfPageTexts(file)) {
        const bool one = text.contains(QStringLiteral("Alpha"));
        const bool two = text.contains(QStringLiteral("Beta above"));
        // A page showing only "Alpha" is 1, only "Beta above" is 2, and neither or both is 0, so a
        // page mixing the two never passes as either.
        pages << (one && !two ? 1 : two && !one ? 2 : 0);
    }
    return pages;
}

// The status line after a match.
QString found(const char* text, int page, int match, int of, const QString& more = {}) {
    // found("beta", 2, 1, 2) gives: Found "beta" on page 2 (match 1 of 2). The optional part goes
    // inside the brackets, after the count.
    return QStringLiteral("Found \"%1\" on page %2 (match %3 of %4%5).")
        .arg(QLatin1String(text))
        .arg(page)
        .arg(match)
        .arg(of)
        .arg(more);
}

QString pdfInfo(const QString& file) {
    return runTool(QStringLiteral("pdfinfo"), {file}).output;
}

QRegularExpressionMatch infoLine(const QString& info, const QString& pattern) {
    // MultilineOption makes ^ and $ match at each line of the tool's output, not only at its ends.
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(info);
}

} // namespace

// The report's preview window and its printing, driven by the controls' names.
class TestReportPreview : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() {
        // The preview is rebuilt for each test and waited for until it is active, so every test
        // starts on page 1 at 100 % with real geometry and focus.
        DesktopTestCase::init();
        report = sampleReport();
        preview = std::make_unique<TReportPreview>();
        preview->setReport(report);
        preview->show();
        QVERIFY(QTest::qWaitForWindowActive(preview.get()));
    }
    void cleanup() {
        // The preview goes before the base cleanup so nothing of it outlives the test's
        // environment.
        preview.reset();
        DesktopTestCase::cleanup();
    }

    void opensOnPageOneAtRealSize() {
        QCOMPARE(preview->objectName(), QStringLiteral("TReportPreview"));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Preview"));
        QVERIFY(preview->isModal());
        QCOMPARE(preview->currentPage(), 1);
        QCOMPARE(preview->zoomPercent(), 100);
        QCOMPARE(child<QComboBox>("PreviewZoom")->currentText(), QStringLiteral("100 %"));
        QVERIFY(child<QTreeWidget>("PreviewOutlineTree")->isHidden());
        QVERIFY(!button("PreviewOutline")->isChecked());
        QCOMPARE(child<QSpinBox>("PreviewPage")->value(), 1);
        QCOMPARE(child<QSpinBox>("PreviewPage")->minimum(), 1);
        QCOMPARE(child<QSpinBox>("PreviewPage")->maximum(), 2);
        QCOMPARE(child<QLabel>("PreviewPageCount")->text(), QStringLiteral("of 2"));
        QCOMPARE(pageStatus(), QStringLiteral("Page 1 of 2"));
        QVERIFY(!button("PreviewFirst")->isEnabled() && !button("PreviewPrior")->isEnabled());
        QVERIFY(button("PreviewNext")->isEnabled() && button("PreviewLast")->isEnabled());
        // 100 % is the paper at its real size on the screen: 8.5 x 11 inches.
        QWidget* one = pageView(1);
        // At 100 % the page is the paper's inches times the screen's logical dpi: 816 x 1056
        // pixels at 96 dpi.
        QCOMPARE(one->width(), qRound(8.5 * one->logicalDpiX()));
        QCOMPARE(one->height(), qRound(11.0 * one->logicalDpiY()));
        QCOMPARE(pageView(2)->size(), one->size());
        QCOMPARE(pageView(2)->x(), one->x());
        QVERIFY(pageView(2)->y() > one->geometry().bottom());
        // The top of page 1 sits 16 pixels below the viewport's top edge.
        QCOMPARE(one->mapTo(viewport(), QPoint(0, 0)).y(), 16); // the top of page 1 is shown
        // the page is painted: white paper with the black text on it
        const QImage shot = one->grab().toImage();
        QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::white));
        // Dark pixels inside the left part of Alpha's box show that the text was drawn.
        QVERIFY(hasDarkPixels(shot, pixelRect(1, QRectF(20, 30, 40, 8))));
    }

    // The tool bar holds the preview's tools and nothing else.
    void toolBarHoldsOnlyItsTools() {
        const QList<QToolBar*> bars = preview->findChildren<QToolBar*>();
        QCOMPARE(bars.size(), 1);
        QStringList tools;
        for (QAction* action : bars.first()->actions()) {
            if (action->isSeparator())
                continue;
            // Widget tools such as the zoom box, find line and page spin box have no action text,
            // so their object name stands for them.
            tools << (action->text().isEmpty() ? bars.first()->widgetForAction(action)->objectName()
                                               : action->text());
        }
        const QStringList expected{
            "Print",           "PreviewZoomLabel", "PreviewZoom", "Zoom Out",   "Zoom In",
            "PreviewFindText", "Find Next",        "Outline",     "First Page", "Previous Page",
            "PreviewPage",     "PreviewPageCount", "Next Page",   "Last Page",  "Close"};
        QCOMPARE(tools, expected);
        QVERIFY(!preview->findChild<QMenuBar*>());
        const QStringList zooms{"25 %",  "50 %",  "75 %",       "100 %",     "150 %",
                                "200 %", "300 %", "Page width", "Whole page"};
        QStringList items;
        for (int i = 0; i < child<QComboBox>("PreviewZoom")->count(); ++i)
            items << child<QComboBox>("PreviewZoom")->itemText(i);
        QCOMPARE(items, zooms);
    }

    void zoomChoices_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("percent");
        // 100 % is left out here; the test already switches back to it and checks the size it
        // opened with.
        for (int percent : {25, 50, 75, 150, 200, 300})
            QTest::addRow("%d %%", percent) << QStringLiteral("%1 %").arg(percent) << percent;
    }
    void zoomChoices() {
        QFETCH(QString, choice);
        QFETCH(int, percent);
        choose(choice);
        QCOMPARE(preview->zoomPercent(), percent);
        QWidget* one = pageView(1);
        // At 50 % and 96 dpi the page is qRound(8.5 x 96 x 50 / 100) = 408 pixels wide.
        QCOMPARE(one->width(), qRound(8.5 * one->logicalDpiX() * percent / 100));
        QCOMPARE(one->height(), qRound(11.0 * one->logicalDpiY() * percent / 100));
        QCOMPARE(pageView(2)->size(), one->size());
        QCOMPARE(preview->currentPage(), 1);
        // back to 100 %: the size it opened with
        choose(QStringLiteral("100 %"));
        QCOMPARE(one->width(), qRound(8.5 * one->logicalDpiX()));
    }

    // "Page width" fits the page's width into the view, "Whole page" the whole page; both
    // follow the window's size.
    void fittingZooms() {
        QWidget* one = pageView(1);
        choose(QStringLiteral("Page width"));
        // A fitted width may fall up to 60 pixels short of the viewport, room for the page's
        // margins.
        QVERIFY(one->width() <= viewport()->width() && one->width() > viewport()->width() - 60);
        QVERIFY(!scroll()->horizontalScrollBar()->isVisible());
        // The percent shown is the fitted width over the real size: 700 pixels at 96 dpi gives
        // qRound(100 x 700 / 816) = 86.
        QCOMPARE(preview->zoomPercent(), qRound(100.0 * one->width() / (8.5 * one->logicalDpiX())));
        const int before = one->width();
        preview->resize(preview->width() + 200, preview->height());
        // Without processing events the new window size would not have reached the preview's
        // layout yet.
        QCoreApplication::processEvents(); // the window's new size arrives as an event
        QVERIFY(one->width() > before + 150);
        QVERIFY(one->width() <= viewport()->width());

        choose(QStringLiteral("Whole page"));
        QVERIFY(one->height() <= viewport()->height() && one->height() > viewport()->height() - 60);
        QVERIFY(one->width() <= viewport()->width());
        QCOMPARE(child<QComboBox>("PreviewZoom")->currentText(), QStringLiteral("Whole page"));
        // zooming in from a fitting zoom goes to the next step above it
        const int fitted = preview->zoomPercent();
        click("PreviewZoomIn");
        QVERIFY(preview->zoomPercent() > fitted);
        QCOMPARE(child<QComboBox>("PreviewZoom")->currentText(),
                 QStringLiteral("%1 %").arg(preview->zoomPercent()));
    }

    void zoomStepsButtonsKeysAndWheel() {
        // From 100 % zooming in steps through 150, 200 and 300 and then stays at 300; zooming out
        // below stops at 25.
        const QList<int> up{150, 200, 300, 300};
        for (int expected : up) {
            click("PreviewZoomIn");
            QCOMPARE(preview->zoomPercent(), expected);
            QCOMPARE(child<QComboBox>("PreviewZoom")->currentText(),
                     QStringLiteral("%1 %").arg(expected));
        }
        const QList<int> down{200, 150, 100, 75, 50, 25, 25};
        for (int expected : down) {
            click("PreviewZoomOut");
            QCOMPARE(preview->zoomPercent(), expected);
        }
        // The plus key zooms like the button, from 25 % to the next step, 50 %.
        QTest::keyClick(preview.get(), Qt::Key_Plus);
        QCOMPARE(preview->zoomPercent(), 50);
        QTest::keyClick(preview.get(), Qt::Key_Minus);
        QCOMPARE(preview->zoomPercent(), 25);
        choose(QStringLiteral("100 %"));
        // Ctrl+wheel zooms, the wheel alone scrolls
        wheel(120, Qt::ControlModifier);
        QCOMPARE(preview->zoomPercent(), 150);
        wheel(-120, Qt::ControlModifier);
        QCOMPARE(preview->zoomPercent(), 100);
        const int top = scroll()->verticalScrollBar()->value();
        wheel(-120, Qt::NoModifier);
        QCOMPARE(preview->zoomPercent(), 100);
        QVERIFY(scroll()->verticalScrollBar()->value() > top);
        // typing a minus into the find box is typing, not zooming
        QTest::keyClicks(child<QLineEdit>("PreviewFindText"), QStringLiteral("a-b+"));
        QCOMPARE(child<QLineEdit>("PreviewFindText")->text(), QStringLiteral("a-b+"));
        QCOMPARE(preview->zoomPercent(), 100);
    }

    // Zooming keeps the page that is shown.
    void zoomKeepsThePage() {
        click("PreviewLast");
        QCOMPARE(preview->currentPage(), 2);
        for (const QString& choice : {QStringLiteral("200 %"), QStringLiteral("50 %"),
                                      QStringLiteral("Page width"), QStringLiteral("300 %")}) {
            choose(choice);
            QCOMPARE(preview->currentPage(), 2);
            // Page 2 is the page shown when more of it is in view than of page 1, at every zoom.
            QVERIFY2(shownHeight(2) > shownHeight(1), qPrintable(choice));
        }
    }

    void pageNavigation() {
        QScrollBar* bar = scroll()->verticalScrollBar();
        click("PreviewNext");
        expectPage(2);
        QCOMPARE(pageView(2)->mapTo(viewport(), QPoint(0, 0)).y(), 16);
        QVERIFY(!button("PreviewNext")->isEnabled() && !button("PreviewLast")->isEnabled());
        QVERIFY(button("PreviewFirst")->isEnabled() && button("PreviewPrior")->isEnabled());
        click("PreviewPrior");
        expectPage(1);
        // Going back to page 1 scrolls to the very top.
        QCOMPARE(bar->value(), 0);
        click("PreviewLast");
        expectPage(2);
        click("PreviewFirst");
        expectPage(1);
        // the spin box
        auto* spin = child<QSpinBox>("PreviewPage");
        QTest::keyClick(spin, Qt::Key_Up);
        expectPage(2);
        QCOMPARE(pageView(2)->mapTo(viewport(), QPoint(0, 0)).y(), 16);
        QTest::keyClick(spin, Qt::Key_Down);
        expectPage(1);
        // Page Down and Page Up
        QTest::keyClick(preview.get(), Qt::Key_PageDown);
        expectPage(2);
        QTest::keyClick(preview.get(), Qt::Key_PageUp);
        expectPage(1);
        // scrolling by hand to the end shows page 2, back to the top page 1
        bar->setValue(bar->maximum());
        expectPage(2);
        bar->setValue(0);
        expectPage(1);
    }

    // A report of three pages shows three; the next report of two shows two again.
    void pagesFollowTheReport() {
        ReportDocument three = sampleReport();
        // The page count is set along with the third page's text; the spin box, count label and
        // outline all follow it.
        three.pageCount = 3;
        three.objects << textObject(QStringLiteral("Gamma"), 3, QRectF(20, 30, 120, 8),
                                    QStringLiteral("Gamma"));
        preview->setReport(three);
        QCOMPARE(child<QSpinBox>("PreviewPage")->maximum(), 3);
        QCOMPARE(child<QLabel>("PreviewPageCount")->text(), QStringLiteral("of 3"));
        QCOMPARE(child<QTreeWidget>("PreviewOutlineTree")->topLevelItemCount(), 3);
        click("PreviewLast");
        QCOMPARE(preview->currentPage(), 3);
        QCOMPARE(pageStatus(), QStringLiteral("Page 3 of 3"));
        QVERIFY(!button("PreviewNext")->isEnabled());
        QWidget* third = pageView(3);
        QVERIFY(third->isVisible());
        QVERIFY(third->y() > pageView(2)->geometry().bottom());
        QCOMPARE(third->mapTo(viewport(), QPoint(0, 0)).y(), 16);
        QVERIFY(hasDarkPixels(third->grab().toImage(), pixelRect(3, QRectF(20, 30, 40, 8))));

        preview->setReport(sampleReport());
        // Setting the shorter report removes the third page's widget, not just hides it.
        QVERIFY(!preview->findChild<QWidget*>(QStringLiteral("PreviewPage3")));
        QCOMPARE(child<QSpinBox>("PreviewPage")->maximum(), 2);
        QCOMPARE(child<QTreeWidget>("PreviewOutlineTree")->topLevelItemCount(), 2);
        expectPage(1);
    }

    void outlineGoesToPages() {
        click("PreviewOutline");
        auto* tree = child<QTreeWidget>("PreviewOutlineTree");
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Page 1"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Page 2"));
        // Clicking a row of the outline shows that page's top, 16 pixels below the viewport's top.
        clickItem(tree, 1);
        expectPage(2);
        QCOMPARE(pageView(2)->mapTo(viewport(), QPoint(0, 0)).y(), 16);
        clickItem(tree, 0);
        expectPage(1);
        click("PreviewOutline");
        QVERIFY(tree->isHidden());
    }

    // Finding walks through the matching texts of both pages in page order, top to bottom,
    // starting from the page shown, and wraps around; each match is marked and shown.
    void findWalksThroughMatches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QStringList>("matches"); // object names, in the order found
        QTest::addColumn<QStringList>("statuses");
        const QString top = QStringLiteral(", continued from the top");
        // "beta" from page 1 skips the hidden text and finds BetaTop before BetaLow on page 2,
        // then wraps; "Costs" from page 2 finds CostsTwo first and then wraps to page 1.
        QTest::newRow("two on page 2, top first")
            << "beta" << 1 << QStringList{"BetaTop", "BetaLow", "BetaTop"}
            << QStringList{found("beta", 2, 1, 2), found("beta", 2, 2, 2),
                           found("beta", 2, 1, 2, top)};
        QTest::newRow("any case, wraps from page 2")
            << "ALPHA" << 2 << QStringList{"Alpha", "Alpha"}
            << QStringList{found("ALPHA", 1, 1, 1, top), found("ALPHA", 1, 1, 1, top)};
        QTest::newRow("both pages in page order")
            << "cost" << 1 << QStringList{"CostsOne", "CostsTwo", "CostsOne"}
            << QStringList{found("cost", 1, 1, 2), found("cost", 2, 2, 2),
                           found("cost", 1, 1, 2, top)};
        QTest::newRow("from the page shown on")
            << "Costs" << 2 << QStringList{"CostsTwo", "CostsOne"}
            << QStringList{found("Costs", 2, 2, 2), found("Costs", 1, 1, 2, top)};
    }
    void findWalksThroughMatches() {
        QFETCH(QString, text);
        QFETCH(int, startPage);
        QFETCH(QStringList, matches);
        QFETCH(QStringList, statuses);
        // The search starts from the page shown, so the start page decides which match comes
        // first.
        preview->goToPage(startPage);
        auto* edit = child<QLineEdit>("PreviewFindText");
        QTest::keyClicks(edit, text);
        for (int step = 0; step < matches.size(); ++step) {
            // Steps alternate between the Find Next button and Return in the find line, so both
            // are exercised.
            if (step % 2 == 0)
                click("PreviewFindNext");
            else
                QTest::keyClick(edit, Qt::Key_Return);
            // The test's copy of the report holds the same objects as the preview's, so looking a
            // name up here gives the page and place to expect.
            const ReportObject* object = report.find(matches[step]);
            QVERIFY(object);
            QCOMPARE(preview->currentPage(), object->page);
            QCOMPARE(findStatus(), statuses[step]);
            QCOMPARE(pageStatus(), QStringLiteral("Page %1 of 2").arg(object->page));
            // the found text is marked, the other matches are not
            QVERIFY2(isMarked(object), qPrintable(matches[step]));
            for (const QString& other : matches)
                if (other != matches[step])
                    QVERIFY2(!isMarked(report.find(other)), qPrintable(other));
            // and it is in view
            const QRect mark = pixelRect(object->page, object->rectMm)
                                   .translated(pageView(object->page)->mapTo(viewport(), QPoint()));
            QVERIFY(viewport()->rect().contains(mark));
        }
    }

    // A text found nowhere leaves the page and says so in the status line (no message box);
    // the mark of the earlier match goes.
    void findNothing() {
        auto* edit = child<QLineEdit>("PreviewFindText");
        QTest::keyClicks(edit, QStringLiteral("beta"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(preview->currentPage(), 2);
        QVERIFY(isMarked(report.find(QStringLiteral("BetaTop"))));
        const int scrolled = scroll()->verticalScrollBar()->value();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("gamma"));
        click("PreviewFindNext");
        QCOMPARE(preview->currentPage(), 2);
        // An unsuccessful search leaves the scroll position where it was.
        QCOMPARE(scroll()->verticalScrollBar()->value(), scrolled);
        QCOMPARE(findStatus(), QStringLiteral("\"gamma\" was not found."));
        QVERIFY(!isMarked(report.find(QStringLiteral("BetaTop"))));
        // hidden texts are not searched
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("hidden"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(findStatus(), QStringLiteral("\"hidden\" was not found."));
        // Misses are told only in the status line; no message box is shown.
        QVERIFY(fake->messages.isEmpty());
    }

    void keyboard() {
        // Ctrl+F puts the focus in the find line; Ctrl+P opens the print dialog, whose cancel
        // leaves the preview open, and Escape closes it even while the find line has the focus.
        QTest::keyClick(preview.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(preview->focusWidget(), child<QLineEdit>("PreviewFindText"));
        fake->printAnswers << false;
        QTest::keyClick(preview.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(fake->printDialogs, 1);
        QVERIFY(preview->isVisible());
        QTest::keyClick(child<QLineEdit>("PreviewFindText"), Qt::Key_Escape);
        QVERIFY(!preview->isVisible());
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview.get()));
        click("PreviewClose");
        QVERIFY(!preview->isVisible());
    }

    // showReportPreview holds the caller until the window is closed.
    void showReportPreviewIsModal() {
        // The fixture's preview is removed so that the only modal widget is the one
        // showReportPreview opens; the zero timer fires inside its event loop, while the call is
        // still waiting.
        preview.reset();
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* shown = qobject_cast<TReportPreview*>(QApplication::activeModalWidget());
            QVERIFY(shown);
            QCOMPARE(shown->currentPage(), 1);
            QCOMPARE(shown->zoomPercent(), 100);
            QCOMPARE(shown->report().objects.size(), report.objects.size());
            seen = true;
            QTest::mouseClick(shown->findChild<QToolButton*>(QStringLiteral("PreviewClose")),
                              Qt::LeftButton);
        });
        showReportPreview(report);
        QVERIFY(seen);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void printWritesBothPages() {
        const QString pdf = env->file(QStringLiteral("p.pdf"));
        printIntoFile(*fake, pdf);
        fake->printAnswers << true;
        click("PreviewPrint");
        QCOMPARE(fake->printDialogs, 1);
        QVERIFY(fake->messages.isEmpty());
        const QString info = pdfInfo(pdf);
        // Two pages on 612 x 792 points: both report pages on US Letter.
        QCOMPARE(infoLine(info, QStringLiteral("^Pages:\\s+(\\d+)$")).captured(1),
                 QStringLiteral("2"));
        QCOMPARE(infoLine(info, QStringLiteral("^Page size:\\s+(.*) pts")).captured(1),
                 QStringLiteral("612 x 792"));
        const QStringList texts = pdfPageTexts(pdf);
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].contains(QStringLiteral("Alpha")));
        QVERIFY(texts[1].contains(QStringLiteral("Beta above")));
        QVERIFY(texts[1].contains(QStringLiteral("Beta below")));
        QVERIFY(!texts.join(QString()).contains(QStringLiteral("hidden")));
    }

    void cancelledPrintSaysNothing() {
        const QString pdf = env->file(QStringLiteral("p.pdf"));
        printIntoFile(*fake, pdf);
        fake->printAnswers << false;
        click("PreviewPrint");
        QCOMPARE(fake->printDialogs, 1);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(preview->isVisible());
    }

    void printerThatCannotStartIsReported() {
        // The output folder does not exist, so the printer cannot start and a warning is expected.
        printIntoFile(*fake, env->file(QStringLiteral("no such folder/p.pdf")));
        fake->printAnswers << true;
        fake->expect(platform::Icon::Warning, QStringLiteral("The report could not be printed."),
                     platform::Buttons::Ok);
        click("PreviewPrint");
        QCOMPARE(fake->printDialogs, 1);
        QVERIFY(fake->allShown());
        // A cancelled print dialog says nothing (an unexpected message would fail the test).
        fake->printAnswers << false;
        // The cancelled dialog adds no message: the count stays at the one warning from above.
        QVERIFY(!printReportDocument(report));
        QCOMPARE(fake->messages.size(), 1);
    }

    // The printer's page range, copies and page order decide what goes to the paper; every
    // page is US Letter portrait whatever the printer had, and the printer gets its own
    // layout back.
    void printRangeCopiesAndOrder_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<bool>("lastFirst");
        QTest::addColumn<QList<int>>("printed"); // report pages, in the PDF's order
        // A from of 0 means no range is set; a range past the end prints what exists, and a range
        // with no pages prints nothing and writes no file.
        QTest::newRow("all") << 0 << 0 << 1 << false << false << QList<int>{1, 2};
        QTest::newRow("page 2 only") << 2 << 2 << 1 << false << false << QList<int>{2};
        QTest::newRow("page 1 only") << 1 << 1 << 1 << false << false << QList<int>{1};
        QTest::newRow("range past the end") << 2 << 5 << 1 << false << false << QList<int>{2};
        QTest::newRow("last page first") << 0 << 0 << 1 << false << true << QList<int>{2, 1};
        QTest::newRow("two copies collated")
            << 0 << 0 << 2 << true << false << QList<int>{1, 2, 1, 2};
        QTest::newRow("two copies page by page")
            << 0 << 0 << 2 << false << false << QList<int>{1, 1, 2, 2};
        QTest::newRow("nothing in range") << 3 << 4 << 1 << false << false << QList<int>{};
    }
    void printRangeCopiesAndOrder() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(bool, lastFirst);
        QFETCH(QList<int>, printed);
        const QString pdf = env->file(QStringLiteral("range.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The printer starts on A4 landscape with 20 mm margins; the test checks afterwards that
        // it gets this layout back.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                          QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        printer.setFullPage(false);
        if (from > 0)
            printer.setFromTo(from, to);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        // The printer reports no support for multiple copies, so each copy's pages must be written
        // out one by one.
        QVERIFY(!printer.supportsMultipleCopies()); // so the copies are made here
        // The result is true exactly when at least one page was printed.
        QCOMPARE(printReportPages(report, printer), !printed.isEmpty());
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));
        QVERIFY(!printer.fullPage());
        if (printed.isEmpty()) {
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(reportPagesOf(pdf), printed);
        const QString info = pdfInfo(pdf);
        QCOMPARE(infoLine(info, QStringLiteral("^Pages:\\s+(\\d+)$")).captured(1).toInt(),
                 printed.size());
        QCOMPARE(infoLine(info, QStringLiteral("^Page size:\\s+(.*) pts")).captured(1),
                 QStringLiteral("612 x 792"));
    }

    // The paper fills the PDF page exactly: the frame of page 2, 10 mm in from every edge,
    // lands 10 mm in from the PDF page's edges.
    void printedPaperIsFullPage() {
        const QString pdf = env->file(QStringLiteral("full.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Only page 2 is printed, the page with the frame and the "Beta" texts.
        printer.setFromTo(2, 2);
        QVERIFY(printReportPages(report, printer));
        const ToolResult bbox =
            runTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}); // word boxes, in points
        QCOMPARE(bbox.exitCode, 0);
        // "Beta above" sits at 20 mm + the inner gap from the left, 40 mm from the top
        const QRegularExpressionMatch word =
            QRegularExpression(
                QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>Beta</word>)re"))
                .match(bbox.output);
        QVERIFY(word.hasMatch());
        // A point is 25.4 / 72, about 0.353 mm: an xMin of 58.1 points is 20.5 mm.
        const double mmPerPoint = 25.4 / 72;
        // x must be within 1 mm of 20.5 and y within 1.5 mm of 40.25.
        QVERIFY(qAbs(word.captured(1).toDouble() * mmPerPoint - 20.5) < 1.0);
        QVERIFY(qAbs(word.captured(2).toDouble() * mmPerPoint - 40.25) < 1.5);
    }

private:
    template <class T> T* child(const char* name) const {
        // A missing child ends the whole run with its name rather than leaving a null pointer for
        // the test to use.
        T* found = preview->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    QToolButton* button(const char* name) const { return child<QToolButton>(name); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    QScrollArea* scroll() const { return child<QScrollArea>("PreviewScroll"); }
    QWidget* viewport() const { return scroll()->viewport(); }
    QWidget* pageView(int page) const {
        return child<QWidget>(qPrintable(QStringLiteral("PreviewPage%1").arg(page)));
    }
    QString pageStatus() const { return child<QLabel>("PreviewPageStatus")->text(); }
    QString findStatus() const { return child<QLabel>("PreviewFindStatus")->text(); }

    void choose(const QString& choice) {
        auto* box = child<QComboBox>("PreviewZoom");
        const int index = box->findText(choice);
        QVERIFY2(index >= 0, qPrintable(choice));
        // Setting the index alone does not emit activated, so the signal is sent by hand as a
        // choice from the list would.
        box->setCurrentIndex(index);
        emit box->activated(index); // as a choice in the list does
    }

    void expectPage(int page) {
        QCOMPARE(preview->currentPage(), page);
        QCOMPARE(child<QSpinBox>("PreviewPage")->value(), page);
        // The status line is checked against a two-page report, the sample's.
        QCOMPARE(pageStatus(), QStringLiteral("Page %1 of 2").arg(page));
    }

    void wheel(int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(viewport()->width() / 2.0, viewport()->height() / 2.0);
        // The event is sent at the viewport's centre with a vertical angle delta only, straight to
        // the viewport.
        QWheelEvent event(at, viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
    }

    static void clickItem(QTreeWidget* tree, int row) {
        // The click lands at the centre of the row's rectangle in the tree's viewport.
        const QRect place = tree->visualItemRect(tree->topLevelItem(row));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    }

    // The height of a page that shows in the view.
    int shownHeight(int page) const {
        // The page's rectangle in viewport coordinates is clipped to the viewport; a page out of
        // view has height 0.
        const QRect shown =
            QRect(pageView(page)->mapTo(viewport(), QPoint()), pageView(page)->size())
                .intersected(viewport()->rect());
        return shown.isEmpty() ? 0 : shown.height();
    }

    // A rectangle of the paper (millimetres) on the page's widget.
    QRect pixelRect(int page, const QRectF& mm) const {
        // Millimetres are scaled by the page widget's pixels over the paper's millimetres,
        // separately for width and height.
        const double sx = pageView(page)->width() / ReportPaperWidthMm;
        const double sy = pageView(page)->height() / ReportPaperHeightMm;
        return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy).toRect();
    }

    static bool hasDarkPixels(const QImage& image, const QRect& area) {
        // Both ends of the area are included; lightness below 80 counts as dark.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y).lightness() < 80)
                    return true;
        return false;
    }

    // A text box is marked when the blank right end of its frame shows yellow.
    bool isMarked(const ReportObject* object) const {
        const QImage shot = pageView(object->page)->grab().toImage();
        const QRect frame = pixelRect(object->page, object->rectMm);
        // The sample is taken 6 pixels in from the right of the box at its middle height; red
        // above 200, green above 170 and blue below 200 count as yellow.
        const QColor color = shot.pixelColor(frame.right() - 6, frame.center().y());
        return color.red() > 200 && color.green() > 170 && color.blue() < 200;
    }

    // The test's own copy of the report, looked up by name for the expected pages and boxes.
    ReportDocument report;
    // Owned by the test, made anew in init and released in cleanup.
    std::unique_ptr<TReportPreview> preview;
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
