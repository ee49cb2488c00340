// Feeds arbitrary bytes to the number readers and writers. The bytes as a Latin-1 text go to
// the readers, which are held to strtod on the longest decimal number they should find; the
// first bytes as the bits of a double and a float (so that subnormals, huge values,
// infinities and NaN arrive), and the value read from the text (exact halves such as 0.125),
// go to the writers, which are held to the exact decimal expansion of the value.

#include "calc/EnergyModel.h"
#include "core/Numbers.h"
#include "core/SharedState.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr double Largest = std::numeric_limits<double>::max();
constexpr double Smallest = std::numeric_limits<double>::min(); // smallest normal

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest decimal number at the start of the text (sign, digits with at most one point,
// an exponent), read by strtod.
struct ReferenceNumber {
    qsizetype length = 0; // 0: no number
    double value = 0;
    bool tooLarge = false;
    bool tooSmall = false; // beyond the normal range towards zero
};

ReferenceNumber referenceNumber(const QByteArray& text) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        ++i;
    qsizetype digits = 0;
    for (; i < size && isDigit(text[i]); ++i)
        ++digits;
    if (i < size && text[i] == '.')
        for (++i; i < size && isDigit(text[i]); ++i)
            ++digits;
    ReferenceNumber number;
    if (digits == 0)
        return number;
    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < size && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < size && isDigit(text[j])) {
            while (j < size && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    const std::string digitsText(text.constData(), static_cast<std::size_t>(i));
    errno = 0;
    const double value = std::strtod(digitsText.c_str(), nullptr);
    number.length = i;
    number.tooLarge = std::isinf(value);
    number.tooSmall = std::fabs(value) < Smallest && (errno == ERANGE || value != 0);
    number.value = number.tooLarge ? std::copysign(Largest, value) : value;
    return number;
}

// True when a reader's value is the reference value: equal, or both beyond the normal range
// towards zero (a subnormal may be kept or read as 0).
bool sameNumber(double value, const ReferenceNumber& reference) {
    if (reference.tooSmall)
        return std::fabs(value) < Smallest;
    return value == reference.value;
}

void checkReaders(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    const ReferenceNumber leading = referenceNumber(text.mid(start).toLatin1());
    const double field = fieldNumber(text);
    check(std::isfinite(field));
    check(sameNumber(field, leading));

    // Blanks (spaces, nothing else) around the number are allowed.
    qsizetype end = text.size();
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    const QString trimmed = text.mid(start, end - start);
    const ReferenceNumber whole = referenceNumber(trimmed.toLatin1());
    const bool wellFormed =
        !trimmed.isEmpty() && whole.length == trimmed.size() && !whole.tooLarge && !whole.tooSmall;
    double value = 0;
    if (parseWellFormedNumber(text, &value)) {
        check(std::isfinite(value));
        check(whole.length == trimmed.size() && !whole.tooLarge);
        check(sameNumber(value, whole));
        check(fieldNumber(text) == value);
    } else {
        check(!wellFormed);
    }

    // Digits after blanks and one sign; the sign counts only when the digits end the text.
    qsizetype i = start;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    long long digits = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 0x80; ++i)
        digits = std::min(digits * 10 + (text.at(i).unicode() - '0'), 1LL << 32);
    if (i < text.size())
        negative = false;
    const long long expected = std::clamp(negative ? -digits : digits,
                                          static_cast<long long>(std::numeric_limits<int>::min()),
                                          static_cast<long long>(std::numeric_limits<int>::max()));
    check(integerValue(text) == expected);
}

// The value with the given decimals from its exact decimal expansion, halves away from zero.
QString referenceFixed(double value, int decimals) {
    static char buffer[2000];
    // 1074 decimals hold every double exactly.
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::fixed, 1074);
    check(converted.ec == std::errc());
    std::string digits(buffer, converted.ptr);
    const std::size_t point = digits.find('.');
    bool up = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    digits.erase(point + 1 + static_cast<std::size_t>(decimals));
    digits.erase(point, 1);
    for (std::size_t i = digits.size(); up; --i) {
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            break;
        }
        up = digits[i - 1] == '9';
        digits[i - 1] = up ? '0' : static_cast<char>(digits[i - 1] + 1);
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (decimals > 0)
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    if (std::signbit(value) && !zero)
        digits.insert(digits.begin(), '-');
    return QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}

bool hasNoWords(const QString& text) {
    return !text.contains(QLatin1String("inf"), Qt::CaseInsensitive) &&
           !text.contains(QLatin1String("nan"), Qt::CaseInsensitive) &&
           !text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
}

// The float nearest to the value; beyond the float range an infinity.
float toFloat(double value) {
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return value < 0 ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

void checkFixed(double value, int decimals) {
    const QString text = formatFixed(value, decimals);
    check(hasNoWords(text));
    if (!std::isfinite(value) || decimals < 0 || decimals > 20)
        return; // nothing said beyond a plain number
    if (decimals > 0)
        check(text.indexOf(QLatin1Char('.')) == text.size() - 1 - decimals);
    check(text == referenceFixed(value, decimals));
}

void checkThousands(float value, int decimals) {
    const QString text = FormatThousands(decimals, value);
    check(hasNoWords(text));
    const QChar mark = Shared.ThousandsMark;
    const qsizetype marks = text.count(mark);
    check(marks <= 3);
    const float magnitude = std::fabs(value);
    if (std::isfinite(magnitude))
        check((magnitude >= 1000.0f) == (marks > 0));
    // Every mark stands between a digit and a group of three digits.
    for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, at + 1)) {
        check(at > 0 && text.at(at - 1).isDigit());
        const QString group = text.mid(at + 1, 4);
        check(group.size() >= 3);
        for (int k = 0; k < 3; ++k)
            check(group.at(k).isDigit());
        check(group.size() == 3 || group.at(3) == mark || group.at(3) == QLatin1Char('.'));
    }
    // Without the marks and the sign it is the fixed-point text of the magnitude.
    QString plain = text;
    plain.remove(mark);
    if (plain.startsWith(QLatin1Char('-'))) {
        check(value < 0);
        plain.remove(0, 1);
    }
    check(plain == formatFixed(static_cast<double>(magnitude), decimals));
}

void checkMoney(double value, int decimals) {
    const QString text = moneyText(value, decimals);
    check(text.startsWith(Shared.CurrencySymbol));
    check(hasNoWords(text.mid(Shared.CurrencySymbol.size())));
    if (std::fabs(value) <= std::numeric_limits<float>::max())
        check(text.mid(Shared.CurrencySymbol.size()) == FormatThousands(decimals, toFloat(value)));
}

void checkCents(double value) {
    const double cents = roundToCents(value);
    if (!std::isfinite(value)) {
        check(std::isnan(value) ? std::isnan(cents) : cents == value);
        return;
    }
    check(std::isfinite(cents));
    // Half a cent off at most, plus what a double near the value cannot tell apart.
    const long double error = std::fabs(static_cast<long double>(cents) - value);
    check(error <= 0.005L + std::fabs(value) * 1e-15L);
    check(cents == 0 || std::signbit(cents) == std::signbit(value));
    check(roundToCents(-static_cast<long double>(value)) == -cents);
    check(roundToCents(cents) == cents);
}

template <typename T> T fromBits(const std::uint8_t* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    applyLocaleMarks(QStringLiteral("."), QStringLiteral(","));
    if (Shared.ThousandsMark != QLatin1Char(',') || Shared.DecimalMark != QLatin1Char('.'))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkReaders(text);

    const int decimals = size > 0 ? static_cast<int>(data[size - 1] % 26) - 3 : 2; // -3 .. 22
    const int moneyDecimals = std::clamp(decimals, 0, 2);
    const double read = fieldNumber(text);
    checkFixed(read, decimals);
    checkThousands(toFloat(read), moneyDecimals);
    checkMoney(read, moneyDecimals);
    checkCents(read);
    if (size >= sizeof(double)) {
        const double bits = fromBits<double>(data);
        checkFixed(bits, decimals);
        checkThousands(fromBits<float>(data), moneyDecimals);
        checkMoney(bits, moneyDecimals);
        checkCents(bits);
    }
    return 0;
}
