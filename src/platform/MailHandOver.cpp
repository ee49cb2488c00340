#include "platform/MailHandOver.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace platform {

namespace {

// What xdg-email's exit codes mean to the mail interface.
int mailResultOfExit(int exitCode) {
    switch (exitCode) {
    case 0:
        return 0; // SUCCESS
    case 1:
        return 17; // a syntax error: INVALID MESSAGE
    case 2:
        return 11; // a file on the command line does not exist: ATTACHMENT NOT FOUND
    case 3:
        return MailUnavailable; // a required tool (the mail program) could not be found
    case 5:
        return 12; // no permission to read a file: ATTACHMENT OPEN FAILURE
    default:
        break;
    }
    return 7; // the action failed: UNKNOWN, told to the user
}

} // namespace

int handOverMail(const MailMessage& mail) {
    QStringList arguments;
    arguments << QStringLiteral("--utf8");
    if (!mail.subject.isEmpty())
        arguments << QStringLiteral("--subject") << mail.subject;
    if (!mail.body.isEmpty())
        arguments << QStringLiteral("--body") << mail.body;
    for (const QString& file : mail.attachments)
        arguments << QStringLiteral("--attach") << file;
    // Without a recipient the compose window opens with an empty "To:".
    if (!mail.recipientAddress.isEmpty())
        arguments << mail.recipientAddress;
    // The window keeps painting while the mail client takes the message; the user's input
    // waits until it has answered (or has been given up on).
    QProcess process;
    QEventLoop wait;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &wait,
                     [&wait, &failedToStart](QProcess::ProcessError e) {
                         if (e == QProcess::FailedToStart) {
                             failedToStart = true;
                             wait.quit();
                         }
                     });
    QTimer::singleShot(30000, &wait, &QEventLoop::quit);
    process.start(QStringLiteral("xdg-email"), arguments);
    if (process.state() != QProcess::NotRunning)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (failedToStart || process.error() == QProcess::FailedToStart)
        return MailUnavailable;
    if (process.state() != QProcess::NotRunning)
        return 2; // given up on; the process ends with this object
    if (process.exitStatus() != QProcess::NormalExit)
        return 7;
    return mailResultOfExit(process.exitCode());
}

} // namespace platform
