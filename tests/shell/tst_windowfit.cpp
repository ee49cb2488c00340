// Every window of the program on the screen it is shown on: its frame lies within the screen's
// free area and its buttons are in view; where the window's laid-out size fits, it keeps it
// exactly; the wizard, fixed at 1000 x 680, fits a smaller screen with its pages scrolling and
// its Go Back / Help / Continue row in view. The pictures the graph type chooser draws are
// drawn with as many device pixels as the screen shows. CTest runs this program on several
// screens (an offscreen screen of a given size, scaled by QT_SCALE_FACTOR): 800 x 800,
// 1024 x 768, 1366 x 768 at 125 %, 1920 x 1080 at 150 % and 3840 x 2160 at 200 %.
#include "DesktopTestCase.h"

#include "core/Settings.h"
#include "core/SharedState.h"
#include "reportviews/TExportOptions.h"
#include "reportviews/TReportPreview.h"
#include "shell/ProgramWindows.h"
#include "widgets/ScreenFit.h"
#include "wizard/WizardPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include <functional>

namespace {

struct Shown {
    QWidget* window;
    std::function<void()> prepare;
};

// Whether `w` lies in the scrolled content of a scroll area (it may be scrolled out of view).
bool scrolled(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

} // namespace

class WindowFitTest : public DesktopTestCase {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        qInfo("screen %dx%d, free %dx%d, device pixel ratio %.2f", screen->geometry().width(),
              screen->geometry().height(), screen->availableGeometry().width(),
              screen->availableGeometry().height(), screen->devicePixelRatio());
    }

    void everyWindowFits_data() {
        QTest::addColumn<QString>("window");
        for (const char* window :
             {"main window", "welcome", "application selection", "guide", "about box",
              "wizard customer", "wizard system data", "wizard results", "wizard graphs",
              "wizard report", "overview", "setup", "company logo", "graph chooser", "e-mail",
              "lifetime", "export options", "report preview"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    void everyWindowFits() {
        QFETCH(QString, window);
        writeFlag(setting(SettingFirstRun), false);
        writeFlag(optionSetting(OptionShowWelcome), false);
        writeFlag(optionSetting(OptionAutoUpdateCheck), false);
        ProgramWindows windows{QStringList()};
        TExportOptions exportOptions(&windows.wizard);
        TReportPreview preview(&windows.wizard);
        Shared.AppType = 1;
        Shared.ProjectActive = true;

        const auto page = [&windows](int index) {
            return [&windows, index] { windows.wizard.PageControl1->setCurrentIndex(index); };
        };
        const QHash<QString, Shown> cases{
            {"main window", {&windows.form1, [] {}}},
            {"welcome", {&windows.welcome, [] {}}},
            {"application selection", {&windows.selection, [] {}}},
            {"guide", {&windows.guide, [] {}}},
            {"about box", {&windows.aboutBox, [] {}}},
            {"wizard customer", {&windows.wizard, page(0)}},
            {"wizard system data", {&windows.wizard, page(1)}},
            {"wizard results", {&windows.wizard, page(2)}},
            {"wizard graphs", {&windows.wizard, page(3)}},
            {"wizard report", {&windows.wizard, page(4)}},
            {"overview", {&windows.overview, [] {}}},
            {"setup", {&windows.setup, [] {}}},
            {"company logo", {&windows.logo, [] {}}},
            {"graph chooser", {&windows.graphChooser, [] {}}},
            {"e-mail", {&windows.mail, [] {}}},
            {"lifetime", {&windows.lifetime, [] {}}},
            {"export options", {&exportOptions, [] {}}},
            {"report preview", {&preview, [] {}}},
        };
        const Shown shown = cases.value(window);
        QWidget* w = shown.window;
        QVERIFY(w);
        // The size the window was laid out with, where it sets one before it is shown.
        const bool laidOut = w->testAttribute(Qt::WA_Resized);
        const QSize laidOutSize = w->size();

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        shown.prepare();
        QCoreApplication::processEvents();

        const QRect area = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4 outside %5x%6")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(area.width())
                                                      .arg(area.height())));
        const QMargins margins = ScreenFit::frameMargins(w);
        if (laidOut && laidOutSize.width() + margins.left() + margins.right() <= area.width() &&
            laidOutSize.height() + margins.top() + margins.bottom() <= area.height())
            QCOMPARE(w->size(), laidOutSize);

        // Every button outside scrolled content is whole inside the window.
        int buttons = 0;
        for (QAbstractButton* button : w->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || scrolled(button, w))
                continue;
            const QRect place(button->mapTo(w, QPoint(0, 0)), button->size());
            QVERIFY2(w->rect().contains(place), qPrintable(button->objectName()));
            ++buttons;
        }
        QVERIFY(buttons > 0);

        if (w == &windows.wizard)
            checkWizardPage(windows.wizard, laidOutSize);
        w->hide();
    }

    // The graph type chooser's pictures carry the screen's pixel ratio and as many pixels.
    void chooserPicturesAreSharp() {
        writeFlag(optionSetting(OptionAutoUpdateCheck), false);
        ProgramWindows windows{QStringList()};
        TGRSEL& chooser = windows.graphChooser;
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        const qreal ratio = chooser.devicePixelRatioF();
        for (int type = 1; type <= 6; ++type) {
            const QPixmap picture = chooser.picture(type)->pixmap();
            QCOMPARE(picture.devicePixelRatio(), ratio);
            QCOMPARE(picture.size(), QSize(qRound(90 * ratio), qRound(79 * ratio)));
            // Shown at the same place and size whatever the ratio.
            QCOMPARE(chooser.picture(type)->size(), QSize(90, 79));
            QVERIFY(qAbs(picture.deviceIndependentSize().width() - 90) < 1);
            QVERIFY(qAbs(picture.deviceIndependentSize().height() - 79) < 1);
        }
    }

private:
    // The current page of the wizard: its navigation row is in view, and its controls can be
    // scrolled to where the page is smaller than laid out, and do not scroll where it is not.
    static void checkWizardPage(TFANFORM& wizard, const QSize& laidOut) {
        auto* page = qobject_cast<WizardPage*>(wizard.PageControl1->currentWidget());
        QVERIFY(page);
        for (QWidget* button :
             {static_cast<QWidget*>(page->goBack), static_cast<QWidget*>(page->help),
              static_cast<QWidget*>(page->next), static_cast<QWidget*>(page->save),
              static_cast<QWidget*>(page->close)}) {
            if (!button)
                continue;
            QVERIFY(button->isVisible());
            const QRect place(button->mapTo(&wizard, QPoint(0, 0)), button->size());
            QVERIFY2(wizard.rect().contains(place), qPrintable(button->objectName()));
        }
        QScrollArea* scroll = page->scrollArea();
        QVERIFY(scroll);
        const QWidget* content = scroll->widget();
        const QSize view = scroll->viewport()->size();
        if (wizard.size() == laidOut) {
            QVERIFY(!scroll->verticalScrollBar()->isVisible());
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());
            QCOMPARE(page->goBack->y(), WizardPage::ButtonTop);
        } else {
            QVERIFY(wizard.height() < laidOut.height() || wizard.width() < laidOut.width());
            if (content->height() > view.height()) {
                QVERIFY(scroll->verticalScrollBar()->isVisible());
                QCOMPARE(scroll->verticalScrollBar()->maximum(), content->height() - view.height());
            }
            // Every control of the page is on the content, above the navigation row.
            QVERIFY(scroll->geometry().bottom() < page->goBack->y());
        }
    }
};

QTEST_MAIN(WindowFitTest)
#include "tst_windowfit.moc"
