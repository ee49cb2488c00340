/*
 * Builds, at compile time, the table of every stored setting: its key path, section, key, default
 * text and kind. It then reads and writes settings through the settings store. makeTable fills
 * each SettingId slot, and the lookups clamp their indexes so that any integer yields some entry.
 * Reads pass the entry's default as the fallback. The overloads without a store open a TReg on the
 * entry's own key path for that one access.
 */
#include "core/Settings.h"

#include "core/Numbers.h"
#include "core/TReg.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The same text as SetupKeyPath in Settings.h. The two are separate copies, so a change must go to
// both.
constexpr const char* Setup = "SOFTWARE\\QVN\\NVX\\SETUP";
// Unlike Setup, this path has a backslash at both ends. Only the tool bar layout uses it.
constexpr const char* MenuLayout = "\\SOFTWARE\\QVN\\NVX\\MENUG\\";

constexpr Setting text(const char* section, const char* key, const char* defaultText = "") {
    return {Setup, section, key, defaultText, SettingKind::Text};
}
// A flag's default is stored as "1" or "0", which defaultFlag reads back by its first character.
constexpr Setting flag(const char* section, const char* key, bool on) {
    return {Setup, section, key, on ? "1" : "0", SettingKind::Flag};
}

// Curve keys are the curve's prefix and the flow point's percentage; damper and valve share
// their defaults. 100 % flow first.
constexpr const char* CurveKeys[SetupCurveCount][10] = {
    {"VFDE100", "VFDE90", "VFDE80", "VFDE70", "VFDE60", "VFDE50", "VFDE40", "VFDE30", "VFDE20",
     "VFDE10"},
    {"DE100", "DE90", "DE80", "DE70", "DE60", "DE50", "DE40", "DE30", "DE20", "DE10"},
    {"IVE100", "IVE90", "IVE80", "IVE70", "IVE60", "IVE50", "IVE40", "IVE30", "IVE20", "IVE10"},
    {"VAE100", "VAE90", "VAE80", "VAE70", "VAE60", "VAE50", "VAE40", "VAE30", "VAE20", "VAE10"},
    {"C1E100", "C1E90", "C1E80", "C1E70", "C1E60", "C1E50", "C1E40", "C1E30", "C1E20", "C1E10"},
    {"C2E100", "C2E90", "C2E80", "C2E70", "C2E60", "C2E50", "C2E40", "C2E30", "C2E20", "C2E10"},
};
// Each curve array runs from 100 % flow down to 10 %. The drive curve is a flat 0.97 at every
// point.
constexpr const char* DriveDefaults[10] = {"0.97", "0.97", "0.97", "0.97", "0.97",
                                           "0.97", "0.97", "0.97", "0.97", "0.97"};
constexpr const char* DamperDefaults[10] = {"1.000",  "0.7683", "0.5725", "0.4098", "0.2789",
                                            "0.1767", "0.1012", "0.049",  "0.0179", "0.0033"};
constexpr const char* VaneDefaults[10] = {"1.000", "0.81", "0.64",  "0.49", "0.36",
                                          "0.25",  "0.16", "0.091", "0.04", "0.0104"};
constexpr const char* CustomDefaults[10] = {"1.000", "1.000", "1.000", "1.000", "1.000",
                                            "1.000", "1.000", "1.000", "1.000", "1.000"};
// Indexed by SetupCurveIndex: the damper defaults serve both the damper and the valve, and both
// custom curves start flat at 1.000.
constexpr const char* const* CurveDefaults[SetupCurveCount] = {
    DriveDefaults, DamperDefaults, VaneDefaults, DamperDefaults, CustomDefaults, CustomDefaults};

// Every one of the SettingCount slots (96) is assigned below. A slot left out would keep null
// pointers, which the text accessors and defaultFlag read.
constexpr std::array<Setting, SettingCount> makeTable() {
    std::array<Setting, SettingCount> table{};
    table[SettingFirstRun] = flag("PRG", "RS", true);
    table[SettingProgramPath] = text("PRG", "PROGRAMPATH");
    table[SettingProgramVersion] = text("PRG", "PROGRAMVERSION");
    constexpr const char* recent[4] = {"H1", "H2", "H3", "H4"};
    for (int i = 0; i < 4; ++i)
        table[SettingRecentFile1 + i] = text("FHIS", recent[i]);
    constexpr const char* options[OptionCount] = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"};
    // Options L1, L2, L6 and L8 start switched on.
    constexpr bool optionDefaults[OptionCount] = {true,  true, false, false,
                                                  false, true, false, true};
    for (int i = 0; i < OptionCount; ++i)
        table[SettingOptionL1 + i] = flag("PROGRAM", options[i], optionDefaults[i]);
    table[SettingDamper] = flag("EFF", "DAMPER", true);
    table[SettingInletVane] = flag("EFF", "INLETVANE", true);
    table[SettingValve] = flag("EFF", "VALVE", true);
    table[SettingCustom1] = flag("EFF", "CUSTOM1", false);
    table[SettingCustom2] = flag("EFF", "CUSTOM2", false);
    table[SettingCustom1Title] = text("EFF", "CUSTOM1TITLE", "Custom Control 1");
    table[SettingCustom2Title] = text("EFF", "CUSTOM2TITLE", "Custom Control 2");
    table[SettingLogoFile] = text("CUSTOMREP", "LOGOFN");
    table[SettingClosingLine1] = text("CUSTOMREP", "CL1");
    table[SettingClosingLine2] = text("CUSTOMREP", "CL2");
    table[SettingPreparedBy] = text("USER", "PREP");
    table[SettingCompanyInfo] = text("USER", "CPINFO");
    // The only entry outside the Setup path.
    table[SettingToolBarLayout] = {MenuLayout, "TOOLBARS", "LAYOUT", "", SettingKind::Text};
    // Stored in the PROGRAM section with the option flags, but it is a separate id outside the L1
    // to L8 block that optionSetting reaches.
    table[SettingLifetimePage] = flag("PROGRAM", "L9", false);
    table[SettingLastFolder] = text("DESKTOP", "LASTFOLDER");
    table[SettingMainWindowPlace] = text("DESKTOP", "MAINWINDOW");
    // The lifetime inputs of a new project; 0.373 kg per kWh is the US grid average (823 lb
    // per MWh).
    constexpr const char* analysisKeys[5] = {"STATICHEAD", "LIFE", "ESCALATION", "DISCOUNT",
                                             "CO2FACTOR"};
    // These are Number entries, so their defaults are read back through defaultNumber.
    constexpr const char* analysisDefaults[5] = {"0", "15", "2.5", "5", "0.373"};
    for (int i = 0; i < 5; ++i)
        table[SettingAnalysisFirst + i] = {Setup, "ANALYSIS", analysisKeys[i], analysisDefaults[i],
                                           SettingKind::Number};
    // Slot = SettingCurveFirst + curve * 10 + point. For example, the vane curve (2) at 50 % flow
    // (point 5) is SettingCurveFirst + 25, with key "IVE50" and default "0.25".
    for (int curve = 0; curve < SetupCurveCount; ++curve)
        for (int point = 0; point < 10; ++point)
            table[SettingCurveFirst + curve * 10 + point] = {Setup, "EFF", CurveKeys[curve][point],
                                                             CurveDefaults[curve][point],
                                                             SettingKind::Number};
    return table;
}

constexpr std::array<Setting, SettingCount> Table = makeTable();

// Each access gets a fresh TReg whose Path is the entry's key path. The caller's temporary
// unique_ptr frees it as soon as the single read or write returns.
std::unique_ptr<TReg> storeFor(const Setting& entry) {
    auto reg = std::make_unique<TReg>();
    reg->Path = entry.pathText();
    return reg;
}

} // namespace

// Only the first character counts: '1' gives true, and any other character gives false.
bool Setting::defaultFlag() const {
    return defaultText[0] == '1';
}

// The default text is parsed strictly; "2.5" for ESCALATION gives 2.5. value starts at 0, and the
// parse result is not checked.
double Setting::defaultNumber() const {
    double value = 0;
    parseWellFormedNumber(defaultString(), &value);
    return value;
}

// Out-of-range ids are clamped: -1 gives SettingFirstRun, and 96 or more gives the last curve
// point, C2E10.
const Setting& setting(int id) {
    return Table[static_cast<std::size_t>(std::clamp(id, 0, SettingCount - 1))];
}

// Each helper clamps its index inside its own block before adding it, so a stray index lands on
// the block's first or last entry, never on a neighbouring block: index 7 gives H4.
const Setting& recentFileSetting(int index) {
    return setting(SettingRecentFile1 + std::clamp(index, 0, 3));
}

const Setting& optionSetting(int option) {
    return setting(SettingOptionL1 + std::clamp(option, 0, OptionCount - 1));
}

// Curve and point are clamped separately: curveSetting(1, 12) gives DE10.
const Setting& curveSetting(int curve, int point) {
    return setting(SettingCurveFirst + std::clamp(curve, 0, SetupCurveCount - 1) * 10 +
                   std::clamp(point, 0, 9));
}

const Setting& analysisSetting(int input) {
    return setting(SettingAnalysisFirst + std::clamp(input, 0, 4));
}

QString readSetting(const TCustomRegistry& store, const Setting& entry) {
    return store.ReadString(entry.sectionText(), entry.keyText(), entry.defaultString());
}

bool readFlag(const TCustomRegistry& store, const Setting& entry) {
    return store.ReadBool(entry.sectionText(), entry.keyText(), entry.defaultFlag());
}

void writeSetting(const TCustomRegistry& store, const Setting& entry, const QString& value) {
    store.WriteString(entry.sectionText(), entry.keyText(), value);
}

void writeFlag(const TCustomRegistry& store, const Setting& entry, bool value) {
    store.WriteBool(entry.sectionText(), entry.keyText(), value);
}

// Opens a store on the entry's key path for just this read.
QString readSetting(const Setting& entry) {
    return readSetting(*storeFor(entry), entry);
}

bool readFlag(const Setting& entry) {
    return readFlag(*storeFor(entry), entry);
}

void writeSetting(const Setting& entry, const QString& value) {
    writeSetting(*storeFor(entry), entry, value);
}

void writeFlag(const Setting& entry, bool value) {
    writeFlag(*storeFor(entry), entry, value);
}
