#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// CSV as RFC 4180 has it: fields separated by commas, records ended by CR LF, a field with a
// comma, a quote, a line break or blanks at its ends in quotes (a quote inside doubled), UTF-8.

// One record (the fields as they are written, each quoted when it needs it).
QByteArray csvRecord(const QStringList& fields);

// A text from outside the program (a file or project name) as a field: a text a spreadsheet
// would take for a formula (one starting with "=", "+", "-", "@", a tab or a carriage return)
// gets an apostrophe in front, as spreadsheets mark a text.
QString csvText(const QString& text);
