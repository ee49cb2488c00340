/*
 * Sends each event through QApplication::notify. Once setErrorHandler has stored a handler in the
 * file-level pointer, any exception escaping an event is caught, and its text, or "Unknown error",
 * is passed to that handler.
 */
#include "shell/EnervaneApplication.h"

#include "widgets/FirstPaintQuit.h"

#include <QWidget>

#include <exception>

namespace {

EnervaneApplication::ErrorHandler installedHandler = nullptr;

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
    // Reached only after the handler has returned; the event is then reported as not handled.
    return false;
}
