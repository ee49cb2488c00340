#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

// A duty cycle from logged data: a CSV or tab-separated text with a header row, one sample a
// row. Each sample's flow is binned to the nearest tenth from 10 % to 100 %, weighted (one per
// sample, or the time to the next sample), and the ten shares are whole percentages that add up
// to exactly 100. The log is read line by line, more than once, and what is kept does not grow
// with its length.

enum class DutyKind {
    Flow,  // the value is the flow: flow fraction = value / rated
    Speed, // the value is the speed, which the flow follows: value / rated
    Power, // the value is the power: (value / rated)^(1/3), the cube law
};

struct DutyImportOptions {
    // The value column: a name of the header row (any case) or its number from 1. Empty: the
    // first column besides the time column whose value in the first row is a number.
    QString column;
    DutyKind kind = DutyKind::Flow;
    // The rated flow, speed or power, a number with a point ("1450", "37.5"). Empty: the largest
    // value of the log.
    QString rated;
    // The time column (a name or a number from 1), ISO 8601 times ("2026-03-01T08:15:00",
    // with a blank for the T, seconds, fractions and a zone if wanted) or seconds. Empty: every
    // sample weighs the same.
    QString timeColumn;
    // The thousands separator of the counts in the messages.
    QChar thousandsMark = QLatin1Char(',');
};

// Why a row is skipped.
enum DutySkipReason {
    SkipNotANumber,    // the value is not a number
    SkipMissingColumn, // the row has too few fields
    SkipBadTime,       // the time is not one, or not after the time of the row before
    SkipLineTooLong,   // the row is longer than DutyLogMaxLine
    DutySkipReasonCount
};

// No line of a log is longer than this; a longer row is skipped.
constexpr int DutyLogMaxLine = 65536;

struct DutyImportResult {
    bool ok = false; // a duty cycle was found: percent holds it
    // The shares of the time, 100 % flow first, whole numbers that add up to 100.
    std::array<int, 10> percent{};
    qint64 rows = 0;       // the rows below the header (blank lines not counted)
    qint64 samples = 0;    // the rows used
    qint64 offSamples = 0; // samples below 5 % flow, left out
    qint64 gaps = 0;       // times to the next sample longer than ten median intervals
    std::array<qint64, DutySkipReasonCount> skipped{};
    QChar delimiter;     // the one found in the header row: ',', ';', '\t', or none (a null QChar)
    QString valueColumn; // the header's name of the column read
    // What was found beside the duty cycle, one line each: the skipped rows by reason
    // ("312 of 8,760 rows skipped (not a number)"), the samples that were off, the gaps.
    QStringList notes;
    // Why there is no duty cycle (ok is false); the duty cycle in use stays as it is.
    QString error;
};

// Reads the log from a file (a regular file only) or from its bytes.
DutyImportResult importDutyCycle(const QString& fileName, const DutyImportOptions& options);
DutyImportResult importDutyCycleData(const QByteArray& data, const DutyImportOptions& options);

// The names of the header row of a log, to choose the columns from; empty, with the reason,
// when there is none.
QStringList dutyLogColumns(const QString& fileName, QString* error = nullptr);

// The reason's words in the messages: "not a number", "missing column", "bad time",
// "line too long".
QString dutySkipReasonText(DutySkipReason reason);
