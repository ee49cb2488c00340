// The program driven by the keyboard alone, offscreen: every key goes to the widget that has
// the focus, as a user's would. A new fan project from the welcome screen through the
// application selection and the guide, the wizard's pages with Enter, Tab and the access keys,
// a method button, the graph type chooser with the arrow keys, a report action; after each
// modal window the window under it has the keyboard again. The windows are the program's own,
// wired as the program wires them; only the desktop is the recording one.
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "SetupStore.h"
#include "TestEnvironment.h"
#include "WhenShown.h"

#include "calc/CalcResults.h"
#include "calc/InputBinding.h"
#include "core/MakerInfo.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "setup/SetupOptions.h"
#include "shell/ProgramWindows.h"
#include "widgets/TLink.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The placeholder gives a readable failure in the comparisons when no widget has the focus.
QString focusName() {
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<no focus>");
}

// A key pressed on the widget that has the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    // QVERIFY2 only returns from this helper: the failure is recorded and the caller goes on.
    QVERIFY2(w, "nothing has the keyboard focus");
    // Callers pass plain ints, as in the arrow key list of the graph chooser, so the value is cast
    // back to a key.
    QTest::keyClick(w, static_cast<Qt::Key>(key), modifiers);
}

void type(const QString& text) {
    QWidget* w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the keyboard focus");
    QTest::keyClicks(w, text);
}

// Tab until the control of that name has the focus.
void tabTo(const QString& name) {
    // Bounded at 30 presses, so a control that Tab never reaches ends in the failing comparison
    // and not in an endless loop.
    for (int tab = 0; tab < 30 && focusName() != name; ++tab)
        press(Qt::Key_Tab);
    QCOMPARE(focusName(), name);
}

// The window is the active one: the keys reach it.
bool active(const QWidget* window) {
    // qWaitFor processes events while it polls and gives up after its default timeout of five
    // seconds, so a window that never becomes active yields false.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Whether the button did what it does.
using Pressed = std::function<bool(ProgramWindows&, FakeDesktop&)>;

} // namespace

class TestKeyboard : public DesktopTestCase {
    Q_OBJECT

private slots:
    void aFanEstimationByKeysAlone() {
        // No update server is asked in a test.
        storeSetting(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        Shared.TempFolder = env->path();
        // The handlers below are registered before form1.show(), so each is in place when its
        // window appears in the chain that show starts.
        ProgramWindows program{QStringList()};
        bool walkedThrough = false;

        whenShown<TFANFORM>([&](TFANFORM* w) {
            const auto closeAtEnd = qScopeGuard([w] { w->reject(); });
            QVERIFY(active(w));
            // Customer information: the wizard opens in its first field.
            QCOMPARE(focusName(), QStringLiteral("PROJECTNAME"));
            type(QStringLiteral("AHU-3"));
            QCOMPARE(w->customer[CustomerFields::PROJECTNAME]->text(), QStringLiteral("AHU-3"));
            // Enter in a field is "&Continue".
            press(Qt::Key_Return);
            QCOMPARE(w->PageControl1->currentIndex(), 1);
            QCOMPARE(focusName(), QStringLiteral("A101"));
            // End, then Shift+Home, selects the whole field, so the typed "12" replaces whatever
            // A101 held.
            press(Qt::Key_End);
            press(Qt::Key_Home, Qt::ShiftModifier);
            type(QStringLiteral("12"));
            // Keypad Enter continues like Return; the KeypadModifier makes it the key a real
            // keypad sends.
            press(Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(w->PageControl1->currentIndex(), 2);
            // 12 hours × 7 days × 52 weeks = 4368 hours.
            QCOMPARE(Results.AnnualHours, 12 * 7 * 52);

            // Enter on a method button opens its overview and stays on the page.
            QCOMPARE(focusName(), QStringLiteral("LINE1"));
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            QCOMPARE(focusName(), QStringLiteral("LINE3"));
            QCOMPARE(qobject_cast<QPushButton*>(QApplication::focusWidget())->text(),
                     QStringLiteral("Outlet Damper Control"));
            // The overview's method is read while the overview is open, in its handler, and kept
            // for the check after the press.
            int overviewMethod = 0;
            whenShown<TCALCREP>([&overviewMethod](TCALCREP* overview) {
                const auto closeOverview = qScopeGuard([overview] { overview->reject(); });
                QVERIFY(active(overview));
                overviewMethod = Shared.OverviewMethod;
                press(Qt::Key_Escape);
            });
            // The overview opens during this press and its handler closes it with Escape, so
            // overviewMethod is set once the press returns.
            press(Qt::Key_Return);
            QCOMPARE(overviewMethod, 2);
            QCOMPARE(w->PageControl1->currentIndex(), 2);
            QVERIFY(active(w));
            QCOMPARE(focusName(), QStringLiteral("LINE3"));

            // The graphs: the chooser by the arrow keys.
            tabTo(QStringLiteral("Continue3"));
            press(Qt::Key_Return);
            QCOMPARE(w->PageControl1->currentIndex(), 3);
            QCOMPARE(focusName(), QStringLiteral("BitBtn9"));
            // Holds the starting focus, the focus after each of the four arrow keys and the focus
            // after two Tabs; Left at Picture1 stays on Picture1, so the arrows stop at the edge
            // and do not wrap.
            QStringList visited;
            whenShown<TGRSEL>([&visited](TGRSEL* chooser) {
                const auto closeChooser = qScopeGuard([chooser] { chooser->reject(); });
                QVERIFY(active(chooser));
                visited << focusName();
                for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) {
                    press(key);
                    visited << focusName();
                }
                // Return takes the picture that has the focus, Picture2, as graph type 2; Space
                // and keypad Enter below choose the same way.
                press(Qt::Key_Return);
                QCOMPARE(Shared.GraphType, 2);
                // Only the frame of the chosen type shows.
                QVERIFY(chooser->frame(2)->isVisible());
                QVERIFY(!chooser->frame(5)->isVisible());
                press(Qt::Key_Down);
                press(Qt::Key_Space);
                QCOMPARE(Shared.GraphType, 5);
                press(Qt::Key_Up);
                press(Qt::Key_Enter, Qt::KeypadModifier);
                QCOMPARE(Shared.GraphType, 2);
                press(Qt::Key_Tab);
                press(Qt::Key_Tab);
                visited << focusName();
                // Escape closes the chooser and keeps the choice, as the check for type 2 after it
                // shows.
                press(Qt::Key_Escape);
            });
            // Space on BitBtn9, which has the focus, opens the chooser, whose handler runs during
            // this press.
            press(Qt::Key_Space);
            QCOMPARE(visited, QStringList({"Picture5", "Picture4", "Picture1", "Picture1",
                                           "Picture2", "Picture4"}));
            QCOMPARE(Shared.GraphType, 2);
            QVERIFY(active(w));
            QCOMPARE(focusName(), QStringLiteral("BitBtn9"));

            // The report: Enter on the second "GO!" prints.
            tabTo(QStringLiteral("Continue4"));
            press(Qt::Key_Return);
            QCOMPARE(w->PageControl1->currentIndex(), 4);
            QCOMPARE(focusName(), QStringLiteral("BitBtn28"));
            press(Qt::Key_Tab);
            QCOMPARE(focusName(), QStringLiteral("BitBtn25"));
            press(Qt::Key_Return);
            // The fake counts print dialogs, so one dialog means the second "GO!" printed.
            QCOMPARE(fake->printDialogs, 1);
            QCOMPARE(w->PageControl1->currentIndex(), 4);
            // Set before closing, so the wait after form1.show() ends even if a later check in
            // this handler fails.
            walkedThrough = true;
            tabTo(QStringLiteral("BitBtn15")); // "&Close"
            press(Qt::Key_Return);
            QVERIFY(!w->isVisible());
        });
        whenShown<TGuideIt>([](TGuideIt* guide) {
            const auto closeAtEnd = qScopeGuard([guide] { guide->reject(); });
            QVERIFY(active(guide));
            // The guide opens with Continue focused, so Enter accepts it and the application
            // selection follows.
            QCOMPARE(focusName(), QStringLiteral("ContinueButton"));
            press(Qt::Key_Return);
        });
        whenShown<TAPPSEL2>([](TAPPSEL2* selection) {
            const auto closeAtEnd = qScopeGuard([selection] { selection->reject(); });
            QVERIFY(active(selection));
            QCOMPARE(focusName(), QStringLiteral("FanButton"));
            press(Qt::Key_Return);
        });
        whenShown<TWelc>([](TWelc* welcome) {
            const auto closeAtEnd = qScopeGuard([welcome] { welcome->reject(); });
            QVERIFY(active(welcome));
            QCOMPARE(focusName(), QStringLiteral("ContinueButton"));
            // The first Return leaves the introduction and moves the focus to NewProjectButton on
            // the next panel.
            press(Qt::Key_Return);
            QCOMPARE(focusName(), QStringLiteral("NewProjectButton"));
            press(Qt::Key_Return);
        });
        program.form1.show();
        // The whole walk runs inside the handlers; this waits up to ten seconds for the wizard's
        // handler to reach its end.
        QTRY_VERIFY_WITH_TIMEOUT(walkedThrough, 10000);
        QCOMPARE(Shared.AppType, 1);

        // Back in the main window, which has the keyboard again: a link by Space, the menu by
        // its access key.
        QVERIFY(active(&program.form1));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->window(), &program.form1);
        tabTo(QStringLiteral("URL"));
        press(Qt::Key_Space);
        QCOMPARE(fake->opened.size(), 1);
        // Space on the URL link opens the maker's web address on the recording desktop.
        QVERIFY(fake->opened.first().endsWith(MakerWebAddress));
        press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    void aboutBoxByKeys() {
        storeSetting(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        storeSetting(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("0"));
        storeSetting(QStringLiteral("PROGRAM"), QStringLiteral("L6"), QStringLiteral("0"));
        ProgramWindows program{QStringList()};
        program.form1.show();
        // Showing a window offscreen does not make it active, so it is activated and waited for
        // before the keys go to it.
        program.form1.activateWindow();
        QVERIFY(active(&program.form1));
        bool closed = false;
        whenShown<TAboutBox>([&closed](TAboutBox* about) {
            const auto closeAtEnd = qScopeGuard([about] { about->reject(); });
            QVERIFY(active(about));
            QCOMPARE(focusName(), QStringLiteral("OKButton"));
            press(Qt::Key_Tab);
            QCOMPARE(focusName(), QStringLiteral("URL"));
            // Return on the link opens the address and leaves the about box open; Shift+Tab then
            // goes back to OK.
            press(Qt::Key_Return);
            press(Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(focusName(), QStringLiteral("OKButton"));
            press(Qt::Key_Return);
            // Recorded inside the handler, while the result of OK can still be seen right after
            // the press.
            closed = !about->isVisible();
        });
        // The about box opens from the menu action, and its handler drives it before trigger
        // returns.
        program.form1.AboutItem->trigger();
        QVERIFY(closed);
        QCOMPARE(fake->opened.size(), 1);
        QVERIFY(active(&program.form1));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->window(), &program.form1);
    }

    // Tab reads each page of the wizard: its fields in their order, then "&Go Back", "&Help"
    // and "&Continue" (or "Save Estimation" and "&Close").
    void tabFollowsTheReadingOrder_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("customer") << 0 << QStringList{"PROJECTNAME", "Companyfor",   "PREPFOR",
                                                      "Titlefor",    "AddressFor",   "ZipFor",
                                                      "CountryFor",  "Telfor",       "Faxfor",
                                                      "EmailFor",    "ReportLayout", "BitBtn20",
                                                      "NOTE3",       "BitBtn1",      "Help1",
                                                      "Continue1"};
        QTest::newRow("system data")
            << 1 << QStringList{"A101",       "A102",        "A103",  "A104",     "A105",
                                "A106",       "Incentive01", "A108",  "A109",     "A110",
                                "A111",       "A112",        "A113",  "A114",     "A115",
                                "A116",       "A117",        "A118",  "A119",     "BitBtn19",
                                "ImportDuty", "GoBack2",     "Help2", "Continue2"};
        QTest::newRow("results") << 2 << QStringList{"LINE1",   "LINE2",    "LINE3",
                                                     "LINE4",   "LIFETIME", "ExportTable",
                                                     "GoBack3", "Help3",    "Continue3"};
        QTest::newRow("graphs") << 3
                                << QStringList{
                                       "BitBtn9", "BitBtn16",   "BitBtn17",           "CheckBox1",
                                       "Bar3D",   "ScrollBar3", "SelectionGraphType", "BW",
                                       "GoBack4", "Help4",      "Continue4"};
        QTest::newRow("report") << 4 << QStringList{"BitBtn28",        "BitBtn25", "BitBtn27",
                                                    "ExportSelection", "BitBtn33", "GoBack5",
                                                    "Help5",           "BitBtn14", "BitBtn15"};
    }
    void tabFollowsTheReadingOrder() {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        ProgramWindows program{QStringList()};
        set_default_values();
        Shared.AppType = 1;
        Shared.ProjectActive = true;
        Setup.ShowCustomerInfo = false; // the note with its link shows
        // The expected orders assume that both custom entries are off.
        Setup.Custom1Enabled = Setup.Custom2Enabled = false;
        TFANFORM& w = program.wizard;
        w.show();
        w.activateWindow();
        QVERIFY(active(&w));
        // The wizard gives PROJECTNAME the focus when shown, whatever page is checked afterwards.
        QCOMPARE(focusName(), QStringLiteral("PROJECTNAME"));
        w.PageControl1->setCurrentIndex(page);
        // The walk starts on the first listed control; n starts at 1 because that entry is already
        // in reached.
        w.findChild<QWidget*>(order.first())->setFocus(Qt::TabFocusReason);
        QStringList reached{focusName()};
        for (int n = 1; n < order.size(); ++n) {
            press(Qt::Key_Tab);
            reached << focusName();
        }
        QCOMPARE(reached, order);
        // Shift+Tab reads it backwards.
        for (int n = 1; n < order.size(); ++n)
            press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), order.first());
        w.reject();
    }

    // In every window a button that has the focus answers Enter itself, also where the window
    // has another default button or none.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<Pressed>("pressed");
        // The window column is the object name of a top-level window of the program, such as
        // "MULTIP" for the setup window.
        QTest::newRow("lifetime help")
            << "TLIFE"
            << "HelpButton"
            << Pressed([](ProgramWindows&, FakeDesktop& f) { return f.opened.size() == 1; });
        QTest::newRow("overview help")
            << "TCALCREP"
            << "HelpButton"
            << Pressed([](ProgramWindows&, FakeDesktop& f) { return f.opened.size() == 1; });
        QTest::newRow("setup next page")
            << "MULTIP"
            << "NextButton" << Pressed([](ProgramWindows& p, FakeDesktop&) {
                   // Enter turned the page and did not close the window through a default button.
                   return p.setup.PageControl->currentIndex() == 1 && p.setup.isVisible();
               });
        QTest::newRow("guide go back")
            << "GuideIt"
            << "GoBackButton" << Pressed([](ProgramWindows& p, FakeDesktop&) {
                   // Go Back closes the guide without accepting it.
                   return !p.guide.isVisible() && !Shared.GuideAccepted;
               });
        QTest::newRow("logo select file")
            << "CLG"
            << "SpeedButton3" << Pressed([](ProgramWindows& p, FakeDesktop& f) {
                   // One file dialog was asked for, and the logo window stayed open.
                   return f.fileDialogTitles.size() == 1 && p.logo.isVisible();
               });
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(Pressed, pressed);
        ProgramWindows program{QStringList()};
        // The help pages the two help buttons open.
        QVERIFY(QDir(Shared.ProgramFolder).mkpath(QStringLiteral("QVN_EE32")));
        for (const char* page : {"LIFETIME.htm", "STEP4.htm"}) {
            // An empty file is enough; opening it for writing creates it, and it is closed at the
            // end of each pass of the loop.
            QFile help(Shared.ProgramFolder + QStringLiteral("/QVN_EE32/") + QLatin1String(page));
            QVERIFY(help.open(QIODevice::WriteOnly));
        }
        QWidget* shown = nullptr;
        // Windows are found by object name among all top-level widgets; if two had the same name,
        // the last one would be used.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == window)
                shown = w;
        QVERIFY2(shown, qPrintable(window));
        shown->show();
        shown->activateWindow();
        QVERIFY(active(shown));
        shown->findChild<QWidget*>(button)->setFocus(Qt::TabFocusReason);
        QCOMPARE(focusName(), button);
        press(Qt::Key_Return);
        QVERIFY(pressed(program, *fake));
    }

    // A link and a picture of the graph type chooser show that they have the focus.
    void theFocusIsSeen_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("link") << true;
        QTest::newRow("graph picture") << false;
    }
    void theFocusIsSeen() {
        QFETCH(bool, link);
        QWidget window;
        // The line edit gives the link's window a second place for the focus, so the link can be
        // drawn without it first.
        auto* other = new QLineEdit(&window);
        other->setGeometry(0, 0, 100, 24);
        std::unique_ptr<TGRSEL> chooser;
        QWidget* target = nullptr;
        if (link) {
            auto* l = new TLink(QStringLiteral("Visit our website"), &window);
            l->setGeometry(0, 40, 200, 20);
            target = l;
            window.show();
        } else {
            chooser = std::make_unique<TGRSEL>();
            chooser->show();
            target = chooser->picture(3);
        }
        QWidget* top = target->window();
        top->activateWindow();
        QVERIFY(active(top));
        (link ? static_cast<QWidget*>(other) : chooser->closeButton())->setFocus();
        const QImage without = target->grab().toImage();
        target->setFocus(Qt::TabFocusReason);
        QVERIFY(target->hasFocus());
        const QImage with = target->grab().toImage();
        // Only a visible change in the drawing counts: the grabs with and without the focus must
        // differ.
        QVERIFY(with != without);
    }
};

// Windows are shown in these tests, so a full GUI application is needed.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
