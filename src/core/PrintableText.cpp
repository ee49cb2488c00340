/*
 * Walks the text once, one UTF-16 unit at a time, and builds a new text of only the characters a
 * typeface can draw. Line ends become the chosen line end, tabs and lone CRs become blanks, and
 * other control characters and unpaired surrogates are left out.
 */
#include "core/PrintableText.h"

QString printableText(const QString& text, LineEnds lineEnds) {
    // With AsBlanks, "a\r\nb" prints as "a b"; with Keep, it prints as "a\nb".
    const QChar lineEnd = lineEnds == LineEnds::Keep ? QChar(u'\n') : QChar(u' ');
    QString printable;
    printable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t unit = c.unicode();
        if (unit == u'\r') {
            // CR LF is one line end; a lone CR only moves back along its line, as on paper.
            const bool crlf = i + 1 < text.size() && text.at(i + 1) == u'\n';
            printable += crlf ? lineEnd : QChar(u' ');
            if (crlf)
                ++i;
        } else if (unit == u'\n' || unit == 0x2028 || unit == 0x2029) {
            printable += lineEnd;
        } else if (unit == u'\t') {
            printable += u' ';
        } else if (unit < 0x20 || (unit >= 0x7f && unit <= 0x9f)) {
            continue;
        } else if (c.isHighSurrogate()) {
            // A high surrogate is kept only together with the low one after it, and both move as a
            // pair. A low surrogate met alone falls to the last branch and is dropped.
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                printable += c;
                printable += text.at(++i);
            }
        } else if (!c.isLowSurrogate()) {
            printable += c;
        }
    }
    return printable;
}
