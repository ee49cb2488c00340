/*
 * Holds the twenty built-in definitions of list A1 and builds the program's parameter table from
 * them. DefineAllParameters passes each definition through DefineParameter, which counts it,
 * checks its limits and writes the same record into both the live and the shadow slot of its
 * number. definedParameters builds the same records into a separate vector without touching
 * Params. Parameter and ShadowParameter dereference a slot, so the slot must already hold a
 * defined record. The display helpers take a record's number of decimals from its range step.
 */
#include "core/ParameterTable.h"

#include "core/Numbers.h"
#include "platform/Desktop.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The fixed limits of one parameter. rangeStep sets its display decimals through DecimalsOf: 1
// gives 0 decimals, 10 gives 1 and 100 gives 2.
struct Definition {
    float defaultValue;
    float minimum;
    float maximum;
    float rangeStep;
};

// Parameters 1 to 20 of list A1: hours, days, weeks, price, motor, efficiencies, incentive,
// drive cost, the ten duty shares (100 % flow first) and the incentive kind.
constexpr Definition Definitions[20] = {
    {24, 1, 24, 1},        {7, 1, 7, 1},      {52, 1, 52, 1},    {10, 0, 100, 100},
    {150, 0.2f, 5000, 10}, {95, 50, 100, 10}, {97, 50, 100, 10}, {0, 0, 9999, 10},
    {0, 0, 1000000, 1},    {1, 0, 100, 1},    {2, 0, 100, 1},    {9, 0, 100, 1},
    {17, 0, 100, 1},       {24, 0, 100, 1},   {17, 0, 100, 1},   {13, 0, 100, 1},
    {11, 0, 100, 1},       {6, 0, 100, 1},    {0, 0, 100, 1},    {1, 0, 1, 1},
};

// The record starts with its value at the default. The unit text is cut to 38 characters and the
// format text to 10. listId is copied as exactly two characters, with no terminator.
ParameterRecord makeRecord(int number, const char listId[2], int tagNumber, const QString& unitText,
                           const QString& formatText, float defaultValue, float minimum,
                           float maximum, float rangeStep, int editType) {
    ParameterRecord record;
    record.number = static_cast<std::uint16_t>(number);
    record.listId[0] = listId[0];
    record.listId[1] = listId[1];
    record.tagNumber = static_cast<std::uint16_t>(tagNumber);
    record.unitText = unitText.left(38);
    record.formatText = formatText.left(10);
    record.value = defaultValue;
    record.minimum = minimum;
    record.maximum = maximum;
    record.rangeStep = rangeStep;
    record.editType = static_cast<std::uint8_t>(editType);
    return record;
}

// Callers return right after this call, so a definition stops here even if control comes back from
// endProgram.
void fatal(const QString& text) {
    platform::desktop().message(platform::Icon::Error, text, platform::Buttons::Ok);
    platform::desktop().endProgram(1);
}

} // namespace

void DefineParameter(int number, const char listId[2], int tagNumber, const QString& unitText,
                     const QString& formatText, float defaultValue, float minimum, float maximum,
                     float rangeStep, int editType) {
    // The count rises before any check, so a rejected definition still counts. The 301st
    // definition goes past MaxParameters (300).
    ++Params.count;
    if (Params.count > MaxParameters) {
        fatal(QStringLiteral("Maximum number of parameters exceeded !"));
        return;
    }

    // A blank record is stored first, so a slot whose definition fails a check below holds an
    // empty record rather than an earlier one.
    ParameterRecord record;
    // Numbers outside 1 to 300 still count but never take a slot. Slot 0 stays empty.
    const bool slotValid = number >= 1 && number <= MaxParameters;
    if (slotValid) {
        Params.live[number] = record;
        Params.shadow[number] = record;
    }

    // The number is cut to three characters for the messages; numbers up to 999 show whole.
    const QString no = QString::number(number).left(3);
    if (minimum >= maximum) {
        fatal(QStringLiteral("PARAMETER LIST ERROR MIN>=MAX LIST NO. :") + no);
        return;
    }
    if (rangeStep == 0) {
        fatal(QStringLiteral("RANGE STEP LIST ERROR LIST NO. :") + no);
        return;
    }
    // Only the first failing check is reported. A step of 0 is caught just before this one, so it
    // gets its own message; other steps below 1, including negative ones, fail here.
    if (rangeStep < 1) {
        fatal(QStringLiteral("RANGE STEP LIST ERROR LIST < 1 NO. :") + no);
        return;
    }
    if (defaultValue < minimum || defaultValue > maximum) {
        fatal(QStringLiteral("DEFAULT VALUE VF not in Range LIST NO :") + no);
        return;
    }
    if (editType > 2) {
        fatal(QStringLiteral("EDIT TYPE is not 0/1 LIST NO :") + no);
        return;
    }

    // Only a definition that passed every check replaces the blank record. Live and shadow get the
    // same values, so the shadow keeps the defined values after live values change.
    record = makeRecord(number, listId, tagNumber, unitText, formatText, defaultValue, minimum,
                        maximum, rangeStep, editType);
    if (slotValid) {
        Params.live[number] = record;
        Params.shadow[number] = record;
    }
}

void DefineAllParameters() {
    // Parameter n takes Definitions[n-1] and tag number n. Each call adds 20 to the count, so
    // calling twice without clearParameters counts 40.
    for (int n = 1; n <= 20; ++n) {
        const Definition& d = Definitions[n - 1];
        DefineParameter(n, "A1", n, QString(), QString(), d.defaultValue, d.minimum, d.maximum,
                        d.rangeStep, 0);
    }
}

std::vector<std::optional<ParameterRecord>> definedParameters() {
    // The vector has 21 elements so that the index equals the parameter number; element 0 stays
    // empty.
    std::vector<std::optional<ParameterRecord>> records(21);
    for (int n = 1; n <= 20; ++n) {
        const Definition& d = Definitions[n - 1];
        records[static_cast<std::size_t>(n)] = makeRecord(
            n, "A1", n, QString(), QString(), d.defaultValue, d.minimum, d.maximum, d.rangeStep, 0);
    }
    return records;
}

void clearParameters() {
    Params = ParameterTable{};
}

// The decimals come from a scratch record that carries only the range step, so no defined table is
// needed. Parameter 5 (0.2 to 5000, step 10) gives 1 decimal and "0.2 to 5000". Parameter 4 (0 to
// 100, step 100) gives "0 to 100", because the short form drops the zeros.
QString parameterRangeText(int number) {
    if (number < 1 || number > 20)
        return {};
    const Definition& d = Definitions[number - 1];
    ParameterRecord record;
    record.rangeStep = d.rangeStep;
    const int decimals = DecimalsOf(record);
    return formatFixedShort(d.minimum, decimals) + QStringLiteral(" to ") +
           formatFixedShort(d.maximum, decimals);
}

int ParameterCount() {
    return Params.count;
}

// at() throws std::out_of_range past slot 300. The slot must hold a record; slot 0 and undefined
// slots are empty.
ParameterRecord& Parameter(int position) {
    return *Params.live.at(position);
}

ParameterRecord& ShadowParameter(int position) {
    return *Params.shadow.at(position);
}

// The step is compared with the powers of ten in turn, and anything above 1000 gives 4. A step of
// 50 gives 2 decimals.
int DecimalsOf(const ParameterRecord& record) {
    if (record.rangeStep <= 1)
        return 0;
    if (record.rangeStep <= 10)
        return 1;
    if (record.rangeStep <= 100)
        return 2;
    if (record.rangeStep <= 1000)
        return 3;
    return 4;
}

// Reads the definitions themselves, not the live record, so it answers even before
// DefineAllParameters.
float parameterDefault(int number) {
    if (number < 1 || number > 20)
        return 0;
    return Definitions[number - 1].defaultValue;
}

void resetParametersToDefaults() {
    // The loop stops at parameter 19 and at the count, so parameter 20 (the incentive kind) keeps
    // its value. Empty slots are skipped.
    for (int n = 1; n <= 19 && n <= Params.count; ++n) {
        if (Params.live[n])
            Params.live[n]->value = Definitions[n - 1].defaultValue;
    }
}

// For example, a value of 150 with step 10 gives "150.0".
QString parameterText(const ParameterRecord& record) {
    return formatFixed(record.value, DecimalsOf(record));
}
