#pragma once

#include <QString>

// The application an estimation is for, numbered as project files, the settings store and the
// windows number it.
inline constexpr int FanApplication = 1;
inline constexpr int PumpApplication = 2;
// A kind only a project file names; nothing is estimated for it.
inline constexpr int CoolingTowerApplication = 3;

// True for the applications the program estimates: fan and pump.
constexpr bool isEstimatedApplication(int app) {
    return app == FanApplication || app == PumpApplication;
}

// "Fan Application" or "Pump Application"; empty for any other kind.
inline QString applicationTitle(int app) {
    return app == FanApplication    ? QStringLiteral("Fan Application")
           : app == PumpApplication ? QStringLiteral("Pump Application")
                                    : QString();
}
