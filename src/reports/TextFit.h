#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

// How a text takes the room of its object on the report. Worked out once, here, and printed
// as it comes out by every output (preview, printer, PDF, pictures, RTF, HTML): the same
// size, the same lines, so every format shows the same page.

// A text as it prints.
struct FittedText {
    double pointSize = 0;  // its size: its own, or smaller down to 70 % (in half points)
    QStringList lines;     // each printed as a line and a bidirectional paragraph of its own
    double lineHeight = 0; // points from the top of one line to the top of the next
    double topOffset = 0;  // points the first line stands below the top of the area: a single
                           // line set smaller keeps the baseline it has at its own size
};

// The smallest size a text is set at, as a share of its own.
constexpr double SmallestTextScale = 0.7;

// Fits `text` (already printable: line feeds end its lines) into an area of `area` points in
// `font` (whose point size is the text's own):
// 1. each line of the text as it is, at the largest size from its own down to 70 % at which
//    every line is as wide as the area at most and all lines are as high;
// 2. else, where the area has room for more than one line, wrapped at blanks, at the largest
//    such size at which the wrapped lines fit;
// 3. else at 70 %: as many lines as the area holds, shared out among the text's lines, each
//    shortened at a word (a word wider than the area at a character) and ended with "…"
//    where something of the text had to go.
// Sizes go in half points, the finest step every format can say. Widths are measured without
// kerning and with a little room to spare, so that a reader whose typeface measures a little
// wider still sets the same lines.
FittedText fitText(const QString& text, const QFont& font, const QSizeF& area);
