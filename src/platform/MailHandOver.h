#pragma once

#include "platform/Desktop.h"

namespace platform {

// The result of a hand-over when no mail client can take a message at all (no xdg-email,
// or it finds no mail program).
constexpr int MailUnavailable = -1;
// The result for a recipient that is not a plain mail address (INVALID RECIPIENTS).
constexpr int InvalidRecipients = 25;

// True for a plain address such as "buyer@example.com": no "mailto:", no second address, no
// query, quotes, blanks or commas.
bool isPlainMailAddress(const QString& address);

// Hands a message to the user's mail client through xdg-email, started with an argument list
// (never through a shell, so no text can become a command): subject and body when they are not
// empty, the attachments, the recipient when there is one. The window keeps painting while the
// client takes the message. The outcome in the codes of the mail interface: 0 handed over,
// 17 the call was malformed, 11 an attachment is missing, 12 an attachment cannot be read,
// 7 the mail client failed, InvalidRecipients for a recipient that is not a plain address (then
// nothing is started), MailUnavailable when no client can be had. A client that keeps
// xdg-email waiting for more than a few seconds has taken the message (0).
int handOverMail(const MailMessage& mail);

} // namespace platform
