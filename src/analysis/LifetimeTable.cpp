/*
 * Turns a LifetimeResult into text for the lifetime table: column titles and descriptions, a row
 * of cells for each shown method, and the labelled value of each analysis input. lifetimeRows
 * walks the result's methods in order. It makes a row for no speed control, then a drive row that
 * carries only the drive's yearly kWh, then a row for each other method switched on in the setup.
 * Missing figures become fixed words such as None or Beyond service life instead of numbers.
 */
#include "analysis/LifetimeTable.h"

#include "calc/ControlMethods.h"
#include "calc/ResultsPage.h"
#include "calc/Savings.h"
#include "core/Numbers.h"

#include <algorithm>

namespace {

// Values pass through float on their way to FormatThousands, so the table shows about seven
// significant digits.
QString amount(int decimals, double value) {
    return FormatThousands(decimals, static_cast<float>(value));
}

// The labels and units of the five inputs, in the order of AnalysisInputId.
struct InputCaption {
    const char* label;
    const char* unit;
};
// Indexed by the same id as analysisInput, so the order here must stay that of AnalysisInputId.
constexpr InputCaption InputCaptions[AnalysisInputCount] = {
    {"Static Head:", "% of design head"},       {"Service Life:", "Years"},
    {"Energy Price Escalation:", "% per year"}, {"Discount Rate:", "% per year"},
    {"Emission Factor:", "kg CO2 per kWh"},
};

LifetimeRow methodRow(const MethodLifetime& figures, const QString& caption, int slot) {
    LifetimeRow row;
    row.method = caption;
    row.slot = slot;
    // An unavailable method shows UnavailableText in every column, so none of the optionals below
    // is read while empty.
    if (!figures.available) {
        row.cells.fill(UnavailableText);
        return row;
    }
    row.cells[ColumnAnnualKWh] = amount(0, *figures.AnnualKWh);
    row.cells[ColumnKWhSaved] = amount(0, *figures.KWhSaved);
    // Kilograms to tonnes: 2,500 kg shows as 2.5.
    row.cells[ColumnCO2Saved] = amount(1, *figures.CO2SavedKg / 1000);
    row.cells[ColumnNetLifetimeSavings] = moneyText(*figures.NetLifetimeSavings);
    row.cells[ColumnNPV] = moneyText(*figures.NPV);
    row.cells[ColumnIRR] = irrText(figures.IRRPercent);
    row.cells[ColumnDiscountedPayback] = discountedPaybackText(figures.DiscountedPaybackYears);
    return row;
}

} // namespace

QString lifetimeColumnTitle(int column) {
    static const char* const Titles[LifetimeColumnCount] = {
        "Yearly\nkWh",        "kWh\nSaved",      "CO2 Avoided\n(t/year)", "Net Lifetime\nSavings",
        "Net Present\nValue", "Rate of\nReturn", "Discounted\nPayback"};
    // Columns out of range give an empty title instead of reading past the array.
    return column >= 0 && column < LifetimeColumnCount ? QString::fromLatin1(Titles[column])
                                                       : QString();
}

QString lifetimeColumnDescription(int column) {
    static const char* const Descriptions[LifetimeColumnCount] = {
        "The energy the method uses in a year, in kWh.",
        "The energy the drive saves in a year against the method, in kWh.",
        "The carbon dioxide the drive avoids in a year against the method, in tonnes: the kWh "
        "saved times the emission factor.",
        "The savings of every year of the service life, growing with the energy price, less "
        "the drive's cost.",
        "The net present value (NPV): the savings of every year discounted to today, less the "
        "drive's cost.",
        "The internal rate of return (IRR): the discount rate at which the savings just repay "
        "the drive's cost.",
        "The years until the discounted savings repay the drive's cost.",
    };
    return column >= 0 && column < LifetimeColumnCount ? QString::fromLatin1(Descriptions[column])
                                                       : QString();
}

QString lifetimeMethodColumnTitle() {
    return QStringLiteral("Control\nMethod");
}

QList<LifetimeRow> lifetimeRows(const LifetimeResult& lifetime, const ApplicationMethods& methods,
                                const SetupOptions& setup) {
    QList<LifetimeRow> rows;
    for (const MethodLifetime& figures : lifetime.methods) {
        // Only the no-speed-control entry has no method pointer, and the drive row is inserted
        // right after it.
        if (!figures.method) {
            rows.append(methodRow(figures, QStringLiteral("No Speed Control"), 0));
            // The drive follows no speed control, as on the results page.
            const ControlMethod& drive = methods.drive();
            LifetimeRow own;
            own.method = drive.costText(setup);
            own.slot = drive.chartSlot;
            own.drive = true;
            // Only the yearly kWh column is filled for the drive, since comparing the drive with
            // itself gives no other figure.
            own.cells[ColumnAnnualKWh] =
                lifetime.DriveAnnualKWh ? amount(0, *lifetime.DriveAnnualKWh) : UnavailableText;
            rows.append(own);
            continue;
        }
        // Methods switched off in the setup are computed but left out of the table.
        if (figures.method->enabled(setup))
            rows.append(
                methodRow(figures, figures.method->costText(setup), figures.method->chartSlot));
    }
    return rows;
}

QString irrText(const std::optional<double>& percent) {
    if (!percent)
        return QStringLiteral("None");
    return amount(1, *percent) + QStringLiteral(" %");
}

QString discountedPaybackText(const std::optional<double>& years) {
    if (!years)
        return QStringLiteral("Beyond service life");
    // Paybacks shorter than ImmediatePaybackYears read as Immediate instead of a tiny fraction of
    // a year.
    if (*years < ImmediatePaybackYears)
        return QStringLiteral("Immediate");
    return amount(1, *years) + QStringLiteral(" Years");
}

LifetimeInputText lifetimeInputText(const AnalysisInputs& inputs, int input) {
    // Clamping keeps any id inside both tables: -1 reads as the first input and 7 as the last.
    const int id = std::clamp(input, 0, AnalysisInputCount - 1);
    const AnalysisInput& entry = analysisInput(id);
    const InputCaption& caption = InputCaptions[id];
    LifetimeInputText text;
    text.label = QString::fromLatin1(caption.label);
    text.unit = QString::fromLatin1(caption.unit);
    text.value = analysisValueText(entry, inputs.*entry.value) + QLatin1Char(' ') + text.unit;
    return text;
}
