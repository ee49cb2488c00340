#pragma once

#include "CaseWaits.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs `act` on the next visible top-level window of type T once it is shown, a modal one
// included (its own event loop runs the check). Gives up after about five seconds rather
// than wait for ever, and at the end of the test case.
template <typename T> void whenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    pendingWaits().append(timer);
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
