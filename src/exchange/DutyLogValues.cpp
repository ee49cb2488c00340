/*
 * Turns the text of a field into numbers, keeping exact digits where they matter. parseDecimal
 * reads a decimal as a mantissa of at most 18 significant digits and a power of ten. From that,
 * approximate makes a long double, tooClose compares two long doubles with a relative tolerance,
 * and compareScaled compares two scaled decimals exactly in 128-bit integers. parseTime reads
 * either an ISO 8601 date and time or a decimal number of seconds. The first becomes microseconds
 * since 1970 through a Gregorian day count; the second becomes microseconds by moving its decimal
 * point.
 */
#include "exchange/DutyLogValues.h"

#include "exchange/DutyLogLines.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dutylog {

namespace {

// 10^0 .. 10^38, all within 128 bits.
const std::array<u128, 39>& powersOfTen() {
    // Built once, on first use. 10^38 is below 2^128 (about 3.4 × 10^38) but 10^39 is not, hence
    // 39 entries.
    static const std::array<u128, 39> powers = [] {
        std::array<u128, 39> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    return powers;
}

// Counts the powers of ten that are not above the value: 0 gives 0, 999 gives 3, 1000 gives 4.
int decimalDigits(u128 value) {
    const auto& powers = powersOfTen();
    int digits = 0;
    while (digits < 39 && value >= powers[static_cast<std::size_t>(digits)])
        ++digits;
    return digits;
}

u128 powerOfTen(int n) {
    // The clamp keeps the index inside the table, so n outside 0..38 gives 1 or 10^38.
    return powersOfTen()[static_cast<std::size_t>(std::clamp(n, 0, 38))];
}

std::int64_t daysFromCivil(int year, int month, int day) {
    // Years are counted from March, so a leap day is the last day of its year and the months
    // follow a fixed pattern.
    year -= month <= 2;
    // Eras are 400 years of 146097 days; subtracting 399 makes the division round down for
    // negative years.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    // March is month 0 of the shifted year, and (153·m + 2)/5 gives the days before month m.
    // January, m = 10, gives 306.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The constant moves day 0 to 1970-01-01. For example, 1970-01-01 gives year 1969, era 4,
    // yearOfEra 369, dayOfYear 306 and dayOfEra 135080, and 4·146097 + 135080 − 719468 = 0.
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

class TimeText {
public:
    TimeText(const char* first, const char* last) : p(first), end(last) {}
    // Reads exactly count digits. After a failure the cursor stays past the digits it did read, so
    // callers give up the whole parse.
    bool digits(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (p >= end || *p < '0' || *p > '9')
                return false;
            value = value * 10 + (*p++ - '0');
        }
        return true;
    }
    bool take(char c) {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    bool atEnd() const { return p == end; }
    char peek() const { return p < end ? *p : 0; }

private:
    const char* p;
    const char* end;
};

// An ISO 8601 date and time ("2026-03-01T08:15:00", a blank for the T, seconds and their
// fraction optional, "Z" or an offset "+01:00" optional) as microseconds since 1970 (UTC; a time
// without a zone is taken as it stands).
bool parseIsoTime(const char* begin, const char* end, std::int64_t& micros) {
    TimeText t(begin, end);
    int year = 0;
    int month = 0;
    int day = 0;
    // The date needs exactly four, two and two digits, so "2026-3-1" is rejected.
    if (!t.digits(4, year) || !t.take('-') || !t.digits(2, month) || !t.take('-') ||
        !t.digits(2, day))
        return false;
    static constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The day is checked against the month's length, with February 29 only in leap years.
    if (month < 1 || month > 12 || day < 1 ||
        day > MonthDays[month - 1] + (month == 2 && leapYear(year)))
        return false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0; // microseconds
    std::int64_t offset = 0;   // seconds east of UTC
    // A date alone stands for midnight. Without a time part no zone is read, so "2026-03-01Z"
    // fails the end check.
    if (t.take('T') || t.take(' ')) {
        if (!t.digits(2, hour) || !t.take(':') || !t.digits(2, minute))
            return false;
        if (t.take(':')) {
            if (!t.digits(2, second))
                return false;
            if (t.take('.') || t.take(',')) {
                // Each digit is worth a tenth of the one before, so ".25" gives 250000 µs. After
                // six digits scale is 0, and later digits are read but add nothing.
                int scale = 100000;
                int count = 0;
                int digit = 0;
                while (t.digits(1, digit)) {
                    fraction += static_cast<std::int64_t>(digit) * scale;
                    scale /= 10;
                    ++count;
                }
                if (count == 0)
                    return false;
            }
        }
        // A leap second (60) is rejected.
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        const char zone = t.peek();
        if (t.take('Z')) {
        } else if (zone == '+' || zone == '-') {
            t.take(zone);
            int zoneHours = 0;
            int zoneMinutes = 0;
            if (!t.digits(2, zoneHours))
                return false;
            if (t.take(':')) {
                if (!t.digits(2, zoneMinutes))
                    return false;
            } else if (!t.atEnd() && !t.digits(2, zoneMinutes)) {
                return false;
            }
            if (zoneHours > 23 || zoneMinutes > 59)
                return false;
            // The offset is subtracted below, so "08:15+01:00" becomes 07:15 UTC.
            offset = (std::int64_t{zoneHours} * 3600 + std::int64_t{zoneMinutes} * 60) *
                     (zone == '-' ? -1 : 1);
        }
    }
    if (!t.atEnd())
        return false;
    const std::int64_t seconds = daysFromCivil(year, month, day) * 86400 +
                                 std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second -
                                 offset;
    micros = seconds * 1000000 + fraction;
    return true;
}

} // namespace

bool parseDecimal(const char* begin, const char* end, bool commaAllowed, Decimal& number) {
    // Blanks are trimmed at both ends because unquoted fields keep them.
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    const char* p = begin;
    number = Decimal{};
    if (p < end && (*p == '+' || *p == '-'))
        number.negative = *p++ == '-';
    int digits = 0;      // digits seen
    int significant = 0; // kept in the mantissa
    bool mark = false;
    int exponent = 0;
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            ++digits;
            // Leading zeros are not kept. Before the mark they change nothing; after it, each one
            // lowers the exponent. Trace for "0.0250": the mark is seen, then 0 gives exponent −1,
            // 2 gives mantissa 2 and −2, 5 gives 25 and −3, and 0 gives 250 and −4.
            if (significant == 0 && c == '0') {
                if (mark)
                    --exponent;
                continue;
            }
            // Eighteen digits keep the mantissa below 10^18. Each later digit raises the exponent
            // if it comes before the mark and is cut off if it comes after it.
            if (significant < 18) {
                number.mantissa = number.mantissa * 10 + (c - '0');
                ++significant;
                if (mark)
                    --exponent;
            } else if (!mark) {
                ++exponent; // a dropped digit before the mark
            }
        } else if ((c == '.' || (commaAllowed && c == ',')) && !mark) {
            mark = true;
        } else {
            break;
        }
    }
    // A sign or a mark with no digits is not a number.
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-'))
            negativeExponent = *p++ == '-';
        int value = 0;
        int count = 0;
        for (; p < end && *p >= '0' && *p <= '9'; ++p, ++count)
            value = std::min(value * 10 + (*p - '0'), 100000);
        if (count == 0)
            return false;
        exponent += negativeExponent ? -value : value;
    }
    if (p != end || exponent > 100000 || exponent < -100000)
        return false;
    // Every zero gets exponent 0, so zeros differ at most in their sign.
    number.exponent = number.mantissa == 0 ? 0 : exponent;
    return true;
}

long double approximate(const Decimal& number) {
    // 10^−40 .. 10^40 are built once; exponents outside that range go to pow.
    static const std::array<long double, 81> powers = [] {
        std::array<long double, 81> p{};
        for (int i = 0; i <= 80; ++i)
            p[static_cast<std::size_t>(i)] = std::pow(10.0L, i - 40);
        return p;
    }();
    long double magnitude = 0;
    if (number.exponent >= -40 && number.exponent <= 40) {
        const int index = number.exponent + 40;
        magnitude = number.mantissa * powers[static_cast<std::size_t>(index)];
    } else {
        magnitude = number.mantissa * std::pow(10.0L, number.exponent);
    }
    return number.negative ? -magnitude : magnitude;
}

bool tooClose(long double a, long double b) {
    // The tolerance is relative to the larger magnitude. Two zeros count as too close; a zero and
    // any nonzero value do not.
    return std::fabs(a - b) <= 1e-15L * std::max(std::fabs(a), std::fabs(b));
}

// Compares a × mantissa × 10^exponent of v with the same for b and w, in 128-bit unsigned
// arithmetic; the signs of v and w are not read.
int compareScaled(std::int64_t a, const Decimal& v, std::int64_t b, const Decimal& w) {
    u128 left = static_cast<u128>(a) * static_cast<u128>(v.mantissa);
    u128 right = static_cast<u128>(b) * static_cast<u128>(w.mantissa);
    // A zero is below any nonzero value, and two zeros are equal whatever their exponents.
    if (left == 0 || right == 0)
        return left == right ? 0 : left == 0 ? -1 : 1;
    const long long shift = static_cast<long long>(v.exponent) - w.exponent;
    // Numbers of different lengths are told apart by their lengths; otherwise the shorter one
    // is brought to the other's length, which keeps it within 128 bits.
    const long long leftLength = decimalDigits(left) + std::max(shift, 0LL);
    const long long rightLength = decimalDigits(right) + std::max(-shift, 0LL);
    // For example, 1 × 1.5 (15, exponent −1) against 1 × 2 (2, exponent 0): shift is −1 and both
    // lengths are 2, so right becomes 20 and 15 < 20 gives −1.
    if (leftLength != rightLength)
        return leftLength < rightLength ? -1 : 1;
    if (shift > 0)
        left *= powerOfTen(static_cast<int>(shift));
    else if (shift < 0)
        right *= powerOfTen(static_cast<int>(-shift));
    return left < right ? -1 : left > right ? 1 : 0;
}

bool parseTime(const char* begin, const char* end, bool commaAllowed, std::int64_t& micros) {
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    // Text that is not an ISO time is read as a number of seconds.
    if (parseIsoTime(begin, end, micros))
        return true;
    Decimal seconds;
    if (!parseDecimal(begin, end, commaAllowed, seconds))
        return false;
    // Microseconds: the mantissa moved by exponent + 6 places, the rest cut off.
    const int shift = seconds.exponent + 6;
    u128 value = static_cast<u128>(seconds.mantissa);
    if (shift >= 0) {
        // A result longer than 18 digits is rejected, which keeps micros within 64 bits. For
        // example, "1.5" is 15 with exponent −1, so shift is 5 and the result is 1500000 µs.
        if (decimalDigits(value) + shift > 18)
            return false;
        value *= powerOfTen(shift);
    } else {
        // A negative shift divides and cuts off the rest: "0.0000015" (15, exponent −7, shift −1)
        // gives 1 µs. Beyond 38 places the value is 0.
        value = shift < -38 ? 0 : value / powerOfTen(-shift);
    }
    micros = static_cast<std::int64_t>(value) * (seconds.negative ? -1 : 1);
    return true;
}

} // namespace dutylog
