#pragma once

#include "calc/CalcResults.h"
#include "setup/SetupOptions.h"

#include <QString>

#include <array>
#include <span>

// The control methods of a fan and of a pump, in the order every page lists them: the drive
// first, then the throttling methods, then the two user curves. The calculation, the results
// page, the graphs, the overview, the report and the command line loop over this table.
// No speed control (the motor across the line) is not a method here: it has a yearly total
// only, in CalcResults::AcrossLineTotalCost.
struct ControlMethod {
    const char* key;            // name in the command line's JSON: "Vfd", "Damper", "Vane", ...
    int overviewMethod;         // OverviewMethod: 1 drive, 2 outlet damper, 3 inlet vane or
                                // throttling valve, 4 custom control 1, 5 custom control 2
    int chartSlot;              // series position 1 .. 5 in every graph
    const char* graphTitle;     // series title ("Inverter", "Outlet Damper", ...)
    const char* costCaption;    // results page cost and savings rows ("Outlet Damper Control")
    const char* paybackCaption; // results page payback row ("Outlet Damper")
    int costRow;                // results page cost row: LINEn/VALn, 5 and 6 the custom rows
                                // (LINECUSTOM1/VALCUSTOM1, LINECUSTOM2/VALCUSTOM2)
    int savingsRow;             // CONTROLn/VALUEn and PAYBACKn/PAYBACKVALUEn; 0 for the drive
    int userCurve;              // 1 or 2 for the user-defined curves, else 0
    PointArray SetupOptions::*curve; // efficiency curve; nullptr for the drive
    // The result fields the method owns.
    PointArray CalcResults::*hp;
    PointArray CalcResults::*costPerHour;
    PointArray CalcResults::*annualCost;
    double CalcResults::*totalCost;
    bool CalcResults::*available;

    bool isDrive() const { return curve == nullptr; }
    // The user curves can be switched off in the program setup; the others are always on.
    bool enabled(const SetupOptions& setup) const;
    // The title in graphs: a user curve's name from the setup, else graphTitle.
    QString title(const SetupOptions& setup) const;
    // Cost and payback captions of the results page; a user curve shows its name in both.
    QString costText(const SetupOptions& setup) const;
    QString paybackText(const SetupOptions& setup) const;
    // The name of the method's results page button: LINE2 .. LINE4, LINECUSTOM1, LINECUSTOM2.
    QString buttonName() const;
};

// A fan or a pump: its methods and where its duty data live.
struct ApplicationMethods {
    int app;                  // AppType: FanApplication, PumpApplication
    const char* name;         // "FAN", "PUMP"
    const char* overviewCode; // the calculation overview's medium: "AIR", "LIQUID"
    const char* pageTitle;    // results page heading
    std::span<const ControlMethod> methods;
    std::array<int, 10> CalcResults::*dutyPercent;
    PointArray CalcResults::*hours;
    double CalcResults::*totalHours;

    const ControlMethod& drive() const { return methods.front(); }
    // The method in a chart slot (1 .. 5); nullptr where the application has none (slot 3 of a
    // pump).
    const ControlMethod* inSlot(int slot) const;
    // The method behind a results page button; nullptr when the application has none.
    const ControlMethod* withButton(const QString& buttonName) const;
};

// The methods of AppType `app`: PumpApplication the pump, anything else the fan.
const ApplicationMethods& applicationMethods(int app);
const ApplicationMethods& fanMethods();
const ApplicationMethods& pumpMethods();

// The method whose efficiency curve is setup curve `curve` (SetupCurveIndex): the drive for
// CurveVfd, the first method of either application with that curve otherwise.
const ControlMethod& curveMethod(int curve);
// The name of a method in running text, the same for every setup ("Outlet damper", "Custom
// control 1", "Inverter").
QString methodName(const ControlMethod& method);
// What a curve field holds, as a screen reader says it: "Outlet damper efficiency at 90 %
// flow".
QString curveFieldDescription(int curve, int point);

// The fixed color of a chart slot 1 .. 5 as 0xRRGGBB: lime, red, blue, green, yellow; black
// outside.
unsigned slotRgb(int slot);
