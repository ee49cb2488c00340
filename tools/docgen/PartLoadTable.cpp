/*
 * Replaces each part-load block in a Markdown text with a Markdown table. expandPartLoadTables
 * cuts out each block between its marker and the next closer and hands each non-blank line to
 * readColumn. readColumn splits the heading from the source and fills ten percentages, either from
 * programPartLoad or from ten numbers written in the line. tableText then writes one row per flow
 * point, from 100 % down to 10 %. programPartLoad runs the energy model with unit efficiencies so
 * that its horsepower reads as percent.
 */
#include "PartLoadTable.h"

#include "calc/EnergyModel.h"
#include "core/Numbers.h"
#include "core/Settings.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString BlockStart = QStringLiteral("<!-- part-load");
const QString BlockEnd = QStringLiteral("-->");

struct Column {
    QString heading;
    double percent[10];
};

bool readColumn(const QString& line, Column* column, QString* error) {
    const int bar = line.indexOf(QLatin1Char('|'));
    // No bar, or a bar at the very start (an empty heading), is rejected.
    if (bar <= 0) {
        *error = QStringLiteral("a part-load line needs \"heading | source\": ") + line;
        return false;
    }
    column->heading = line.left(bar).trimmed();
    const QString source = line.mid(bar + 1).trimmed();
    if (source.startsWith(QLatin1String("program "))) {
        // mid(8) drops the eight characters of "program ", so "program vane" looks up "vane".
        if (programPartLoad(source.mid(8).trimmed(), column->percent))
            return true;
        *error = QStringLiteral("unknown program curve: ") + source;
        return false;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Runs of blanks count as one separator, so values may be aligned with extra spaces.
    const QStringList values = source.split(blanks, Qt::SkipEmptyParts);
    if (values.size() != 10) {
        *error = QStringLiteral("a published curve needs ten values: ") + line;
        return false;
    }
    for (int k = 0; k < 10; ++k)
        if (!parseWellFormedNumber(values[k], &column->percent[k])) {
            *error = QStringLiteral("not a number: ") + values[k];
            return false;
        }
    return true;
}

QString tableText(const QList<Column>& columns) {
    QString text = QStringLiteral("| Flow |");
    QString rule = QStringLiteral("|---:|");
    for (const Column& column : columns) {
        text += QLatin1Char(' ') + column.heading + QStringLiteral(" |");
        rule += QStringLiteral("---:|");
    }
    text += QLatin1Char('\n') + rule + QLatin1Char('\n');
    for (int k = 0; k < 10; ++k) {
        // Row k is flow (10 - k) * 10: k = 0 gives 100 %, k = 9 gives 10 %, the order in which
        // published values are written.
        text += QStringLiteral("| %1 % |").arg((10 - k) * 10);
        for (const Column& column : columns)
            text += QLatin1Char(' ') + formatFixed(column.percent[k], 1) + QStringLiteral(" |");
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace

bool programPartLoad(const QString& method, double (&percent)[10]) {
    // The model's own arithmetic on a 100 HP motor gives the shaft power in percent.
    EnergyInputs in;
    // With 100 HP and both efficiencies at 1, result.HP[k] is the percent of full shaft power with
    // no motor or drive loss.
    in.MotorHP = 100;
    in.MotorEfficiency = 1;
    in.DriveEfficiency = 1;
    const PointArray hours{};
    MethodResult result;
    if (method == QLatin1String("drive")) {
        result = computeDrive(in, hours);
    } else {
        int curve = -1;
        if (method == QLatin1String("damper"))
            curve = CurveDamper;
        else if (method == QLatin1String("vane"))
            curve = CurveVane;
        else if (method == QLatin1String("valve"))
            curve = CurveValve;
        if (curve < 0)
            return false;
        PointArray defaults{};
        for (int k = 0; k < 10; ++k)
            defaults[k] = curveSetting(curve, k).defaultNumber();
        result = computeCurveMethod(in, defaults, hours);
    }
    for (int k = 0; k < 10; ++k)
        percent[k] = result.HP[k];
    // If the model reports no result, the caller treats the method like an unknown one.
    return result.Available;
}

QString expandPartLoadTables(const QString& markdown, QString* error) {
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = markdown.indexOf(BlockStart, from);
        if (start < 0)
            break;
        // The first closer after the marker ends the block, so a block cannot contain that closer.
        const qsizetype end = markdown.indexOf(BlockEnd, start);
        if (end < 0) {
            *error = QStringLiteral("a part-load block is not closed");
            return {};
        }
        out += markdown.mid(from, start - from);
        const QStringList lines =
            markdown.mid(start + BlockStart.size(), end - start - BlockStart.size())
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QList<Column> columns;
        for (const QString& line : lines) {
            // Lines that are blank but not empty, such as a lone carriage return, are skipped here
            // rather than by the split.
            if (line.trimmed().isEmpty())
                continue;
            Column column;
            if (!readColumn(line, &column, error))
                return {};
            columns.append(column);
        }
        if (columns.isEmpty()) {
            *error = QStringLiteral("a part-load block names no column");
            return {};
        }
        out += tableText(columns);
        // Scanning resumes after the closer, so the text between blocks is copied unchanged by the
        // next pass or by the final append.
        from = end + BlockEnd.size();
    }
    out += markdown.mid(from);
    return out;
}
