#pragma once

#include "exchange/ProjectEstimate.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// Many projects in one table: a row per project with what an assessment of many motors
// compares (yearly costs, the drive's cost, savings, paybacks, energy and CO2 saved, NPV), and
// a totals row.

struct PortfolioCell {
    enum Kind { Empty, Number, Text, Unavailable };
    Kind kind = Empty;
    double number = 0;
    QString text;
};

// One project's row: a cell per column of portfolioColumns().
struct PortfolioRow {
    std::vector<PortfolioCell> cells;
};

// The CSV names of the columns, in order: file, project, application, motor_hp, the yearly cost
// of every method (annual_cost_no_control, _vfd, _damper, _vane, _valve, _custom1, _custom2),
// drive_cost, savings_no_control, savings_throttling, payback_no_control, payback_throttling,
// kwh_saved_no_control, kwh_saved_throttling, co2_saved_kg_no_control,
// co2_saved_kg_throttling, npv_no_control, npv_throttling. "throttling" is the damper of a fan
// and the valve of a pump.
QStringList portfolioColumns();

// The row of a calculated project: amounts of a method the application does not have are
// empty, those of a method that cannot be calculated unavailable; a payback is its years, or
// "Immediate" or "Never".
PortfolioRow portfolioRow(const ProjectEstimate& estimate);

// The table as CSV: the header, a record per row in the order given, and a record "Total" with
// the sums of the amounts (motor power, costs, savings, kWh, CO2, NPV; the paybacks are not
// summed). Numbers are the shortest texts that read back as the same doubles; unavailable
// amounts are empty.
QByteArray portfolioCsv(const QList<PortfolioRow>& rows);
// The same as a workbook of one sheet "Summary", with the user curves' names of the setup in
// the headings, money with the currency symbol of `marks`. Empty, with the reason, on failure.
QByteArray portfolioXlsx(const QList<PortfolioRow>& rows, const SetupOptions& setup,
                         const NumberMarks& marks, QString* error = nullptr);
