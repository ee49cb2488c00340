#pragma once

class QWidget;

// The window's ways in and out of the calculation: the estimate as a table, and a duty cycle
// read from logged data.

// "Export Table...": after the duty check, asks for a file through the save dialog (a
// workbook or a CSV table, by the filter chosen or the name's suffix; a name without one gets
// the filter's) and writes the table of the open project's estimate. False when nothing was
// written: the duty check failed, the user cancelled, or the write failed (it says why).
bool ExportEstimateTable();

// "Import...": asks for the log through the open dialog, then for its columns and kind
// (TDutyImport), and writes the ten duty percentages into the wizard's duty fields; the duty
// total then reads 100 % and the estimation is recalculated, and the project counts as
// modified. What the log held beside the duty cycle (skipped rows, samples off, gaps) is told.
// False when the duty cycle stays as it was.
bool ImportDutyLog(QWidget* parent);
