/*
 * Reads and writes the twenty wizard field texts by number 1 .. 20, each number n using array slot
 * n - 1. It also builds each field's control name and its spoken description.
 */
#include "calc/WizardFields.h"

#include "calc/ChangeSignals.h"
#include "core/FlowPoints.h"

const QString& fieldText(int n) {
    static const QString none;
    // Out-of-range numbers get one static empty string, so the returned reference stays valid.
    if (n < 1 || n > 20)
        return none;
    return WizardFields.texts[static_cast<std::size_t>(n - 1)];
}

void setFieldText(int n, const QString& text) {
    if (n < 1 || n > 20)
        return;
    QString& field = WizardFields.texts[static_cast<std::size_t>(n - 1)];
    // An unchanged text emits no fieldsChanged.
    if (field == text)
        return;
    field = text;
    emit changeSignals().fieldsChanged(n);
}

void resetWizardFields() {
    // Clears the Tags too, so INITIALIZE_EDIT treats every field as unbound until the binding runs
    // again.
    WizardFields = WizardFieldTexts{};
    emit changeSignals().fieldsChanged(ChangeSignals::AllFields);
}

QString fieldName(int n) {
    // The number is padded to two digits: 5 gives A105, 20 gives A120.
    return QStringLiteral("A1") + QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString fieldDescription(int n) {
    static const char* const inputs[9] = {"Hours per day of operation, hours",
                                          "Days per week of operation, days",
                                          "Weeks per year of operation, weeks",
                                          "Cost per kWh, cents",
                                          "Motor power, HP",
                                          "Motor efficiency, percent",
                                          "Drive efficiency, percent",
                                          "Company incentive, dollars per HP",
                                          "Drive cost, dollars"};
    if (n >= 1 && n <= 9)
        return QString::fromLatin1(inputs[n - 1]);
    if (n >= 10 && n <= 19)
        return QStringLiteral("Time at %1 % flow, percent").arg(flowPercent(n - 10));
    if (n == 20)
        return QStringLiteral("Incentive kind, 1 one-time, 0 yearly");
    return QString();
}
