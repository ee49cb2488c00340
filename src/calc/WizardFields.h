#pragma once

#include <QString>

#include <array>

// The twenty numeric fields of the estimation wizard (A101 .. A120) as plain texts. They are
// the working values of an estimation: the calculation reads these texts, never the
// parameter table. The wizard's edits show them and follow every change through
// changeSignals().fieldsChanged; every write goes through setFieldText.
struct WizardFieldTexts {
    std::array<QString, 20> texts{}; // texts[0] is A101
    std::array<int, 20> Tag{};       // the slot of each field's parameter; 0 while unbound
};

inline WizardFieldTexts WizardFields;

// The text of field A1nn, n = 1 .. 20 (A101 = 1). Out-of-range numbers give an empty text.
const QString& fieldText(int n);
// Writes the text of field A1nn and tells the windows when it changed. Out-of-range numbers
// are ignored.
void setFieldText(int n, const QString& text);
// Every text empty and every Tag 0, as before the program set anything up.
void resetWizardFields();
// The field's control name, "A101" .. "A120".
QString fieldName(int n);
// What field A1nn holds, with its unit, as a screen reader says it ("Time at 80 % flow,
// percent"); empty for out-of-range numbers.
QString fieldDescription(int n);
