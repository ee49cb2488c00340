#include "calc/WizardFields.h"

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
