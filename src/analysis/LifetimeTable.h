#pragma once

#include "analysis/LifetimeAnalysis.h"
#include "setup/SetupOptions.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// The lifetime and emissions figures as texts, as the "Lifetime and Emissions" window and the
// report's lifetime page show them: one row per method, the drive's own row with its yearly
// energy only.

enum LifetimeColumn {
    ColumnAnnualKWh,          // "1,234,567"
    ColumnKWhSaved,           // "-12,345" when the method uses less than the drive
    ColumnCO2Saved,           // tonnes a year, one decimal: "123.4"
    ColumnNetLifetimeSavings, // "$12,345"
    ColumnNPV,                // "$-712"
    ColumnIRR,                // "12.3 %", "None"
    ColumnDiscountedPayback,  // "4.2 Years", "Immediate", "Beyond service life"
    LifetimeColumnCount
};

// A column's title in two lines: "Yearly\nkWh", "kWh\nSaved", "CO2 Avoided\n(t/year)",
// "Net Lifetime\nSavings", "Net Present\nValue", "Rate of\nReturn", "Discounted\nPayback".
QString lifetimeColumnTitle(int column);
// What a column holds, in a sentence.
QString lifetimeColumnDescription(int column);
// The title of the column of the methods' names: "Control\nMethod".
QString lifetimeMethodColumnTitle();

struct LifetimeRow {
    QString method;     // "No Speed Control", "Variable Frequency Drive", a method's cost caption
    int slot = 0;       // the method's chart slot 1 .. 5; 0 for no speed control
    bool drive = false; // the drive's own row: its yearly energy, nothing else
    std::array<QString, LifetimeColumnCount> cells{};
};

// No speed control, the drive, then the application's other methods in the results page's
// order; a user curve only while it is switched on, as on the results page. A method whose
// amounts are unavailable reads "Unavailable" in every column.
QList<LifetimeRow> lifetimeRows(const LifetimeResult& lifetime, const ApplicationMethods& methods,
                                const SetupOptions& setup);

// The rate of return with one decimal ("12.3 %"); "None" when there is none: nothing to
// repay, or no rate from -99 % to 1000 % at which the cash flows are worth the cost.
QString irrText(const std::optional<double>& percent);
// The discounted payback with one decimal ("4.2 Years"); "Immediate" under one day, as the
// results page's payback; "Beyond service life" when the service life does not repay the cost.
QString discountedPaybackText(const std::optional<double>& years);

// An input as the window labels it and the report prints it.
struct LifetimeInputText {
    QString label; // "Static Head:"
    QString unit;  // "% of design head"
    QString value; // "30 % of design head"
};
LifetimeInputText lifetimeInputText(const AnalysisInputs& inputs, int input);
