#include "calc/Savings.h"

#include "core/Numbers.h"
#include "core/ParameterTable.h"

namespace {

PaybackResult years(double value) {
    if (value < ImmediatePaybackYears)
        return {QStringLiteral("Immediate"), true};
    return {paybackYearsText(value), false};
}

} // namespace

QString paybackYearsText(double years) {
    return formatFixed(years, 3).rightJustified(8, QLatin1Char(' ')) + QStringLiteral(" Years");
}

PaybackResult payback(double savings, double incentive, double driveCost, IncentiveKind kind) {
    if (kind == IncentiveKind::Yearly) {
        const double benefit = savings + incentive; // received every year
        if (benefit > 0)
            return years(driveCost / benefit);
        return {QStringLiteral("Never"), true};
    }
    const double net = driveCost - incentive; // the incentive lowers the cost once
    if (net <= 0)
        return {QStringLiteral("Immediate"), true};
    if (savings > 0)
        return years(net / savings);
    return {QStringLiteral("Never"), true};
}
