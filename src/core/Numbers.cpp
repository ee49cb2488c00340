#include "core/Numbers.h"

#include "core/SharedState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

struct LeadingNumber {
    qsizetype length = 0;    // characters that belong to the number; 0 when there is none
    double value = 0;        // 0 without a number; a number beyond a double saturates
    bool outOfRange = false; // too large or too small for a double
};

// True when the number written as `text` (digits with at most one point, an optional exponent)
// lies above 1 in size, false when below: decided on the decimal position of its first
// non-zero digit, so that 1 followed by 400 zeros and "e-5" is large and 0.000...1 small.
bool aboveOne(const char* begin, const char* end) {
    long long position = 0; // decimal exponent of the first non-zero digit
    bool seenPoint = false;
    bool found = false;
    const char* p = begin;
    for (; p != end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            seenPoint = true;
        } else if (!found && *p == '0') {
            if (seenPoint)
                --position;
        } else if (!found) {
            found = true;
            position = seenPoint ? position - 1 : 0;
        } else if (!seenPoint) {
            ++position;
        }
    }
    if (!found)
        return false;
    long long exponent = 0;
    bool negative = false;
    if (p != end) {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000LL);
    }
    return position + (negative ? -exponent : exponent) > 0;
}

// The longest number at the start of the text: an optional sign, digits with at most one
// point, an optional exponent.
LeadingNumber scanLeadingNumber(const QByteArray& text) {
    LeadingNumber number;
    const char* begin = text.constData();
    const char* end = begin + text.size();
    const char* p = begin;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Only digits and a point may start the number: from_chars would take "inf" and "nan".
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return number;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        value = aboveOne(p, ptr) ? std::numeric_limits<double>::max() : 0.0;
        number.outOfRange = true;
    } else if (ec != std::errc()) {
        return number;
    }
    if (!std::isfinite(value)) {
        value = std::numeric_limits<double>::max();
        number.outOfRange = true;
    }
    number.length = ptr - begin;
    number.value = negative ? -value : value;
    return number;
}

} // namespace

QString formatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    decimals = std::clamp(decimals, 0, 20);
    // Fast path, still exact: for up to four decimals the scaled value fits the 64-bit
    // mantissa of a long double (53 bits times 5^4 < 2^10, the powers of two are free), so
    // the product is the exact scaled value and the half can be told exactly.
    if (decimals <= 4 && std::fabs(value) < 1e14) {
        static constexpr long double Scale[5] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L};
        const long double scaled = std::fabs(static_cast<long double>(value)) * Scale[decimals];
        long double whole = std::floor(scaled);
        if (scaled - whole >= 0.5L)
            whole += 1;
        const auto units = static_cast<unsigned long long>(whole);
        const auto divisor = static_cast<unsigned long long>(Scale[decimals]);
        QString text = QString::number(units / divisor);
        if (decimals > 0)
            text += QLatin1Char('.') +
                    QString::number(units % divisor).rightJustified(decimals, QLatin1Char('0'));
        if (std::signbit(value) && units != 0)
            text.prepend(QLatin1Char('-'));
        return text;
    }
    // The exact decimal expansion of the double, then rounded by hand: printf alone would
    // round exact halves to even.
    const bool negative = std::signbit(value) && value != 0;
    // to_chars, unlike printf, ignores the C locale's decimal mark.
    char buffer[400];
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::fixed, 80);
    QByteArray digits(buffer, static_cast<int>(converted.ptr - buffer));
    const int point = digits.indexOf('.');
    QByteArray intPart = digits.left(point);
    QByteArray frac = digits.mid(point + 1);
    const bool roundUp = frac.size() > decimals && frac.at(decimals) >= '5';
    frac.truncate(decimals);
    QByteArray all = intPart + frac;
    if (roundUp) {
        int i = all.size() - 1;
        while (i >= 0) {
            if (all[i] == '9') {
                all[i] = '0';
                --i;
            } else {
                all[i] = static_cast<char>(all[i] + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend('1');
    }
    QByteArray whole = all.left(all.size() - decimals);
    QByteArray fraction = all.right(decimals);
    QString text = QString::fromLatin1(whole);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::fromLatin1(fraction);
    bool allZero = true;
    for (QChar c : text)
        if (c != QLatin1Char('0') && c != QLatin1Char('.'))
            allZero = false;
    if (negative && !allZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString formatFixedShort(double value, int decimals) {
    QString text = formatFixed(value, decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

NumberMarks currentNumberMarks() {
    return NumberMarks{Shared.ThousandsMark, Shared.CurrencySymbol};
}

QString FormatThousands(int decimals, float value) {
    return FormatThousands(decimals, value, Shared.ThousandsMark);
}

QString FormatThousands(int decimals, float value, QChar thousandsMark) {
    QString sign;
    float magnitude = value;
    if (value < 0) {
        sign = QStringLiteral("-");
        magnitude = -value;
    }
    QString text = formatFixed(static_cast<double>(magnitude), decimals);
    if (text.startsWith(QLatin1Char('-'))) // formatFixed never signs a positive value
        text.remove(0, 1);
    // The thresholds are tested on the value, not on the rounded text.
    int groups = 0;
    if (magnitude >= 1000.0f)
        groups = 1;
    if (magnitude >= 1000000.0f)
        groups = 2;
    if (magnitude >= 1000000000.0f)
        groups = 3;
    int position = text.indexOf(QLatin1Char('.'));
    if (position < 0)
        position = text.size();
    for (int g = 0; g < groups; ++g) {
        position -= 3;
        if (position <= 0)
            break;
        text.insert(position, thousandsMark);
    }
    return sign + text;
}

QString moneyText(double value, int decimals) {
    return Shared.CurrencySymbol + FormatThousands(decimals, static_cast<float>(value));
}

double fieldNumber(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    const QByteArray bytes = text.mid(start).toLatin1();
    return scanLeadingNumber(bytes).value;
}

bool parseWellFormedNumber(const QString& text, double* value) {
    // Blanks around the number are allowed, as the field reader skips them; nothing else.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    const QString trimmed = text.mid(first, last - first);
    const QByteArray bytes = trimmed.toLatin1();
    if (bytes.isEmpty())
        return false;
    const LeadingNumber number = scanLeadingNumber(bytes);
    // Every character must belong to the number, and the number must fit a double.
    if (number.length != trimmed.size() || number.outOfRange)
        return false;
    *value = number.value;
    return true;
}

int integerValue(const QString& text) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    while (i < size && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > limit)
            value = limit;
        ++i;
    }
    if (i < size) // stopped by another character: the digits so far, without the sign
        negative = false;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
