#pragma once

#include "calc/CalcResults.h"
#include "core/FlowPoints.h"

#include <QString>

#include <array>

// The calculation overview lays open how the yearly cost of one control method was obtained:
// per flow point the share of time, the hours per year, the shaft power, the cost per
// operating hour and the yearly operating cost, then the totals. It computes nothing; it
// only writes the results of the last energy run as texts.

// Every value text of the overview for one selection, by control name. The arrays hold the
// ten flow points in the order of every per-point array: index 0 is 100 % flow (the top row).
struct OverviewTexts {
    QString FLOWM; // the medium: "AIR" for a fan, "LIQUID" for a pump
    std::array<QString, FlowPointCount> Ap, HRY, SHP, CPH, OC;
    QString TOTHOUR, TOTALCOST;
};

// The texts of the overview for application `app` (PumpApplication the pump, anything else the
// fan) and control method `method` (OverviewMethod 1 .. 5) from `results`.
OverviewTexts overviewTexts(int app, int method, const CalcResults& results);
