#pragma once

#include "platform/Desktop.h"

namespace platform {

// The result of a hand-over when no mail client can take a message at all (no xdg-email,
// or it finds no mail program).
constexpr int MailUnavailable = -1;

// Hands a message to the user's mail client through xdg-email, started with an argument list
// (never through a shell, so no text can become a command): subject and body when they are not
// empty, the attachments, the recipient when there is one. The window keeps painting while the
// client takes the message. The outcome in the codes of the mail interface: 0 handed over,
// 17 the call was malformed, 11 an attachment is missing, 12 an attachment cannot be read,
// 7 the mail client failed, 2 no answer in time, MailUnavailable when no client can be had.
int handOverMail(const MailMessage& mail);

} // namespace platform
