#include "exchange/DutyImport.h"

#include "core/Numbers.h"
#include "core/SharedState.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Exact products of a factor and an 18-digit mantissa, and sums of microsecond weights.
__extension__ using u128 = unsigned __int128;

constexpr int FlowPoints = 10;

// The error of a log that is a device, a pipe or a socket.
constexpr int NotRegularLogError = -1;

QString logErrorText(int error) {
    if (error == NotRegularLogError)
        return QStringLiteral("The log is not a regular file (it is a device, a pipe or a "
                              "socket); only a file can be read as a log.");
    return ioErrorText(error);
}

// ---------------------------------------------------------------------------------------------
// Lines

// The lines of a log, read again from the start for every pass. A line ends at LF; a CR before
// it is dropped. A line longer than DutyLogMaxLine is passed over and said to be too long.
class LogLines {
public:
    virtual ~LogLines() = default;
    // Back to the first line; false (with `error`) when that cannot be done.
    virtual bool rewind(int& error) = 0;
    enum Result { Line, TooLong, End, Failed };
    Result next(const char*& begin, const char*& end, int& error) {
        held.clear();
        bool tooLong = false;
        bool begun = false; // the line has a first byte, or ends at once
        for (;;) {
            if (position == length) {
                const qint64 got = read(error);
                if (got < 0)
                    return Failed;
                position = 0;
                length = got;
                if (got == 0) // the end: the last line may lack its line break
                    return begun ? finish(begin, end, tooLong) : End;
            }
            const char* start = data + position;
            const char* stop = static_cast<const char*>(
                std::memchr(start, '\n', static_cast<std::size_t>(length - position)));
            const qint64 taken = stop ? stop - start : length - position;
            begun = true;
            position += taken + (stop ? 1 : 0);
            if (stop && held.empty() && !tooLong) { // the whole line lies in this piece
                begin = start;
                end = start + taken;
                return trimmed(begin, end);
            }
            if (!tooLong && held.size() + static_cast<std::size_t>(taken) > DutyLogMaxLine + 1) {
                tooLong = true; // the rest of it is passed over
                held.clear();
            }
            if (!tooLong)
                held.insert(held.end(), start, start + taken);
            if (stop)
                return finish(begin, end, tooLong);
        }
    }

protected:
    // Makes the next piece of the log readable at data[0 .. returned); 0 at the end, -1 with
    // the error.
    virtual qint64 read(int& error) = 0;
    void restart() {
        position = 0;
        length = 0;
    }
    const char* data = nullptr;

private:
    static Result trimmed(const char*& begin, const char*& end) {
        if (end > begin && end[-1] == '\r')
            --end;
        return end - begin > DutyLogMaxLine ? TooLong : Line;
    }
    Result finish(const char*& begin, const char*& end, bool tooLong) {
        if (tooLong)
            return TooLong;
        begin = held.data();
        end = held.data() + held.size();
        return trimmed(begin, end);
    }

    qint64 position = 0;
    qint64 length = 0;
    std::vector<char> held; // a line that runs over the end of a piece
};

class MemoryLines : public LogLines {
public:
    explicit MemoryLines(const QByteArray& bytes) : bytes(bytes) {}
    bool rewind(int&) override {
        restart();
        given = false;
        return true;
    }

protected:
    qint64 read(int&) override {
        if (given)
            return 0;
        given = true;
        data = bytes.constData();
        return bytes.size();
    }

private:
    const QByteArray& bytes;
    bool given = false;
};

class FileLines : public LogLines {
public:
    static constexpr qint64 PieceSize = 1 << 20;

    FileLines() : buffer(std::make_unique<char[]>(PieceSize)) { data = buffer.get(); }
    ~FileLines() override {
        if (fd >= 0)
            ::close(fd);
    }
    FileLines(const FileLines&) = delete;
    FileLines& operator=(const FileLines&) = delete;

    // Only a regular file is a log: a pipe cannot be read twice, and a device such as
    // /dev/zero would never end. Opened without waiting, so that a named pipe cannot block.
    bool open(const QString& fileName, int& error) {
        const QByteArray path = QFile::encodeName(fileName);
        fd = path.isEmpty() ? -1 : ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            error = path.isEmpty() ? ENOENT : errno;
            return false;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            error = S_ISDIR(info.st_mode) ? EISDIR : NotRegularLogError;
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return true;
    }
    bool rewind(int& error) override {
        restart();
        if (::lseek(fd, 0, SEEK_SET) < 0) {
            error = errno;
            return false;
        }
        return true;
    }

protected:
    qint64 read(int& error) override {
        for (;;) {
            const ssize_t got = ::read(fd, buffer.get(), static_cast<std::size_t>(PieceSize));
            if (got >= 0)
                return got;
            if (errno != EINTR) {
                error = errno;
                return -1;
            }
        }
    }

private:
    std::unique_ptr<char[]> buffer;
    int fd = -1;
};

// ---------------------------------------------------------------------------------------------
// Fields

struct Field {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool found = false;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool blankLine(const char* begin, const char* end) {
    return std::all_of(begin, end, isBlank);
}

// The first line of a file may start with the byte order mark of UTF-8.
void skipByteOrderMark(const char*& begin, const char* end) {
    if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
        begin += 3;
}

// The fields of a row with the given indexes (RFC 4180 quotes: a quoted field may hold the
// delimiter; its doubled quotes are left as they are, which no number or time has). Without
// a delimiter the whole line is field 0.
void findFields(const char* begin, const char* end, char delimiter, int first, int second, Field& a,
                Field& b) {
    a = Field{};
    b = Field{};
    int index = 0;
    const char* p = begin;
    for (;;) {
        const char* fieldBegin = p;
        bool quoted = false;
        while (p < end && isBlank(*p) && *p != delimiter)
            ++p;
        if (p < end && *p == '"') {
            quoted = true;
            ++p;
            fieldBegin = p;
            while (p < end) {
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        p += 2;
                        continue;
                    }
                    break;
                }
                ++p;
            }
        }
        const char* fieldEnd = p;
        if (quoted) {
            fieldEnd = p;
            if (p < end)
                ++p; // the closing quote
        }
        while (p < end && *p != delimiter)
            ++p;
        if (!quoted)
            fieldEnd = p;
        if (index == first)
            a = {fieldBegin, fieldEnd, true};
        if (index == second)
            b = {fieldBegin, fieldEnd, true};
        if (p >= end || delimiter == 0 || (a.found && (second < 0 || b.found)))
            return;
        ++p; // the delimiter
        ++index;
    }
}

// Every field of the header row, unquoted and trimmed.
QStringList headerFields(const char* begin, const char* end, char delimiter) {
    QStringList names;
    const char* p = begin;
    for (;;) {
        QByteArray name;
        while (p < end && isBlank(*p) && *p != delimiter)
            ++p;
        if (p < end && *p == '"') {
            ++p;
            while (p < end) {
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        name += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                name += *p++;
            }
        }
        while (p < end && *p != delimiter)
            name += *p++;
        names << QString::fromUtf8(name).trimmed();
        if (p >= end || delimiter == 0)
            return names;
        ++p;
    }
}

// The delimiter of the header row: the most frequent of tab, semicolon and comma outside quotes
// (a tie goes to that order); none when it has none of them.
char detectDelimiter(const char* begin, const char* end) {
    qint64 tabs = 0;
    qint64 semicolons = 0;
    qint64 commas = 0;
    bool quoted = false;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (!quoted && *p == '\t')
            ++tabs;
        else if (!quoted && *p == ';')
            ++semicolons;
        else if (!quoted && *p == ',')
            ++commas;
    }
    if (tabs == 0 && semicolons == 0 && commas == 0)
        return 0;
    if (tabs >= semicolons && tabs >= commas)
        return '\t';
    return semicolons >= commas ? ';' : ',';
}

// ---------------------------------------------------------------------------------------------
// Numbers

// A decimal number as written: |value| = mantissa x 10^exponent, exactly for up to 18
// significant digits (further digits are dropped).
struct Decimal {
    std::int64_t mantissa = 0;
    int exponent = 0;
    bool negative = false;
};

// A number with a point (or, where it is allowed, a comma) as decimal mark and an optional
// exponent; blanks around it. False for anything else.
bool parseDecimal(const char* begin, const char* end, bool commaAllowed, Decimal& number) {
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
            if (significant == 0 && c == '0') {
                if (mark)
                    --exponent;
                continue;
            }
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
    number.exponent = number.mantissa == 0 ? 0 : exponent;
    return true;
}

// 10^0 .. 10^38, all within 128 bits.
const std::array<u128, 39>& powersOfTen() {
    static const std::array<u128, 39> powers = [] {
        std::array<u128, 39> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    return powers;
}

int decimalDigits(u128 value) {
    const auto& powers = powersOfTen();
    int digits = 0;
    while (digits < 39 && value >= powers[static_cast<std::size_t>(digits)])
        ++digits;
    return digits;
}

u128 powerOfTen(int n) {
    return powersOfTen()[static_cast<std::size_t>(std::clamp(n, 0, 38))];
}

// The value of a decimal, to about nineteen digits.
long double approximate(const Decimal& number) {
    static const std::array<long double, 81> powers = [] {
        std::array<long double, 81> p{};
        for (int i = 0; i <= 80; ++i)
            p[static_cast<std::size_t>(i)] = std::pow(10.0L, i - 40);
        return p;
    }();
    const long double magnitude =
        number.exponent >= -40 && number.exponent <= 40
            ? number.mantissa * powers[static_cast<std::size_t>(number.exponent + 40)]
            : number.mantissa * std::pow(10.0L, number.exponent);
    return number.negative ? -magnitude : magnitude;
}

// Two approximate values so close that only the exact comparison can tell them apart.
bool tooClose(long double a, long double b) {
    return std::fabs(a - b) <= 1e-15L * std::max(std::fabs(a), std::fabs(b));
}

// The sign of a x |v| - b x |w| for whole factors a, b > 0, exactly.
int compareScaled(std::int64_t a, const Decimal& v, std::int64_t b, const Decimal& w) {
    u128 left = static_cast<u128>(a) * static_cast<u128>(v.mantissa);
    u128 right = static_cast<u128>(b) * static_cast<u128>(w.mantissa);
    if (left == 0 || right == 0)
        return left == right ? 0 : left == 0 ? -1 : 1;
    const long long shift = static_cast<long long>(v.exponent) - w.exponent;
    // Numbers of different lengths are told apart by their lengths; otherwise the shorter one
    // is brought to the other's length, which keeps it within 128 bits.
    const long long leftLength = decimalDigits(left) + std::max(shift, 0LL);
    const long long rightLength = decimalDigits(right) + std::max(-shift, 0LL);
    if (leftLength != rightLength)
        return leftLength < rightLength ? -1 : 1;
    if (shift > 0)
        left *= powerOfTen(static_cast<int>(shift));
    else if (shift < 0)
        right *= powerOfTen(static_cast<int>(-shift));
    return left < right ? -1 : left > right ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Times

std::int64_t daysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

class TimeText {
public:
    TimeText(const char* begin, const char* end) : p(begin), end(end) {}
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
    if (!t.digits(4, year) || !t.take('-') || !t.digits(2, month) || !t.take('-') ||
        !t.digits(2, day))
        return false;
    static constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 ||
        day > MonthDays[month - 1] + (month == 2 && leapYear(year)))
        return false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0; // microseconds
    std::int64_t offset = 0;   // seconds east of UTC
    if (t.take('T') || t.take(' ')) {
        if (!t.digits(2, hour) || !t.take(':') || !t.digits(2, minute))
            return false;
        if (t.take(':')) {
            if (!t.digits(2, second))
                return false;
            if (t.take('.') || t.take(',')) {
                int scale = 100000;
                int count = 0;
                int digit = 0;
                while (t.digits(1, digit)) {
                    fraction += digit * scale;
                    scale /= 10;
                    ++count;
                }
                if (count == 0)
                    return false;
            }
        }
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
            offset = (zoneHours * 3600 + zoneMinutes * 60) * (zone == '-' ? -1 : 1);
        }
    }
    if (!t.atEnd())
        return false;
    const std::int64_t seconds =
        daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    micros = seconds * 1000000 + fraction;
    return true;
}

// A time: ISO 8601, or seconds (a number, with the log's decimal mark) to the microsecond.
bool parseTime(const char* begin, const char* end, bool commaAllowed, std::int64_t& micros) {
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    if (parseIsoTime(begin, end, micros))
        return true;
    Decimal seconds;
    if (!parseDecimal(begin, end, commaAllowed, seconds))
        return false;
    // Microseconds: the mantissa moved by exponent + 6 places, the rest cut off.
    const int shift = seconds.exponent + 6;
    u128 value = static_cast<u128>(seconds.mantissa);
    if (shift >= 0) {
        if (decimalDigits(value) + shift > 18)
            return false;
        value *= powerOfTen(shift);
    } else {
        value = shift < -38 ? 0 : value / powerOfTen(-shift);
    }
    micros = static_cast<std::int64_t>(value) * (seconds.negative ? -1 : 1);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The import

struct Sample {
    Decimal value;
    std::int64_t time = 0; // with a time column
};

class Importer {
public:
    Importer(LogLines& lines, const DutyImportOptions& options)
        : lines(lines), options(options), result() {}

    DutyImportResult run() {
        if (!readHeader())
            return result;
        if (!firstPass())
            return result;
        if (!checkSamples())
            return result;
        if (timed && !findMedian())
            return result;
        if (!binningPass())
            return result;
        share();
        return result;
    }

private:
    bool fail(const QString& text) {
        result.error = text;
        return false;
    }
    bool readFailed(int error) { return fail(logErrorText(error)); }

    QString count(qint64 n) const { return wholeNumberText(n, options.thousandsMark); }

    // The first line that is not blank, with its byte order mark dropped.
    bool readHeader() {
        int error = 0;
        if (!lines.rewind(error))
            return readFailed(error);
        const char* begin = nullptr;
        const char* end = nullptr;
        for (bool first = true;; first = false) {
            switch (lines.next(begin, end, error)) {
            case LogLines::Failed:
                return readFailed(error);
            case LogLines::End:
                return fail(QStringLiteral("The log is empty: it has no header row."));
            case LogLines::TooLong:
                return fail(QStringLiteral("The log's header row is longer than %1 bytes.")
                                .arg(count(DutyLogMaxLine)));
            case LogLines::Line:
                break;
            }
            if (first)
                skipByteOrderMark(begin, end);
            if (!blankLine(begin, end))
                break;
        }
        delimiter = detectDelimiter(begin, end);
        result.delimiter = delimiter ? QChar(QLatin1Char(delimiter)) : QChar();
        commaAllowed = delimiter != ',';
        header = headerFields(begin, end, delimiter);
        if (!options.timeColumn.trimmed().isEmpty()) {
            timeIndex = columnIndex(options.timeColumn);
            if (timeIndex < 0)
                return false;
            timed = true;
        }
        if (!options.column.trimmed().isEmpty()) {
            valueIndex = columnIndex(options.column);
            if (valueIndex < 0)
                return false;
            result.valueColumn = header.value(valueIndex);
        }
        if (!options.rated.trimmed().isEmpty()) {
            const QByteArray text = options.rated.trimmed().toLatin1();
            if (!parseDecimal(text.constData(), text.constData() + text.size(), false, rated) ||
                rated.negative || rated.mantissa == 0)
                return fail(QStringLiteral("The rated value must be a number greater than 0, "
                                           "not \"%1\".")
                                .arg(options.rated));
            ratedGiven = true;
        }
        return true;
    }

    // A column by its name (any case) or its number from 1; -1 after the message.
    int columnIndex(const QString& wanted) {
        const QString name = wanted.trimmed();
        for (int i = 0; i < header.size(); ++i)
            if (header[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        bool isNumber = false;
        const int number = name.toInt(&isNumber);
        if (isNumber && number >= 1 && number <= header.size())
            return number - 1;
        fail(QStringLiteral("The log has no column \"%1\"; its columns are: %2.")
                 .arg(name, header.join(QStringLiteral(", "))));
        return -1;
    }

    // When no column is named: the first besides the time column whose value in the first row
    // is a number.
    bool chooseValueColumn(const char* begin, const char* end) {
        for (int i = 0; i < header.size(); ++i) {
            if (timed && i == timeIndex)
                continue;
            Field field;
            Field unused;
            findFields(begin, end, delimiter, i, -1, field, unused);
            Decimal number;
            if (field.found && parseDecimal(field.begin, field.end, commaAllowed, number)) {
                valueIndex = i;
                result.valueColumn = header.value(i);
                return true;
            }
        }
        return fail(QStringLiteral("No column of the log's first row holds a number%1; name "
                                   "the column.")
                        .arg(timed ? QStringLiteral(" besides the time") : QString()));
    }

    // Every row below the header in turn: a sample, or a row skipped for a reason. The same
    // rows give the same samples in every pass.
    template <typename Take> bool scan(Take take, bool counting) {
        int error = 0;
        if (!lines.rewind(error))
            return readFailed(error);
        const char* begin = nullptr;
        const char* end = nullptr;
        bool headerSeen = false;
        bool hasPrevious = false;
        std::int64_t previousTime = 0;
        qint64 rows = 0;
        for (bool first = true;; first = false) {
            const LogLines::Result got = lines.next(begin, end, error);
            if (got == LogLines::Failed)
                return readFailed(error);
            if (got == LogLines::End)
                break;
            if (got == LogLines::Line && first)
                skipByteOrderMark(begin, end);
            if (got == LogLines::Line && blankLine(begin, end))
                continue; // blank lines are no rows
            if (!headerSeen) {
                headerSeen = true; // the header row, read already
                continue;
            }
            ++rows;
            if (got == LogLines::TooLong) {
                if (counting)
                    ++result.skipped[SkipLineTooLong];
                continue;
            }
            if (valueIndex < 0 && !chooseValueColumn(begin, end))
                return false;
            Field value;
            Field time;
            findFields(begin, end, delimiter, valueIndex, timed ? timeIndex : -1, value, time);
            Sample sample;
            DutySkipReason reason = DutySkipReasonCount;
            if (!value.found || (timed && !time.found))
                reason = SkipMissingColumn;
            else if (!parseDecimal(value.begin, value.end, commaAllowed, sample.value))
                reason = SkipNotANumber;
            else if (timed && (!parseTime(time.begin, time.end, commaAllowed, sample.time) ||
                               (hasPrevious && sample.time <= previousTime)))
                reason = SkipBadTime;
            if (reason != DutySkipReasonCount) {
                if (counting)
                    ++result.skipped[reason];
                continue;
            }
            if (timed) {
                hasPrevious = true;
                previousTime = sample.time;
            }
            take(sample);
        }
        if (counting)
            result.rows = rows;
        else if (rows != result.rows)
            return fail(QStringLiteral("The log changed while it was read."));
        return true;
    }

    // Counts the rows, finds the largest value and what is needed of the intervals.
    bool firstPass() {
        bool hasPrevious = false;
        std::int64_t previous = 0;
        return scan(
            [&](const Sample& sample) {
                ++result.samples;
                if (!sample.value.negative && isLarger(sample.value)) {
                    largest = sample.value;
                    largestValue = approximate(sample.value);
                    hasLargest = true;
                }
                if (timed) {
                    if (hasPrevious) {
                        const std::int64_t interval = sample.time - previous;
                        if (intervals == 0) {
                            shortest = interval;
                            longest = interval;
                        }
                        shortest = std::min(shortest, interval);
                        longest = std::max(longest, interval);
                        ++intervals;
                    }
                    hasPrevious = true;
                    previous = sample.time;
                }
            },
            true);
    }

    bool isLarger(const Decimal& value) const {
        if (!hasLargest)
            return true;
        const long double approx = approximate(value);
        if (!tooClose(approx, largestValue))
            return approx > largestValue;
        return compareScaled(1, value, 1, largest) > 0;
    }

    bool checkSamples() {
        for (int reason = 0; reason < DutySkipReasonCount; ++reason) {
            const qint64 n = result.skipped[static_cast<std::size_t>(reason)];
            if (n > 0)
                result.notes << QStringLiteral("%1 of %2 rows skipped (%3)")
                                    .arg(count(n), count(result.rows),
                                         dutySkipReasonText(static_cast<DutySkipReason>(reason)));
        }
        if (result.rows == 0)
            return fail(QStringLiteral("No valid row: the log has no rows below its header."));
        if (result.samples == 0)
            return fail(QStringLiteral("No valid row: ") + result.notes.join(QStringLiteral("; ")) +
                        QLatin1Char('.'));
        if (!ratedGiven) {
            if (!hasLargest || largest.mantissa == 0)
                return fail(QStringLiteral("All %1 samples are off (below 5 % flow): there is no "
                                           "duty cycle.")
                                .arg(count(result.samples)));
            rated = largest;
        }
        return true;
    }

    // The median of the intervals between the samples, exactly: the intervals are selected by
    // their binary digits, 16 at a time, one pass over the log each, so that nothing is kept
    // per row. twiceMedian holds it doubled (the mean of the two middle ones for an even count).
    bool findMedian() {
        if (intervals == 0) {
            twiceMedian = 2; // one sample: its weight does not matter
            return true;
        }
        if (shortest == longest) {
            twiceMedian = 2 * shortest;
            return true;
        }
        const auto range = static_cast<std::uint64_t>(longest - shortest);
        const int bits = std::bit_width(range);
        const bool even = intervals % 2 == 0;
        struct Target {
            std::uint64_t prefix = 0; // the digits found so far
            qint64 rank = 0;          // among the intervals with that prefix
        };
        Target targets[2] = {{0, even ? intervals / 2 - 1 : intervals / 2}, {0, intervals / 2}};
        std::vector<qint64> histograms[2] = {std::vector<qint64>(65536),
                                             std::vector<qint64>(65536)};
        for (int shift = (bits + 15) / 16 * 16 - 16; shift >= 0; shift -= 16) {
            for (auto& histogram : histograms)
                std::fill(histogram.begin(), histogram.end(), 0);
            bool hasPrevious = false;
            std::int64_t previous = 0;
            const int above = shift + 16;
            const bool ok = scan(
                [&](const Sample& sample) {
                    if (hasPrevious) {
                        const auto key =
                            static_cast<std::uint64_t>(sample.time - previous - shortest);
                        const std::uint64_t high = above >= 64 ? 0 : key >> above;
                        const auto digit = static_cast<std::size_t>((key >> shift) & 0xffff);
                        for (int t = 0; t < 2; ++t)
                            if (high == targets[t].prefix)
                                ++histograms[t][digit];
                    }
                    hasPrevious = true;
                    previous = sample.time;
                },
                false);
            if (!ok)
                return false;
            for (int t = 0; t < 2; ++t) {
                qint64 before = 0;
                std::uint64_t digit = 0;
                for (; digit < 65536; ++digit) {
                    const qint64 n = histograms[t][static_cast<std::size_t>(digit)];
                    if (before + n > targets[t].rank)
                        break;
                    before += n;
                }
                targets[t].rank -= before;
                targets[t].prefix = (targets[t].prefix << 16) | digit;
            }
        }
        twiceMedian =
            static_cast<std::int64_t>(targets[0].prefix + targets[1].prefix) + 2 * shortest;
        return true;
    }

    // The flow point of a sample: 0 for 100 % .. 9 for 10 %, or -1 when it is off.
    int flowPoint(const Decimal& value) const {
        if (value.negative || value.mantissa == 0)
            return -1;
        // The flow f = (v / r)^(1/p) reaches the tenth j exactly when f >= (2j - 1) / 20, that
        // is scale x v >= (2j - 1)^p x r with scale 20^p: the nearest tenth, .x5 going up. The
        // comparison is made on the values, and exactly where they lie too close to tell.
        const long double x = scale * approximate(value) / ratedValue;
        auto reaches = [&](int j) {
            const long double threshold = thresholds[static_cast<std::size_t>(j - 1)];
            if (!tooClose(x, threshold))
                return x > threshold;
            return compareScaled(scale, value, thresholds[static_cast<std::size_t>(j - 1)],
                                 rated) >= 0;
        };
        if (!reaches(1))
            return -1; // below 5 %
        int tenths = 1;
        while (tenths < FlowPoints && reaches(tenths + 1))
            ++tenths;
        return FlowPoints - tenths;
    }

    // The scale and thresholds of the kind, and the rated value, for flowPoint.
    void prepareBinning() {
        const bool cube = options.kind == DutyKind::Power;
        scale = cube ? 8000 : 20;
        for (int j = 1; j <= FlowPoints; ++j) {
            const std::int64_t odd = 2 * j - 1;
            thresholds[static_cast<std::size_t>(j - 1)] = cube ? odd * odd * odd : odd;
        }
        ratedValue = approximate(rated);
    }

    bool binningPass() {
        prepareBinning();
        bool hasPrevious = false;
        Sample previous;
        int previousPoint = -1;
        const bool ok = scan(
            [&](const Sample& sample) {
                const int point = flowPoint(sample.value);
                if (point < 0)
                    ++result.offSamples;
                if (!timed) {
                    if (point >= 0)
                        weights[static_cast<std::size_t>(point)] += 1;
                    return;
                }
                if (hasPrevious) {
                    // Weights in half microseconds, so that half a median is whole.
                    const std::int64_t interval = sample.time - previous.time;
                    const bool gap = static_cast<u128>(2 * interval) >
                                     static_cast<u128>(10) * static_cast<u128>(twiceMedian);
                    if (gap)
                        ++result.gaps;
                    if (previousPoint >= 0)
                        weights[static_cast<std::size_t>(previousPoint)] +=
                            static_cast<u128>(gap ? twiceMedian : 2 * interval);
                }
                hasPrevious = true;
                previous = sample;
                previousPoint = point;
            },
            false);
        if (!ok)
            return false;
        if (timed && hasPrevious && previousPoint >= 0)
            weights[static_cast<std::size_t>(previousPoint)] += static_cast<u128>(twiceMedian);
        if (result.offSamples > 0)
            result.notes << QStringLiteral("%1 of %2 samples off (below 5 % flow)")
                                .arg(count(result.offSamples), count(result.samples));
        if (result.gaps > 0)
            result.notes << QStringLiteral(
                                "%1 gaps longer than ten median intervals counted as off")
                                .arg(count(result.gaps));
        return true;
    }

    // Whole percentages that add up to 100: each share rounded down, then the points with the
    // largest remainders get one more (a tie goes to the higher flow).
    void share() {
        u128 total = 0;
        for (const u128 weight : weights)
            total += weight;
        if (total == 0) {
            fail(QStringLiteral("All %1 samples are off (below 5 % flow): there is no duty cycle.")
                     .arg(count(result.samples)));
            return;
        }
        std::array<u128, FlowPoints> remainders{};
        int given = 0;
        for (int k = 0; k < FlowPoints; ++k) {
            const u128 scaled = weights[static_cast<std::size_t>(k)] * 100;
            result.percent[static_cast<std::size_t>(k)] = static_cast<int>(scaled / total);
            remainders[static_cast<std::size_t>(k)] = scaled % total;
            given += result.percent[static_cast<std::size_t>(k)];
        }
        std::array<int, FlowPoints> order{};
        for (int k = 0; k < FlowPoints; ++k)
            order[static_cast<std::size_t>(k)] = k;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return remainders[static_cast<std::size_t>(a)] >
                   remainders[static_cast<std::size_t>(b)];
        });
        for (int i = 0; i < 100 - given; ++i)
            ++result.percent[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
        result.ok = true;
    }

    LogLines& lines;
    const DutyImportOptions& options;
    DutyImportResult result;

    char delimiter = 0;
    bool commaAllowed = true;
    QStringList header;
    int valueIndex = -1;
    int timeIndex = -1;
    bool timed = false;
    Decimal rated;
    bool ratedGiven = false;
    Decimal largest;
    long double largestValue = 0;
    bool hasLargest = false;
    std::int64_t scale = 20;
    std::array<std::int64_t, FlowPoints> thresholds{};
    long double ratedValue = 1;
    qint64 intervals = 0;
    std::int64_t shortest = 0;
    std::int64_t longest = 0;
    std::int64_t twiceMedian = 0;
    std::array<u128, FlowPoints> weights{};
};

} // namespace

QString dutySkipReasonText(DutySkipReason reason) {
    switch (reason) {
    case SkipNotANumber:
        return QStringLiteral("not a number");
    case SkipMissingColumn:
        return QStringLiteral("missing column");
    case SkipBadTime:
        return QStringLiteral("bad time");
    case SkipLineTooLong:
        return QStringLiteral("line too long");
    case DutySkipReasonCount:
        break;
    }
    return {};
}

DutyImportResult importDutyCycle(const QString& fileName, const DutyImportOptions& options) {
    FileLines lines;
    int error = 0;
    if (!lines.open(fileName, error)) {
        DutyImportResult result;
        result.error = logErrorText(error);
        return result;
    }
    return Importer(lines, options).run();
}

DutyImportResult importDutyCycleData(const QByteArray& data, const DutyImportOptions& options) {
    MemoryLines lines(data);
    return Importer(lines, options).run();
}

QStringList dutyLogColumns(const QString& fileName, QString* error) {
    FileLines lines;
    int code = 0;
    if (!lines.open(fileName, code) || !lines.rewind(code)) {
        if (error)
            *error = logErrorText(code);
        return {};
    }
    const char* begin = nullptr;
    const char* end = nullptr;
    for (bool first = true;;) {
        switch (lines.next(begin, end, code)) {
        case LogLines::Failed:
            if (error)
                *error = logErrorText(code);
            return {};
        case LogLines::End:
        case LogLines::TooLong:
            if (error)
                *error = QStringLiteral("The log has no header row.");
            return {};
        case LogLines::Line:
            break;
        }
        if (first)
            skipByteOrderMark(begin, end);
        first = false;
        if (!blankLine(begin, end))
            return headerFields(begin, end, detectDelimiter(begin, end));
    }
}
