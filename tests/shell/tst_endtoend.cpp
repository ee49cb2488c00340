// The whole program as a user meets it, offscreen: the first start with the welcome screen,
// a new fan project through the application selection and the guide, customer and system
// data typed into the wizard, the results page against the calculation, "Save Estimation"
// into a new file, a second start with that file on the command line, and a pump project
// opened through the dialog. The windows are the program's own, wired as the program wires
// them; only the desktop is the recording one.
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "HandWrittenProject.h"
#include "TestEnvironment.h"
#include "WhenShown.h"

#include "calc/CalcResults.h"
#include "calc/WizardFields.h"
#include "calcviews/TCALCREP.h"
#include "chartviews/TGRSEL.h"
#include "core/Numbers.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "core/TReg.h"
#include "files/ProjectFile.h"
#include "mailviews/TEMAILREPORT.h"
#include "setup/SetupOptions.h"
#include "setupwindow/TCLG.h"
#include "setupwindow/TMULTIP.h"
#include "shell/TAPPSEL2.h"
#include "shell/TForm1.h"
#include "shell/TGuideIt.h"
#include "shell/TWelc.h"
#include "state/ProgramState.h"
#include "wizard/TFANFORM.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// The program's windows, created and wired as its main() does.
struct Program {
    explicit Program(const QStringList& arguments)
        : form(arguments), wizard(&form), overview(&wizard), welcome(&form), setup(&form),
          logo(&form), selection(&form), graphChooser(&wizard), guide(&form), mail(&wizard) {
        setup.CLG = &logo;
        form.setSetupCommand([this] { setup.showOnLastPage(); });
        QObject::connect(&wizard, &TFANFORM::projectNameChanged, &form, &TForm1::RefreshStatusLine);
        wizard.setSetupCommand([this](int page) { setup.showOnPage(page); });
        wizard.setOverview(&overview);
        wizard.setMailDialog(&mail);
        wizard.setGraphChooser(&graphChooser);
        wizard.setSaveCommand([this] { form.SavefilebuttonClick(); });
        form.setEstimationWizard(&wizard);
        form.setWelcomeScreen(&welcome);
        form.setApplicationSelection(&selection);
        form.setGuide(&guide);
        selection.startProject = [this](int kind) { form.startApplication(kind); };
        form.setProjectNameField(wizard.customer[CustomerFields::PROJECTNAME]);
    }
    TForm1 form;
    TFANFORM wizard;
    TCALCREP overview;
    TWelc welcome;
    TMULTIP setup;
    TCLG logo;
    TAPPSEL2 selection;
    TGRSEL graphChooser;
    TGuideIt guide;
    TEMAILREPORT mail;
};

void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestEndToEnd : public DesktopTestCase {
    Q_OBJECT

    // A new start of the program: the state of a fresh process, the settings kept.
    void restart() {
        resetProgramState();
        Shared.TempFolder = env->path();
        Shared.ProgramFolder = env->path();
        applyLocaleMarks(QStringLiteral("."), QStringLiteral(","));
    }

private slots:
    void fromFirstStartToSavedAndReopened() {
        TReg store;
        store.Path = SetupKeyPath;
        // No update server is asked in a test.
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        const QString saved = env->file(QStringLiteral("Plant A.KSF"));
        QString expectedDriveCost;
        bool walkedThrough = false;

        {
            Program program{QStringList()};
            // The wizard, once the guide lets the fan project start.
            whenShown<TFANFORM>([&](TFANFORM* w) {
                // A failed check must not leave the window open and the test waiting.
                const auto closeAtEnd = qScopeGuard([w] { w->reject(); });
                // The user works in the wizard: it is the active window, so leaving a field is
                // seen at once (the focus moves within it).
                QApplication::setActiveWindow(w);
                QCOMPARE(w->PageControl1->currentIndex(), 0);
                typeInto(w->customer[CustomerFields::PROJECTNAME], QStringLiteral("AHU-3"));
                typeInto(w->customer[CustomerFields::Companyfor],
                         QStringLiteral("Northfield Ltd."));
                typeInto(w->customer[CustomerFields::EmailFor],
                         QStringLiteral("buyer@example.com"));
                QCOMPARE(program.form.StatusPanel1->text(), QStringLiteral("Project Name: AHU-3"));
                w->findChild<QPushButton*>(QStringLiteral("Continue1"))->click();
                QCOMPARE(w->PageControl1->currentIndex(), 1);
                // System data: twelve hours a day, a changed duty cycle put back by "&Reset".
                typeInto(w->field(1), QStringLiteral("12"));
                typeInto(w->field(12), QStringLiteral("30"));
                w->field(4)->setFocus(Qt::MouseFocusReason);
                QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label50"))->text(),
                         QStringLiteral("121!"));
                w->findChild<QPushButton*>(QStringLiteral("BitBtn19"))->click();
                QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label50"))->text(),
                         QStringLiteral("100%"));
                w->findChild<QPushButton*>(QStringLiteral("Continue2"))->click();
                QCOMPARE(w->PageControl1->currentIndex(), 2);
                // The results page shows the calculation of 12 h x 7 days x 52 weeks.
                QCOMPARE(Results.AnnualHours, 4368);
                expectedDriveCost = moneyText(Results.FanVfdTotalCost);
                QCOMPARE(w->findChild<QLabel*>(QStringLiteral("VAL2"))->text(), expectedDriveCost);
                QCOMPARE(w->findChild<QLabel*>(QStringLiteral("VAL1"))->text(),
                         moneyText(Results.AcrossLineTotalCost));
                // "Save Estimation" on the last page: a never saved project asks for a name.
                w->PageControl1->setCurrentIndex(4);
                fake->fileAnswers << env->file(QStringLiteral("Plant A"));
                fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                             platform::Buttons::Ok);
                w->findChild<QPushButton*>(QStringLiteral("BitBtn14"))->click();
                QCOMPARE(Shared.ProjectFileName, saved);
                QVERIFY(!Shared.ProjectModified);
                walkedThrough = true;
                w->findChild<QPushButton*>(QStringLiteral("BitBtn15"))->click();
            });
            whenShown<TGuideIt>([](TGuideIt* g) {
                // A failed check must not leave the window open and the test waiting.
                const auto closeAtEnd = qScopeGuard([g] { g->reject(); });
                g->ContinueButton->click();
            });
            whenShown<TAPPSEL2>([](TAPPSEL2* s) {
                // A failed check must not leave the window open and the test waiting.
                const auto closeAtEnd = qScopeGuard([s] { s->reject(); });
                s->FanButton->click();
            });
            // The very first start opens on the introduction.
            whenShown<TWelc>([](TWelc* welcome) {
                // A failed check must not leave the window open and the test waiting.
                const auto closeAtEnd = qScopeGuard([welcome] { welcome->reject(); });
                QVERIFY(welcome->Panel4->isVisible());
                welcome->ContinueButton->click();
                QVERIFY(welcome->Panel5->isVisible());
                welcome->NewProjectButton->click();
            });
            program.form.show();
            QTRY_VERIFY_WITH_TIMEOUT(walkedThrough, 10000);
            QTRY_VERIFY(!program.selection.isVisible());
            QVERIFY(Shared.ProjectActive);
            QCOMPARE(Shared.RecentFiles[0], saved);
            // Closing asks nothing: everything is saved.
            QVERIFY(program.form.close());
        }
        QVERIFY(QFileInfo(saved).isFile());

        // The second start, with the file on the command line: no welcome, every value back.
        restart();
        bool reopened = false;
        {
            Program program{QStringList{saved}};
            whenShown<TFANFORM>([&](TFANFORM* w) {
                // A failed check must not leave the window open and the test waiting.
                const auto closeAtEnd = qScopeGuard([w] { w->reject(); });
                QCOMPARE(w->customer[CustomerFields::PROJECTNAME]->text(), QStringLiteral("AHU-3"));
                QCOMPARE(w->customer[CustomerFields::Companyfor]->text(),
                         QStringLiteral("Northfield Ltd."));
                QCOMPARE(w->customer[CustomerFields::EmailFor]->text(),
                         QStringLiteral("buyer@example.com"));
                QCOMPARE(w->field(1)->text(), QStringLiteral("12"));
                QCOMPARE(w->field(12)->text(), QStringLiteral("9"));
                QCOMPARE(w->windowTitle(),
                         QStringLiteral("QVN DRV742 Enervane, Active Project: Fan Application"));
                w->PageControl1->setCurrentIndex(2);
                QCOMPARE(w->findChild<QLabel*>(QStringLiteral("VAL2"))->text(), expectedDriveCost);
                QVERIFY(!Shared.ProjectModified);
                reopened = true;
                w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            });
            program.form.show();
            QTRY_VERIFY_WITH_TIMEOUT(reopened, 10000);
            QCOMPARE(program.form.windowTitle(),
                     QStringLiteral("QVN DRV742 Enervane: Plant A.KSF"));
            QVERIFY(!program.welcome.isVisible());

            // A pump project through "Open Project".
            const QString pump =
                writeDefaultProject(env->file(QStringLiteral("pump.KSF")), QStringLiteral("PUMP"));
            fake->fileAnswers << pump;
            QString caption;
            whenShown<TFANFORM>([&caption](TFANFORM* w) {
                // A failed check must not leave the window open and the test waiting.
                const auto closeAtEnd = qScopeGuard([w] { w->reject(); });
                caption = w->windowTitle();
                w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            });
            program.form.OpenProject->trigger();
            QCOMPARE(caption,
                     QStringLiteral("QVN DRV742 Enervane, Active Project: Pump Application"));
            QCOMPARE(program.form.windowTitle(), QStringLiteral("QVN DRV742 Enervane: pump.KSF"));
            QCOMPARE(Shared.AppType, 2);
            QCOMPARE(Shared.RecentFiles[0], pump);
        }
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
