#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Keeps every window on the screen: a window larger than the screen's free area (a laptop, a
// scaled desktop) is made to fit it when it is shown, and moved so that its title bar and its
// buttons are on the screen. Where it fits, its laid-out size stays as it is. Fixed-size
// windows keep their size unless they scroll their content (allowShrinking).
class ScreenFit {
public:
    ScreenFit() = delete;

    // Fits every window of the program as it is shown, from now on.
    static void install();
    // A fixed-size window whose content scrolls: it may become smaller than its laid-out size
    // (and grows back to it on a screen with room).
    static void allowShrinking(QWidget* window);
    // Fits one window now.
    static void fit(QWidget* window);
    // The frame's margins around a window's client area, estimated while the desktop has not
    // told them yet.
    static QMargins frameMargins(const QWidget* window);
    // The free area of the screen a window is on.
    static QRect availableArea(const QWidget* window);
};
