#include "shell/EnervaneApplication.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <exception>

namespace {

EnervaneApplication::ErrorHandler installedHandler = nullptr;

class FirstPaintQuit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            // Queued: the window's children are painted in the same pass first. The line tells
            // a measuring parent the moment, before the windows are torn down.
            QTimer::singleShot(0, qApp, [] {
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

} // namespace

EnervaneApplication::EnervaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void EnervaneApplication::setErrorHandler(ErrorHandler handler) {
    installedHandler = handler;
}

EnervaneApplication::ErrorHandler EnervaneApplication::errorHandler() {
    return installedHandler;
}

void EnervaneApplication::quitAfterFirstPaint(QWidget* window) {
    window->installEventFilter(new FirstPaintQuit(window));
}

bool EnervaneApplication::notify(QObject* receiver, QEvent* event) {
    if (!installedHandler)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        installedHandler(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        installedHandler(QStringLiteral("Unknown error"));
    }
    return false;
}
