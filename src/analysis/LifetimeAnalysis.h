#pragma once

#include "calc/CalcResults.h"
#include "calc/ControlMethods.h"
#include "calc/Savings.h"
#include "core/AnalysisInputs.h"

#include <optional>
#include <vector>

// What a drive is worth over its service life and the carbon it avoids, against every other
// way of controlling the flow. Pure functions of their inputs; currentLifetime reads the
// program's state for them. A figure that does not exist (no rate of return, a payback
// beyond the service life, a method whose amounts are unavailable) is std::nullopt.

// Yearly energy in kWh from the shaft power at the ten flow points: the sum of
// HP x 0.746 / (motorEfficiency x driveEfficiency) x hours, with the divisor the cost
// calculation uses (a throttling method passes a drive efficiency of 1).
double annualKWh(const PointArray& hp, double motorEfficiency, double driveEfficiency,
                 const PointArray& hours);
// No speed control: the motor at full power for every operating hour.
double acrossLineKWh(double motorHP, double motorEfficiency, int annualHours);

// The drive's money against one method, year by year.
struct CashFlowInputs {
    double savings = 0;   // S: the method's yearly cost minus the drive's
    double incentive = 0; // I = MotorHP x IncentivePerHP
    double driveCost = 0; // C
    IncentiveKind kind = IncentiveKind::OneTime;
    double escalation = 0; // e: the energy price's growth per year, a fraction
    int serviceLife = 1;   // N, years
};

struct CashFlows {
    double initialCost = 0;     // C0: C - I for a one-time incentive, C for a yearly one
    std::vector<double> yearly; // CF(1) .. CF(N) = S x (1 + e)^(t - 1) + Y
};

CashFlows driveCashFlows(const CashFlowInputs& in);
// -C0 + the sum of CF(t) / (1 + d)^t.
double netPresentValue(const CashFlows& flows, double discountRate);
// The sum of CF(t) - C0.
double netLifetimeSavings(const CashFlows& flows);
// The rate r (a fraction) at which the net present value is 0, found by bisection between
// -99 % and 1000 %; none when C0 <= 0 or when the value has the same sign at both ends.
std::optional<double> internalRateOfReturn(const CashFlows& flows);
// Years until the discounted cash flows repay C0, the last year counted in part; 0 when
// C0 <= 0, none when they have not repaid it at the end of the service life.
std::optional<double> discountedPayback(const CashFlows& flows, double discountRate);
// -C0 + the discounted cash flows up to year t, for t = 0 .. N.
std::vector<double> cumulativeDiscountedCashFlow(const CashFlows& flows, double discountRate);

// The figures of the drive against one method.
struct MethodLifetime {
    const char* key = "";                  // "AcrossLine" for no speed control, else the table's
    const ControlMethod* method = nullptr; // nullptr for no speed control
    bool available = false;                // false: every figure below is none
    std::optional<double> AnnualKWh;
    std::optional<double> KWhSaved;
    std::optional<double> CO2SavedKg;
    std::optional<double> NetLifetimeSavings;
    std::optional<double> NPV;
    std::optional<double> IRRPercent;
    std::optional<double> DiscountedPaybackYears;
    CashFlows flows; // empty when unavailable
};

struct LifetimeResult {
    AnalysisInputs inputs;
    std::optional<double> DriveAnnualKWh;
    // No speed control first, then every method of the application after the drive, both
    // user curves included whether they are switched on or not.
    std::vector<MethodLifetime> methods;
};

// The figures of the last energy model run of `application` in `results`.
LifetimeResult computeLifetime(const ApplicationMethods& application, const CalcResults& results,
                               const AnalysisInputs& inputs, IncentiveKind kind);
// The same for the open project: Results of the application's last run, the project's Analysis
// and the incentive kind the wizard's A120 holds.
LifetimeResult currentLifetime(int app);
