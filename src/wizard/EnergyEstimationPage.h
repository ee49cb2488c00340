#pragma once

#include "calc/ResultsPage.h"
#include "wizard/WizardPage.h"

#include <array>

// Step 4, "Energy Estimation": the results page's controls (FLOWM, the method buttons LINE..
// with their yearly costs VAL.., the savings CONTROL../VALUE.. and the paybacks
// PAYBACK../PAYBACKVALUE..). They show the results page and follow it through the change
// signals; a method button tells its name. Below the costs, LIFETIME opens the lifetime and
// emissions figures; below the paybacks, ExportTable writes the estimate as a table.
class EnergyEstimationPage : public WizardPage {
    Q_OBJECT
public:
    explicit EnergyEstimationPage(QTabWidget* tabs);

signals:
    void methodClicked(const QString& name);
    void lifetimeClicked();
    void exportTableClicked();

private:
    void addRows(QGroupBox* box, PageControlId labels, PageControlId values, int top);
    // A results page control: its widget and its name.
    void keep(PageControlId id, QWidget* widget);
    void showResults();

    std::array<QWidget*, PageControlCount> controls{};
    std::array<PageControl, PageControlCount> shown{}; // what the controls show
    bool anyShown = false;
};
