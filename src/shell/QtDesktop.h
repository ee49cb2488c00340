#pragma once

#include <QUrl>

#include "platform/Desktop.h"

class QWidget;

namespace platform {

// The real desktop: Qt message boxes, dialogs and the shell.
class QtDesktop : public ConsoleDesktop {
public:
    Answer message(Icon icon, const QString& text, Buttons buttons) override;
    void beep() override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& folder, const QString& filter,
                         const QString& defaultSuffix, QString* selectedFilter) override;
    QString openPictureName(const QString& title, const QString& folder) override;
    bool printDialog(QPrinter* printer) override;
    bool shellOpen(const QString& target, const QString& verb) override;
    // What shellOpen hands to the desktop: an http, https or mailto address as it stands
    // (invalid when it is malformed or an http address has no host), anything else as a
    // local file.
    static QUrl shellTarget(const QString& target);
    bool showHelp(const QString& helpFile, const QString& topic) override;
    int sendMail(const MailMessage& mail) override;
    void endProgram(int exitCode) override;
};

} // namespace platform
