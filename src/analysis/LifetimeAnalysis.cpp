/*
 * Turns one energy model run into lifetime figures for a drive against each other flow control
 * method. computeLifetime works out the yearly kWh of every method. For each available method it
 * then builds the drive's cash flows with driveCashFlows and derives net savings, present value,
 * rate of return and discounted payback from them. valueAt is the discounted sum that the present
 * value and the rate of return's end points use; signAt gives only its sign, cheaply, for the
 * bisection steps. Nothing here keeps state between calls; currentLifetime is the only function
 * that reads the program's globals.
 */
#include "analysis/LifetimeAnalysis.h"

#include "calc/Calculation.h"

#include <cmath>
#include <limits>

namespace {

// Kilowatts per horsepower, held as long double so the kWh sums keep the extra precision until the
// final conversion.
constexpr long double KwPerHP = 0.746L;

// Bisection bounds of the rate of return, and the interval width at which it stops.
constexpr double LowestRate = -0.99;
constexpr double HighestRate = 10.0;
// With these bounds the interval starts 10.99 wide, so about 44 halvings bring it under the
// tolerance.
constexpr double RateTolerance = 1e-12;

// Year 0 is the undiscounted initial cost, so yearly flows start at exponent 1.
double discounted(double flow, double rate, int year) {
    return flow / std::pow(1 + rate, year);
}

// Each yearly flow i sits at year i + 1; an empty yearly list gives just -C0.
double valueAt(const CashFlows& flows, double rate) {
    double value = -flows.initialCost;
    for (std::size_t i = 0; i < flows.yearly.size(); ++i)
        value += discounted(flows.yearly[i], rate, static_cast<int>(i) + 1);
    return value;
}

// The sign of valueAt(flows, rate), found without a power per year where that is safe: the
// discount factors are multiplied up year by year, which differs from the powers by a few
// units in the last place only. Where the value so found lies within the bound of that
// difference of 0, valueAt itself decides, so the sign is always valueAt's: the bisection takes
// the same steps and finds the same rate.
int signAt(const CashFlows& flows, double rate) {
    const double base = 1 + rate; // as valueAt's powers take it
    double factor = 1;
    double value = -flows.initialCost;
    double size = std::fabs(flows.initialCost);
    for (const double flow : flows.yearly) {
        factor *= base;
        const double term = flow / factor;
        value += term;
        size += std::fabs(term);
    }
    const double years = static_cast<double>(flows.yearly.size());
    // The bound grows with the number of years and the summed magnitudes of the terms, so large
    // amounts that nearly cancel fall back on the exact powers.
    const double bound = 16 * (years + 2) * std::numeric_limits<double>::epsilon() * size;
    // Overflowing or NaN sums also fall back, so an extreme rate never takes a sign that valueAt
    // would not give.
    if (!std::isfinite(value) || !std::isfinite(bound) || std::fabs(value) <= bound)
        value = valueAt(flows, rate);
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Scales a fraction to percent and keeps none as none: 0.125 becomes 12.5.
std::optional<double> percent(const std::optional<double>& fraction) {
    if (!fraction)
        return std::nullopt;
    return *fraction * 100;
}

} // namespace

// The loop covers exactly the ten flow points, so hp and hours must hold at least ten entries; the
// sum stays in long double and is rounded once at the end.
double annualKWh(const PointArray& hp, double motorEfficiency, double driveEfficiency,
                 const PointArray& hours) {
    const long double divisor =
        static_cast<long double>(motorEfficiency) * static_cast<long double>(driveEfficiency);
    long double total = 0;
    for (int k = 0; k < 10; ++k)
        total += KwPerHP * hp[k] / divisor * hours[k];
    return static_cast<double>(total);
}

// Example: 100 HP, efficiency 0.95 and 8760 hours give 100 x 0.746 / 0.95 x 8760, about 687,890
// kWh.
double acrossLineKWh(double motorHP, double motorEfficiency, int annualHours) {
    return static_cast<double>(static_cast<long double>(motorHP) * KwPerHP / motorEfficiency *
                               annualHours);
}

CashFlows driveCashFlows(const CashFlowInputs& in) {
    CashFlows flows;
    // A one-time incentive lowers the year-0 cost; a yearly one is added to every year's flow
    // instead, so the amount is never counted twice.
    const bool oneTime = in.kind == IncentiveKind::OneTime;
    flows.initialCost = oneTime ? in.driveCost - in.incentive : in.driveCost;
    const double yearlyIncentive = oneTime ? 0.0 : in.incentive;
    // Savings start unescalated in year 1: with S 1000, e 0.03 and a yearly incentive of 200,
    // CF(1) is 1200 and CF(2) is 1230. A service life of 0 or less leaves no yearly flows.
    for (int t = 1; t <= in.serviceLife; ++t)
        flows.yearly.push_back(in.savings * std::pow(1 + in.escalation, t - 1) + yearlyIncentive);
    return flows;
}

double netPresentValue(const CashFlows& flows, double discountRate) {
    return valueAt(flows, discountRate);
}

// Undiscounted, so escalation counts but the discount rate does not.
double netLifetimeSavings(const CashFlows& flows) {
    double total = 0;
    for (double flow : flows.yearly)
        total += flow;
    return total - flows.initialCost;
}

std::optional<double> internalRateOfReturn(const CashFlows& flows) {
    // Written as a negation so that a NaN cost is refused as well.
    if (!(flows.initialCost > 0))
        return std::nullopt;
    double low = LowestRate;
    double high = HighestRate;
    double lowValue = valueAt(flows, low);
    const double highValue = valueAt(flows, high);
    // A root exactly at either end is returned before the sign test, which would otherwise treat 0
    // as positive.
    if (lowValue == 0)
        return low;
    if (highValue == 0)
        return high;
    // Without a sign change between the ends, or with an end that overflows, there is no bracket
    // to narrow.
    if (!std::isfinite(lowValue) || !std::isfinite(highValue) || (lowValue < 0) == (highValue < 0))
        return std::nullopt;
    while (high - low > RateTolerance) {
        const double middle = (low + high) / 2;
        // Only the sign is needed, so signAt avoids a power per year on each of the roughly 44
        // steps.
        const int sign = signAt(flows, middle);
        if (sign == 0)
            return middle;
        // The half whose end shares lowValue's sign is dropped; after this, only lowValue's sign
        // is read, so storing the sign keeps the test right.
        if ((sign < 0) == (lowValue < 0)) {
            low = middle;
            lowValue = sign;
        } else {
            high = middle;
        }
    }
    // The middle of the last interval, within half the tolerance of the bracketed root.
    return (low + high) / 2;
}

std::optional<double> discountedPayback(const CashFlows& flows, double discountRate) {
    const double cost = flows.initialCost; // C0
    // A cost already covered at year 0, such as by an incentive at least as large as the drive's
    // cost, pays back at once.
    if (cost <= 0)
        return 0.0;
    std::vector<double> paid{0}; // P(t), the discounted cash flows up to year t
    for (std::size_t i = 0; i < flows.yearly.size(); ++i)
        paid.push_back(paid.back() +
                       discounted(flows.yearly[i], discountRate, static_cast<int>(i) + 1));
    // The cash flows may turn negative late in life (falling savings with a yearly incentive):
    // only a drive that has repaid its cost at the end of its life has a payback, and then
    // the first year that reaches the cost counts.
    if (paid.back() < cost)
        return std::nullopt;
    // Example: with C0 of 100 and discounted flows of 60 and 60, P is 0, 60 and 120. Year 2
    // reaches the cost first, so the payback is 1 + (100 - 60) / 60, about 1.67 years.
    for (std::size_t t = 1; t < paid.size(); ++t) {
        if (paid[t] >= cost) {
            const double year = discounted(flows.yearly[t - 1], discountRate, static_cast<int>(t));
            return static_cast<double>(t - 1) + (cost - paid[t - 1]) / year;
        }
    }
    return std::nullopt;
}

std::vector<double> cumulativeDiscountedCashFlow(const CashFlows& flows, double discountRate) {
    // Entry t is P(t) - C0, so the list has N + 1 entries and starts at -C0; its sign change marks
    // the payback year.
    std::vector<double> cumulative{-flows.initialCost};
    double paid = 0; // P(t)
    for (std::size_t i = 0; i < flows.yearly.size(); ++i) {
        paid += discounted(flows.yearly[i], discountRate, static_cast<int>(i) + 1);
        cumulative.push_back(paid - flows.initialCost);
    }
    return cumulative;
}

LifetimeResult computeLifetime(const ApplicationMethods& application, const CalcResults& results,
                               const AnalysisInputs& inputs, IncentiveKind kind) {
    LifetimeResult result;
    result.inputs = inputs;
    // The drive is the baseline that every other method is compared against, so its hours,
    // availability and total cost are read once.
    const PointArray& hours = results.*application.hours;
    const ControlMethod& drive = application.drive();
    const bool driveAvailable = results.*drive.available;
    const double driveTotal = results.*drive.totalCost;
    if (driveAvailable)
        result.DriveAnnualKWh =
            annualKWh(results.*drive.hp, results.MotorEfficiency, results.DriveEfficiency, hours);

    // Percent inputs become fractions here: 3 % escalation is 0.03.
    const double escalation = inputs.EscalationPercent / 100;
    const double discountRate = inputs.DiscountRatePercent / 100;
    auto compare = [&](MethodLifetime& figures, bool available, double total, double kWh) {
        // A method counts only when both it and the drive are available, which also ensures
        // DriveAnnualKWh is set before it is dereferenced below.
        figures.available = available && driveAvailable;
        if (!figures.available)
            return;
        figures.AnnualKWh = kWh;
        figures.KWhSaved = kWh - *result.DriveAnnualKWh;
        figures.CO2SavedKg = *figures.KWhSaved * inputs.EmissionFactorKgPerKWh;
        CashFlowInputs in;
        // Positive savings mean that the method costs more per year than the drive.
        in.savings = total - driveTotal;
        in.incentive = results.MotorHP * results.IncentivePerHP;
        in.driveCost = results.DriveCost;
        in.kind = kind;
        in.escalation = escalation;
        // The service life is truncated to whole years: 15.9 gives 15.
        in.serviceLife = static_cast<int>(inputs.ServiceLifeYears);
        figures.flows = driveCashFlows(in);
        figures.NetLifetimeSavings = netLifetimeSavings(figures.flows);
        figures.NPV = netPresentValue(figures.flows, discountRate);
        figures.IRRPercent = percent(internalRateOfReturn(figures.flows));
        figures.DiscountedPaybackYears = discountedPayback(figures.flows, discountRate);
    };

    MethodLifetime acrossLine;
    acrossLine.key = "AcrossLine";
    // No speed control always comes first and has a null method pointer; the table uses that to
    // place the drive row after it.
    compare(acrossLine, results.AcrossLineAvailable, results.AcrossLineTotalCost,
            acrossLineKWh(results.MotorHP, results.MotorEfficiency, results.AnnualHours));
    result.methods.push_back(acrossLine);
    for (const ControlMethod& method : application.methods) {
        // The drive is the baseline, so it gets no row of figures against itself.
        if (method.isDrive())
            continue;
        MethodLifetime figures;
        figures.key = method.key;
        figures.method = &method;
        // Throttling methods run without a drive, so their divisor uses a drive efficiency of 1.
        compare(figures, results.*method.available, results.*method.totalCost,
                annualKWh(results.*method.hp, results.MotorEfficiency, 1.0, hours));
        result.methods.push_back(figures);
    }
    return result;
}

LifetimeResult currentLifetime(int app) {
    // Reads the global Results and Analysis and the incentive selection as they stand at the
    // moment of the call.
    return computeLifetime(applicationMethods(app), Results, Analysis,
                           oneTimeIncentiveSelected() ? IncentiveKind::OneTime
                                                      : IncentiveKind::Yearly);
}
