/*
 * Builds one row of cells per calculated project and writes a list of such rows either as CSV or
 * as a one-sheet workbook, each followed by a totals row. The Columns table describes the row.
 * portfolioRow pushes exactly one cell per entry, in its order. totals sums the entries marked
 * summed, and both writers take names, headings and styles from it by index. Every row must
 * therefore hold ColumnCount cells aligned with Columns. A cell's kind lets the writers tell a
 * method the application lacks (Empty) from one that could not be calculated (Unavailable).
 */
#include "exchange/Portfolio.h"

#include "calc/ControlMethods.h"
#include "exchange/Csv.h"
#include "exchange/XlsxWorkbook.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

using Style = XlsxWorkbook::Style;

// The methods whose yearly cost has a column, by their key; "" is no speed control.
constexpr const char* CostKeys[] = {"", "Vfd", "Damper", "Vane", "Valve", "Custom1", "Custom2"};

enum Compared { AgainstNoControl, AgainstThrottling };

// One column of the table. name is its CSV header and heading its workbook header. style is the
// workbook number format for its numbers. summed says whether the totals row adds it up.
struct Column {
    const char* name;
    const char* heading; // %1: the name of a user curve
    Style style;
    bool summed;
};

// clang-format off
constexpr Column Columns[] = {
    {"file",                    "File",                                         Style::Text,          false},
    {"project",                 "Project",                                      Style::Text,          false},
    {"application",             "Application",                                  Style::Text,          false},
    {"motor_hp",                "Motor HP",                                     Style::Decimal,       true},
    {"annual_cost_no_control",  "Annual Cost: No Speed Control",                Style::Money,         true},
    {"annual_cost_vfd",         "Annual Cost: Variable Frequency Drive",        Style::Money,         true},
    {"annual_cost_damper",      "Annual Cost: Outlet Damper Control",           Style::Money,         true},
    {"annual_cost_vane",        "Annual Cost: Inlet Vane Control",              Style::Money,         true},
    {"annual_cost_valve",       "Annual Cost: Throttling Valve Control",        Style::Money,         true},
    {"annual_cost_custom1",     "Annual Cost: %1",                              Style::Money,         true},
    {"annual_cost_custom2",     "Annual Cost: %1",                              Style::Money,         true},
    {"drive_cost",              "Drive Cost",                                   Style::Money,         true},
    {"savings_no_control",      "Savings against No Speed Control",             Style::Money,         true},
    {"savings_throttling",      "Savings against Damper or Valve",              Style::Money,         true},
    {"payback_no_control",      "Payback against No Speed Control",             Style::Years,         false},
    {"payback_throttling",      "Payback against Damper or Valve",              Style::Years,         false},
    {"kwh_saved_no_control",    "kWh Saved per Year against No Speed Control",  Style::Whole,         true},
    {"kwh_saved_throttling",    "kWh Saved per Year against Damper or Valve",   Style::Whole,         true},
    {"co2_saved_kg_no_control", "kg CO2 Saved per Year against No Speed Control", Style::Whole,       true},
    {"co2_saved_kg_throttling", "kg CO2 Saved per Year against Damper or Valve", Style::Whole,        true},
    {"npv_no_control",          "NPV against No Speed Control",                 Style::Money,         true},
    {"npv_throttling",          "NPV against Damper or Valve",                  Style::Money,         true},
};
// clang-format on
constexpr int ColumnCount = static_cast<int>(std::size(Columns));

PortfolioCell number(double value) {
    return {PortfolioCell::Number, value, {}};
}
PortfolioCell text(const QString& value) {
    return {PortfolioCell::Text, 0, value};
}
// Marks an amount that exists for the application but could not be calculated; the workbook shows
// UnavailableText for it and the CSV an empty field.
PortfolioCell unavailable() {
    return {PortfolioCell::Unavailable, 0, {}};
}
// A missing value gives a default cell of kind Empty, not Unavailable, so it stays blank in both
// writers.
PortfolioCell optionalNumber(const std::optional<double>& value) {
    return value ? number(*value) : PortfolioCell{};
}

// Linear search comparing the C strings of the keys; a null result means the application has no
// method with that key.
const ControlMethod* methodWithKey(const ApplicationMethods& application, const char* key) {
    for (const ControlMethod& method : application.methods)
        if (qstrcmp(method.key, key) == 0)
            return &method;
    return nullptr;
}

// The damper of a fan, the valve of a pump: the first method that throttles.
const ControlMethod& throttling(const ApplicationMethods& application) {
    // The result is dereferenced without a check, so the application must hold at least one method
    // that is neither the drive nor a user curve.
    return *std::find_if(application.methods.begin(), application.methods.end(),
                         [](const ControlMethod& m) { return !m.isDrive() && !m.userCurve; });
}

// The yearly total of a method ("" no speed control), when it has one.
std::optional<double> totalOf(const ProjectEstimate& e, const ControlMethod* method) {
    // A null method stands for no speed control and reads the across-line fields. Otherwise the
    // method's member pointers select its own availability flag and total inside CalcResults.
    const CalcResults& r = e.results;
    if (!method)
        return r.AcrossLineAvailable ? std::optional<double>(r.AcrossLineTotalCost) : std::nullopt;
    return r.*method->available ? std::optional<double>(r.*method->totalCost) : std::nullopt;
}

// Matches by address, so the method must come from the same ApplicationMethods table the lifetime
// figures were computed with; nullptr finds the no-speed-control entry.
const MethodLifetime* lifetimeOf(const ProjectEstimate& e, const ControlMethod* method) {
    for (const MethodLifetime& m : e.lifetime.methods)
        if (m.method == method)
            return &m;
    return nullptr;
}

} // namespace

QStringList portfolioColumns() {
    QStringList names;
    for (const Column& column : Columns)
        names << QString::fromLatin1(column.name);
    return names;
}

// Cells are pushed in the exact order of Columns: three texts, motor power, seven yearly costs,
// drive cost, then the savings, payback, kWh, CO2 and NPV pairs (22 in all).
PortfolioRow portfolioRow(const ProjectEstimate& e) {
    const ApplicationMethods& application = applicationMethods(e.app);
    const CalcResults& r = e.results;
    PortfolioRow row;
    row.cells.reserve(ColumnCount);
    row.cells.push_back(text(e.fileName));
    row.cells.push_back(text(e.projectName));
    row.cells.push_back(text(QString::fromLatin1(application.name)));
    row.cells.push_back(number(r.MotorHP));
    for (const char* key : CostKeys) {
        // An empty key ("" in CostKeys) tests false on its first character and stands for no speed
        // control, passed on as a null method.
        const ControlMethod* method = *key ? methodWithKey(application, key) : nullptr;
        // A named key the application does not have gives an Empty cell, e.g. "Vane" for an
        // application whose methods lack that key.
        if (*key && !method) {
            row.cells.emplace_back(); // the application has no such method
            continue;
        }
        const std::optional<double> total = totalOf(e, method);
        row.cells.push_back(total ? number(*total) : unavailable());
    }
    row.cells.push_back(number(r.DriveCost));

    // Savings are the compared method's yearly total less the drive's, e.g. 12000 without control
    // and 7000 with the drive give 5000. Either total missing leaves the saving unavailable.
    const std::optional<double> drive = totalOf(e, &application.drive());
    const ControlMethod* against[] = {nullptr, &throttling(application)};
    std::optional<double> savings[2];
    for (int i = 0; i < 2; ++i) {
        const std::optional<double> total = totalOf(e, against[i]);
        if (total && drive)
            savings[i] = *total - *drive;
        row.cells.push_back(savings[i] ? number(*savings[i]) : unavailable());
    }
    // A payback needs a saving. The incentive passed is MotorHP × IncentivePerHP, e.g. 50 HP at 20
    // per HP gives 1000, along with the drive cost and the incentive kind.
    for (const std::optional<double>& saved : savings) {
        if (!saved) {
            row.cells.push_back(unavailable());
            continue;
        }
        const PaybackFigure figure =
            paybackFigure(*saved, r.MotorHP * r.IncentivePerHP, r.DriveCost, e.incentive);
        row.cells.push_back(figure.kind == PaybackKind::Years ? number(figure.years)
                            : figure.kind == PaybackKind::Immediate
                                ? text(QStringLiteral("Immediate"))
                                : text(QStringLiteral("Never")));
    }
    // figure 0 is kWh, 1 is CO2 and 2 is NPV. The inner loop over `against` yields the no-control
    // and throttling pair of each, matching the column order.
    for (int figure = 0; figure < 3; ++figure) {
        for (const ControlMethod* method : against) {
            const MethodLifetime* m = lifetimeOf(e, method);
            if (!m || !m->available) {
                row.cells.push_back(unavailable());
                continue;
            }
            // An available method whose figure is absent gets an Empty cell through
            // optionalNumber.
            row.cells.push_back(optionalNumber(figure == 0   ? m->KWhSaved
                                               : figure == 1 ? m->CO2SavedKg
                                                             : m->NPV));
        }
    }
    return row;
}

namespace {

// The sums of the summed columns over the rows, in row order; none for a column without
// a number.
std::vector<std::optional<double>> totals(const QList<PortfolioRow>& rows) {
    // A sum stays empty until the first Number cell, so a column holding only empty or unavailable
    // cells gets no total rather than 0. Every row must have a cell at each column index.
    std::vector<std::optional<double>> sums(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c) {
        if (!Columns[c].summed)
            continue;
        std::optional<double> sum;
        for (const PortfolioRow& row : rows) {
            const PortfolioCell& cell = row.cells[static_cast<std::size_t>(c)];
            if (cell.kind == PortfolioCell::Number)
                sum = sum.value_or(0) + cell.number;
        }
        sums[static_cast<std::size_t>(c)] = sum;
    }
    return sums;
}

} // namespace

QByteArray portfolioCsv(const QList<PortfolioRow>& rows) {
    QByteArray csv = csvRecord(portfolioColumns());
    for (const PortfolioRow& row : rows) {
        QStringList fields;
        for (const PortfolioCell& cell : row.cells) {
            switch (cell.kind) {
            case PortfolioCell::Number:
                // roundTripText gives the shortest text that reads back as the same double.
                fields << roundTripText(cell.number);
                break;
            case PortfolioCell::Text:
                fields << csvText(cell.text);
                break;
            // Empty and unavailable cells both become empty fields, so the CSV does not tell them
            // apart.
            case PortfolioCell::Empty:
            case PortfolioCell::Unavailable:
                fields << QString();
                break;
            }
        }
        csv += csvRecord(fields);
    }
    // The label takes the file column, so the sums start at column 1; column 0 is never summed
    // anyway.
    QStringList total{QStringLiteral("Total")};
    const std::vector<std::optional<double>> sums = totals(rows);
    for (int c = 1; c < ColumnCount; ++c) {
        const auto& sum = sums[static_cast<std::size_t>(c)];
        total << (sum ? roundTripText(*sum) : QString());
    }
    csv += csvRecord(total);
    return csv;
}

QByteArray portfolioXlsx(const QList<PortfolioRow>& rows, const SetupOptions& setup,
                         const NumberMarks& marks, QString* error) {
    XlsxWorkbook book(marks.CurrencySymbol);
    const int sheet = book.addSheet(QStringLiteral("Summary"));
    // A failed workbook or a negative sheet index ends the export with the workbook's error text
    // and empty bytes.
    if (!book.isValid() || sheet < 0) {
        if (error)
            *error = book.errorText();
        return {};
    }
    // A name that is blank after trimming is replaced by a numbered default, so a heading never
    // reads "Annual Cost: ".
    const QString customNames[2] = {
        setup.Custom1Name.trimmed().isEmpty() ? QStringLiteral("Custom Control 1")
                                              : setup.Custom1Name,
        setup.Custom2Name.trimmed().isEmpty() ? QStringLiteral("Custom Control 2")
                                              : setup.Custom2Name};
    // Headings with %1 take the names in table order: the first (custom1) gets customNames[0], the
    // second customNames[1]. Columns holds exactly two such headings.
    int custom = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        QString heading = QString::fromLatin1(Columns[c].heading);
        if (heading.contains(QLatin1String("%1")))
            heading = heading.arg(customNames[custom++]);
        book.text(sheet, 0, c, heading, Style::Heading);
        // The file and project columns get the wider width.
        book.columnWidth(sheet, c, c < 2 ? 30 : 18);
    }
    int r = 1;
    for (const PortfolioRow& row : rows) {
        for (int c = 0; c < ColumnCount; ++c) {
            const PortfolioCell& cell = row.cells[static_cast<std::size_t>(c)];
            switch (cell.kind) {
            case PortfolioCell::Number:
                book.number(sheet, r, c, cell.number, Columns[c].style);
                break;
            case PortfolioCell::Text:
                book.text(sheet, r, c, cell.text);
                break;
            case PortfolioCell::Unavailable:
                book.text(sheet, r, c, UnavailableText);
                break;
            case PortfolioCell::Empty:
                break;
            }
        }
        ++r;
    }
    // r now points one past the last project row, so the totals follow directly.
    book.text(sheet, r, 0, QStringLiteral("Total"), Style::Heading);
    const std::vector<std::optional<double>> sums = totals(rows);
    for (int c = 1; c < ColumnCount; ++c)
        if (const auto& sum = sums[static_cast<std::size_t>(c)])
            book.number(sheet, r, c, *sum, Columns[c].style);
    // Empty bytes mean finish failed; the reason is passed on only when the caller gave a place
    // for it.
    QByteArray bytes = book.finish();
    if (bytes.isEmpty() && error)
        *error = book.errorText();
    return bytes;
}
