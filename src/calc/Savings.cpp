/*
 * Turns the drive's yearly savings, incentive and cost into a payback of some number of years,
 * Immediate or Never. It then gives that payback the text and the color the results page shows.
 */
#include "calc/Savings.h"

#include "core/Numbers.h"
#include "core/ParameterTable.h"

namespace {

PaybackFigure years(double value) {
    // Anything under one day, such as 0.002 years, counts as Immediate.
    if (value < ImmediatePaybackYears)
        return {PaybackKind::Immediate, 0};
    return {PaybackKind::Years, value};
}

} // namespace

QString paybackYearsText(double years) {
    return formatFixed(years, 3).rightJustified(8, QLatin1Char(' ')) + QStringLiteral(" Years");
}

PaybackFigure paybackFigure(double savings, double incentive, double driveCost,
                            IncentiveKind kind) {
    if (kind == IncentiveKind::Yearly) {
        // A yearly incentive adds to each year's savings: savings 2000, incentive 500 and cost
        // 5000 give 2 years.
        const double benefit = savings + incentive; // received every year
        if (benefit > 0)
            return years(driveCost / benefit);
        return {PaybackKind::Never, 0};
    }
    // A one-time incentive lowers the cost: 5000 minus 1000 at savings of 2000 gives 2 years. An
    // incentive that covers the whole cost is Immediate even with no savings.
    const double net = driveCost - incentive; // the incentive lowers the cost once
    if (net <= 0)
        return {PaybackKind::Immediate, 0};
    if (savings > 0)
        return years(net / savings);
    return {PaybackKind::Never, 0};
}

PaybackResult payback(double savings, double incentive, double driveCost, IncentiveKind kind) {
    const PaybackFigure figure = paybackFigure(savings, incentive, driveCost, kind);
    switch (figure.kind) {
    case PaybackKind::Years:
        return {paybackYearsText(figure.years), false};
    case PaybackKind::Immediate:
        return {QStringLiteral("Immediate"), true};
    case PaybackKind::Never:
        break;
    }
    return {QStringLiteral("Never"), true};
}
