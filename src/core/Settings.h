#pragma once

#include <QString>

// The settings table: every value the program keeps in the settings store, with where it
// lives (key path, section, key), the text a missing value reads as, and its kind. The main
// window, the setup options and the setup window read keys and defaults from here only.

enum class SettingKind {
    Text,   // any text
    Flag,   // "1" or "0"
    Number, // a decimal number with a point ("0.97")
};

struct Setting {
    const char* path;        // key path, "SOFTWARE\QVN\NVX\SETUP" for all but the tool bar
    const char* section;     // "PRG", "FHIS", "PROGRAM", "EFF", "CUSTOMREP", "USER", ...
    const char* key;         // "RS", "H1", "L6", "VFDE100", ...
    const char* defaultText; // what a missing value reads as
    SettingKind kind;

    QString pathText() const { return QString::fromLatin1(path); }
    QString sectionText() const { return QString::fromLatin1(section); }
    QString keyText() const { return QString::fromLatin1(key); }
    QString defaultString() const { return QString::fromLatin1(defaultText); }
    bool defaultFlag() const;     // a flag's default
    double defaultNumber() const; // a number's default
};

// The named entries of the table.
enum SettingId : int {
    SettingFirstRun,                          // PRG RS: no project has been started yet
    SettingProgramPath,                       // PRG PROGRAMPATH
    SettingProgramVersion,                    // PRG PROGRAMVERSION
    SettingRecentFile1,                       // FHIS H1 .. H4
    SettingOptionL1 = SettingRecentFile1 + 4, // PROGRAM L1 .. L8, the option flags
    SettingDamper = SettingOptionL1 + 8,      // EFF DAMPER
    SettingInletVane,                         // EFF INLETVANE
    SettingValve,                             // EFF VALVE
    SettingCustom1,                           // EFF CUSTOM1: custom control 1 is switched on
    SettingCustom2,                           // EFF CUSTOM2
    SettingCustom1Title,                      // EFF CUSTOM1TITLE
    SettingCustom2Title,                      // EFF CUSTOM2TITLE
    SettingLogoFile,                          // CUSTOMREP LOGOFN
    SettingClosingLine1,                      // CUSTOMREP CL1
    SettingClosingLine2,                      // CUSTOMREP CL2
    SettingPreparedBy,                        // USER PREP
    SettingCompanyInfo,                       // USER CPINFO
    SettingToolBarLayout,                     // MENUG TOOLBARS LAYOUT, the tool bar's layout
    // PROGRAM L9: the report's lifetime and emissions page. Not one of the option flags
    // L1 .. L8, which the setup window shows as its preference boxes.
    SettingLifetimePage,
    // DESKTOP: what the program keeps of the user's desktop between runs.
    SettingLastFolder,      // DESKTOP LASTFOLDER: the folder a file dialog was last used in
    SettingMainWindowPlace, // DESKTOP MAINWINDOW: the main window's place (WindowPlacement.h)
    SettingAnalysisFirst,   // ANALYSIS STATICHEAD, LIFE, ESCALATION, DISCOUNT, CO2FACTOR: the
                            // lifetime inputs a new project starts with (AnalysisInputs.h)
    SettingCurveFirst = SettingAnalysisFirst + 5, // EFF VFDE100 .. C2E10: the six efficiency
                                                  // curves, ten points each
    SettingCount = SettingCurveFirst + 60
};

// The option flags L1 .. L8 by meaning (index into SettingOptionL1).
enum SettingOption : int {
    OptionShowCustomerInfo,
    OptionShowTitle,
    OptionUseCustomLogo,
    OptionWholeDollarPrices,
    OptionQuoteFollowUpCheck,
    OptionShowWelcome,
    OptionLetterheadPaper,
    OptionAutoUpdateCheck,
    OptionCount
};

// The six efficiency curves in the order they are loaded, saved and stored.
enum SetupCurveIndex : int {
    CurveVfd,
    CurveDamper,
    CurveVane,
    CurveValve,
    CurveCustom1,
    CurveCustom2,
    SetupCurveCount
};

const Setting& setting(int id);
const Setting& recentFileSetting(int index); // 0 .. 3: H1 .. H4
const Setting& optionSetting(int option);    // SettingOption: L1 .. L8
const Setting& curveSetting(int curve, int point);
const Setting& analysisSetting(int input); // AnalysisInputId: STATICHEAD .. CO2FACTOR

// The key path of the program's settings (all but the tool bar's layout).
inline const QString SetupKeyPath = QStringLiteral("SOFTWARE\\QVN\\NVX\\SETUP");

class TCustomRegistry;

// Reads and writes through the settings store: a missing value reads as the default. Without
// a store, one for the entry's key path is opened around the access.
QString readSetting(const TCustomRegistry& store, const Setting& entry);
bool readFlag(const TCustomRegistry& store, const Setting& entry);
void writeSetting(const TCustomRegistry& store, const Setting& entry, const QString& value);
void writeFlag(const TCustomRegistry& store, const Setting& entry, bool value);
QString readSetting(const Setting& entry);
bool readFlag(const Setting& entry);
void writeSetting(const Setting& entry, const QString& value);
void writeFlag(const Setting& entry, bool value);
