#pragma once

#include "core/Settings.h"

#include <QString>

enum AnalysisInputId : int {
    InputStaticHead,
    InputServiceLife,
    InputEscalation,
    InputDiscountRate,
    InputEmissionFactor,
    AnalysisInputCount
};

// The inputs of the lifetime and emissions figures of the open project: how much of the
// design head is static lift (the drive's power then falls slower than the cube of the flow),
// the drive's service life, the yearly escalation of the energy price, the discount rate and
// the emission factor of the grid. A new project takes the program setup's defaults
// (SetupOptions::AnalysisDefaults); a project file holds them in lines of its "[FILE INFO]"
// section, which readers that do not know them pass over.
struct AnalysisInputs {
    double StaticHeadPercent = analysisSetting(InputStaticHead).defaultNumber();
    double ServiceLifeYears = analysisSetting(InputServiceLife).defaultNumber();
    double EscalationPercent = analysisSetting(InputEscalation).defaultNumber();
    double DiscountRatePercent = analysisSetting(InputDiscountRate).defaultNumber();
    double EmissionFactorKgPerKWh = analysisSetting(InputEmissionFactor).defaultNumber();
};

inline AnalysisInputs Analysis;

// One input with every name it has and the values it may take. Each place that reads or
// writes the inputs (project file, settings, command line, JSON) loops over this table.
struct AnalysisInput {
    double AnalysisInputs::*value;
    const char* fileKey; // project file line "STATIC HEAD: 30"
    const char* name;    // in the command line's JSON: "StaticHeadPercent"
    const char* option;  // the command line's option: "static-head"
    const char* unit;    // what the number counts, for messages: "percent of the design head"
    double minimum;
    double maximum;
    int decimals;              // the precision the input is kept with
    bool fileMissingReadsZero; // a file without the line was made when no static head existed
                               // (the cube law), so it reads 0 rather than the setup default
    const char* label;         // in the exported tables: "Static head"

    // The settings entry with the default for new projects (ANALYSIS, STATICHEAD ..).
    const Setting& setting() const;
    // "0 to 90"
    QString rangeText() const;
    // "0 to 90 (percent of the design head)": a field's tooltip.
    QString rangeAndUnitText() const;
};

const AnalysisInput& analysisInput(int id);

enum class AnalysisValueStatus { Ok, Malformed, OutOfRange };

// Reads a text (a decimal number with a point, blanks around it allowed) as the input's value:
// rounded to the input's decimals, halves away from zero, and then checked against its range.
// `value` is set only when the result is Ok.
AnalysisValueStatus readAnalysisValue(const AnalysisInput& input, const QString& text,
                                      double* value);
// What a field of the input takes while it is typed: digits, a minus sign in front, and one
// decimal point where the input has decimals, typed as a point or a comma (which becomes the
// point). False when the text is refused; it is then unchanged.
bool filterAnalysisText(const AnalysisInput& input, QString& text);
// A value as the program writes it: a point, as few decimals as it needs ("2.5", "30").
QString analysisValueText(const AnalysisInput& input, double value);
// The value clamped into the input's range and rounded to its decimals; a value that is not a
// number gives the minimum.
double clampAnalysisValue(const AnalysisInput& input, double value);
