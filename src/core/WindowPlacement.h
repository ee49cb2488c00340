#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The main window's place as the settings store keeps it between runs: a short text of our
// own, "x y width height maximized" ("120 80 1000 740 0"), the size and position of the window
// without its frame as it was when not maximized. A stored value is checked whole before
// anything of it is used: five whole numbers, the size within MinimumSize and MaximumSize, the
// position within MaximumSize of the origin, the last one 0 or 1.
struct WindowPlacement {
    QRect geometry;
    bool maximized = false;

    static constexpr int MinimumSize = 200;
    static constexpr int MaximumSize = 16384;

    bool operator==(const WindowPlacement&) const = default;
};

std::optional<WindowPlacement> parseWindowPlacement(const QString& text);
QString formatWindowPlacement(const WindowPlacement& placement);
