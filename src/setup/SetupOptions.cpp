/*
 * Moves setup values between three places: the settings store, the live values in Setup, and the
 * field texts in SetupView. Load_OPT reads the store into Setup and writes defaults back over
 * malformed curve points and lifetime defaults. setupFormShow copies Setup into the view's texts,
 * the exit rules MULTEXIT and analysisFieldExit normalize typed texts, and Save_Opt sends the
 * view's texts to the store in one write and to Setup. The switches optionFlag and setupCurve and
 * the SelectionFlags member-pointer table turn indices into Setup members, so one loop handles
 * every entry.
 */
#include "setup/SetupOptions.h"

#include "core/Numbers.h"
#include "core/TReg.h"

#include <algorithm>
#include <memory>

namespace {

// Any index without its own case, OptionAutoUpdateCheck among them, falls to AutoUpdateCheck, so
// an index out of range reads or writes that flag instead of failing.
bool* optionFlag(int option) {
    switch (option) {
    case OptionShowCustomerInfo:
        return &Setup.ShowCustomerInfo;
    case OptionShowTitle:
        return &Setup.ShowTitle;
    case OptionUseCustomLogo:
        return &Setup.UseCustomLogo;
    case OptionWholeDollarPrices:
        return &Setup.WholeDollarPrices;
    case OptionQuoteFollowUpCheck:
        return &Setup.QuoteFollowUpCheck;
    case OptionShowWelcome:
        return &Setup.ShowWelcome;
    case OptionLetterheadPaper:
        return &Setup.LetterheadPaper;
    default:
        return &Setup.AutoUpdateCheck;
    }
}

// The selection flags of the setup view and the live values they become, with their entries.
struct SelectionFlag {
    // id names the store entry, field the view's bool and live the Setup bool; Load_OPT, Save_Opt
    // and setupFormShow each walk the table to copy in their own direction.
    SettingId id;
    bool SetupFieldTexts::*field;
    bool SetupOptions::*live;
};
// An entry added here is loaded, saved and shown by the loops over this table without further
// code.
constexpr SelectionFlag SelectionFlags[] = {
    {SettingDamper, &SetupFieldTexts::DAMPERSELECT, &SetupOptions::DamperSelected},
    {SettingInletVane, &SetupFieldTexts::INLETVANESELECT, &SetupOptions::InletVaneSelected},
    {SettingValve, &SetupFieldTexts::VALVESELECT, &SetupOptions::ValveSelected},
    {SettingCustom1, &SetupFieldTexts::CUST1SELECT, &SetupOptions::Custom1Enabled},
    {SettingCustom2, &SetupFieldTexts::CUST2SELECT, &SetupOptions::Custom2Enabled},
};

// Each call builds a new registry object aimed at SetupKeyPath, freed when the returned pointer
// leaves scope.
std::unique_ptr<TReg> store() {
    auto reg = std::make_unique<TReg>();
    reg->Path = SetupKeyPath;
    return reg;
}

} // namespace

// Each of the FlowPointCount points takes the settings table's Number default; SetupOptions'
// member initializers and ResetCurves both rely on it.
PointArray defaultCurve(int curve) {
    PointArray values{};
    for (int point = 0; point < FlowPointCount; ++point)
        values[static_cast<std::size_t>(point)] = curveSetting(curve, point).defaultNumber();
    return values;
}

std::array<bool, OptionCount> defaultOptionFlags() {
    std::array<bool, OptionCount> flags{};
    for (int i = 0; i < OptionCount; ++i)
        flags[static_cast<std::size_t>(i)] = optionSetting(i).defaultFlag();
    return flags;
}

std::array<QString, AnalysisInputCount> defaultAnalysisFields() {
    std::array<QString, AnalysisInputCount> fields{};
    for (int input = 0; input < AnalysisInputCount; ++input)
        fields[static_cast<std::size_t>(input)] = analysisInput(input).setting().defaultString();
    return fields;
}

// Any index other than the five named curves, out-of-range ones included, yields Custom2Curve.
PointArray& setupCurve(int curve) {
    switch (curve) {
    case CurveVfd:
        return Setup.VfdCurve;
    case CurveDamper:
        return Setup.DamperCurve;
    case CurveVane:
        return Setup.VaneCurve;
    case CurveValve:
        return Setup.ValveCurve;
    case CurveCustom1:
        return Setup.Custom1Curve;
    default:
        return Setup.Custom2Curve;
    }
}

QString setupCurveFieldName(int curve, int point) {
    return curveSetting(curve, point).keyText();
}

QString curveFieldText(double value) {
    return formatFixed(value, 3).left(10);
}

QString curveRangeText() {
    return formatFixedShort(CurveMinimum, 3) + QStringLiteral(" to ") +
           formatFixedShort(CurveMaximum, 3) + QStringLiteral(" (share, 1 is 100 %)");
}

QString analysisFieldName(int input) {
    return analysisInput(input).setting().keyText();
}

// Only AnalysisValueStatus::Ok counts as read; every other status makes Load_OPT fall back to the
// default and rewrite the stored text.
bool readAnalysisDefault(const TCustomRegistry& store, int input, double* value) {
    const AnalysisInput& entry = analysisInput(input);
    return readAnalysisValue(entry, readSetting(store, entry.setting()), value) ==
           AnalysisValueStatus::Ok;
}

// The text is read with fieldNumber, held in range by clampAnalysisValue and written back with
// analysisValueText, replacing the field's text in place.
void analysisFieldExit(int input, QString& fieldText) {
    const AnalysisInput& entry = analysisInput(input);
    fieldText = analysisValueText(entry, clampAnalysisValue(entry, fieldNumber(fieldText)));
}

bool readCurveValue(const TCustomRegistry& store, const Setting& entry, double* value) {
    // A curve field can only hold 0 to 1: anything else in the store was not written by the
    // program and counts as malformed.
    double number = 0;
    if (!parseWellFormedNumber(readSetting(store, entry), &number) || number < CurveMinimum ||
        number > CurveMaximum)
        return false;
    *value = number;
    return true;
}

void Load_OPT() {
    const auto reg = store();
    reg->Open();
    // Malformed values are replaced by their defaults in the store, all in one write.
    QList<QPair<QString, QString>> repairs;
    for (int curve = 0; curve < SetupCurveCount; ++curve) {
        for (int point = 0; point < FlowPointCount; ++point) {
            const Setting& entry = curveSetting(curve, point);
            double value = 0;
            // A rejected point gets its default both live and, through repairs, in the store.
            if (!readCurveValue(*reg, entry, &value)) {
                value = entry.defaultNumber();
                repairs.append({entry.keyText(), entry.defaultString()});
            }
            setupCurve(curve)[point] = value;
        }
    }
    // Nothing is written when all points were readable; every repair goes under the section of the
    // first VFD point.
    if (!repairs.isEmpty())
        reg->WriteStrings(curveSetting(CurveVfd, 0).sectionText(), repairs);

    // The lifetime defaults follow the curves' rule: a malformed value (or one outside its
    // input's range) is replaced by its default, all of the section in one write.
    repairs.clear();
    for (int input = 0; input < AnalysisInputCount; ++input) {
        const AnalysisInput& entry = analysisInput(input);
        double value = 0;
        if (!readAnalysisDefault(*reg, input, &value)) {
            value = entry.setting().defaultNumber();
            repairs.append({entry.setting().keyText(), entry.setting().defaultString()});
        }
        // entry.value is a member pointer that selects which AnalysisDefaults member this input
        // fills.
        Setup.AnalysisDefaults.*entry.value = value;
    }
    if (!repairs.isEmpty())
        reg->WriteStrings(analysisInput(0).setting().sectionText(), repairs);

    // Selection flags are not repaired: whatever readFlag returns becomes live.
    for (const SelectionFlag& flag : SelectionFlags)
        Setup.*flag.live = readFlag(*reg, setting(flag.id));

    // Live names keep at most 30 characters; setupFormShow shows the cut name, so a longer stored
    // title is shortened on the next save.
    Setup.Custom1Name = readSetting(*reg, setting(SettingCustom1Title)).left(30);
    Setup.Custom2Name = readSetting(*reg, setting(SettingCustom2Title)).left(30);

    Setup.CustomLogoFile = readSetting(*reg, setting(SettingLogoFile));
    SetupView.LOGOFILEN = Setup.CustomLogoFile;

    // The view gets the full stored lines and the live values at most 80 characters; setupFormShow
    // later replaces the view's lines with the live, cut ones.
    SetupView.Closing_Line1 = readSetting(*reg, setting(SettingClosingLine1));
    SetupView.Closing_Line2 = readSetting(*reg, setting(SettingClosingLine2));
    Setup.ClosingLine1 = SetupView.Closing_Line1.left(80);
    Setup.ClosingLine2 = SetupView.Closing_Line2.left(80);

    for (int i = 0; i < OptionCount; ++i)
        *optionFlag(i) = readFlag(*reg, optionSetting(i));
    Setup.LifetimePage = readFlag(*reg, setting(SettingLifetimePage));

    // These two texts go only to the view, with no live copy.
    SetupView.PRBY = readSetting(*reg, setting(SettingPreparedBy));
    SetupView.CompanyInfo = readSetting(*reg, setting(SettingCompanyInfo));
    reg->Close();
}

// Gathers every key first, then opens the store once; it returns true in every case.
bool Save_Opt() {
    // Every value of the view in one write of the store, of those that changed only (one sync
    // rather than one per key).
    QList<TCustomRegistry::Value> values;
    const auto put = [&values](const Setting& entry, const QString& text) {
        values.append({entry.sectionText(), entry.keyText(), text});
    };
    const auto putFlag = [&put](const Setting& entry, bool on) {
        // Flags are stored as the texts "1" and "0".
        put(entry, on ? QStringLiteral("1") : QStringLiteral("0"));
    };
    for (int curve = 0; curve < SetupCurveCount; ++curve) {
        // The store gets each field text as it stands, and the live point gets fieldNumber's
        // reading of that text.
        const auto& fields = SetupView.Curves[static_cast<std::size_t>(curve)];
        for (int point = 0; point < FlowPointCount; ++point)
            put(curveSetting(curve, point), fields[static_cast<std::size_t>(point)]);
        for (int point = 0; point < FlowPointCount; ++point)
            setupCurve(curve)[point] = fieldNumber(fields[static_cast<std::size_t>(point)]);
    }

    put(setting(SettingCustom1Title), SetupView.CustomTitle1);
    put(setting(SettingCustom2Title), SetupView.CustomTitle2);
    // The store keeps the full title, while the live name is cut to 30 characters.
    Setup.Custom1Name = SetupView.CustomTitle1.left(30);
    Setup.Custom2Name = SetupView.CustomTitle2.left(30);

    for (const SelectionFlag& flag : SelectionFlags)
        putFlag(setting(flag.id), SetupView.*flag.field);
    for (const SelectionFlag& flag : SelectionFlags)
        Setup.*flag.live = SetupView.*flag.field;

    // Each option flag goes to the store and, through optionFlag, to its live member in the same
    // pass.
    for (int i = 0; i < OptionCount; ++i) {
        putFlag(optionSetting(i), SetupView.L[static_cast<std::size_t>(i)]);
        *optionFlag(i) = SetupView.L[static_cast<std::size_t>(i)];
    }
    putFlag(setting(SettingLifetimePage), SetupView.L9);
    Setup.LifetimePage = SetupView.L9;

    // A lifetime field holds what its exit rule leaves, whether or not it was left.
    for (int input = 0; input < AnalysisInputCount; ++input) {
        QString& field = SetupView.Analysis[static_cast<std::size_t>(input)];
        // Running the exit rule first makes the stored text, the field and the live value agree,
        // even for a field that was never left; readAnalysisValue's status is then not checked.
        analysisFieldExit(input, field);
        const AnalysisInput& entry = analysisInput(input);
        put(entry.setting(), field);
        readAnalysisValue(entry, field, &(Setup.AnalysisDefaults.*entry.value));
    }

    put(setting(SettingLogoFile), SetupView.LOGOFILEN);
    Setup.CustomLogoFile = SetupView.LOGOFILEN;

    put(setting(SettingClosingLine1), SetupView.Closing_Line1);
    put(setting(SettingClosingLine2), SetupView.Closing_Line2);
    Setup.ClosingLine1 = SetupView.Closing_Line1.left(80);
    Setup.ClosingLine2 = SetupView.Closing_Line2.left(80);

    put(setting(SettingPreparedBy), SetupView.PRBY);
    put(setting(SettingCompanyInfo), SetupView.CompanyInfo);
    const auto reg = store();
    reg->Open();
    reg->WriteValues(values);
    reg->Close();
    return true;
}

// Fills the view from the live values.
void setupFormShow() {
    for (int i = 0; i < OptionCount; ++i)
        SetupView.L[static_cast<std::size_t>(i)] = *optionFlag(i);
    for (int curve = 0; curve < SetupCurveCount; ++curve)
        for (int point = 0; point < FlowPointCount; ++point)
            SetupView.Curves[static_cast<std::size_t>(curve)][static_cast<std::size_t>(point)] =
                curveFieldText(setupCurve(curve)[point]);
    SetupView.CustomTitle1 = Setup.Custom1Name;
    SetupView.CustomTitle2 = Setup.Custom2Name;
    for (const SelectionFlag& flag : SelectionFlags)
        SetupView.*flag.field = Setup.*flag.live;
    SetupView.LOGOFILEN = Setup.CustomLogoFile;
    // The hint starts out as the same file name as the field.
    SetupView.LOGOFILENHint = Setup.CustomLogoFile;
    SetupView.Closing_Line1 = Setup.ClosingLine1;
    SetupView.Closing_Line2 = Setup.ClosingLine2;
    SetupView.L9 = Setup.LifetimePage;
    for (int input = 0; input < AnalysisInputCount; ++input) {
        const AnalysisInput& entry = analysisInput(input);
        SetupView.Analysis[static_cast<std::size_t>(input)] =
            analysisValueText(entry, Setup.AnalysisDefaults.*entry.value);
    }
    // The two report texts have no live copy: the view always shows what is stored.
    const auto reg = store();
    SetupView.PRBY = readSetting(*reg, setting(SettingPreparedBy));
    SetupView.CompanyInfo = readSetting(*reg, setting(SettingCompanyInfo));
}

// Each live curve is reset first and its fields are then written from it, so both hold the same
// defaults.
void ResetCurves() {
    for (int curve = 0; curve < SetupCurveCount; ++curve) {
        setupCurve(curve) = defaultCurve(curve);
        for (int point = 0; point < FlowPointCount; ++point)
            SetupView.Curves[static_cast<std::size_t>(curve)][static_cast<std::size_t>(point)] =
                curveFieldText(setupCurve(curve)[point]);
    }
}

// Allows digits, the point and character 8 (backspace); no minus sign or comma can be typed, so a
// negative value cannot be typed in.
bool MULTkeyPress(QChar key) {
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('.') ||
           key == QChar(8);
}

// For example, "1.5" becomes "1.000" and "-0.2" becomes "0.000". The test is written as !(value >=
// CurveMinimum), so a NaN also falls to 0.
void MULTEXIT(QString& fieldText) {
    // The same reading as the wizard's number fields: a number beyond a double's range is the
    // largest double, so it becomes 1 like any other number above 1.
    double value = fieldNumber(fieldText);
    if (value > CurveMaximum)
        value = CurveMaximum;
    else if (!(value >= CurveMinimum))
        value = CurveMinimum;
    fieldText = curveFieldText(value);
}

// Assigning freshly constructed objects reruns every member initializer, so curves, flags and
// fields take the settings table's defaults again.
void resetSetupOptions() {
    Setup = SetupOptions{};
    SetupView = SetupFieldTexts{};
}
