#pragma once

#include <QString>

#include <array>

// The twenty numeric fields of the estimation wizard (A101 .. A120) as plain texts. They are
// the working values of an estimation: the calculation reads these texts, never the
// parameter table. The wizard binds its edits to them.
struct WizardFieldTexts {
    std::array<QString, 20> texts{}; // texts[0] is A101
    std::array<int, 20> Tag{};       // the slot of each field's parameter; 0 while unbound
};

inline WizardFieldTexts WizardFields;

// The text of field A1nn, n = 1 .. 20 (A101 = 1). Out-of-range numbers give a scratch text.
QString& fieldText(int n);
// The field's control name, "A101" .. "A120".
QString fieldName(int n);
