#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The waits of whenShown still pending.
inline QList<QPointer<QTimer>>& pendingWhenShown() {
    static QList<QPointer<QTimer>> pending;
    return pending;
}

// Drops every wait still pending: a test case ends with them (the test base calls this), so
// that no wait meant for one case acts in the next one on data that is gone.
inline void cancelWhenShown() {
    for (const QPointer<QTimer>& timer : pendingWhenShown())
        delete timer.data();
    pendingWhenShown().clear();
}

// Runs `act` on the next visible top-level window of type T once it is shown, a modal one
// included (its own event loop runs the check). Gives up after about five seconds rather
// than wait for ever, and at the end of the test case.
template <typename T> void whenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    pendingWhenShown().append(timer);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(window);
                return;
            }
        }
        if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}
