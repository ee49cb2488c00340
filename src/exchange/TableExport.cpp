/*
 * Writes one project's estimate as a CSV table, with a record per method and flow point, or as a
 * workbook. The workbook holds a summary sheet followed by one sheet per method of the
 * application. It also maps the save dialog's filters and file suffixes to the two formats through
 * the Formats table. Sheet wraps a workbook sheet with a row cursor: writers put cells into
 * columns of the current row, then call next to move down. writeEstimateTable builds the bytes
 * first and writes the file only when they are not empty.
 */
#include "exchange/TableExport.h"

#include "calc/ControlMethods.h"
#include "core/AnalysisInputs.h"
#include "core/ApplicationKind.h"
#include "core/AtomicFile.h"
#include "exchange/Csv.h"
#include "exchange/XlsxWorkbook.h"

#include <QFileInfo>

#include <optional>

namespace {

using Style = XlsxWorkbook::Style;

struct FormatInfo {
    TableFormat format;
    const char* suffix;
    const char* filter;
};

// The order of this table is the order of the filters offered by tableFilters.
constexpr FormatInfo Formats[] = {
    {TableFormat::Xlsx, "xlsx", "Excel workbook (*.xlsx)"},
    {TableFormat::Csv, "csv", "CSV table (*.csv)"},
};

QString number(double value) {
    return roundTripText(value);
}

// The name of a method as the pages show it; a user curve without a name is called by its
// number.
QString methodCaption(const ControlMethod& method, const SetupOptions& setup) {
    // A caption that is blank after trimming falls back to the user curve's number, e.g. userCurve
    // 2 gives "Custom Control 2".
    QString caption = method.costText(setup);
    if (!caption.trimmed().isEmpty())
        return caption;
    return QStringLiteral("Custom Control %1").arg(method.userCurve);
}

// Writes a sheet row by row.
class Sheet {
public:
    // Keeps a reference to the workbook, so a Sheet must not outlive it; writing starts at row 0.
    Sheet(XlsxWorkbook& workbook, int sheet) : book(workbook), index(sheet) {}
    void text(int column, const QString& text, Style style = Style::Text) {
        book.text(index, row, column, text, style);
    }
    void number(int column, double value, Style style) {
        book.number(index, row, column, value, style);
    }
    // An absent value leaves the cell blank instead of writing a number.
    void optional(int column, const std::optional<double>& value, Style style) {
        if (value)
            number(column, *value, style);
    }
    // Writes the texts from column 0 onward in the heading style, then moves to the next row.
    void headings(const QStringList& texts) {
        for (int column = 0; column < texts.size(); ++column)
            text(column, texts[column], Style::Heading);
        next();
    }
    void next(int rows = 1) { row += rows; }
    // Widths are applied to consecutive columns starting at column 0.
    void widths(std::initializer_list<double> widths) {
        int column = 0;
        for (double width : widths)
            book.columnWidth(index, column++, width);
    }

private:
    XlsxWorkbook& book;
    int index;
    int row = 0;
};

// The incentive amount is MotorHP × IncentivePerHP, the same as in the portfolio row. Any kind not
// handled by the switch ends at the "Never" text below it.
void paybackCell(Sheet& sheet, int column, double savings, const ProjectEstimate& e) {
    const PaybackFigure figure = paybackFigure(
        savings, e.results.MotorHP * e.results.IncentivePerHP, e.results.DriveCost, e.incentive);
    switch (figure.kind) {
    case PaybackKind::Years:
        sheet.number(column, figure.years, Style::Years);
        return;
    case PaybackKind::Immediate:
        sheet.text(column, QStringLiteral("Immediate"));
        return;
    case PaybackKind::Never:
        break;
    }
    sheet.text(column, QStringLiteral("Never"));
}

// Layout from the top: project, file and application lines, one blank row, the input table, a
// blank row, the yearly cost table, a blank row, and the lifetime table.
void summarySheet(XlsxWorkbook& book, const ProjectEstimate& e) {
    Sheet sheet(book, book.addSheet(QStringLiteral("Summary")));
    sheet.widths({34, 16, 24, 16, 22, 16, 16, 20});
    const CalcResults& r = e.results;
    const QString symbol = e.marks.CurrencySymbol;

    sheet.text(0, QStringLiteral("Project"), Style::Heading);
    sheet.text(1, e.projectName);
    sheet.next();
    sheet.text(0, QStringLiteral("File"), Style::Heading);
    sheet.text(1, e.fileName);
    sheet.next();
    sheet.text(0, QStringLiteral("Application"), Style::Heading);
    sheet.text(1, applicationTitle(e.app));
    sheet.next(2);

    sheet.headings({QStringLiteral("Input"), QStringLiteral("Value"), QStringLiteral("Unit")});
    // Each input takes one row: label, value in its style, and unit.
    auto input = [&sheet](const QString& label, double value, Style style, const QString& unit) {
        sheet.text(0, label);
        sheet.number(1, value, style);
        sheet.text(2, unit);
        sheet.next();
    };
    input(QStringLiteral("Hours per day"), r.HoursPerDay, Style::Plain, QStringLiteral("hours"));
    input(QStringLiteral("Days per week"), r.DaysPerWeek, Style::Plain, QStringLiteral("days"));
    input(QStringLiteral("Weeks per year"), r.WeeksPerYear, Style::Plain, QStringLiteral("weeks"));
    input(QStringLiteral("Annual hours"), r.AnnualHours, Style::Whole,
          QStringLiteral("hours per year"));
    input(QStringLiteral("Energy price"), r.EnergyPrice, Style::Price,
          symbol + QStringLiteral(" per kWh"));
    input(QStringLiteral("Motor power"), r.MotorHP, Style::Decimal, QStringLiteral("HP"));
    input(QStringLiteral("Motor efficiency"), r.MotorEfficiency, Style::Share, QString());
    input(QStringLiteral("Drive efficiency"), r.DriveEfficiency, Style::Share, QString());
    input(QStringLiteral("Incentive"), r.IncentivePerHP, Style::MoneyCents,
          symbol + QStringLiteral(" per HP, ") +
              (e.incentive == IncentiveKind::OneTime ? QStringLiteral("one-time")
                                                     : QStringLiteral("yearly")));
    input(QStringLiteral("Drive cost"), r.DriveCost, Style::Money, symbol);
    // The analysis inputs are read from the lifetime figures through each input's member pointer,
    // so they show the values the lifetime run used.
    for (int i = 0; i < AnalysisInputCount; ++i) {
        const AnalysisInput& in = analysisInput(i);
        input(QString::fromLatin1(in.label), e.lifetime.inputs.*in.value, Style::Plain,
              QString::fromLatin1(in.unit));
    }
    sheet.next();

    // The results page: cost of every method, the drive's savings and paybacks.
    const ApplicationMethods& application = applicationMethods(e.app);
    const ControlMethod& drive = application.drive();
    const bool driveAvailable = r.*drive.available;
    const double driveTotal = r.*drive.totalCost;
    sheet.headings({QStringLiteral("Annual Energy Cost"), QStringLiteral("Annual Cost"),
                    QStringLiteral("Savings with the Drive"), QStringLiteral("Payback")});
    // A compared row adds the saving against the drive (total − driveTotal) and its payback. These
    // need both this method and the drive to be available; otherwise both cells show
    // UnavailableText.
    auto costRow = [&](const QString& caption, bool available, double total, bool compared) {
        sheet.text(0, caption);
        if (!available) {
            sheet.text(1, UnavailableText);
        } else {
            sheet.number(1, total, Style::Money);
        }
        if (compared) {
            if (available && driveAvailable) {
                sheet.number(2, total - driveTotal, Style::Money);
                paybackCell(sheet, 3, total - driveTotal, e);
            } else {
                sheet.text(2, UnavailableText);
                sheet.text(3, UnavailableText);
            }
        }
        sheet.next();
    };
    // No speed control is always listed and compared, whatever the setup enables.
    costRow(QStringLiteral("No Speed Control"), r.AcrossLineAvailable, r.AcrossLineTotalCost, true);
    for (const ControlMethod& method : application.methods) {
        // Only methods the setup enables appear here. The drive's own row passes compared as
        // false, so it gets no saving against itself.
        if (method.enabled(e.setup))
            costRow(methodCaption(method, e.setup), r.*method.available, r.*method.totalCost,
                    !method.isDrive());
    }
    sheet.next();

    // The lifetime figures of the drive against every method, both user curves included.
    sheet.headings({QStringLiteral("Lifetime and Emissions"), QStringLiteral("Annual kWh"),
                    QStringLiteral("kWh Saved per Year"), QStringLiteral("kg CO2 Saved per Year"),
                    QStringLiteral("Net Lifetime Savings"), QStringLiteral("NPV"),
                    QStringLiteral("Rate of Return"), QStringLiteral("Discounted Payback")});
    sheet.text(0, methodCaption(drive, e.setup));
    // The drive's yearly kWh is optional; without it the cell shows UnavailableText.
    if (e.lifetime.DriveAnnualKWh)
        sheet.number(1, *e.lifetime.DriveAnnualKWh, Style::Whole);
    else
        sheet.text(1, UnavailableText);
    sheet.next();
    // Unlike the cost table, every entry of the lifetime result is listed, whether enabled or not;
    // a null method is the no-speed-control entry.
    for (const MethodLifetime& m : e.lifetime.methods) {
        sheet.text(0, m.method ? methodCaption(*m.method, e.setup)
                               : QStringLiteral("No Speed Control"));
        // An unavailable method gets only the text in column 1, and the rest of its row stays
        // blank.
        if (!m.available) {
            sheet.text(1, UnavailableText);
            sheet.next();
            continue;
        }
        sheet.optional(1, m.AnnualKWh, Style::Whole);
        sheet.optional(2, m.KWhSaved, Style::Whole);
        sheet.optional(3, m.CO2SavedKg, Style::Whole);
        sheet.optional(4, m.NetLifetimeSavings, Style::Money);
        sheet.optional(5, m.NPV, Style::Money);
        sheet.optional(6, m.IRRPercent, Style::PercentNumber);
        sheet.optional(7, m.DiscountedPaybackYears, Style::Years);
        sheet.next();
    }
}

// The calculation overview of one method: the ten flow points and the totals.
void methodSheet(XlsxWorkbook& book, const ProjectEstimate& e, const ControlMethod& method) {
    // The sheet is named after the method's caption, so two methods with the same caption would
    // ask for the same sheet name.
    const QString caption = methodCaption(method, e.setup);
    Sheet sheet(book, book.addSheet(caption));
    sheet.widths({12, 10, 16, 12, 14, 16});
    const CalcResults& r = e.results;
    const ApplicationMethods& application = applicationMethods(e.app);
    const bool available = r.*method.available;
    sheet.text(0, caption + QStringLiteral(", ") + applicationTitle(e.app), Style::Heading);
    sheet.next();
    sheet.headings({QStringLiteral("Flow %"), QStringLiteral("Time %"),
                    QStringLiteral("Hours per Year"), QStringLiteral("Shaft HP"),
                    QStringLiteral("Cost per Hour"), QStringLiteral("Annual Cost")});
    // Duty shares and hours come from the arrays of the project's application, chosen through
    // member pointers.
    const auto& duty = r.*application.dutyPercent;
    const PointArray& hours = r.*application.hours;
    // The total is summed from the shown duty shares, e.g. ten shares of 10 give 100, rather than
    // taken from a stored total.
    int dutyTotal = 0;
    for (int k = 0; k < FlowPointCount; ++k) {
        const auto point = static_cast<std::size_t>(k);
        sheet.number(0, flowPercent(k), Style::Plain);
        sheet.number(1, duty[point], Style::Plain);
        sheet.number(2, hours[point], Style::Hours);
        // For an unavailable method, columns 3 to 5 show UnavailableText on every flow row and the
        // total row.
        if (available) {
            sheet.number(3, (r.*method.hp)[point], Style::Decimal);
            sheet.number(4, (r.*method.costPerHour)[point], Style::MoneyCents);
            sheet.number(5, (r.*method.annualCost)[point], Style::MoneyCents);
        } else {
            for (int column = 3; column <= 5; ++column)
                sheet.text(column, UnavailableText);
        }
        dutyTotal += duty[point];
        sheet.next();
    }
    sheet.text(0, QStringLiteral("Total"), Style::Heading);
    sheet.number(1, dutyTotal, Style::Plain);
    sheet.number(2, r.*application.totalHours, Style::Hours);
    if (available)
        sheet.number(5, r.*method.totalCost, Style::MoneyCents);
    else
        sheet.text(5, UnavailableText);
}

} // namespace

QStringList tableFilters() {
    QStringList filters;
    for (const FormatInfo& format : Formats)
        filters << QString::fromLatin1(format.filter);
    return filters;
}

// The filter must match the text of a Formats entry exactly; otherwise format is left unchanged
// and false is returned.
bool tableFormatOfFilter(const QString& filter, TableFormat* format) {
    for (const FormatInfo& info : Formats) {
        if (filter == QLatin1String(info.filter)) {
            *format = info.format;
            return true;
        }
    }
    return false;
}

bool tableFormatOfFile(const QString& fileName, TableFormat* format) {
    // The suffix is lowercased, so "Report.XLSX" maps to the workbook format.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const FormatInfo& info : Formats) {
        if (suffix == QLatin1String(info.suffix)) {
            *format = info.format;
            return true;
        }
    }
    return false;
}

// An empty text for a format missing from Formats.
QString tableSuffix(TableFormat format) {
    for (const FormatInfo& info : Formats)
        if (info.format == format)
            return QString::fromLatin1(info.suffix);
    return {};
}

// Every method of the application is written, whether enabled or not. Flow and time shares use
// plain number text and the rest round-trip text. An unavailable method keeps its rows with the
// three computed fields empty.
QByteArray estimateCsv(const ProjectEstimate& e) {
    QByteArray csv = csvRecord({QStringLiteral("method"), QStringLiteral("flow_percent"),
                                QStringLiteral("time_percent"), QStringLiteral("hours"),
                                QStringLiteral("shaft_hp"), QStringLiteral("cost_per_hour"),
                                QStringLiteral("annual_cost")});
    const CalcResults& r = e.results;
    const ApplicationMethods& application = applicationMethods(e.app);
    const auto& duty = r.*application.dutyPercent;
    const PointArray& hours = r.*application.hours;
    for (const ControlMethod& method : application.methods) {
        const bool available = r.*method.available;
        for (int k = 0; k < FlowPointCount; ++k) {
            const auto point = static_cast<std::size_t>(k);
            csv += csvRecord({QString::fromLatin1(method.key), QString::number(flowPercent(k)),
                              QString::number(duty[point]), number(hours[point]),
                              available ? number((r.*method.hp)[point]) : QString(),
                              available ? number((r.*method.costPerHour)[point]) : QString(),
                              available ? number((r.*method.annualCost)[point]) : QString()});
        }
    }
    return csv;
}

// The summary sheet is added first so it opens as the first sheet; method sheets follow in the
// application's method order.
QByteArray estimateXlsx(const ProjectEstimate& e, QString* error) {
    XlsxWorkbook book(e.marks.CurrencySymbol);
    if (!book.isValid()) {
        if (error)
            *error = book.errorText();
        return {};
    }
    summarySheet(book, e);
    for (const ControlMethod& method : applicationMethods(e.app).methods)
        methodSheet(book, e, method);
    QByteArray bytes = book.finish();
    if (bytes.isEmpty() && error)
        *error = book.errorText();
    return bytes;
}

QByteArray estimateTable(const ProjectEstimate& estimate, TableFormat format, QString* error) {
    // Every format other than Csv produces a workbook; error is only set on the workbook path.
    return format == TableFormat::Csv ? estimateCsv(estimate) : estimateXlsx(estimate, error);
}

bool writeEstimateTable(const QString& fileName, TableFormat format,
                        const ProjectEstimate& estimate, QString* error) {
    const QByteArray bytes = estimateTable(estimate, format, error);
    // Empty bytes end the call with false before any file is written; a CSV table always has at
    // least its header.
    return !bytes.isEmpty() && writeFileTellingError(fileName, bytes, error);
}
