#pragma once

#include "charts/ChartModel.h"
#include "core/AnalysisInputs.h"
#include "widgets/WindowContent.h"

#include <QDialog>

#include <array>

class ChartView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Lifetime and Emissions": what the drive is worth over its service life and the carbon it
// avoids, against every control method of the open project. The project's five lifetime
// inputs are edited here, in fields named as the setup names their defaults (STATICHEAD, LIFE,
// ESCALATION, DISCOUNT, CO2FACTOR); the figures stand in the table LIFETABLE and the chart
// LifetimeChart, which follow the results through the change signals. Shown modally.
class TLIFE : public QDialog {
    Q_OBJECT
public:
    explicit TLIFE(QWidget* parent = nullptr, WindowContent content = WindowContent::Built);
    ~TLIFE() override;

    std::array<QLineEdit*, AnalysisInputCount> Inputs{}; // by AnalysisInputId
    QLabel* FLOWM;                                       // "Fan Application"
    QTableWidget* LIFETABLE;
    ChartView* LifetimeChart;
    QPushButton* HelpButton;
    QPushButton* CloseButton;

    // Every show: the inputs of the project and the figures of its last results.
    void FormShow();
    // Leaving an input (or Enter in it): its text read as the wizard reads numbers, clamped
    // into the input's range (with a beep when it lay outside), rounded to its decimals and
    // shown so. A value other than the project's becomes the project's and marks it modified;
    // a new static head recalculates the estimation (it changes the drive's power), any other
    // input the figures.
    void inputExit(int input);
    // The figures of the open project's last results.
    void showFigures();
    void HelpButtonClick();

    // Builds the content at its first show.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing leaves the field being edited first, so that a value typed counts.
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildContent();
    bool built = false;
    QWidget* buildInputs();
    void buildTable();

    ChartModel chart; // what LifetimeChart shows
};
