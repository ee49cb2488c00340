/*
 * Builds the page for steps 2 and 3: labelled numeric edits for fields 1 to 20, kept by number in
 * fields, with the incentive radio buttons, the duty total label, the duty chart and the duty
 * buttons. Each edit writes typed text through setFieldText and runs fieldExit when it is left.
 * Values come back through showField on ChangeSignals::fieldsChanged, and showDutyTotal rewrites
 * and recolours Label50. Both sections are built before the tab order is set, because field(n) is
 * null until addField has run for n.
 */
#include "wizard/SystemDataPage.h"

#include "calc/Calculation.h"
#include "calc/ChangeSignals.h"
#include "calc/InputBinding.h"
#include "calc/WizardFields.h"
#include "charts/EstimationCharts.h"
#include "chartviews/ChartView.h"
#include "core/ParameterTable.h"
#include "widgets/ThemeColors.h"
#include "wizard/BoundEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

SystemDataPage::SystemDataPage(QTabWidget* tabs)
    : WizardPage(tabs, 1, QStringLiteral("Step 2."), QStringLiteral("System Data")) {
    addSystemData();
    addDutyCycle();
    // Tab runs down the operation column, then down the duty column.
    QWidget* previous = field(1);
    // Fields 7 and 20 are hidden and left out of the list. The two incentive buttons are slotted
    // in just before field 8, so the order runs 1 to 6, Incentive01, Incentive02, 8, 9, then the
    // duty fields 10 to 19.
    for (int n : {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        if (n == 8) {
            setTabOrder(previous, Incentive01);
            setTabOrder(Incentive01, Incentive02);
            previous = Incentive02;
        }
        setTabOrder(previous, field(n));
        previous = field(n);
    }
    ChangeSignals& hub = changeSignals();
    connect(&hub, &ChangeSignals::fieldsChanged, this, &SystemDataPage::showField);
    connect(&hub, &ChangeSignals::dutyTotalChanged, this, &SystemDataPage::showDutyTotal);
    // Every edit is filled once at construction, so the page shows the current field texts without
    // waiting for a change signal.
    showField(ChangeSignals::AllFields);
}

BoundEdit* SystemDataPage::addField(QWidget* parent, int n, int x, int y, int width, int maxLength,
                                    const QString& unit) {
    auto* edit = new BoundEdit(n, parent);
    // The tooltip reads the parameter range followed by the unit in brackets, for example "<range>
    // (Hours)". Field 20 is created with an empty unit, so it gets no tooltip.
    if (!unit.isEmpty())
        edit->setToolTip(parameterRangeText(n) + QStringLiteral(" (") + unit + QLatin1Char(')'));
    edit->setGeometry(x, y, width, 24);
    setTypingLimit(edit, maxLength, n);
    // n must lie between 1 and 20: it indexes the 20-slot array at n - 1 without a check.
    fields[static_cast<std::size_t>(n - 1)] = edit;
    connect(edit, &QLineEdit::textEdited, this,
            [n](const QString& text) { setFieldText(n, text); });
    // The edit's left signal carries its own field number, so this lambda needs no capture.
    connect(edit, &BoundEdit::left, this, [](int number) { fieldExit(number); });
    return edit;
}

// Rows are 32 px apart from top, with the caption at x 12, the edit at 244 and the unit at 342.
// With top 28 the four operation rows sit at y 28, 60, 92 and 124.
void SystemDataPage::addRows(QGroupBox* box, std::initializer_list<Row> rows, int top) {
    int y = top;
    for (const Row& row : rows) {
        QLabel* caption = label(box, QString::fromLatin1(row.label), 12, y, 226, 24);
        caption->setFont(windowFont());
        BoundEdit* edit =
            addField(box, row.n, 244, y, 90, row.maxLength, QString::fromLatin1(row.unit));
        edit->setFont(windowFont());
        caption->setBuddy(edit);
        QLabel* unit = label(box, QString::fromLatin1(row.unit), 342, y, 100, 24);
        unit->setFont(windowFont());
        // Field 7 is built like any other row and then hidden together with its caption and unit.
        // It still exists, so field(7) is never null in showField.
        if (row.n == 7)
            for (QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(edit),
                               static_cast<QWidget*>(unit)})
                w->hide();
        y += 32;
    }
}

void SystemDataPage::addSystemData() {
    QGroupBox* operation = group(this, QStringLiteral("Operation"), 16, 46, 470, 160);
    addRows(operation,
            {{1, "Hours per Day of Operation :", "Hours", 6},
             {2, "Days per Week of Operation :", "Days", 6},
             {3, "Weeks per Year of Operation :", "Weeks", 6},
             {4, "Cost per kWh :", "Cents", 6}},
            28);
    QGroupBox* motor = group(this, QStringLiteral("AC Motor Data"), 16, 214, 470, 96);
    addRows(motor,
            {{5, "Motor Power :", "HP", 8},
             {6, "Motor Efficiency :", "%", 6},
             {7, "Drive Efficiency :", "%", 6}},
            28);
    QGroupBox* incentive = group(this, QStringLiteral("Company Incentive"), 16, 318, 470, 96);
    Incentive01 = new QRadioButton(QStringLiteral("One-time Incentive"), incentive);
    Incentive01->setObjectName(QStringLiteral("Incentive01"));
    Incentive01->setGeometry(12, 26, 200, 24);
    Incentive01->setFont(windowFont());
    Incentive01->setChecked(true);
    Incentive02 = new QRadioButton(QStringLiteral("Yearly Incentive"), incentive);
    Incentive02->setObjectName(QStringLiteral("Incentive02"));
    Incentive02->setGeometry(220, 26, 200, 24);
    Incentive02->setFont(windowFont());
    const QString incentiveUnit = QStringLiteral("$/HP");
    // Field 8 reuses the row columns (edit at 244, unit at 342) on the line below the radio
    // buttons, at y 60.
    BoundEdit* a108 = addField(incentive, 8, 244, 60, 90, 6, incentiveUnit);
    a108->setFont(windowFont());
    label(incentive, incentiveUnit, 342, 60, 100, 24)->setFont(windowFont());
    QGroupBox* drive = group(this, QStringLiteral("QVN DRV742 Data"), 16, 422, 470, 64);
    QLabel* costCaption = label(drive, QStringLiteral("DRV742 Drive Cost :"), 12, 28, 210, 24);
    costCaption->setFont(windowFont());
    const QString costUnit = QStringLiteral("$");
    // The "$" sits right-aligned in a narrow label that ends just before the edit at x 244, so the
    // unit reads in front of the amount.
    label(drive, costUnit, 226, 28, 14, 24, Qt::AlignRight | Qt::AlignVCenter)
        ->setFont(windowFont());
    BoundEdit* a109 = addField(drive, 9, 244, 28, 90, 6, costUnit);
    a109->setFont(windowFont());
    costCaption->setBuddy(a109);
    QLabel* operationText =
        label(this,
              QStringLiteral("Enter operation, motor data and drive data, and then continue on "
                             "to Step 3 to enter the duty cycle."),
              16, 494, 470, 40, Qt::AlignLeft | Qt::AlignTop);
    operationText->setWordWrap(true);
}

void SystemDataPage::addDutyCycle() {
    addStep(3, QStringLiteral("Step 3."), QStringLiteral("Duty Cycle"), 504, 300);
    label(this, QStringLiteral("Flow"), 504, 48, 56, 22, Qt::AlignRight | Qt::AlignVCenter)
        ->setFont(windowFont(13, true));
    label(this, QStringLiteral("Time"), 570, 48, 70, 22, Qt::AlignRight | Qt::AlignVCenter)
        ->setFont(windowFont(13, true));
    // Ten duty rows, 27 px apart. k = 0 gives the 100% flow row with field 10 at y 74, and k = 9
    // gives the 10% row with field 19 at y 317.
    for (int k = 0; k < 10; ++k) {
        const int y = 74 + 27 * k;
        QLabel* flow = label(this, QStringLiteral("%1%").arg(100 - 10 * k), 504, y, 56, 24,
                             Qt::AlignRight | Qt::AlignVCenter);
        const QString percent = QStringLiteral("%");
        BoundEdit* duty = addField(this, 10 + k, 570, y, 70, 6, percent);
        // The hint first, then the values the field takes.
        duty->setToolTip(QStringLiteral("Enter duty cycle percentage, total 100%\n") +
                         duty->toolTip());
        flow->setBuddy(duty);
        label(this, percent, 645, y, 16, 24);
    }
    label(this, QStringLiteral("_____ +"), 570, 342, 90, 18, Qt::AlignRight | Qt::AlignVCenter);
    // The total label takes the spot of field 20. That field is created there only to be hidden,
    // so every number from 1 to 20 has an edit for showField.
    Label50 =
        label(this, QStringLiteral("100%"), 570, 362, 70, 24, Qt::AlignRight | Qt::AlignVCenter);
    Label50->setObjectName(QStringLiteral("Label50"));
    Label50->setFont(windowFont(14, true));
    BoundEdit* a120 = addField(this, 20, 570, 362, 70, 6, QString());
    a120->hide();
    // The view draws Charts.DutyChart; the page only places it.
    DutyChart = new ChartView(&Charts.DutyChart, this);
    DutyChart->setObjectName(QStringLiteral("DutyChart"));
    DutyChart->setGeometry(676, 46, 306, 344);
    BitBtn19 = button(this, QStringLiteral("BitBtn19"), QStringLiteral("&Reset"),
                      QStringLiteral("Reset Duty Cycle to Default Values"), 530, 396);
    BitBtn19->setAccessibleName(QStringLiteral("Reset duty cycle"));
    ImportDuty =
        button(this, QStringLiteral("ImportDuty"), QStringLiteral("&Import..."),
               QStringLiteral("Read the duty cycle from logged flow, speed or power"), 648, 396);
    ImportDuty->setAccessibleName(QStringLiteral("Import duty cycle"));
    QLabel* dutyText =
        label(this,
              QStringLiteral("Enter duty cycle data. Specify the percentage time that your fan or "
                             "pump operates at a given flow. (Example: Pump operates 60% of the "
                             "time at 80% flow; enter 60 in the 80% flow field.)"),
              504, 440, 478, 60, Qt::AlignLeft | Qt::AlignTop);
    dutyText->setWordWrap(true);
}

// n is a single field number or ChangeSignals::AllFields. An edit is rewritten only when its text
// differs from its field text, so an edit that already matches is left as it is.
void SystemDataPage::showField(int n) {
    for (int k = 1; k <= 20; ++k) {
        if (n != ChangeSignals::AllFields && k != n)
            continue;
        BoundEdit* edit = field(k);
        if (edit->text() != fieldText(k))
            showWhole(edit, fieldText(k));
    }
}

// total is passed to dutyTotalText for the label's text; complete alone decides the colour.
void SystemDataPage::showDutyTotal(int total, bool complete) {
    Label50->setText(dutyTotalText(total));
    // Red while the total is wrong, the ordinary text colour when it is 100.
    ThemeColors::setInk(Label50, complete ? QColor() : ThemeColors::Red);
}
