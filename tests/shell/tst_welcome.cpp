/*
 * Tests three windows that lead into a project: the welcome screen, the application selection and
 * the guide. It checks their fixed sizes and captions, and that the welcome screen introduces the
 * program only until PRG/RS is stored as "0". It also checks that the choice buttons leave their
 * number in Shared.WelcomeChoice and that PROGRAM/L6 is written however the window closes. For the
 * other two windows it checks that the application buttons call startProject before the selection
 * hides, and that the guide's ending sets Shared.GuideAccepted. One TReg, pointed at SetupKeyPath
 * once, is used by every case to preset and read stored values.
 */
#include "DesktopTestCase.h"
#include "WhenShown.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/TReg.h"
#include "shell/TAPPSEL2.h"
#include "shell/TGuideIt.h"
#include "shell/TWelc.h"
#include "widgets/ArtPicture.h"
#include "widgets/TLink.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A failing QVERIFY here returns only from this helper; the failure is still recorded, so the
// calling test is marked failed.
void show(QWidget* window) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

// Clicks the named control of a window: a push button or a step link. Without a name the
// window's close box is used.
void closeBy(QWidget* window, const QString& name) {
    // An empty name stands for the close box; close() sends the same close event that clicking the
    // box does.
    if (name.isEmpty()) {
        window->close();
        return;
    }
    // "Esc" is not an object name: the Escape key is sent to the window itself.
    if (name == QLatin1String("Esc")) {
        QTest::keyClick(window, Qt::Key_Escape);
        return;
    }
    // The control must exist and be visible, so a button on a panel that is not shown fails here
    // instead of being clicked unseen.
    QWidget* control = window->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QVERIFY2(control->isVisible(), qPrintable(name));
    QTest::mouseClick(control, Qt::LeftButton);
}

} // namespace

// The windows that lead into a project: the welcome screen, the application selection and
// the guide, driven by their controls' names.
class TestWelcome : public DesktopTestCase {
    Q_OBJECT
private slots:
    // Runs before every case, so each stored() read and WriteString call goes under SetupKeyPath.
    void initTestCase() { reg.Path = SetupKeyPath; }
    void sizesAndCaptions() {
        TWelc welcome;
        TAPPSEL2 selection;
        TGuideIt guide;
        QCOMPARE(welcome.size(), QSize(750, 343));
        QCOMPARE(welcome.windowTitle(), QStringLiteral("Welcome Screen"));
        // Above the program's windows (as a dialog of the main window), not above every
        // other program on the desktop.
        QVERIFY(!(welcome.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!(welcome.windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(welcome.ProgramIcon->isLoaded() && welcome.Image2->isLoaded());
        QCOMPARE(welcome.Image1->geometry(), QRect(0, 0, 200, 343));
        QCOMPARE(selection.size(), QSize(277, 246));
        QCOMPARE(selection.windowTitle(), QStringLiteral("Select Application"));
        QCOMPARE(guide.size(), QSize(632, 369));
        QCOMPARE(guide.windowTitle(), QStringLiteral("Enervane"));
        // Every step title carries the same tooltip text, so each is compared with that one
        // string.
        for (int i = 0; i < TGuideIt::StepCount; ++i) {
            const auto* title = guide.findChild<TLink*>(QStringLiteral("Step%1Title").arg(i + 1));
            QVERIFY(title);
            QCOMPARE(title->toolTip(), QStringLiteral("Click here to start with step 1."));
        }
        // StepTitles counts from 0, so [1] is the second step's title.
        QCOMPARE(guide.StepTitles[1]->text(),
                 QStringLiteral("Enter Operation, Motor and VFD/Inverter Data"));
    }

    // The very first show introduces the program and remembers that it did; every later
    // show opens on the choices.
    void firstRunIntroducesOnce() {
        // The case needs a store with no PRG/RS yet; "<missing>" is stored()'s default for an
        // absent key.
        QCOMPARE(stored(QStringLiteral("PRG"), QStringLiteral("RS")), QStringLiteral("<missing>"));
        TWelc welcome;
        // Preset to a non-zero choice to prove that showing resets it to 0.
        Shared.WelcomeChoice = 3;
        show(&welcome);
        QCOMPARE(Shared.WelcomeChoice, 0);
        QVERIFY(welcome.Panel4->isVisible());
        QVERIFY(!welcome.Panel5->isVisible());
        QVERIFY(welcome.ContinueButton->isDefault());
        // The first show writes "0", which is what makes the next show skip the introduction.
        QCOMPARE(stored(QStringLiteral("PRG"), QStringLiteral("RS")), QStringLiteral("0"));
        // Continue swaps Panel4 for Panel5 without closing the window.
        QTest::mouseClick(welcome.ContinueButton, Qt::LeftButton);
        QVERIFY(!welcome.Panel4->isVisible());
        QVERIFY(welcome.Panel5->isVisible());
        QVERIFY(welcome.isVisible());
        welcome.hide();
        show(&welcome);
        QVERIFY(!welcome.Panel4->isVisible());
        QVERIFY(welcome.Panel5->isVisible());
    }

    // The way the main window uses it: modal, the choice read afterwards.
    void choiceButtonsCloseWithTheirChoice_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("choice");
        QTest::newRow("new project") << "NewProjectButton" << 1;
        QTest::newRow("open project") << "OpenProjectButton" << 2;
        QTest::newRow("program setup") << "ProgramSetupButton" << 3;
    }
    void choiceButtonsCloseWithTheirChoice() {
        QFETCH(QString, button);
        QFETCH(int, choice);
        // With RS already "0" the window opens on Panel5, where the choice buttons are visible.
        reg.WriteString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("0"));
        TWelc welcome;
        // exec() blocks, so the click is made from the callback given to whenShown with the shown
        // window. A missing or hidden button leads to reject(), and the Accepted comparison below
        // then fails.
        whenShown<TWelc>([button](TWelc* window) {
            auto* control = window->findChild<QPushButton*>(button);
            if (control && control->isVisible())
                QTest::mouseClick(control, Qt::LeftButton);
            else
                window->reject(); // and the choice below is wrong
        });
        QCOMPARE(welcome.exec(), int(QDialog::Accepted));
        QCOMPARE(Shared.WelcomeChoice, choice);
        QVERIFY(!welcome.isVisible());
    }

    // However the window closes, "Show Dialog" is stored as the start-up option, and the
    // next show checks it again.
    void showDialogStoredOnClose_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("option");
        QTest::newRow("close button, cleared") << "CloseButton" << false << "0";
        QTest::newRow("close box, cleared") << "" << false << "0";
        QTest::newRow("escape, cleared") << "Esc" << false << "0";
        QTest::newRow("close button, checked") << "CloseButton" << true << "1";
        QTest::newRow("new project, cleared") << "NewProjectButton" << false << "0";
    }
    void showDialogStoredOnClose() {
        QFETCH(QString, way);
        QFETCH(bool, checked);
        QFETCH(QString, option);
        reg.WriteString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("0"));
        // The stored option is preset to the opposite of what the row expects. In the "close
        // button, checked" row, L6 starts as "0", the box is left checked and closing writes "1".
        reg.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L6"),
                        QLatin1String(checked ? "0" : "1"));
        TWelc welcome;
        show(&welcome);
        QVERIFY(welcome.WelcBox->isChecked());
        // The box always opens checked, so rows that expect "0" clear it with one click.
        if (!checked)
            QTest::mouseClick(welcome.WelcBox, Qt::LeftButton);
        QCOMPARE(welcome.WelcBox->isChecked(), checked);
        closeBy(&welcome, way);
        QVERIFY(!welcome.isVisible());
        QCOMPARE(stored(QStringLiteral("PROGRAM"), QStringLiteral("L6")), option);
        // The New Project button sets choice 1, so only the other ways are expected to leave 0.
        if (way != QLatin1String("NewProjectButton"))
            QCOMPARE(Shared.WelcomeChoice, 0);
        // On the next show the box is checked again, whatever was stored.
        show(&welcome);
        QVERIFY(welcome.WelcBox->isChecked());
    }

    // The project starts while the selection is still on the screen; it closes afterwards.
    void applicationButtonsStartTheirKind_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        QTest::newRow("fan") << "FanButton" << 1;
        QTest::newRow("pump") << "PumpButton" << 2;
    }
    void applicationButtonsStartTheirKind() {
        QFETCH(QString, button);
        QFETCH(int, kind);
        TAPPSEL2 selection;
        QList<int> started;
        QList<bool> visibleMeanwhile;
        // Records each kind passed and whether the selection was still visible at that moment.
        selection.startProject = [&](int chosen) {
            started << chosen;
            visibleMeanwhile << selection.isVisible();
        };
        show(&selection);
        closeBy(&selection, button);
        QCOMPARE(started, QList<int>{kind});
        // A single true proves the project starts once, before the window hides.
        QCOMPARE(visibleMeanwhile, QList<bool>{true});
        QVERIFY(!selection.isVisible());
        QCOMPARE(selection.result(), int(QDialog::Accepted));
    }

    void selectionLeftWithoutStarting_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("cancel") << "CancelButton";
        QTest::newRow("close box") << "";
        QTest::newRow("escape") << "Esc";
    }
    void selectionLeftWithoutStarting() {
        QFETCH(QString, way);
        TAPPSEL2 selection;
        int calls = 0;
        // Any call at all fails the case.
        selection.startProject = [&calls](int) { ++calls; };
        show(&selection);
        closeBy(&selection, way);
        QVERIFY(!selection.isVisible());
        QCOMPARE(calls, 0);
        QCOMPARE(selection.result(), int(QDialog::Rejected));
    }

    // The guide: going on (by the button or any step) or going back, each time afresh.
    void guideEnds_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("continue") << "ContinueButton" << true;
        // One row for each step title; clicking any of them ends the guide as Continue does.
        for (int step = 1; step <= TGuideIt::StepCount; ++step)
            QTest::addRow("step %d", step) << QStringLiteral("Step%1Title").arg(step) << true;
        QTest::newRow("go back") << "GoBackButton" << false;
        QTest::newRow("escape") << "Esc" << false;
        QTest::newRow("close box") << "" << false;
    }
    void guideEnds() {
        QFETCH(QString, way);
        QFETCH(bool, accepted);
        TGuideIt guide;
        // Preset to the opposite of the expected result, so the check after closing proves the
        // close set it.
        Shared.GuideAccepted = !accepted;
        show(&guide);
        // Showing the guide resets the flag to false.
        QVERIFY(!Shared.GuideAccepted);
        closeBy(&guide, way);
        QVERIFY(!guide.isVisible());
        QCOMPARE(Shared.GuideAccepted, accepted);
        // A second show resets it again, so each ending starts afresh.
        show(&guide);
        QVERIFY(!Shared.GuideAccepted);
    }

private:
    // A value as the store holds it.
    QString stored(const QString& section, const QString& key) const {
        // The "<missing>" default tells an absent key apart from one holding an empty value.
        return reg.ReadString(section, key, QStringLiteral("<missing>"));
    }
    // Shared by all cases; its Path is set once in initTestCase.
    TReg reg;
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWelcome)
#include "tst_welcome.moc"
