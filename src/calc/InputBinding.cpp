#include "calc/InputBinding.h"

#include "calc/Calculation.h"
#include "calc/WizardFields.h"
#include "core/AnalysisInputs.h"
#include "core/Numbers.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

namespace {

constexpr int FieldCount = 20;
constexpr int FirstDutyField = 10;

// The text of a value as the fields show it: fixed point with the parameter's decimals, at
// most ten characters.
QString fieldValueText(float value, int decimals) {
    return formatFixed(static_cast<double>(value), decimals).left(10);
}

// The record bound to field n, or nullptr (after the message) when the field has no Tag.
ParameterRecord* boundRecord(int n) {
    const int tag = WizardFields.Tag[static_cast<std::size_t>(n - 1)];
    if (tag == 0) {
        platform::desktop().message(platform::Icon::Warning, QStringLiteral("LIST TAG NUMBER = 0"),
                                    platform::Buttons::Yes);
        platform::desktop().endProgram(1);
        return nullptr;
    }
    if (tag < 1 || tag > ParameterCount() || !Params.live[static_cast<std::size_t>(tag)])
        return nullptr;
    return &Parameter(tag);
}

} // namespace

void BindParameterControls() {
    for (int slot = 1; slot <= ParameterCount(); ++slot) {
        if (!Params.live[static_cast<std::size_t>(slot)])
            continue;
        const ParameterRecord& record = Parameter(slot);
        if (record.listText() != QLatin1String("A1"))
            continue;
        if (record.tagNumber >= 1 && record.tagNumber <= FieldCount) {
            WizardFields.Tag[record.tagNumber - 1u] = slot;
            continue;
        }
        platform::desktop().message(platform::Icon::Error,
                                    QStringLiteral("TAG NUMBER A1 NOT FOUND!"),
                                    platform::Buttons::Ok);
        platform::desktop().endProgram(1);
        return;
    }
}

bool INITIALIZE_EDIT(int n, int mode) {
    if (n < 1 || n > FieldCount)
        return false;
    ParameterRecord* record = boundRecord(n);
    if (!record)
        return false;
    if (mode == LoadFields)
        fieldText(n) = fieldValueText(record->value, DecimalsOf(*record));
    else
        record->value = static_cast<float>(fieldNumber(fieldText(n)));
    return true;
}

void set_fields(int mode) {
    for (int n = 1; n <= FieldCount; ++n)
        if (!INITIALIZE_EDIT(n, mode))
            return;
}

void loadFieldsFromParameters() {
    BindParameterControls();
    set_fields(LoadFields);
}

void storeFieldsToParameters() {
    BindParameterControls();
    set_fields(StoreFields);
}

void CheckRange(int n) {
    if (n < 1 || n > FieldCount)
        return;
    ParameterRecord* record = boundRecord(n);
    if (!record)
        return;
    const int decimals = DecimalsOf(*record);
    // The value as the table would hold it, a 32-bit float: 7.455 is 7.4549999... and so
    // shows as 7.45.
    const float value = static_cast<float>(fieldNumber(fieldText(n)));
    float shown = value;
    if (value > record->maximum) {
        platform::desktop().beep();
        shown = record->maximum;
    } else if (!(value >= record->minimum)) {
        platform::desktop().beep();
        shown = record->minimum;
    }
    fieldText(n) = fieldValueText(shown, decimals);
    Shared.ProjectModified = true;
}

void A110Exit(int n) {
    CheckRange(n);
    UpdateDutyTotal();
}

void fieldExit(int n) {
    if (n >= FirstDutyField)
        A110Exit(n);
    else
        CheckRange(n);
}

bool KEYLOCK(QChar key) {
    return key == QChar(8) || key == QLatin1Char('-') || key == QLatin1Char('.') ||
           (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

void set_default_values() {
    resetParametersToDefaults();
    Analysis = Setup.AnalysisDefaults;
    CustomerFields& fields = customerFields();
    for (int field = 0; field < CustomerFields::Count; ++field)
        fields.setText(static_cast<CustomerFields::Field>(field), QString());
}

void resetDutyCycle() {
    // The new project's duty cycle, 100 % flow first.
    for (int n = FirstDutyField; n < FirstDutyField + 10; ++n)
        fieldText(n) = fieldValueText(parameterDefault(n), 0);
    UpdateDutyTotal();
}
