#include "calc/EnergyModel.h"

#include "calc/ControlMethods.h"
#include "core/ApplicationKind.h"
#include "core/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr long double KwPerHP = 0.746L;

// The exact rule on the decimal digits: used only when the value lies so close to half a
// cent that the 18-digit step could decide the result.
double roundToCentsByDigits(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    // buffer: [-]d.ddddddddddddddddde[+-]xx
    const char* p = buffer;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    char digits[20];
    int n = 0;
    for (; *p && *p != 'e' && n < 18; ++p)
        if (*p >= '0' && *p <= '9')
            digits[n++] = *p;
    while (*p && *p != 'e')
        ++p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    double result = 0;
    // Digits kept: everything up to the hundredths.
    const int keep = exponent + 1 + 2;
    if (keep >= n) {
        // No digit after the hundredths among the eighteen: the value is its digits. The
        // text is rebuilt, since printf wrote the locale's decimal mark.
        char text[48];
        const int size = std::snprintf(text, sizeof text, "%.*se%d", n, digits, exponent - (n - 1));
        const auto converted =
            std::from_chars(text, text + size, result, std::chars_format::scientific);
        // An amount beyond a double cannot be kept: it comes back as an infinity, so that its
        // method counts as unavailable instead of costing nothing.
        if (converted.ec == std::errc::result_out_of_range)
            result = std::numeric_limits<double>::infinity();
        return negative && result != 0 ? -result : result;
    }
    if (keep >= 0) {
        long long cents = 0;
        for (int i = 0; i < keep; ++i)
            cents = cents * 10 + (digits[i] - '0');
        if (digits[keep] >= '5')
            ++cents;
        char text[40];
        const int size = std::snprintf(text, sizeof text, "%llde-2", cents);
        std::from_chars(text, text + size, result, std::chars_format::scientific);
    }
    return negative && result != 0 ? -result : result;
}

// Money texts, charts and the report take amounts as 32-bit floats: an amount beyond their
// range cannot be shown (it would read as $0), so it counts as not finite.
bool showable(double amount) {
    return std::fabs(amount) <= std::numeric_limits<float>::max();
}

bool finite(const MethodResult& m) {
    for (int k = 0; k < 10; ++k)
        if (!std::isfinite(m.HP[k]) || !showable(m.CostPerHour[k]) || !showable(m.AnnualCost[k]))
            return false;
    return showable(m.TotalCost);
}

MethodResult unavailable() {
    MethodResult m;
    m.Available = false;
    return m;
}

void costs(MethodResult& m, const EnergyInputs& in, long double divisor, const PointArray& hours) {
    for (int k = 0; k < 10; ++k) {
        const long double perHour = KwPerHP * m.HP[k] * in.EnergyPrice / divisor;
        m.CostPerHour[k] = roundToCents(perHour);
    }
    m.TotalCost = 0;
    for (int k = 0; k < 10; ++k) {
        m.AnnualCost[k] = static_cast<double>(static_cast<long double>(m.CostPerHour[k]) *
                                              static_cast<long double>(hours[k]));
        m.TotalCost = static_cast<double>(static_cast<long double>(m.TotalCost) + m.AnnualCost[k]);
    }
}

} // namespace

int annualHoursFor(int hoursPerDay, int daysPerWeek, int weeksPerYear) {
    // Exact whenever the product fits 32 bits; anything beyond is held at the limit.
    const long double product = static_cast<long double>(hoursPerDay) * daysPerWeek * weeksPerYear;
    if (product >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (product <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    const int hours = static_cast<int>(product);
    return hours == 8736 ? 8760 : hours;
}

int dutyTotal(const std::array<QString, 10>& dutyText) {
    long long total = 0;
    for (const QString& text : dutyText)
        total += integerValue(text);
    return static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

OperatingProfile computeProfile(int annualHours, const std::array<QString, 10>& dutyText) {
    OperatingProfile profile;
    for (int k = 0; k < 10; ++k) {
        profile.DutyPercent[k] = integerValue(dutyText[k]);
        profile.Hours[k] = static_cast<double>(static_cast<long double>(annualHours) *
                                               (profile.DutyPercent[k] / 100.0L));
    }
    for (int k = 0; k < 10; ++k)
        profile.TotalHours = profile.TotalHours + profile.Hours[k];
    return profile;
}

long double cube(int k) {
    const long double m = 10 - k;
    return m * 0.1L * m * 0.1L * m * 0.1L;
}

long double systemCurve(int k, long double h) {
    const long double q = (10 - k) * 0.1L;
    return q * (h + (1 - h) * q * q);
}

double roundToCents(long double value) {
    if (!std::isfinite(value))
        return static_cast<double>(value);
    const long double scaled = std::fabs(value) * 100.0L;
    // Cents beyond 2^53 cannot be told apart in a double: the digits decide.
    if (scaled < 9.0e15L) {
        const long double whole = std::floor(scaled);
        const long double fraction = scaled - whole;
        // Far from half a cent the 18-digit step cannot change which way the value rounds.
        // That step moves the value by up to half a unit of its eighteenth digit, which for a
        // large amount lies above the hundredths' ninth decimal: the margin grows with it.
        const long double margin = std::max(1e-9L, scaled * 1e-16L);
        if (std::fabs(fraction - 0.5L) > margin) {
            const long double cents = fraction > 0.5L ? whole + 1 : whole;
            const double result = static_cast<double>(cents) / 100.0;
            return value < 0 && result != 0 ? -result : result;
        }
    }
    return roundToCentsByDigits(value);
}

MethodResult computeDrive(const EnergyInputs& in, const PointArray& hours) {
    if (!std::isfinite(in.DriveEfficiency) || in.DriveEfficiency == 0)
        return unavailable();
    MethodResult m;
    // Without static head the drive follows the cube law, computed exactly as it always was.
    for (int k = 0; k < 10; ++k)
        m.HP[k] = static_cast<double>(
            (in.StaticHead == 0 ? cube(k) : systemCurve(k, in.StaticHead)) * in.MotorHP);
    costs(m, in,
          static_cast<long double>(in.MotorEfficiency) *
              static_cast<long double>(in.DriveEfficiency),
          hours);
    return finite(m) ? m : unavailable();
}

MethodResult computeCurveMethod(const EnergyInputs& in, const PointArray& curve,
                                const PointArray& hours) {
    for (double entry : curve)
        if (!std::isfinite(entry) || entry == 0)
            return unavailable();
    MethodResult m;
    for (int k = 0; k < 10; ++k)
        m.HP[k] = static_cast<double>(cube(k) * in.MotorHP / curve[k]);
    costs(m, in, in.MotorEfficiency, hours);
    return finite(m) ? m : unavailable();
}

double computeAcrossLine(const EnergyInputs& in, bool* available) {
    const long double total = static_cast<long double>(in.AnnualHours) * in.MotorHP /
                              in.MotorEfficiency * KwPerHP * in.EnergyPrice;
    const double result = static_cast<double>(total);
    *available = showable(result);
    return *available ? result : 0.0;
}

namespace {

void store(CalcResults& results, const ControlMethod& method, const MethodResult& m) {
    results.*method.hp = m.HP;
    results.*method.costPerHour = m.CostPerHour;
    results.*method.annualCost = m.AnnualCost;
    results.*method.totalCost = m.TotalCost;
    results.*method.available = m.Available;
}

} // namespace

void runEnergyModel(CalcResults& results, int app, const std::array<QString, 20>& fields,
                    const SetupOptions& setup, double staticHeadPercent) {
    const auto field = [&fields](int n) -> const QString& {
        return fields[static_cast<std::size_t>(n - 1)];
    };
    results.HoursPerDay = integerValue(field(1));
    results.DaysPerWeek = integerValue(field(2));
    results.WeeksPerYear = integerValue(field(3));
    results.EnergyPrice = fieldNumber(field(4));
    results.MotorHP = fieldNumber(field(5));
    results.MotorEfficiency = fieldNumber(field(6));
    results.DriveEfficiency = setup.VfdCurve[0];
    results.IncentivePerHP = fieldNumber(field(8));
    results.DriveCost = fieldNumber(field(9));
    if (!isEstimatedApplication(app))
        return;

    results.EnergyPrice = static_cast<double>(results.EnergyPrice / 100.0L);
    results.MotorEfficiency = static_cast<double>(results.MotorEfficiency / 100.0L);

    results.AnnualHours =
        annualHoursFor(results.HoursPerDay, results.DaysPerWeek, results.WeeksPerYear);
    const OperatingProfile profile = computeProfile(results.AnnualHours, results.DutyText);
    const ApplicationMethods& application = applicationMethods(app);
    results.*application.dutyPercent = profile.DutyPercent;
    results.*application.hours = profile.Hours;
    results.*application.totalHours = profile.TotalHours;

    EnergyInputs in;
    in.AnnualHours = results.AnnualHours;
    in.EnergyPrice = results.EnergyPrice;
    in.MotorHP = results.MotorHP;
    in.MotorEfficiency = results.MotorEfficiency;
    in.DriveEfficiency = results.DriveEfficiency;
    in.StaticHead = static_cast<double>(staticHeadPercent / 100.0L);
    for (const ControlMethod& method : application.methods)
        store(results, method,
              method.isDrive() ? computeDrive(in, profile.Hours)
                               : computeCurveMethod(in, setup.*method.curve, profile.Hours));
    results.AcrossLineTotalCost = computeAcrossLine(in, &results.AcrossLineAvailable);
}
