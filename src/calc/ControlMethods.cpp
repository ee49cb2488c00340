/*
 * Holds each fan and pump control method as one constant row and groups the rows into the fan and
 * pump applications. A row's member pointers reach its efficiency curve in SetupOptions and its
 * five result fields in CalcResults, so callers handle every method by looping over an
 * application's list. The lookups search those lists in order: by chart slot, by results page
 * button or by setup curve.
 */
#include "calc/ControlMethods.h"

#include "calc/ResultsPage.h"
#include "core/ApplicationKind.h"

namespace {

using R = CalcResults;
using S = SetupOptions;

// The five result fields of the method whose fields start with `prefix`.
#define RESULT_FIELDS(prefix)                                                                      \
    &R::prefix##HP, &R::prefix##CostPerHour, &R::prefix##AnnualCost, &R::prefix##TotalCost,        \
        &R::prefix##Available

// clang-format off
//                                key        overview slot graph title          cost caption                payback caption     cost row savings row user curve  curve
constexpr ControlMethod FanDrive {"Vfd",     1,       1,   "Inverter",         "Variable Frequency Drive", "",                 2, 0, 0, nullptr,          RESULT_FIELDS(FanVfd)};
// The key and captions match the fan drive; only the result fields differ, so a pump run writes
// the pump's own drive results.
constexpr ControlMethod PumpDrive{"Vfd",     1,       1,   "Inverter",         "Variable Frequency Drive", "",                 2, 0, 0, nullptr,          RESULT_FIELDS(PumpVfd)};
constexpr ControlMethod Damper   {"Damper",  2,       2,   "Outlet Damper",    "Outlet Damper Control",    "Outlet Damper",    3, 2, 0, &S::DamperCurve,  RESULT_FIELDS(Damper)};
constexpr ControlMethod Vane     {"Vane",    3,       3,   "Inlet Vane",       "Inlet Vane Control",       "Inlet Vane",       4, 3, 0, &S::VaneCurve,    RESULT_FIELDS(Vane)};
// The valve takes the vane's overview number 3 but the damper's chart slot 2 and rows, so a pump
// graph has no method in slot 3.
constexpr ControlMethod Valve    {"Valve",   3,       2,   "Throttling Valve", "Throttling Valve Control", "Throttling Valve", 3, 2, 0, &S::ValveCurve,   RESULT_FIELDS(Valve)};
// The titles and captions stay empty because title, costText and paybackText take a user curve's
// name from the setup instead.
constexpr ControlMethod Custom1  {"Custom1", 4,       4,   "",                 "",                         "",                 5, 4, 1, &S::Custom1Curve, RESULT_FIELDS(Custom1)};
constexpr ControlMethod Custom2  {"Custom2", 5,       5,   "",                 "",                         "",                 6, 5, 2, &S::Custom2Curve, RESULT_FIELDS(Custom2)};
// clang-format on

#undef RESULT_FIELDS

// The drive comes first, since drive() returns the front element.
constexpr ControlMethod FanList[] = {FanDrive, Damper, Vane, Custom1, Custom2};
constexpr ControlMethod PumpList[] = {PumpDrive, Valve, Custom1, Custom2};

const ApplicationMethods Fan{.app = FanApplication,
                             .name = "FAN",
                             .overviewCode = "AIR",
                             .pageTitle = "Payback Estimation: Fan Application ",
                             .methods = FanList,
                             .dutyPercent = &R::FanDutyPercent,
                             .hours = &R::FanHours,
                             .totalHours = &R::FanTotalHours};
const ApplicationMethods Pump{.app = PumpApplication,
                              .name = "PUMP",
                              .overviewCode = "LIQUID",
                              .pageTitle = "Payback Estimation: Pump Application ",
                              .methods = PumpList,
                              .dutyPercent = &R::PumpDutyPercent,
                              .hours = &R::PumpHours,
                              .totalHours = &R::PumpTotalHours};

} // namespace

bool ControlMethod::enabled(const SetupOptions& setup) const {
    switch (userCurve) {
    case 1:
        return setup.Custom1Enabled;
    case 2:
        return setup.Custom2Enabled;
    default:
        return true;
    }
}

QString ControlMethod::title(const SetupOptions& setup) const {
    switch (userCurve) {
    case 1:
        return setup.Custom1Name;
    case 2:
        return setup.Custom2Name;
    default:
        return QString::fromLatin1(graphTitle);
    }
}

// A nonzero userCurve shows the setup's name: Custom2, for example, shows Custom2Name in the cost
// rows, and the other rows show costCaption.
QString ControlMethod::costText(const SetupOptions& setup) const {
    return userCurve ? title(setup) : QString::fromLatin1(costCaption);
}

QString ControlMethod::paybackText(const SetupOptions& setup) const {
    return userCurve ? title(setup) : QString::fromLatin1(paybackCaption);
}

// The name depends on costRow alone, so rows with the same costRow share a button and withButton
// returns the first of them.
QString ControlMethod::buttonName() const {
    return ResultsPage::controlNames().at(pageId(PageLINE1, costRow - 1));
}

// The search runs in list order and returns the first method in the slot, or nullptr for a slot no
// method uses, such as slot 3 of a pump.
const ControlMethod* ApplicationMethods::inSlot(int slot) const {
    for (const ControlMethod& method : methods)
        if (method.chartSlot == slot)
            return &method;
    return nullptr;
}

const ControlMethod* ApplicationMethods::withButton(const QString& buttonName) const {
    for (const ControlMethod& method : methods)
        if (method.buttonName() == buttonName)
            return &method;
    return nullptr;
}

const ApplicationMethods& fanMethods() {
    return Fan;
}

const ApplicationMethods& pumpMethods() {
    return Pump;
}

const ApplicationMethods& applicationMethods(int app) {
    return app == PumpApplication ? Pump : Fan;
}

// A method matches when its curve member, applied to the global Setup, is the very array
// setupCurve returns. The fan list is searched first, so Custom1 and Custom2 resolve to the fan
// list's rows, and drives are skipped because their curve pointer is null.
const ControlMethod& curveMethod(int curve) {
    for (const ApplicationMethods* app : {&Fan, &Pump})
        for (const ControlMethod& method : app->methods)
            if (!method.isDrive() && &(Setup.*method.curve) == &setupCurve(curve))
                return method;
    // Any curve that no throttling or user method uses falls back to the fan drive.
    return FanDrive;
}

QString methodName(const ControlMethod& method) {
    const QString title = method.userCurve
                              ? QStringLiteral("Custom control %1").arg(method.userCurve)
                              : QString::fromLatin1(method.graphTitle);
    // The first character is kept and the rest lowercased, so "Throttling Valve" becomes
    // "Throttling valve" while "Custom control 2" stays as it is.
    return title.left(1) + title.mid(1).toLower();
}

QString curveFieldDescription(int curve, int point) {
    return QStringLiteral("%1 efficiency at %2 % flow")
        .arg(methodName(curveMethod(curve)))
        .arg(flowPercent(point));
}

unsigned slotRgb(int slot) {
    constexpr unsigned Colors[5] = {0x00ff00, 0xff0000, 0x0000ff, 0x008000, 0xffff00};
    // Slot 3 gives Colors[2], while 0, a negative slot or one above 5 gives black.
    return slot >= 1 && slot <= 5 ? Colors[slot - 1] : 0x000000;
}
