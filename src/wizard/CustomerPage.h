#pragma once

#include "wizard/WizardPage.h"

#include <array>
#include <memory>

class CustomerFields;
class QLineEdit;
class TLink;

// Step 1, "Customer Information": the ten customer edits, which are the program's customer
// fields while the page lives, the report layout and reset buttons, and the note shown while
// customer information stays off the report.
class CustomerPage : public WizardPage {
    Q_OBJECT
public:
    explicit CustomerPage(QTabWidget* tabs);
    ~CustomerPage() override;

    // The edits as the customer fields that the project file, the report and the mail read
    // and write.
    CustomerFields& fields() const { return *store; }
    // Empties the ten edits (BitBtn20).
    void clear();
    void showNote(bool shown);

    std::array<QLineEdit*, 10> customer{}; // by CustomerFields::Field
    QPushButton* ReportLayout = nullptr;
    QPushButton* BitBtn20 = nullptr; // "&Reset"
    QLabel* NOTE1 = nullptr;
    QLabel* NOTE2 = nullptr;
    TLink* NOTE3 = nullptr;

private:
    void addNote();

    std::unique_ptr<CustomerFields> store;
};
