/*
 * Keeps one table entry per analysis input, in AnalysisInputId order, and reads, filters, formats
 * and clamps values against an entry's range and decimals. Every rounding goes through formatFixed
 * and back through parseWellFormedNumber, so a kept value is exactly the number the program would
 * write and read again. setting() finds its index from the entry's place in the table, so it works
 * only on entries returned by analysisInput.
 */
#include "core/AnalysisInputs.h"

#include "core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

using A = AnalysisInputs;

// clang-format off
constexpr AnalysisInput Inputs[AnalysisInputCount] = {
    {&A::StaticHeadPercent,      "STATIC HEAD",     "StaticHeadPercent",      "static-head",     "percent of the design head", 0,   90, 1, true,  "Static head"},
    {&A::ServiceLifeYears,       "SERVICE LIFE",    "ServiceLifeYears",       "service-life",    "years",                      1,   40, 0, false, "Service life"},
    {&A::EscalationPercent,      "ESCALATION",      "EscalationPercent",      "escalation",      "percent per year",           -10, 20, 2, false, "Energy price escalation"},
    {&A::DiscountRatePercent,    "DISCOUNT RATE",   "DiscountRatePercent",    "discount-rate",   "percent per year",           0,   30, 2, false, "Discount rate"},
    {&A::EmissionFactorKgPerKWh, "EMISSION FACTOR", "EmissionFactorKgPerKWh", "emission-factor", "kg CO2 per kWh",             0,   2,  4, false, "Emission factor"},
};
// clang-format on

// The value rounded to `decimals` as the program rounds every number it writes.
double rounded(double value, int decimals) {
    double result = 0;
    // Halves go away from zero: 2.5 with 0 decimals gives "3" and then 3, and -0.04 with 1 decimal
    // gives "0.0" and then 0. A non-finite value formats as "0" and so gives 0.
    parseWellFormedNumber(formatFixed(value, decimals), &result);
    return result;
}

} // namespace

const AnalysisInput& analysisInput(int id) {
    // An id outside the table gives the nearest entry: -1 gives static head, and 7 gives the
    // emission factor.
    return Inputs[std::clamp(id, 0, AnalysisInputCount - 1)];
}

const Setting& AnalysisInput::setting() const {
    return analysisSetting(static_cast<int>(this - Inputs));
}

QString AnalysisInput::rangeText() const {
    return formatFixedShort(minimum, decimals) + QStringLiteral(" to ") +
           formatFixedShort(maximum, decimals);
}

QString AnalysisInput::rangeAndUnitText() const {
    return rangeText() + QStringLiteral(" (") + QString::fromLatin1(unit) + QLatin1Char(')');
}

AnalysisValueStatus readAnalysisValue(const AnalysisInput& input, const QString& text,
                                      double* value) {
    double number = 0;
    if (!parseWellFormedNumber(text, &number))
        return AnalysisValueStatus::Malformed;
    // Rounding comes before the range check, so a static head of 90.04 becomes 90 and is accepted.
    number = rounded(number, input.decimals);
    if (!(number >= input.minimum && number <= input.maximum))
        return AnalysisValueStatus::OutOfRange;
    *value = number;
    return AnalysisValueStatus::Ok;
}

bool filterAnalysisText(const AnalysisInput& input, QString& text) {
    QString filtered = text;
    bool point = false;
    for (qsizetype i = 0; i < filtered.size(); ++i) {
        QChar& c = filtered[i];
        if (c == u',' && input.decimals > 0)
            c = u'.';
        // An empty text, a lone minus or a lone point passes, as a value still being typed; a
        // minus anywhere but first is refused.
        if ((c >= u'0' && c <= u'9') || (c == u'-' && i == 0))
            continue;
        if (c == u'.' && input.decimals > 0 && !point) {
            point = true;
            continue;
        }
        return false;
    }
    text = filtered;
    return true;
}

QString analysisValueText(const AnalysisInput& input, double value) {
    return formatFixedShort(value, input.decimals);
}

double clampAnalysisValue(const AnalysisInput& input, double value) {
    // The negated test makes NaN, which fails every comparison, give the minimum.
    if (!(value >= input.minimum))
        return input.minimum;
    if (value > input.maximum)
        return input.maximum;
    return std::clamp(rounded(value, input.decimals), input.minimum, input.maximum);
}
