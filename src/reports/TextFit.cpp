#include "reports/TextFit.h"

#include <QFontMetricsF>
#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QChar Ellipsis(0x2026);

// No area of a page shows more than a few hundred characters; a text longer than this is cut
// before it is measured, so that a huge one costs no more than a long one.
constexpr qsizetype MostCharacters = 8192;

bool isBlank(QChar c) {
    return c == u' ';
}

// Widths and line heights at one size, in points.
class Measure {
public:
    Measure(const QFont& base, int halfPoints) : metrics(sized(base, halfPoints)) {}

    double width(const QString& text) const { return metrics.horizontalAdvance(text) / 10.0; }

    // The typeface's line spacing, rounded up to a twentieth of a point (what RTF can say).
    double lineHeight() const { return std::ceil(metrics.lineSpacing() * 2.0 - 1e-6) / 20.0; }

    // From the top of a line to its baseline: the line's letters sit in the middle of its
    // height, as browsers and word processors set them.
    double baseline() const {
        return (lineHeight() - (metrics.ascent() + metrics.descent()) / 10.0) / 2 +
               metrics.ascent() / 10.0;
    }

private:
    // Sized in tenths of a point, as the report paints, so that widths come out exact. Kerning
    // draws pairs of letters closer, hardly ever apart: a line measured without it fits a
    // reader that kerns and one that does not.
    static QFont sized(QFont font, int halfPoints) {
        font.setPixelSize(halfPoints * 5);
        font.setKerning(false);
        return font;
    }

    QFontMetricsF metrics;
};

// The largest index in [0, count) for which fits(index) holds, given that it holds up to some
// index and never after; -1 when it holds for none.
qsizetype lastFitting(qsizetype count, const std::function<bool(qsizetype)>& fits) {
    qsizetype low = 0, high = count; // fits holds below low, fails from high on
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (fits(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

// The longest start of `text` that, followed by "…", is `width` wide at most: cut after a
// word, or within the first word at a character when even that word is too wide. Nothing
// but the "…" when no character fits, and nothing at all when not even that does.
QString elided(const QString& text, double width, const Measure& measure) {
    QList<qsizetype> wordEnds;
    for (qsizetype i = 1; i <= text.size(); ++i)
        if (!isBlank(text.at(i - 1)) && (i == text.size() || isBlank(text.at(i))))
            wordEnds.append(i);
    const auto fitsWith = [&](qsizetype length) {
        return measure.width(text.left(length) + Ellipsis) <= width;
    };
    const qsizetype word =
        lastFitting(wordEnds.size(), [&](qsizetype i) { return fitsWith(wordEnds.at(i)); });
    if (word >= 0)
        return text.left(wordEnds.at(word)) + Ellipsis;

    // Within the first word, never inside a character made of several code points.
    const qsizetype firstWordEnd = wordEnds.isEmpty() ? text.size() : wordEnds.first();
    QList<qsizetype> cuts;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = characters.toNextBoundary(); at > 0 && at < firstWordEnd;
         at = characters.toNextBoundary())
        if (!isBlank(text.at(at - 1)))
            cuts.append(at);
    const qsizetype cut =
        lastFitting(cuts.size(), [&](qsizetype i) { return fitsWith(cuts.at(i)); });
    if (cut >= 0)
        return text.left(cuts.at(cut)) + Ellipsis;
    return fitsWith(0) ? QString(Ellipsis) : QString();
}

// A line of the text broken at blanks into lines of at most `width`.
struct Wrapped {
    QStringList lines;
    QList<qsizetype> starts; // where each line starts in the text
    bool overlong = false;   // a word alone is wider than a line
    bool more = false;       // more lines would follow than were asked for
};

// Greedy: each line takes as many words as fit; the blanks at a break go. A word wider than
// a line stands on a line of its own. Stops after `maxLines` lines.
Wrapped wrapped(const QString& text, double width, const Measure& measure, qsizetype maxLines) {
    Wrapped result;
    QString line;
    qsizetype lineStart = 0;
    bool open = false;
    const auto startLine = [&](qsizetype start, qsizetype end) {
        line = text.mid(start, end - start);
        lineStart = start;
        open = true;
        if (measure.width(line) > width)
            result.overlong = true;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype blanks = i;
        while (i < text.size() && isBlank(text.at(i)))
            ++i;
        const qsizetype word = i;
        while (i < text.size() && !isBlank(text.at(i)))
            ++i;
        if (word == i)
            break; // only blanks are left
        if (!open) {
            // Blanks before the first word are the text's own indent.
            startLine(blanks, i);
            continue;
        }
        const QString longer = line + text.mid(blanks, i - blanks);
        if (measure.width(longer) <= width) {
            line = longer;
            continue;
        }
        result.lines.append(line);
        result.starts.append(lineStart);
        if (result.lines.size() >= maxLines) {
            result.more = true;
            return result;
        }
        startLine(word, i);
    }
    if (open || result.lines.isEmpty()) {
        if (result.lines.size() >= maxLines) {
            result.more = true;
            return result;
        }
        result.lines.append(line);
        result.starts.append(lineStart);
    }
    return result;
}

QString withoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && isBlank(text.at(end - 1)))
        --end;
    text.truncate(end);
    return text;
}

// A single line set smaller stays on the baseline of its own size, as far as the area lets it,
// so that it stands in a row with its neighbours.
FittedText sameBaseline(FittedText fit, const QFont& font, int ownSize, double areaHeight) {
    const int size = qRound(fit.pointSize * 2);
    if (fit.lines.size() != 1 || size >= ownSize)
        return fit;
    const double shift = Measure(font, ownSize).baseline() - Measure(font, size).baseline();
    fit.topOffset = std::clamp(shift, 0.0, std::max(0.0, areaHeight - fit.lineHeight));
    return fit;
}

} // namespace

FittedText fitText(const QString& text, const QFont& font, const QSizeF& area) {
    const int ownSize = std::max(1, qRound(font.pointSizeF() * 2));
    const int smallest = std::max(1, int(std::ceil(ownSize * SmallestTextScale - 1e-9)));

    // The text's lines; the line end after the last one starts no line of its own.
    const bool cut = text.size() > MostCharacters;
    QStringList paragraphs = text.left(MostCharacters).split(u'\n');
    for (QString& paragraph : paragraphs)
        paragraph = withoutTrailingBlanks(paragraph);
    while (!paragraphs.isEmpty() && paragraphs.last().isEmpty() && !cut)
        paragraphs.removeLast();

    FittedText fit;
    if (paragraphs.isEmpty()) {
        fit.pointSize = ownSize / 2.0;
        fit.lineHeight = Measure(font, ownSize).lineHeight();
        return fit;
    }
    const auto fitsHeight = [&](qsizetype lines, double lineHeight) {
        return lines * lineHeight <= area.height() + 1e-6;
    };
    // Room to spare for readers whose typeface measures a little wider (rounding, kerning).
    const double width = area.width() - 1.0 - 0.01 * area.width();
    const qsizetype paragraphCount = paragraphs.size();

    // 1. Smaller, each line as it is.
    if (!cut) {
        for (int size = ownSize; size >= smallest; --size) {
            const Measure measure(font, size);
            if (!fitsHeight(paragraphCount, measure.lineHeight()))
                continue;
            if (std::all_of(paragraphs.cbegin(), paragraphs.cend(),
                            [&](const QString& line) { return measure.width(line) <= width; })) {
                return sameBaseline(FittedText{size / 2.0, paragraphs, measure.lineHeight(), 0},
                                    font, ownSize, area.height());
            }
        }
    }

    // 2. Wrapped at blanks, where the area has room for more lines.
    if (!cut) {
        for (int size = ownSize; size >= smallest; --size) {
            const Measure measure(font, size);
            const qsizetype room =
                qsizetype(std::floor(area.height() / measure.lineHeight() + 1e-6));
            if (room < 2 || room < paragraphCount)
                continue;
            QStringList lines;
            bool fits = true;
            for (const QString& paragraph : std::as_const(paragraphs)) {
                const Wrapped w = wrapped(paragraph, width, measure, room - lines.size());
                if (w.overlong || w.more) {
                    fits = false;
                    break;
                }
                lines += w.lines;
            }
            if (fits)
                return FittedText{size / 2.0, lines, measure.lineHeight(), 0};
        }
    }

    // 3. At the smallest size, as many lines as there is room for, shared out among the text's
    // lines in turn, each shortened at a word where it had to be.
    const Measure measure(font, smallest);
    fit.pointSize = smallest / 2.0;
    fit.lineHeight = measure.lineHeight();
    const qsizetype room =
        std::max<qsizetype>(1, qsizetype(std::floor(area.height() / fit.lineHeight + 1e-6)));
    const qsizetype shown = std::min(room, paragraphCount);
    QList<Wrapped> pieces;
    QList<qsizetype> allowed(shown, 1);
    for (qsizetype i = 0; i < shown; ++i)
        pieces.append(wrapped(paragraphs.at(i), width, measure, room - shown + 1));
    for (qsizetype spare = room - shown; spare > 0;) {
        bool given = false;
        for (qsizetype i = 0; i < shown && spare > 0; ++i) {
            if (allowed[i] < pieces[i].lines.size() || pieces[i].more) {
                ++allowed[i];
                --spare;
                given = true;
            }
        }
        if (!given)
            break;
    }
    for (qsizetype i = 0; i < shown; ++i) {
        const Wrapped& piece = pieces.at(i);
        const bool whole = allowed[i] >= piece.lines.size() && !piece.more;
        const qsizetype count = std::min<qsizetype>(allowed[i], piece.lines.size());
        for (qsizetype k = 0; k < count; ++k) {
            const QString& line = piece.lines.at(k);
            if (k == count - 1 && !whole) // the rest of this line of the text, shortened
                fit.lines.append(elided(paragraphs.at(i).mid(piece.starts.at(k)), width, measure));
            else if (measure.width(line) > width) // a word alone wider than the line
                fit.lines.append(elided(line, width, measure));
            else
                fit.lines.append(line);
        }
    }
    // Lines of the text that found no room: the last line shown says that more follows.
    if ((shown < paragraphCount || cut) && !fit.lines.isEmpty() &&
        !fit.lines.last().endsWith(Ellipsis))
        fit.lines.last() = elided(fit.lines.last(), width, measure);
    return sameBaseline(fit, font, ownSize, area.height());
}
