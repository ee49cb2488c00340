#include "calc/ControlMethods.h"

#include "calc/ResultsPage.h"

namespace {

using R = CalcResults;
using S = SetupOptions;

constexpr ControlMethod FanDrive{.key = "Vfd",
                                 .overviewMethod = 1,
                                 .chartSlot = 1,
                                 .graphTitle = "Inverter",
                                 .costCaption = "Variable Frequency Drive",
                                 .paybackCaption = "",
                                 .costRow = 2,
                                 .savingsRow = 0,
                                 .userCurve = 0,
                                 .curve = nullptr,
                                 .hp = &R::FanVfdHP,
                                 .costPerHour = &R::FanVfdCostPerHour,
                                 .annualCost = &R::FanVfdAnnualCost,
                                 .totalCost = &R::FanVfdTotalCost,
                                 .available = &R::FanVfdAvailable};
constexpr ControlMethod PumpDrive{.key = "Vfd",
                                  .overviewMethod = 1,
                                  .chartSlot = 1,
                                  .graphTitle = "Inverter",
                                  .costCaption = "Variable Frequency Drive",
                                  .paybackCaption = "",
                                  .costRow = 2,
                                  .savingsRow = 0,
                                  .userCurve = 0,
                                  .curve = nullptr,
                                  .hp = &R::PumpVfdHP,
                                  .costPerHour = &R::PumpVfdCostPerHour,
                                  .annualCost = &R::PumpVfdAnnualCost,
                                  .totalCost = &R::PumpVfdTotalCost,
                                  .available = &R::PumpVfdAvailable};
constexpr ControlMethod Damper{.key = "Damper",
                               .overviewMethod = 2,
                               .chartSlot = 2,
                               .graphTitle = "Outlet Damper",
                               .costCaption = "Outlet Damper Control",
                               .paybackCaption = "Outlet Damper",
                               .costRow = 3,
                               .savingsRow = 2,
                               .userCurve = 0,
                               .curve = &S::DamperCurve,
                               .hp = &R::DamperHP,
                               .costPerHour = &R::DamperCostPerHour,
                               .annualCost = &R::DamperAnnualCost,
                               .totalCost = &R::DamperTotalCost,
                               .available = &R::DamperAvailable};
constexpr ControlMethod Vane{.key = "Vane",
                             .overviewMethod = 3,
                             .chartSlot = 3,
                             .graphTitle = "Inlet Vane",
                             .costCaption = "Inlet Vane Control",
                             .paybackCaption = "Inlet Vane",
                             .costRow = 4,
                             .savingsRow = 3,
                             .userCurve = 0,
                             .curve = &S::VaneCurve,
                             .hp = &R::VaneHP,
                             .costPerHour = &R::VaneCostPerHour,
                             .annualCost = &R::VaneAnnualCost,
                             .totalCost = &R::VaneTotalCost,
                             .available = &R::VaneAvailable};
constexpr ControlMethod Valve{.key = "Valve",
                              .overviewMethod = 3,
                              .chartSlot = 2,
                              .graphTitle = "Throttling Valve",
                              .costCaption = "Throttling Valve Control",
                              .paybackCaption = "Throttling Valve",
                              .costRow = 3,
                              .savingsRow = 2,
                              .userCurve = 0,
                              .curve = &S::ValveCurve,
                              .hp = &R::ValveHP,
                              .costPerHour = &R::ValveCostPerHour,
                              .annualCost = &R::ValveAnnualCost,
                              .totalCost = &R::ValveTotalCost,
                              .available = &R::ValveAvailable};
constexpr ControlMethod Custom1{.key = "Custom1",
                                .overviewMethod = 4,
                                .chartSlot = 4,
                                .graphTitle = "",
                                .costCaption = "",
                                .paybackCaption = "",
                                .costRow = 5,
                                .savingsRow = 4,
                                .userCurve = 1,
                                .curve = &S::Custom1Curve,
                                .hp = &R::Custom1HP,
                                .costPerHour = &R::Custom1CostPerHour,
                                .annualCost = &R::Custom1AnnualCost,
                                .totalCost = &R::Custom1TotalCost,
                                .available = &R::Custom1Available};
constexpr ControlMethod Custom2{.key = "Custom2",
                                .overviewMethod = 5,
                                .chartSlot = 5,
                                .graphTitle = "",
                                .costCaption = "",
                                .paybackCaption = "",
                                .costRow = 6,
                                .savingsRow = 5,
                                .userCurve = 2,
                                .curve = &S::Custom2Curve,
                                .hp = &R::Custom2HP,
                                .costPerHour = &R::Custom2CostPerHour,
                                .annualCost = &R::Custom2AnnualCost,
                                .totalCost = &R::Custom2TotalCost,
                                .available = &R::Custom2Available};

constexpr ControlMethod FanList[] = {FanDrive, Damper, Vane, Custom1, Custom2};
constexpr ControlMethod PumpList[] = {PumpDrive, Valve, Custom1, Custom2};

const ApplicationMethods Fan{.app = 1,
                             .name = "FAN",
                             .overviewCode = "AIR",
                             .pageTitle = "payback Estimation: Fan Application ",
                             .methods = FanList,
                             .dutyPercent = &R::FanDutyPercent,
                             .hours = &R::FanHours,
                             .totalHours = &R::FanTotalHours};
const ApplicationMethods Pump{.app = 2,
                              .name = "PUMP",
                              .overviewCode = "LIQUID",
                              .pageTitle = "payback Estimation: Pump Application ",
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

QString ControlMethod::costText(const SetupOptions& setup) const {
    return userCurve ? title(setup) : QString::fromLatin1(costCaption);
}

QString ControlMethod::paybackText(const SetupOptions& setup) const {
    return userCurve ? title(setup) : QString::fromLatin1(paybackCaption);
}

QString ControlMethod::buttonName() const {
    return ResultsPage::controlNames().at(pageId(PageLINE1, costRow - 1));
}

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
    return app == 2 ? Pump : Fan;
}

unsigned slotRgb(int slot) {
    constexpr unsigned Colors[5] = {0x00ff00, 0xff0000, 0x0000ff, 0x008000, 0xffff00};
    return slot >= 1 && slot <= 5 ? Colors[slot - 1] : 0x000000;
}
