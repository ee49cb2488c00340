#pragma once

#include <QString>

// Savings and payback of the drive, as pure functions.

enum class IncentiveKind { OneTime, Yearly };

// A payback shorter than one day reads "Immediate".
constexpr double ImmediatePaybackYears = 1.0 / 365.0;

struct PaybackResult {
    QString text;
    bool red = true; // only a result in years is black
};

// The payback as a figure: a number of years, or "Immediate" (nothing left to repay, or less than
// a day) or "Never".
enum class PaybackKind { Years, Immediate, Never };
struct PaybackFigure {
    PaybackKind kind = PaybackKind::Never;
    double years = 0; // for Years only
};

PaybackFigure paybackFigure(double savings, double incentive, double driveCost, IncentiveKind kind);

// The payback of the drive's cost against one method. savings = the method's yearly total
// minus the drive's; incentive = MotorHP x IncentivePerHP; driveCost = DriveCost.
PaybackResult payback(double savings, double incentive, double driveCost, IncentiveKind kind);
// Years with three decimals, right-aligned in eight characters, then " Years".
QString paybackYearsText(double years);
