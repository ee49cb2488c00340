// The "Lifetime and Emissions" window, driven offscreen by its controls' names: opened from the
// results page, its inputs' range check, what each input changes in the figures, the texts of
// the figures' edges, and how it follows the results.
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "WhenShown.h"

#include "analysis/LifetimeTable.h"
#include "analysisviews/TLIFE.h"
#include "calc/CalcResults.h"
#include "calc/Calculation.h"
#include "calc/InputBinding.h"
#include "calc/WizardFields.h"
#include "charts/ChartModel.h"
#include "chartviews/ChartView.h"
#include "core/AnalysisInputs.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "setup/SetupOptions.h"
#include "wizard/TFANFORM.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class TestLifetimeWindow : public DesktopTestCase {
    Q_OBJECT

    std::unique_ptr<TLIFE> window;

    // A fan project with a drive of 20000 and a one-time incentive of 10 per HP, calculated.
    void fanProject(const QString& driveCost = QStringLiteral("20000")) {
        DefineAllParameters();
        set_default_values();
        loadFieldsFromParameters();
        setFieldText(8, QStringLiteral("10.0"));
        setFieldText(9, driveCost);
        Incentive01Click();
        Shared.AppType = 1;
        Shared.ProjectActive = true;
        Recalculate();
        Shared.ProjectModified = false;
    }

    void show() {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QLineEdit* input(int id) {
        auto* field = window->findChild<QLineEdit*>(analysisFieldName(id));
        if (!field)
            qFatal("no input %s", qPrintable(analysisFieldName(id)));
        return field;
    }

    // Types into an input as the user does and presses Enter.
    void type(int id, const QString& text) {
        QLineEdit* field = input(id);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QTableWidget* table() { return window->findChild<QTableWidget*>(QStringLiteral("LIFETABLE")); }

    // The table's texts, row by row: the method, then its figures.
    QList<QStringList> tableTexts() {
        QList<QStringList> rows;
        for (int r = 0; r < table()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table()->columnCount(); ++c)
                row << (table()->item(r, c) ? table()->item(r, c)->text() : QString());
            rows << row;
        }
        return rows;
    }

    // A row's text in a column of the figures (LifetimeColumn).
    QString cell(int row, int column) { return tableTexts().value(row).value(column + 1); }

private slots:
    void init() {
        DesktopTestCase::init();
        window = std::make_unique<TLIFE>();
    }
    void cleanup() {
        window.reset();
        DesktopTestCase::cleanup();
    }

    // The results page's LIFETIME opens the window over the wizard, showing the project.
    void opensFromTheResultsPage() {
        DefineAllParameters();
        set_default_values();
        TFANFORM wizard;
        wizard.setLifetimeWindow(window.get());
        Shared.AppType = 1;
        Shared.ProjectActive = true;
        wizard.show();
        wizard.PageControl1->setCurrentIndex(2);
        auto* button = wizard.findChild<QPushButton*>(QStringLiteral("LIFETIME"));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("&Lifetime and Emissions..."));
        // Below the costs: no control of the page moved for it.
        const QWidget* costs =
            wizard.findChild<QWidget*>(QStringLiteral("LINECUSTOM2"))->parentWidget();
        QVERIFY(button->geometry().top() > costs->geometry().bottom());
        QStringList shown;
        whenShown<TLIFE>([&](TLIFE* lifetime) {
            shown << lifetime->windowTitle() << lifetime->FLOWM->text()
                  << QString::number(lifetime->LIFETABLE->rowCount());
            lifetime->CloseButton->click();
        });
        button->click();
        QCOMPARE(shown, (QStringList{"Lifetime and Emissions", "Fan Application", "4"}));
    }

    // Leaving an input clamps it into its range, with a beep when it lay outside.
    void rangeCheck_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("static head above") << int(InputStaticHead) << "95"
                                           << "90" << 1;
        QTest::newRow("static head rounds") << int(InputStaticHead) << "12.36"
                                            << "12.4" << 0;
        QTest::newRow("service life emptied") << int(InputServiceLife) << ""
                                              << "1" << 1;
        QTest::newRow("service life, no point") << int(InputServiceLife) << "2.5"
                                                << "25" << 0;
        QTest::newRow("escalation below") << int(InputEscalation) << "-12"
                                          << "-10" << 1;
        QTest::newRow("discount, decimal comma") << int(InputDiscountRate) << "4,257"
                                                 << "4.26" << 0;
        QTest::newRow("emission factor, letters dropped") << int(InputEmissionFactor) << "1x.5"
                                                          << "1.5" << 0;
        QTest::newRow("emission factor above") << int(InputEmissionFactor) << "3"
                                               << "2" << 1;
    }
    void rangeCheck() {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        fanProject();
        show();
        type(id, typed);
        QCOMPARE(input(id)->text(), shown);
        QCOMPARE(fake->beeps, beeps);
        QCOMPARE(analysisValueText(analysisInput(id), Analysis.*analysisInput(id).value), shown);
    }

    // Each input changes the figures it enters and no other, and marks the project modified;
    // the static head changes the drive's energy (and with it its yearly cost on the results
    // page), the other inputs leave the estimation as it is.
    void inputsChangeTheFigures_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("changed"); // columns of the no speed control row
        QTest::addColumn<bool>("driveChanges");
        const QList<int> money{ColumnNetLifetimeSavings, ColumnNPV, ColumnIRR,
                               ColumnDiscountedPayback};
        QTest::newRow("static head")
            << int(InputStaticHead) << "50" << (QList<int>{ColumnKWhSaved, ColumnCO2Saved} + money)
            << true;
        QTest::newRow("service life")
            << int(InputServiceLife) << "25"
            << QList<int>{ColumnNetLifetimeSavings, ColumnNPV, ColumnIRR} << false;
        QTest::newRow("escalation") << int(InputEscalation) << "10" << money << false;
        QTest::newRow("discount rate") << int(InputDiscountRate) << "15"
                                       << QList<int>{ColumnNPV, ColumnDiscountedPayback} << false;
        QTest::newRow("emission factor")
            << int(InputEmissionFactor) << "0.9" << QList<int>{ColumnCO2Saved} << false;
    }
    void inputsChangeTheFigures() {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QList<int>, changed);
        QFETCH(bool, driveChanges);
        fanProject();
        // A drive that takes a few years to pay for itself: every money figure depends on the
        // inputs that enter it.
        setFieldText(9, QStringLiteral("250000"));
        Recalculate();
        show();
        const QList<QStringList> before = tableTexts();
        const double driveCost = Results.FanVfdTotalCost;
        QVERIFY(!Shared.ProjectModified);
        type(id, typed);
        QVERIFY(Shared.ProjectModified);
        const QList<QStringList> after = tableTexts();
        QCOMPARE(after.size(), before.size());
        for (int column = 0; column < LifetimeColumnCount; ++column)
            QVERIFY2((after[0][column + 1] != before[0][column + 1]) == changed.contains(column),
                     qPrintable(QStringLiteral("%1: %2 -> %3")
                                    .arg(column)
                                    .arg(before[0][column + 1], after[0][column + 1])));
        // The drive's own row: its yearly energy.
        QCOMPARE(after[1][0], QStringLiteral("Variable Frequency Drive"));
        QCOMPARE(after[1][1] != before[1][1], driveChanges);
        QCOMPARE(Results.FanVfdTotalCost != driveCost, driveChanges);
        // The chart spans the service life.
        const ChartModel* chart = window->LifetimeChart->model();
        QCOMPARE(chart->series.first().points.size(), qsizetype(Analysis.ServiceLifeYears) + 1);

        // The same value again is no change.
        Shared.ProjectModified = false;
        type(id, typed);
        QVERIFY(!Shared.ProjectModified);
        QCOMPARE(tableTexts(), after);
    }

    // The texts at the edges of the figures: nothing to repay, and a method the drive never
    // repays itself against.
    void edgeTexts() {
        Setup.Custom1Enabled = true; // its curve of 1.000 is cheaper than the drive
        fanProject(QStringLiteral("0"));
        show();
        // Drive cost 0 and a one-time incentive: nothing to repay.
        QCOMPARE(cell(0, ColumnDiscountedPayback), QStringLiteral("Immediate"));
        QCOMPARE(cell(0, ColumnIRR), QStringLiteral("None"));
        const int custom = 4;
        QCOMPARE(tableTexts()[custom][0], QStringLiteral("Custom Control 1"));
        QCOMPARE(cell(custom, ColumnDiscountedPayback), QStringLiteral("Immediate"));

        setFieldText(9, QStringLiteral("20000"));
        Recalculate(); // the window follows the results
        QVERIFY(cell(0, ColumnDiscountedPayback).endsWith(QStringLiteral(" Years")));
        QVERIFY(cell(0, ColumnIRR).endsWith(QStringLiteral(" %")));
        QCOMPARE(cell(custom, ColumnDiscountedPayback), QStringLiteral("Beyond service life"));
        QCOMPARE(cell(custom, ColumnIRR), QStringLiteral("None"));
        QVERIFY(cell(custom, ColumnNPV).startsWith(QStringLiteral("$-")));
    }

    // Help opens the window's own page.
    void helpOpensItsPage() {
        fanProject();
        show();
        fake->expect(platform::Icon::Warning,
                     QStringLiteral("The help page for this topic could not be found:\r%1\r\r"
                                    "Reinstall QVN DRV742 Enervane to restore its help pages.")
                         .arg(Shared.ProgramFolder + QStringLiteral("/QVN_EE32/LIFETIME.htm")),
                     platform::Buttons::Ok);
        window->HelpButton->click();
        QVERIFY(window->isVisible());
    }

    // A value typed but not left counts when the window closes.
    void closingLeavesTheTypedInput() {
        fanProject();
        show();
        QLineEdit* field = input(InputServiceLife);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("30"));
        QCOMPARE(Analysis.ServiceLifeYears, 15.0);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QCOMPARE(Analysis.ServiceLifeYears, 30.0);
        QVERIFY(Shared.ProjectModified);
        // The next show starts from the project's values.
        Analysis.DiscountRatePercent = 7.5;
        show();
        QCOMPARE(input(InputDiscountRate)->text(), QStringLiteral("7.5"));
        QCOMPARE(input(InputServiceLife)->text(), QStringLiteral("30"));
    }

    // Keyboard and screen readers: every input has an access key and a name, Tab runs through
    // the inputs to the table and the buttons, and Enter never closes the window.
    void keyboardAndNames() {
        fanProject();
        show();
        QList<QWidget*> order;
        QWidget* w = input(InputStaticHead);
        for (int i = 0; i < 8; ++i) {
            order << w;
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(window.get()))
                w = w->nextInFocusChain();
        }
        QCOMPARE(order, (QList<QWidget*>{input(0), input(1), input(2), input(3), input(4), table(),
                                         window->HelpButton, window->CloseButton}));
        for (int id = 0; id < AnalysisInputCount; ++id) {
            QVERIFY(!input(id)->accessibleName().isEmpty());
            bool buddy = false;
            for (const QLabel* label : window->findChildren<QLabel*>())
                buddy = buddy || (label->buddy() == input(id) && label->text().contains(u'&'));
            QVERIFY2(buddy, qPrintable(analysisFieldName(id)));
        }
        QVERIFY(!table()->accessibleName().isEmpty());
        QVERIFY(!window->LifetimeChart->accessibleDescription().isEmpty());
        type(InputServiceLife, QStringLiteral("20"));
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestLifetimeWindow)
#include "tst_lifetimewindow.moc"
