/*
 * Fits plain windows and dialogs into the free area of their screen each time they are shown,
 * through one filter on the application that calls fit. fit takes the frame margins off the
 * screen's available geometry to get the room for the client area, and then resizes the window
 * within that room. Windows marked with allowShrinking grow back to a remembered laid-out size,
 * and other windows are clamped between their minimum and maximum. It then moves the frame inside
 * the area, keeping its top-left corner on the screen. Two dynamic properties carry each window's
 * state from one show to the next.
 */
#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Set by allowShrinking; once it is present, fit takes the grow-back branch for that window.
const char* const ShrinkProperty = "enervaneShrinksToScreen";
// The size a shrinkable window had at its first fit, stored as a QSize in a QVariant; it is never
// cleared, so every later fit aims at it again.
const char* const LaidOutProperty = "enervaneLaidOutSize";

class WindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    // Only Show events of plain windows and dialogs are acted on; popups, tool tips and child
    // widgets pass untouched, and no event is ever swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog))
                ScreenFit::fit(widget);
        }
        return QObject::eventFilter(watched, event);
    }
};

// Equal minimum and maximum is how a fixed size shows up, so such a window must be resized through
// setFixedSize, which moves both bounds together.
bool fixedSize(const QWidget* window) {
    return window->minimumSize() == window->maximumSize();
}

} // namespace

void ScreenFit::install() {
    // The static pointer makes a second call do nothing; without an application object nothing is
    // installed, and a later call can still do it.
    static WindowFitter* fitter = nullptr;
    if (fitter || !qApp)
        return;
    fitter = new WindowFitter(qApp);
    qApp->installEventFilter(fitter);
}

void ScreenFit::allowShrinking(QWidget* window) {
    window->setProperty(ShrinkProperty, true);
}

QMargins ScreenFit::frameMargins(const QWidget* window) {
    QMargins margins;
    // A widget that has no platform window yet has no handle, and its margins stay null.
    if (const QWindow* handle = window->windowHandle())
        margins = handle->frameMargins();
    // Until the window manager has framed the window its margins read as none; a title bar
    // and thin borders are a safe guess then.
    if (margins.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint) &&
        QGuiApplication::platformName() == QLatin1String("xcb"))
        margins = QMargins(4, 32, 4, 4);
    return margins;
}

QRect ScreenFit::availableArea(const QWidget* window) {
    // Falls back from the window's screen to its parent's, then to the primary screen; with no
    // screen at all the empty rect makes fit return early.
    const QScreen* screen = window->screen();
    if (!screen && window->parentWidget())
        screen = window->parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Example: an area of 1366x728 and margins (4,32,4,4) leave a room of 1358x692; a resizable
// 1400x900 window with a minimum of 600x400 becomes 1358x692.
void ScreenFit::fit(QWidget* window) {
    const QRect area = availableArea(window);
    if (!area.isValid())
        return;
    const QMargins margins = frameMargins(window);
    const QSize room(area.width() - margins.left() - margins.right(),
                     area.height() - margins.top() - margins.bottom());
    const QSize before = window->size();

    if (window->property(ShrinkProperty).toBool()) {
        // The laid-out size, remembered at the first show, is what the window grows back to.
        QVariant laidOut = window->property(LaidOutProperty);
        if (!laidOut.isValid()) {
            laidOut = before;
            window->setProperty(LaidOutProperty, laidOut);
        }
        // The target is the laid-out size cut to the room, so on a screen with more room a window
        // shrunk earlier returns to it.
        const QSize wanted = laidOut.toSize().boundedTo(room);
        if (wanted != before) {
            if (fixedSize(window))
                window->setFixedSize(wanted);
            else
                window->resize(wanted);
        }
    } else if (!fixedSize(window)) {
        // The order lets the minimum beat the room and the maximum beat both: a window whose
        // minimum exceeds the screen stays larger and is then placed by its top-left corner.
        const QSize wanted = before.boundedTo(room)
                                 .expandedTo(window->minimumSize())
                                 .boundedTo(window->maximumSize());
        if (wanted != before)
            window->resize(wanted);
    }

    // Centred where it was meant to be, then moved into the free area, title bar first.
    const QSize now = window->size();
    QPoint topLeft = window->pos(); // the frame's corner
    // Half the change in size is added so the window shrinks about its centre; 1400 wide shrinking
    // to 1358 moves the corner 21 pixels right.
    topLeft += QPoint((before.width() - now.width()) / 2, (before.height() - now.height()) / 2);
    const QSize frame(now.width() + margins.left() + margins.right(),
                      now.height() + margins.top() + margins.bottom());
    // The far bound is applied first and the area's left and top last, so a frame wider or taller
    // than the area keeps its left edge and title bar visible; QRect's right() is
    // left()+width()-1, hence the +1.
    const int x = std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frame.height()));
    // Moves only on a real change, so a window that already fits gets no move.
    if (QPoint(x, y) != window->pos())
        window->move(x, y);
}
