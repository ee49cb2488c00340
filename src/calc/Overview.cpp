#include "calc/Overview.h"

#include "calc/ControlMethods.h"
#include "calc/ResultsPage.h"
#include "core/Numbers.h"

namespace {

QString twoDecimals(double value) {
    return FormatThousands(2, static_cast<float>(value));
}

// The method the application lists under that overview number; nullptr when it has none
// (number 2, the outlet damper, has no pump counterpart).
const ControlMethod* overviewMethodOf(const ApplicationMethods& application, int method) {
    for (const ControlMethod& candidate : application.methods)
        if (candidate.overviewMethod == method)
            return &candidate;
    return nullptr;
}

} // namespace

OverviewTexts overviewTexts(int app, int method, const CalcResults& results) {
    // An application number other than 1 or 2 reads as the fan, the same rule as everywhere
    // the methods table is asked (applicationMethods).
    const ApplicationMethods& application = applicationMethods(app);
    const PointArray& hours = results.*application.hours;
    OverviewTexts texts;
    texts.FLOWM = QString::fromLatin1(application.overviewCode);
    for (int k = 0; k < FlowPointCount; ++k) {
        texts.Ap[k] = results.DutyText[k];
        texts.HRY[k] = twoDecimals(hours[k]);
    }
    texts.TOTHOUR = twoDecimals(results.*application.totalHours);

    // The duty cycle belongs to the application and is always shown. The method's own cells
    // stay empty for a method the application does not have.
    const ControlMethod* own = overviewMethodOf(application, method);
    if (!own)
        return texts;
    // A method the last run could not calculate holds zeros only. As on the results page,
    // every amount it owns reads "Unavailable" instead of a misleading 0 (a zero curve entry
    // means an infinite shaft power, not none).
    const bool available = results.*own->available;
    const auto amount = [available](const QString& text) {
        return available ? text : UnavailableText;
    };
    for (int k = 0; k < FlowPointCount; ++k) {
        texts.SHP[k] = amount(twoDecimals((results.*own->hp)[k]));
        texts.CPH[k] = amount(moneyText((results.*own->costPerHour)[k], 2));
        texts.OC[k] = amount(moneyText((results.*own->annualCost)[k], 2));
    }
    texts.TOTALCOST = amount(moneyText(results.*own->totalCost, 0));
    return texts;
}
