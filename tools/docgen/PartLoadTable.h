#pragma once

#include <QString>

// The documents compare the program's part-load curves with published ones. A document's text
// names the columns in a block, and the block becomes a Markdown table whose program columns
// come from the energy model and the default efficiency curves, so they can never drift from
// what the program calculates:
//
//   <!-- part-load
//   Outlet damper, this program | program damper
//   Discharge damper, EnergyPlus/DOE-2 | 100.1 96.9 93.0 88.4 83.1 77.1 70.5 63.2 55.2 46.5
//   -->
//
// Each line is a column heading and its source: "program drive", "program damper",
// "program vane" or "program valve", or ten percentages from 100 % flow down to 10 %. The
// table's rows are the flow points, its cells percent of full shaft power with one decimal.

// The percent of full power the program's model gives for a method at the ten flow points;
// method is "drive", "damper", "vane" or "valve". False for an unknown method.
bool programPartLoad(const QString& method, double (&percent)[10]);

// The text with every part-load block replaced by its table. On a malformed block the result
// is empty and `error` says why.
QString expandPartLoadTables(const QString& markdown, QString* error);
