#include "platform/MailHandOver.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace platform {

namespace {

// How long the hand-over waits for xdg-email before the message counts as handed over.
constexpr int HandOverWaitMs = 5000;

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

bool isPlainMailAddress(const QString& address) {
    // xdg-email reads "mailto:..." and anything with "?" or "&" as a whole message (more
    // recipients, attachments of any file); some mail programs also take quotes and commas
    // as the end of a field. A recipient is only ever a plain address.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._+-]*@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return address.size() <= 254 && plain.match(address).hasMatch();
}

int handOverMail(const MailMessage& mail) {
    const QString recipient = mail.recipientAddress.trimmed();
    if (!recipient.isEmpty() && !isPlainMailAddress(recipient))
        return InvalidRecipients;
    QStringList arguments;
    arguments << QStringLiteral("--utf8");
    if (!mail.subject.isEmpty())
        arguments << QStringLiteral("--subject") << mail.subject;
    if (!mail.body.isEmpty())
        arguments << QStringLiteral("--body") << mail.body;
    for (const QString& file : mail.attachments)
        arguments << QStringLiteral("--attach") << file;
    // Without a recipient the compose window opens with an empty "To:".
    if (!recipient.isEmpty())
        arguments << recipient;
    // The window keeps painting while the mail client takes the message; the user's input
    // waits until it has answered. Some mail programs keep xdg-email waiting until they are
    // closed: after a few seconds the message counts as handed over, and the process is left
    // to run (it deletes itself when it ends) rather than taking the compose window down.
    auto* process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop wait;
    bool failedToStart = false;
    QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &wait,
                     [&wait, &failedToStart](QProcess::ProcessError e) {
                         if (e == QProcess::FailedToStart) {
                             failedToStart = true;
                             wait.quit();
                         }
                     });
    QTimer::singleShot(HandOverWaitMs, &wait, &QEventLoop::quit);
    process->start(QStringLiteral("xdg-email"), arguments);
    if (process->state() != QProcess::NotRunning)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (failedToStart || process->error() == QProcess::FailedToStart) {
        delete process;
        return MailUnavailable;
    }
    if (process->state() != QProcess::NotRunning) {
        QObject::disconnect(process, nullptr, &wait, nullptr);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return 0;
    }
    const int result =
        process->exitStatus() == QProcess::NormalExit ? mailResultOfExit(process->exitCode()) : 7;
    delete process;
    return result;
}

} // namespace platform
