/*
 * Translates mail result codes into names and hands a report mail to the desktop's mail client,
 * telling the user about results worth noticing. SendMailViaMapi fills a platform::MailMessage
 * with one recipient and one attachment and passes it to desktop().sendMail. It then shows a
 * message according to the code that comes back.
 */
#include "mail/SendMail.h"

#include "platform/Desktop.h"
#include "platform/MailHandOver.h"

QString MapiErrorName(int code) {
    static const char* const names[] = {
        "SUCCESS",                     // 0
        "USER_ABORT",                  // 1
        "EMAIL FAILURE",               // 2
        "LOGON FAILURE",               // 3
        "DISK FULL",                   // 4
        "INSUFFICIENT MEMORY",         // 5
        "ACCESS DENIED",               // 6
        "UNKNOWN",                     // 7
        "TOO MANY SESSIONS",           // 8
        "TOO MANY FILES",              // 9
        "TOO MANY RECIPIENTS",         // 10
        "ATTACHMENT NOT FOUND",        // 11
        "ATTACHMENT OPEN FAILURE",     // 12
        "ATTACHMENT WRITE FAILURE",    // 13
        "UNKNOWN RECIPIENT",           // 14
        "NO MESSAGES / BAD RECIPIENT", // 15
        "NO MESSAGES / BAD RECIPIENT", // 16
        "INVALID MESSAGE",             // 17
        "MESSAGE TOO BIG",             // 18
        "INVALID SESSION",             // 19
        "MAIL TYPE NOT SUPPORTED",     // 20
        "AMBIGUOUS RECIPIENT",         // 21
        "MESSAGE IN USE",              // 22
        "NETWORK FAILURE",             // 23
        "INVALID EDIT FIELDS",         // 24
        "INVALID RECIPIENTS",          // 25
        "NO SUPPORTED",                // 26
    };
    // count is taken from the array itself, so its 27 entries cover codes 0 to 26. A negative
    // code, or 27 and above, falls back to "UNKNOWN"; for example MailUnavailable (-1) gives
    // "UNKNOWN".
    constexpr int count = static_cast<int>(sizeof names / sizeof names[0]);
    return QString::fromLatin1(code >= 0 && code < count ? names[code] : "UNKNOWN");
}

int SendMailViaMapi(const QString& subject, const QString& noteText, const QString& attachment,
                    const QString& recipientAddress, const QString& recipientName,
                    const QString& senderAddress, const QString& senderName) {
    // The mail client sends as its own user: there is no originator to hand over.
    Q_UNUSED(senderAddress);
    Q_UNUSED(senderName);
    platform::MailMessage mail;
    mail.subject = subject;
    mail.body = noteText;
    mail.recipientAddress = recipientAddress;
    // An empty display name falls back to the address, so the client always has something to show
    // for the recipient.
    mail.recipientName = recipientName.isEmpty() ? recipientAddress : recipientName;
    mail.attachments << attachment;
    const int result = platform::desktop().sendMail(mail);
    // MailUnavailable is negative, so the "result > 3" test below would let it pass silently; it
    // needs its own case.
    if (result == platform::MailUnavailable) {
        // Saying nothing would let the user wait for a compose window that never comes.
        platform::desktop().message(platform::Icon::Information,
                                    QStringLiteral("E-Mail function [MAPI] is not available."),
                                    platform::Buttons::Ok);
    } else if (result > 3) {
        // Codes 1 to 3 (user abort, mail failure, logon failure) pass without a message. This
        // includes the console desktop's fixed 2. A hand-over failure of 7 shows as "[UNKNOWN]"
        // and 25 as "[INVALID RECIPIENTS]".
        platform::desktop().message(platform::Icon::Error,
                                    QStringLiteral("Error detected while sending mail [") +
                                        MapiErrorName(result) + QLatin1Char(']'),
                                    platform::Buttons::Ok);
    }
    // The code is returned unchanged, so a caller can still tell MailUnavailable (-1) from 0.
    return result;
}
