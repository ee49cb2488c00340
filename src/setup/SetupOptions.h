#pragma once

#include "core/AnalysisInputs.h"
#include "core/FlowPoints.h"
#include "core/Settings.h"

#include <QChar>
#include <QString>

#include <array>

// The default value of a curve as the settings table gives it.
PointArray defaultCurve(int curve);

// The live program setup values. Created with the defaults of the settings table, replaced
// by Load_OPT, written back to the settings store by Save_Opt.
struct SetupOptions {
    PointArray VfdCurve = defaultCurve(CurveVfd);
    PointArray DamperCurve = defaultCurve(CurveDamper);
    PointArray VaneCurve = defaultCurve(CurveVane);
    PointArray ValveCurve = defaultCurve(CurveValve);
    PointArray Custom1Curve = defaultCurve(CurveCustom1);
    PointArray Custom2Curve = defaultCurve(CurveCustom2);
    bool Custom1Enabled = setting(SettingCustom1).defaultFlag();
    bool Custom2Enabled = setting(SettingCustom2).defaultFlag();
    QString Custom1Name = setting(SettingCustom1Title).defaultString();
    QString Custom2Name = setting(SettingCustom2Title).defaultString();
    bool DamperSelected = setting(SettingDamper).defaultFlag();
    bool InletVaneSelected = setting(SettingInletVane).defaultFlag();
    bool ValveSelected = setting(SettingValve).defaultFlag();
    bool ShowCustomerInfo = optionSetting(OptionShowCustomerInfo).defaultFlag();
    bool ShowTitle = optionSetting(OptionShowTitle).defaultFlag();
    bool UseCustomLogo = optionSetting(OptionUseCustomLogo).defaultFlag();
    bool WholeDollarPrices = optionSetting(OptionWholeDollarPrices).defaultFlag();
    bool QuoteFollowUpCheck = optionSetting(OptionQuoteFollowUpCheck).defaultFlag();
    bool ShowWelcome = optionSetting(OptionShowWelcome).defaultFlag();
    bool LetterheadPaper = optionSetting(OptionLetterheadPaper).defaultFlag();
    bool AutoUpdateCheck = optionSetting(OptionAutoUpdateCheck).defaultFlag();
    QString CustomLogoFile;
    QString ClosingLine1;
    QString ClosingLine2;
    // "Include a lifetime and emissions page" (PROGRAM L9): the report's third page.
    bool LifetimePage = setting(SettingLifetimePage).defaultFlag();
    // The lifetime inputs a new project starts with (section ANALYSIS).
    AnalysisInputs AnalysisDefaults;
};

inline SetupOptions Setup;

// Replaces the live values from the settings store (implemented with the setup options).
void Load_OPT();

// ---------------------------------------------------------------------------------------
// The setup view's fields as plain data. The setup window binds its controls to these; the
// routines below read and write them exactly as the window's handlers do, so the whole
// setup works (and is tested) without a window.

// The option flags L1 .. L8 as the settings table gives them.
std::array<bool, OptionCount> defaultOptionFlags();

// The lifetime fields with the default texts of the settings table.
std::array<QString, AnalysisInputCount> defaultAnalysisFields();

struct SetupFieldTexts {
    // The sixty curve fields: [curve][point], named by setupCurveFieldName ("VFDE100", ...).
    std::array<std::array<QString, 10>, SetupCurveCount> Curves{};
    QString CustomTitle1;
    QString CustomTitle2;
    bool DAMPERSELECT = setting(SettingDamper).defaultFlag();
    bool INLETVANESELECT = setting(SettingInletVane).defaultFlag();
    bool VALVESELECT = setting(SettingValve).defaultFlag();
    bool CUST1SELECT = setting(SettingCustom1).defaultFlag();
    bool CUST2SELECT = setting(SettingCustom2).defaultFlag();
    std::array<bool, OptionCount> L = defaultOptionFlags(); // L1 .. L8
    QString LOGOFILEN;
    QString LOGOFILENHint;
    QString Closing_Line1;
    QString Closing_Line2;
    QString CompanyInfo; // multi-line, lines separated by CR LF
    QString PRBY;        // multi-line, lines separated by CR LF
    bool L9 = setting(SettingLifetimePage).defaultFlag();
    // The lifetime inputs of new projects, [AnalysisInputId], named after their keys
    // (analysisFieldName: STATICHEAD .. CO2FACTOR).
    std::array<QString, AnalysisInputCount> Analysis = defaultAnalysisFields();
};

inline SetupFieldTexts SetupView;

// The live curve with the given index.
PointArray& setupCurve(int curve);
// The store key (and field name) of one curve point: "VFDE100" .. "C2E10".
QString setupCurveFieldName(int curve, int point);

class TCustomRegistry;
// A stored curve value (a Number entry of the settings table; a missing one reads as its
// default text): false when the text is not a well-formed number from 0 to 1, which the
// program then replaces by the default.
bool readCurveValue(const TCustomRegistry& store, const Setting& entry, double* value);
// A curve value as its field shows it: three decimals, a point, at most 10 characters.
QString curveFieldText(double value);
// The values a curve point may take: a share of full power (the drive's curve: its
// efficiency), from CurveMinimum to CurveMaximum.
constexpr double CurveMinimum = 0;
constexpr double CurveMaximum = 1;
// "0 to 1 (share, 1 is 100 %)": a curve field's tooltip.
QString curveRangeText();

// The field (and store key) of a lifetime input: "STATICHEAD", "LIFE", "ESCALATION",
// "DISCOUNT", "CO2FACTOR".
QString analysisFieldName(int input);
// A stored lifetime default: false when the text is not a well-formed number in the input's
// range (after rounding to its decimals), which the program then replaces by the default.
bool readAnalysisDefault(const TCustomRegistry& store, int input, double* value);
// Exit rule of a lifetime field: the text read as the wizard reads numbers (no number at all
// is 0), clamped into the input's range, rounded to its decimals and written with as few
// decimals as it needs.
void analysisFieldExit(int input, QString& fieldText);

// Writes every setup value from the view's fields to the store and to the live values.
bool Save_Opt();
// Fills the view's fields from the live values (the view's show handler).
void setupFormShow();
// The Reset button: live curves and curve fields back to the defaults; the store stays.
void ResetCurves();
// Key filter of the curve fields: true when the character may be typed.
bool MULTkeyPress(QChar key);
// Exit rule of a curve field: above 1 gives 1, below 0 or not a number gives 0, three
// decimals.
void MULTEXIT(QString& fieldText);

// Live values and fields back to the values of a fresh start (program start and tests).
void resetSetupOptions();
