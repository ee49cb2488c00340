#pragma once

#include <QString>

// Handing the report to the user's mail client.

// The name of a result code of the mail interface ("SUCCESS", "USER_ABORT", ...); 7 and every
// code outside the table are "UNKNOWN".
QString MapiErrorName(int code);

// Hands one message to the mail client: subject and note text (left out when empty), one
// attachment, one recipient when an address is given (shown under `recipientName` when that
// is given). The client opens its compose window; the user sends from there. The sender fields
// are taken but the mail client always sends as its own user. Returns the result code; codes
// above 3 are told to the user ("Error detected while sending mail [NAME]"), and so is a
// desktop without any mail client ("E-Mail function [MAPI] is not available.").
int SendMailViaMapi(const QString& subject, const QString& noteText, const QString& attachment,
                    const QString& recipientAddress, const QString& recipientName = QString(),
                    const QString& senderAddress = QString(),
                    const QString& senderName = QString());
