#pragma once

#include "calc/CalcResults.h"
#include "setup/SetupOptions.h"

#include <QString>

#include <array>

// The pure arithmetic of an estimation. Intermediates are long double; every result that is
// kept is a double, exactly as the results page, charts and report read it.

// Inputs of one run, already converted: price in currency per kWh, motor efficiency as a
// fraction.
struct EnergyInputs {
    int AnnualHours = 0;
    double EnergyPrice = 0;
    double MotorHP = 0;
    double MotorEfficiency = 0;
    double DriveEfficiency = 0;
    double StaticHead = 0; // the share of the design head that is static lift, 0 .. 0.9
};

struct OperatingProfile {
    std::array<int, 10> DutyPercent{};
    PointArray Hours{};
    double TotalHours = 0;
};

// One control method at the ten flow points. A method whose divisor is 0 somewhere (a curve
// entry or the drive efficiency), or whose amounts would not be finite numbers within a
// 32-bit float's range (the money texts take them as floats), is not available: all its
// numbers are 0 and the pages show it as unavailable.
struct MethodResult {
    PointArray HP{};
    PointArray CostPerHour{};
    PointArray AnnualCost{};
    double TotalCost = 0;
    bool Available = true;
};

// Hours per day x days per week x weeks per year; 24 x 7 x 52 counts as the 8760 hours of a
// whole year. Products beyond 32 bits are held at the 32-bit limit.
int annualHoursFor(int hoursPerDay, int daysPerWeek, int weeksPerYear);
// The duty texts' integer values, total.
int dutyTotal(const std::array<QString, 10>& dutyText);
// Duty integers, hours at each flow point and their plain sum.
OperatingProfile computeProfile(int annualHours, const std::array<QString, 10>& dutyText);
// (m x 0.1 x m x 0.1) x m x 0.1 with m = 10 - k, left to right.
long double cube(int k);
// Rounds to cents: first to 18 significant digits, then to two decimals, halves away from
// zero. A value that is not finite comes back unchanged.
double roundToCents(long double value);

// (m x 0.1) x (h + (1 - h) x (m x 0.1)^2) with m = 10 - k: the share of full power a fan or
// pump needs at flow point k against a system whose head is the share h static lift.
long double systemCurve(int k, long double h);
// The drive: shaft power cube(k) x MotorHP, or systemCurve(k, StaticHead) x MotorHP when
// there is static head; cost divisor MotorEfficiency x DriveEfficiency.
MethodResult computeDrive(const EnergyInputs& in, const PointArray& hours);
// A throttling method: shaft power cube(k) x MotorHP / curve[k], cost divisor
// MotorEfficiency.
MethodResult computeCurveMethod(const EnergyInputs& in, const PointArray& curve,
                                const PointArray& hours);
// No speed control: the motor at full power for every operating hour. False in `available`
// when the result would not be a finite number within a 32-bit float's range (the total is
// then 0).
double computeAcrossLine(const EnergyInputs& in, bool* available);

// One energy model run from the wizard's twenty field texts (A101 .. A120, fields[0] is A101),
// the duty texts already in results.DutyText, the setup's curves and the static head in percent:
// the inputs are read for any `app`; a fan run (1) or a pump run (2) then writes its hours and
// the results of its methods and of no speed control, and leaves those of the other
// application as they were.
void runEnergyModel(CalcResults& results, int app, const std::array<QString, 20>& fields,
                    const SetupOptions& setup, double staticHeadPercent);
