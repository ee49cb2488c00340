#include "calc/WizardFields.h"

#include "core/Numbers.h"
#include "core/ParameterTable.h"

#include <charconv>
#include <cmath>
#include <limits>

QString& fieldText(int n) {
    static QString scratch;
    if (n < 1 || n > 20) {
        scratch.clear();
        return scratch;
    }
    return WizardFields.texts[static_cast<std::size_t>(n - 1)];
}

QString fieldName(int n) {
    return QStringLiteral("A1") + QString::number(n).rightJustified(2, QLatin1Char('0'));
}

void loadFieldsFromParameters() {
    for (int n = 1; n <= 20; ++n) {
        if (n > ParameterCount() || !Params.live[static_cast<std::size_t>(n)])
            continue;
        fieldText(n) = parameterText(Parameter(n)).left(10);
    }
}

void storeFieldsToParameters() {
    for (int n = 1; n <= 20; ++n) {
        if (n > ParameterCount() || !Params.live[static_cast<std::size_t>(n)])
            continue;
        Parameter(n).value = static_cast<float>(fieldNumber(fieldText(n)));
    }
}
