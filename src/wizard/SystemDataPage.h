#pragma once

#include "wizard/WizardPage.h"

#include <array>
#include <initializer_list>

class BoundEdit;
class ChartView;
class QRadioButton;

// Steps 2 and 3, "System Data" and "Duty Cycle": the twenty numeric fields (operation, motor,
// incentive, drive cost, the ten duty percentages and the hidden incentive kind), the
// incentive buttons, the running duty total, the duty chart and the duty buttons (the defaults,
// a log). The edits show the field
// texts and hand typing back; leaving one runs its exit handler. Everything shown follows the
// change signals.
class SystemDataPage : public WizardPage {
    Q_OBJECT
public:
    explicit SystemDataPage(QTabWidget* tabs);

    BoundEdit* field(int n) const { return fields[static_cast<std::size_t>(n - 1)]; }

    QRadioButton* Incentive01 = nullptr;
    QRadioButton* Incentive02 = nullptr;
    QLabel* Label50 = nullptr; // the duty total
    ChartView* DutyChart = nullptr;
    QPushButton* BitBtn19 = nullptr;   // duty "&Reset"
    QPushButton* ImportDuty = nullptr; // the duty cycle from a log, "&Import..."

private:
    struct Row {
        int n;
        const char* label;
        const char* unit;
        int maxLength;
    };
    void addRows(QGroupBox* box, std::initializer_list<Row> rows, int top);
    // A numeric field; its tooltip gives the values it may take in the unit shown beside it.
    BoundEdit* addField(QWidget* parent, int n, int x, int y, int width, int maxLength,
                        const QString& unit);
    void addSystemData();
    void addDutyCycle();
    // The edit of field n (every edit for ChangeSignals::AllFields) shows its field text.
    void showField(int n);
    void showDutyTotal(int total, bool complete);

    std::array<BoundEdit*, 20> fields{};
};
