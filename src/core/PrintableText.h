#pragma once

#include <QString>

// Texts typed by a customer or read from a project or the settings may hold characters that
// no typeface draws (control characters, halves of broken pairs); printed, they show as
// boxes. Every text the report or a chart prints goes through here first.

enum class LineEnds {
    Keep,     // a text of several lines: its line ends stay line feeds
    AsBlanks, // a text of one line: its line ends print as blanks
};

// The text as it prints: CR LF, LF and the Unicode line and paragraph separators are line
// ends (one LF each, or one blank); a lone CR and a tab are blanks; every other control
// character (C0, DEL, C1) and every unpaired surrogate is dropped.
QString printableText(const QString& text, LineEnds lineEnds);
