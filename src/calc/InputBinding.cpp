#include "calc/InputBinding.h"

#include "calc/Calculation.h"
#include "calc/ProjectSession.h"
#include "calc/WizardFields.h"
#include "core/AnalysisInputs.h"
#include "core/Numbers.h"
#include "core/ParameterTable.h"
#include "files/ProjectFile.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

#include <algorithm>
#include <utility>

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

// The range check of field n: its text read as a number, clamped to the parameter's limits and
// written back with the parameter's decimals. True when the value was outside the limits.
bool checkFieldRange(int n, const ParameterRecord& record) {
    // The value as the table would hold it, a 32-bit float: 7.455 is 7.4549999... and so
    // shows as 7.45.
    const float value = static_cast<float>(fieldNumber(fieldText(n)));
    const bool above = value > record.maximum;
    const bool below = !above && !(value >= record.minimum);
    const float shown = above ? record.maximum : below ? record.minimum : value;
    setFieldText(n, fieldValueText(shown, DecimalsOf(record)));
    return above || below;
}

// The decimals field n shows, without the consistency check of a missing binding (the key
// filter runs on every keystroke): those of its parameter, 0 while the field is unbound.
int fieldDecimals(int n) {
    if (n < 1 || n > FieldCount)
        return 0;
    const int tag = WizardFields.Tag[static_cast<std::size_t>(n - 1)];
    if (tag < 1 || tag > ParameterCount() || !Params.live[static_cast<std::size_t>(tag)])
        return 0;
    return DecimalsOf(Parameter(tag));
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
    if (mode == LoadFields) {
        setFieldText(n, fieldValueText(record->value, DecimalsOf(*record)));
    } else {
        checkFieldRange(n, *record);
        record->value = static_cast<float>(fieldNumber(fieldText(n)));
    }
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

std::array<QString, 20> fieldTextsOf(std::span<const std::optional<ParameterRecord>> table) {
    // The binding's rule: the last record of list "A1" with the field's number binds it.
    std::array<const ParameterRecord*, FieldCount> bound{};
    for (std::size_t slot = 1; slot < table.size(); ++slot) {
        const auto& record = table[slot];
        if (record && record->listText() == QLatin1String("A1") && record->tagNumber >= 1 &&
            record->tagNumber <= FieldCount)
            bound[record->tagNumber - 1u] = &*record;
    }
    std::array<QString, 20> texts{};
    for (int n = 0; n < FieldCount; ++n)
        if (const ParameterRecord* record = bound[static_cast<std::size_t>(n)])
            texts[static_cast<std::size_t>(n)] = fieldValueText(record->value, DecimalsOf(*record));
    return texts;
}

void CheckRange(int n) {
    if (n < 1 || n > FieldCount)
        return;
    ParameterRecord* record = boundRecord(n);
    if (!record)
        return;
    if (checkFieldRange(n, *record))
        platform::desktop().beep();
    markProjectModified();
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

QChar KEYLOCK(int n, QChar key) {
    if (key == QChar(8) || key == QLatin1Char('-') || key == QLatin1Char('.') ||
        (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return key;
    if (key == QLatin1Char(',') && fieldDecimals(n) > 0)
        return QLatin1Char('.');
    return QChar();
}

bool filterFieldText(int n, QString& text) {
    QString filtered = text;
    bool point = false;
    for (QChar& c : filtered) {
        if (c == QChar(8)) // a key, never part of a text
            return false;
        c = KEYLOCK(n, c);
        if (c.isNull() || (c == QLatin1Char('.') && std::exchange(point, true)))
            return false;
    }
    text = filtered;
    return true;
}

bool holdTypingLimit(const QString& held, QString& edited, int limit, int* cursor) {
    if (edited.size() <= limit)
        return true;
    // The edit as one replacement: what stays of the held text before and after it, and
    // what it inserts in between.
    const qsizetype shorter = std::min(held.size(), edited.size());
    qsizetype before = 0;
    while (before < shorter && held.at(before) == edited.at(before))
        ++before;
    qsizetype after = 0;
    while (after < shorter - before &&
           held.at(held.size() - 1 - after) == edited.at(edited.size() - 1 - after))
        ++after;
    const qsizetype inserted = edited.size() - before - after;
    if (inserted == 0) // only removed characters: a long text from elsewhere shortened
        return true;
    const qsizetype room = limit - before - after;
    if (room <= 0)
        return false;
    edited = edited.left(before + room) + edited.right(after);
    if (cursor)
        *cursor = static_cast<int>(before + room);
    return true;
}

void set_default_values() {
    resetParametersToDefaults();
    Analysis = Setup.AnalysisDefaults;
    setCustomerTexts(customerFields(), CustomerTexts{});
}

void resetDutyCycle() {
    // The new project's duty cycle, 100 % flow first.
    for (int n = FirstDutyField; n < FirstDutyField + 10; ++n)
        setFieldText(n, fieldValueText(parameterDefault(n), 0));
    UpdateDutyTotal();
}

void setDutyCycle(const std::array<int, 10>& percent) {
    for (int k = 0; k < 10; ++k)
        setFieldText(FirstDutyField + k, QString::number(percent[static_cast<std::size_t>(k)]));
    UpdateDutyTotal();
}
