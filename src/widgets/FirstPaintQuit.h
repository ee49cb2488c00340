#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>

// Ends the program right after the first paint of the window it filters, and writes the line
// "first paint" to standard output at that moment, before the windows are torn down, so that
// a measuring parent can stop its clock there. Header only: the bare Qt program the start-up
// benchmark compares the program with uses the same one.
class FirstPaintQuit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            // Queued: the window's children are painted in the same pass first.
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                std::fputs("first paint\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen = false;
};
