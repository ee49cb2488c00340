#include "calc/WizardFields.h"

#include "calc/ChangeSignals.h"

const QString& fieldText(int n) {
    static const QString none;
    if (n < 1 || n > 20)
        return none;
    return WizardFields.texts[static_cast<std::size_t>(n - 1)];
}

void setFieldText(int n, const QString& text) {
    if (n < 1 || n > 20)
        return;
    QString& field = WizardFields.texts[static_cast<std::size_t>(n - 1)];
    if (field == text)
        return;
    field = text;
    emit changeSignals().fieldsChanged(n);
}

void resetWizardFields() {
    WizardFields = WizardFieldTexts{};
    emit changeSignals().fieldsChanged(ChangeSignals::AllFields);
}

QString fieldName(int n) {
    return QStringLiteral("A1") + QString::number(n).rightJustified(2, QLatin1Char('0'));
}
