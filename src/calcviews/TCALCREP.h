#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

// The calculation overview: how the yearly energy cost of one control method was obtained,
// flow point by flow point. The results page's method buttons run the energy model, select
// the method in Shared.OverviewAppType / OverviewMethod and open this dialog modally.
class TCALCREP : public QDialog {
    Q_OBJECT
public:
    explicit TCALCREP(QWidget* parent = nullptr);

    // Writes every value label from the texts of the last run's Results for that selection.
    void FillOverview(int app, int method);
    void FormShow();
    void HelpButtonClick();
    void CloseButtonClick();
    // "Export &Table...": the whole estimate, every method, as a workbook or CSV table.
    void ExportTableClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* FLOWM = nullptr;
    // The value labels by column (%, hrs/year, Shaft HP, Cost per Hour, Operating Cost) and
    // flow point, 100 % flow first.
    std::array<std::array<QLabel*, 10>, 5> values{};
    QLabel* TOTHOUR = nullptr;
    QLabel* TOTALCOST = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* ExportTable = nullptr;
};
