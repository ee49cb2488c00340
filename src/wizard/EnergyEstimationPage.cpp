/*
 * Builds step 4 of the wizard from the results page's controls. keep names each widget after its
 * control and stores it by the control's id. showResults copies each control's text, visibility
 * and colour onto its widget, runs once at the end of the constructor and again on every
 * resultsChanged. The method buttons, LIFETIME and ExportTable only relay their clicks as signals.
 * The page itself computes nothing.
 */
#include "wizard/EnergyEstimationPage.h"

#include "calc/ChangeSignals.h"
#include "calc/ControlMethods.h"
#include "widgets/ThemeColors.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

EnergyEstimationPage::EnergyEstimationPage(QTabWidget* tabs)
    : WizardPage(tabs, 2, QStringLiteral("Step 4."), QStringLiteral("Energy Estimation")) {
    // FLOWM starts empty, like every results control, and gets its text from the first
    // showResults.
    QLabel* flowm = label(this, QString(), 480, 10, 500, 26, Qt::AlignRight | Qt::AlignVCenter);
    keep(PageFLOWM, flowm);
    flowm->setFont(windowFont(15, true));
    ThemeColors::setInk(flowm, ThemeColors::Navy);

    QGroupBox* cost = group(this, QStringLiteral("Annual Energy Cost"), 16, 46, 470, 330);
    // Six method rows, 42 pixels apart, at y 30 to 240, which leaves the hint at 290 clear below
    // the last row.
    for (int row = 0; row < 6; ++row) {
        const int y = 30 + 42 * row;
        const PageControlId id = pageId(PageLINE1, row);
        // The same name becomes the button's object name and is the string methodClicked sends.
        const QString name = ResultsPage::controlNames().at(id);
        QPushButton* line = button(cost, name, QString(), QString(), 14, y, 270, 32);
        keep(id, line);
        line->setFont(windowFont());
        // The name is captured by value, so each button sends its own row's name.
        connect(line, &QPushButton::clicked, this, [this, name] { emit methodClicked(name); });
        QLabel* value = label(cost, QString(), 296, y, 160, 32, Qt::AlignRight | Qt::AlignVCenter);
        keep(pageId(PageVAL1, row), value);
        value->setFont(windowFont(15, true));
    }
    QLabel* click =
        label(cost, QStringLiteral("Click control buttons for individual energy estimations"), 14,
              290, 440, 24);
    click->setFont(windowFont());
    ThemeColors::setInk(click, ThemeColors::Grey);

    QGroupBox* savings =
        group(this, QStringLiteral(" Annual Energy Savings using an QVN DRV742 versus:"), 500, 46,
              480, 190);
    // Five rows, 30 pixels apart, from y 30 to 150 inside a box 190 high.
    addRows(savings, PageCONTROL1, PageVALUE1, 30);
    QGroupBox* payback =
        group(this, QStringLiteral("Payback Time QVN DRV742 versus:"), 500, 246, 480, 214);
    QLabel* includes = label(payback, QStringLiteral("(Includes Incentive)"), 14, 24, 300, 22);
    includes->setFont(windowFont());
    // These rows start at 52 rather than 30, to leave room for "(Includes Incentive)" at 24 to 46;
    // the last ends at 172 + 26 = 198, inside the box's 214.
    addRows(payback, PagePAYBACK1, PagePAYBACKVALUE1, 52);

    // Below the costs, where the page has room: the drive over its service life.
    QPushButton* lifetime =
        button(this, QStringLiteral("LIFETIME"), QStringLiteral("&Lifetime and Emissions..."),
               QStringLiteral("Lifetime value, rate of return and CO2 avoided by the drive"), 16,
               392, 250, 32);
    lifetime->setFont(windowFont());
    connect(lifetime, &QPushButton::clicked, this, &EnergyEstimationPage::lifetimeClicked);
    QLabel* lifetimeNote =
        label(this,
              QStringLiteral("What the drive is worth over its service life, its rate of "
                             "return and discounted payback, the CO2 it avoids, and the static "
                             "head of the system."),
              16, 430, 470, 40, Qt::AlignLeft | Qt::AlignTop);
    lifetimeNote->setWordWrap(true);
    lifetimeNote->setFont(windowFont());

    // Below the paybacks: the estimate as a table for a spreadsheet.
    QPushButton* exportTable =
        button(this, QStringLiteral("ExportTable"), QStringLiteral("Export &Table..."),
               QStringLiteral("Write the estimate as an Excel workbook or a CSV table"), 500, 472,
               200, 32);
    exportTable->setAccessibleName(QStringLiteral("Export table"));
    exportTable->setFont(windowFont());
    connect(exportTable, &QPushButton::clicked, this, &EnergyEstimationPage::exportTableClicked);
    QLabel* exportNote =
        label(this,
              QStringLiteral("The whole estimation for a spreadsheet, every method flow "
                             "point by flow point."),
              712, 466, 268, 48, Qt::AlignLeft | Qt::AlignVCenter);
    exportNote->setWordWrap(true);
    exportNote->setFont(windowFont());

    // The connection comes before the first call, so the page shows the current results at once
    // and follows every later change.
    connect(&changeSignals(), &ChangeSignals::resultsChanged, this,
            &EnergyEstimationPage::showResults);
    showResults();
}

// showResults reaches each widget through this array by id, so each of the PageControlCount ids
// must have a widget here before it runs.
void EnergyEstimationPage::keep(PageControlId id, QWidget* widget) {
    widget->setObjectName(ResultsPage::controlNames().at(id));
    controls[static_cast<std::size_t>(id)] = widget;
}

void EnergyEstimationPage::addRows(QGroupBox* box, PageControlId labels, PageControlId values,
                                   int top) {
    for (int n = 0; n < 5; ++n) {
        const int y = top + 30 * n;
        QLabel* name = label(box, QString(), 14, y, 290, 26);
        keep(pageId(labels, n), name);
        name->setFont(windowFont());
        QLabel* value = label(box, QString(), 304, y, 160, 26, Qt::AlignRight | Qt::AlignVCenter);
        keep(pageId(values, n), value);
        value->setFont(windowFont(14, true));
    }
}

// Compares each control with what the widget last showed and changes only what differs, so
// unchanged widgets are neither repainted nor retitled.
void EnergyEstimationPage::showResults() {
    ResultsPage& page = resultsPage();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const PageControl& control = page[static_cast<PageControlId>(i)];
        // A control the page left as it was shown is not touched again.
        if (anyShown && control == shown[i])
            continue;
        shown[i] = control;
        QWidget* widget = controls[i];
        if (auto* b = qobject_cast<QPushButton*>(widget)) {
            if (b->text() != control.text)
                b->setText(control.text);
            // A custom method shows the title the user gave it, which may be empty or repeat
            // another's; screen readers hear which method it is as well.
            if (const ControlMethod* method = fanMethods().withButton(b->objectName());
                method && method->userCurve)
                b->setAccessibleName(control.text.isEmpty()
                                         ? methodName(*method)
                                         : methodName(*method) + QStringLiteral(", ") +
                                               control.text);
        } else if (auto* l = qobject_cast<QLabel*>(widget)) {
            if (l->text() != control.text)
                l->setText(control.text);
        }
        // isVisibleTo compares against the widget's own visibility within its group, not against
        // whether the page's tab is currently shown.
        if (widget->isVisibleTo(widget->parentWidget()) != control.visible)
            widget->setVisible(control.visible);
        // The application title keeps its navy; the rest is red, or the ordinary text colour
        // where the page is "black".
        if (i == PageFLOWM)
            continue;
        // An invalid colour asks setInk for the palette's ordinary text, so "black" controls
        // follow a dark theme.
        const QColor color = control.color == PageColor::Red ? ThemeColors::Red : QColor();
        if (!anyShown || ThemeColors::ink(widget) != color)
            ThemeColors::setInk(widget, color);
    }
    anyShown = true;
}
