#pragma once

#include <cstdint>

// The values of a logged duty cycle's fields: decimal numbers kept as written, so that a flow
// is compared with its thresholds exactly, and times to the microsecond.
namespace dutylog {

// Exact products of a factor and an 18-digit mantissa, and sums of microsecond weights.
__extension__ using u128 = unsigned __int128;

// A decimal number as written: |value| = mantissa x 10^exponent, exactly for up to 18
// significant digits (further digits are dropped).
struct Decimal {
    std::int64_t mantissa = 0;
    int exponent = 0;
    bool negative = false;
};

// A number with a point (or, where it is allowed, a comma) as decimal mark and an optional
// exponent; blanks around it. False for anything else.
bool parseDecimal(const char* begin, const char* end, bool commaAllowed, Decimal& number);

// The value of a decimal, to about nineteen digits.
long double approximate(const Decimal& number);

// Two approximate values so close that only the exact comparison can tell them apart.
bool tooClose(long double a, long double b);

// The sign of a x |v| - b x |w| for whole factors a, b > 0, exactly.
int compareScaled(std::int64_t a, const Decimal& v, std::int64_t b, const Decimal& w);

// A time as microseconds since 1970: ISO 8601 ("2026-03-01T08:15:00", a blank for the T,
// seconds and their fraction optional, "Z" or an offset "+01:00" optional; a time without a
// zone is taken as it stands), or seconds (a number, with the log's decimal mark).
bool parseTime(const char* begin, const char* end, bool commaAllowed, std::int64_t& micros);

} // namespace dutylog
