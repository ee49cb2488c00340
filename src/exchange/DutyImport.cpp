/*
 * Turns a logged duty cycle, a delimited text log of values with optional times, into whole
 * percentages of the time spent at ten flow points from 100 % down to 10 %. Importer reads from a
 * LogLines source, either a file or a byte array, and runs its steps in a fixed order. Each pass
 * rewinds the source and rescans every row under the same rules, so the passes agree without
 * storing rows. The first failure sets result.error and ends the run.
 */
#include "exchange/DutyImport.h"

#include "core/Numbers.h"
#include "core/SharedState.h"
#include "exchange/DutyLogLines.h"
#include "exchange/DutyLogValues.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

// The import of a logged duty cycle: the header and the columns, the passes over the rows (the
// largest value, the median interval, the flow points and their weights) and the whole
// percentages. The lines and fields are read in DutyLogLines, the numbers and times in
// DutyLogValues.

using namespace dutylog;

namespace {

constexpr int FlowPoints = 10;

struct Sample {
    Decimal value;
    std::int64_t time = 0; // with a time column
};

class Importer {
public:
    Importer(LogLines& source, const DutyImportOptions& chosen)
        : lines(source), options(chosen), result() {}

    // Each step sets result.error before returning false, and run then returns the partial result
    // at once. share comes last because it needs the weights from binningPass.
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
        // Only the very first line can carry a byte order mark. Blank lines before the header are
        // stepped over, while a read failure, the end of the log or a line that is too long ends
        // the import.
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
        // parseDecimal and parseTime get commaAllowed false exactly when the detected delimiter is
        // a comma. A delimiter of 0 leaves result.delimiter a null QChar.
        commaAllowed = delimiter != ',';
        header = headerFields(begin, end, delimiter);
        // A blank option means none. Without a time column the log is untimed and every sample
        // weighs the same. Without a value column, chooseValueColumn picks one from the first data
        // row.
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
            // The rated value is parsed with commaAllowed false, independent of the log's
            // delimiter. It must be positive and not zero, so "0" and "-5" fail.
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
        // Names are tried before numbers. With columns "2" and "x", the text "2" picks the column
        // named 2 (index 0), not the second column; with columns "a" and "b" it picks b.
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
        // Only the first data row decides, and only once: if it holds no number outside the time
        // column, the whole import fails, even when later rows would have one.
        for (int i = 0; i < header.size(); ++i) {
            if (timed && i == timeIndex)
                continue;
            Field field;
            Field unused;
            // -1 is passed where no second field is wanted, as scan does for an untimed log.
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
        // rows counts every row after the header except blank lines, including rows that are too
        // long or skipped. The counting pass stores it, and later passes must reach the same
        // number.
        qint64 rows = 0;
        for (bool first = true;; first = false) {
            const LogLines::Result got = lines.next(begin, end, error);
            if (got == LogLines::Failed)
                return readFailed(error);
            if (got == LogLines::End)
                break;
            // A line over the length limit is never tested for blankness, so it always counts as a
            // row.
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
            // The value column is chosen during the counting pass, on the first row that fits in a
            // line; later passes find valueIndex already set.
            if (valueIndex < 0 && !chooseValueColumn(begin, end))
                return false;
            Field value;
            Field time;
            findFields(begin, end, delimiter, valueIndex, timed ? timeIndex : -1, value, time);
            Sample sample;
            DutySkipReason reason = DutySkipReasonCount;
            // The first failing check names the reason: a missing field, then a value that is not
            // a number, then a time that does not parse or does not rise above the last accepted
            // time. Example: times 10, 20, 20, 30 skip the second 20, and 30 is then compared with
            // 20.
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
                // Only non-negative values can become the largest, which serves as the rated value
                // when none is given.
                if (!sample.value.negative && isLarger(sample.value)) {
                    largest = sample.value;
                    largestValue = approximate(sample.value);
                    hasLargest = true;
                }
                if (timed) {
                    if (hasPrevious) {
                        // scan accepts only rising times, so every interval is at least 1;
                        // shortest and longest both start from the first interval.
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

    // The approximate comparison decides unless the two values are too close to tell; then the
    // exact comparison of the decimals decides.
    bool isLarger(const Decimal& value) const {
        if (!hasLargest)
            return true;
        const long double approx = approximate(value);
        if (!tooClose(approx, largestValue))
            return approx > largestValue;
        return compareScaled(1, value, 1, largest) > 0;
    }

    bool checkSamples() {
        // Notes list each skip reason that occurred, such as "3 of 120 rows skipped (bad time)".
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
            // Without a given rated value, a largest of 0, or none when every value is negative,
            // leaves nothing to scale against.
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
        // Keys are the intervals less the shortest, so they lie in 0..range; bits is the number of
        // binary digits the largest key needs.
        const auto range = static_cast<std::uint64_t>(longest - shortest);
        const int bits = std::bit_width(range);
        const bool even = intervals % 2 == 0;
        struct Target {
            std::uint64_t prefix = 0; // the digits found so far
            qint64 rank = 0;          // among the intervals with that prefix
        };
        // Target ranks count from 0. With 5 intervals both targets are rank 2, the middle one;
        // with 4 they are ranks 1 and 2, the two middle ones.
        Target targets[2] = {{0, even ? intervals / 2 - 1 : intervals / 2}, {0, intervals / 2}};
        std::vector<qint64> histograms[2] = {std::vector<qint64>(65536),
                                             std::vector<qint64>(65536)};
        // The first shift is the highest multiple of 16 below bits. A range of 70000 has 17 bits,
        // so the passes use shift 16 and then 0; a range under 65536 needs a single pass.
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
                        // A key is counted for a target only when its digits above the current 16
                        // match that target's prefix. When shift is 48, above is 64, where a shift
                        // would be undefined; high is then 0, which matches the empty prefix of
                        // that first pass.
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
                // The digit is the first bucket where the running count passes the rank. The rank
                // then becomes the position inside that bucket for the next, lower 16 digits.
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
        // Each prefix is now a whole key, so adding shortest back twice gives the sum of the two
        // middle intervals. Intervals 3, 5, 8, 9 give keys 0, 2, 5, 6, targets 2 and 5, and 2 + 5
        // + 6 = 13, a median of 6.5.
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
        // For Power, scale and thresholds are cubed: 8000 is 20^3, and the thresholds run 1, 27,
        // 125 up to 6859. Example: rated 1000 and value 125 give x = 1000, which reaches 729 but
        // not 1331, so the point is 5. Any other kind uses 20 and 1, 3 up to 19.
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
                // An off sample still counts in offSamples. Untimed, it adds nothing; timed, it
                // takes no weight for the interval that follows it.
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
                    // A gap is an interval longer than ten median intervals. Both sides are
                    // compared doubled in 128 bits, so the doubling cannot overflow. Example: with
                    // a median of 1000, an interval of 15000 is a gap.
                    const bool gap = static_cast<u128>(interval) * 2 >
                                     static_cast<u128>(10) * static_cast<u128>(twiceMedian);
                    if (gap)
                        ++result.gaps;
                    // The weight goes to the sample that starts the interval: the whole interval,
                    // or only one median for a gap, so the rest of the gap counts as off.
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
        // The last sample has no following interval and gets one median of weight.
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
        // Every weight being zero fails here, even for a log that passed checkSamples because a
        // rated value was given.
        if (total == 0) {
            fail(QStringLiteral("All %1 samples are off (below 5 % flow): there is no duty cycle.")
                     .arg(count(result.samples)));
            return;
        }
        std::array<u128, FlowPoints> remainders{};
        int given = 0;
        for (int k = 0; k < FlowPoints; ++k) {
            const u128 scaled = weights[static_cast<std::size_t>(k)] * 100;
            // Example: weights 1, 1, 1 give 33 each with remainder 1 each, 99 in all. The stable
            // sort keeps the tie in index order, so point 0, the highest flow, gets 34.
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
        // Each point loses less than one by rounding down, so 100 - given is at most 9 and order
        // always has enough entries.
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
    // The approximation of largest, kept so isLarger need not recompute it for every sample.
    long double largestValue = 0;
    bool hasLargest = false;
    std::int64_t scale = 20;
    std::array<std::int64_t, FlowPoints> thresholds{};
    long double ratedValue = 1;
    qint64 intervals = 0;
    std::int64_t shortest = 0;
    std::int64_t longest = 0;
    // The median interval doubled, in the same half units as the weights; a gap and the last
    // sample each get this much.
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
    // The count of reasons is not itself a reason and gives an empty text.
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

// Reads the log only up to its header, with the same line rules as readHeader, so columns can be
// offered before an import. A header line that is too long is reported as no header, and error may
// be null.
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
        // first is cleared after the first line, so the byte order mark is skipped only there.
        first = false;
        if (!blankLine(begin, end))
            return headerFields(begin, end, detectDelimiter(begin, end));
    }
}
