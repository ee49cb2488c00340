#pragma once

#include "wizard/WizardPage.h"

class QComboBox;
class TEMAILREPORT;

// Step 6, "Final Report": preview, print, export (in the format chosen in ExportSelection)
// and e-mail of the energy report, each with its picture, title, description and "GO!".
class FinalReportPage : public WizardPage {
    Q_OBJECT
public:
    explicit FinalReportPage(QTabWidget* tabs);

    // The e-mail dialog of the mail action; without one the action does nothing.
    void setMailDialog(TEMAILREPORT* dialog) { mailDialog = dialog; }

    QComboBox* ExportSelection = nullptr;
    QPushButton* BitBtn28 = nullptr; // preview
    QPushButton* BitBtn25 = nullptr; // print
    QPushButton* BitBtn27 = nullptr; // export
    QPushButton* BitBtn33 = nullptr; // e-mail

private:
    TEMAILREPORT* mailDialog = nullptr;
};
