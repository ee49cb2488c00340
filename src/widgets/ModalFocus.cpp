#include "widgets/ModalFocus.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

class ModalFocusFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() ||
            !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->windowModality() == Qt::NonModal ||
            window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            return false;
        if (type == QEvent::Show)
            opened(window);
        else
            closed(window);
        return false;
    }

private:
    struct Opener {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };

    static QWidget* parentWindow(const QWidget* modal) {
        return modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    }

    // The window the user worked in when this one opened: the active one, else its parent's.
    // (One modal window may open right after another closed, before the activation has caught
    // up: the window that closed is no opener.)
    void opened(QWidget* modal) {
        QWidget* opener = QApplication::activeWindow();
        if (!opener || opener == modal || !opener->isVisible())
            opener = parentWindow(modal);
        if (!opener || opener == modal)
            return;
        openers.insert(modal, {opener, opener->focusWidget()});
    }

    void closed(QWidget* modal) {
        const Opener opener = openers.take(modal);
        QWidget* window = opener.window;
        if (!window || !window->isVisible())
            window = parentWindow(modal);
        if (!window || window == modal || !window->isVisible())
            return;
        // Another modal window still over the opener keeps the keyboard.
        if (QWidget* top = QApplication::activeModalWidget(); top && top != window)
            return;
        window->activateWindow();
        QWidget* focus = opener.focus;
        if (!focus || focus->window() != window || !focus->isVisible() || !focus->isEnabled())
            focus = window->focusWidget();
        (focus ? focus : window)->setFocus(Qt::ActiveWindowFocusReason);
    }

    QHash<QWidget*, Opener> openers;
};

} // namespace

void keepFocusAcrossModalWindows() {
    static QPointer<ModalFocusFilter> filter;
    if (filter || !qApp)
        return;
    filter = new ModalFocusFilter(qApp);
    qApp->installEventFilter(filter);
}
