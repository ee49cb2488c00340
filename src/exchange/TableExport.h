#pragma once

#include "exchange/ProjectEstimate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The calculation of a project as a table: CSV for programs, an .xlsx workbook for people.

enum class TableFormat { Xlsx, Csv };

// The save dialog's filters, the workbook first: "Excel workbook (*.xlsx)", "CSV table (*.csv)".
QStringList tableFilters();
// The format a filter of the save dialog stands for; false for another text.
bool tableFormatOfFilter(const QString& filter, TableFormat* format);
// The format a file name's suffix names (.xlsx or .csv, any case); false for others.
bool tableFormatOfFile(const QString& fileName, TableFormat* format);
// "xlsx", "csv".
QString tableSuffix(TableFormat format);

// One record per method of the run and flow point, the drive first, 100 % flow first:
// method,flow_percent,time_percent,hours,shaft_hp,cost_per_hour,annual_cost. The method is
// its name in the command line's JSON (Vfd, Damper, Vane, Valve, Custom1, Custom2), the numbers
// are the JSON's (the shortest text that reads back as the same double); a method that cannot be
// calculated has empty amounts.
QByteArray estimateCsv(const ProjectEstimate& estimate);

// A sheet "Summary" (the project, the inputs with their units, the yearly cost of the methods
// with the drive's savings and paybacks as the results page shows them, the lifetime figures)
// and a sheet per method of the run, both user curves included, with the calculation
// overview's columns (flow, time, hours per year, shaft power, cost per hour, yearly cost) and
// the totals. Every number is a number cell with its format; "Immediate", "Never" and
// "Unavailable" are texts. Empty, with the reason, when it cannot be made.
QByteArray estimateXlsx(const ProjectEstimate& estimate, QString* error = nullptr);

QByteArray estimateTable(const ProjectEstimate& estimate, TableFormat format,
                         QString* error = nullptr);
// Writes the table through the atomic writer; false, with the reason, on failure.
bool writeEstimateTable(const QString& fileName, TableFormat format,
                        const ProjectEstimate& estimate, QString* error = nullptr);
