#pragma once

#include "wizard/BoundEdit.h"

#include <QDialog>

#include <array>
#include <functional>

class ChartView;
class CustomerPage;
class EnergyGraphsPage;
class FinalReportPage;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SystemDataPage;
class TCALCREP;
class TEMAILREPORT;
class TGRSEL;
class TLink;
class WizardPage;

// The estimation wizard: five pages (customer, system data and duty cycle, results, graphs,
// report) on which the user works on the open project. Created once, shown modally. The pages
// show the project's data and follow its changes themselves; the wizard moves between them,
// checking the duty cycle, and runs the handlers of their buttons.
class TFANFORM : public QDialog {
    Q_OBJECT
public:
    explicit TFANFORM(QWidget* parent = nullptr);
    ~TFANFORM() override;

    // Shows the program setup window on a page (0 the preferences, 3 the report layout).
    void setSetupCommand(std::function<void(int page)> command) {
        setupCommand = std::move(command);
    }
    void setOverview(TCALCREP* window) { overview = window; }
    // The lifetime and emissions window that the results page's LIFETIME opens.
    void setLifetimeWindow(QDialog* window) { lifetimeWindow = window; }
    // The e-mail dialog of the report page's mail action.
    void setMailDialog(TEMAILREPORT* window);
    void setGraphChooser(TGRSEL* chooser);
    // The main window's save command, run by "Save Estimation" after the fields are stored.
    void setSaveCommand(std::function<void()> command) { saveCommand = std::move(command); }

    // Handlers under their names.
    void FormShow();
    void CONTINUECLICK();
    void GOBACKCLICK();
    void BitBtn1Click();  // "&Go Back" on the first page: close
    void BitBtn15Click(); // "&Close" on the last page
    void BitBtn14Click(); // "Save Estimation"
    void BitBtn19Click(); // duty "&Reset"
    void BitBtn20Click(); // customer "&Reset"
    void PageControl1Change();
    void TEXTChange();
    void UpdateCustomerNote();
    void NOTE3Click();
    void ReportLayoutClick();
    void Incentive01Click();
    void Incentive02Click();
    void methodButtonClick(const QString& name);
    void LifetimeClick();

    // Data in and out: the duty cycle from a log ("&Import..." beside the duty cycle) and the
    // estimate as a table ("Export &Table..." on the results page).
    void ImportDutyClick();
    void ExportTableClick();
    void helpClick();
    // Closing without a check (the close box, "&Go Back" on the first page, "&Close").
    void reject() override;

signals:
    // The project name was edited (the project counts as modified): the main window's status
    // line follows.
    void projectNameChanged();

public:
    BoundEdit* field(int n) const; // A101 .. A120 as n = 1 .. 20

    QTabWidget* PageControl1;
    std::array<QLineEdit*, 10> customer{}; // by CustomerFields::Field
    QLabel* Label50;
    QRadioButton* Incentive01;
    QRadioButton* Incentive02;
    ChartView* DutyChart;
    EnergyGraphsPage* graphs;
    QComboBox* ExportSelection;
    QPushButton* BitBtn28; // preview
    QPushButton* BitBtn25; // print
    QPushButton* BitBtn27; // export
    QPushButton* BitBtn33; // e-mail
    QLabel* NOTE1;
    QLabel* NOTE2;
    TLink* NOTE3;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void addNavigation(WizardPage* page);
    void buildCustomerPage();
    void buildSystemPage();
    void buildResultsPage();
    void buildGraphsPage();
    void buildReportPage();
    void setDefaultButton(int page);
    // Moves to a page by the wizard's own buttons; the focus goes to the page's first field.
    void goToPage(int page);
    void focusFirstField();

    CustomerPage* customerPage = nullptr;
    SystemDataPage* systemPage = nullptr;
    FinalReportPage* reportPage = nullptr;
    std::array<WizardPage*, 5> pages{};
    std::function<void(int page)> setupCommand;
    TCALCREP* overview = nullptr;
    QDialog* lifetimeWindow = nullptr;
    std::function<void()> saveCommand;
    bool inPageChange = false;
    bool showing = false;
};

// The wizard's help topic of a page (0 .. 4): STEP1, STEP2, STEP4, STEP5, STEP6.
QString wizardHelpTopic(int page);
