/*
 * Tests the RTF and HTML report writers by writing one sample report and parsing the output with
 * two small readers defined here. Both readers produce a FoundReport: the texts, rectangles and
 * pictures per page, which each test compares with the source ReportObjects. The RTF reader walks
 * the bytes once with a stack of group states. It collects drawing properties and text-box
 * paragraphs as groups close, and turns shapes into rectangles only after the whole file is read.
 * The HTML reader matches page divs, text boxes of line divs, and rectangle and picture elements
 * with regular expressions, counting pages as it goes so each element takes the current page. The
 * data-driven tests run once per format through addFormats.
 */
#include "DesktopTestCase.h"
#include "reports/HtmlWriter.h"
#include "reports/ReportDocument.h"
#include "reports/ReportRenderer.h"
#include "reports/RtfWriter.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

#include <cctype>
#include <cmath>

// The RTF and HTML writers, read back by small readers of our own: what a word processor or
// a browser would find in the file, the texts, the places and the pictures, has to be the
// report and nothing else, whatever the customer typed.

namespace {

const QString CustomerText =
    QStringLiteral("<script>alert(1)</script> & \"x\" 'Bäcker' {Sons} \\par € Ω 中 \U0001F600");
// These colors are compared exactly with what the readers recover, so a writer must not round
// them.
const QColor Silver(192, 192, 192);
const QColor BandFill(0, 80, 160);
const QColor BlockColor(30, 160, 90);

// Both pages, with an object of every kind; listed out of page order on purpose.
ReportDocument sampleReport() {
    // Each add call sets the common fields first and then runs setUp, so setUp can override any of
    // them; the finished object is appended to report.objects.
    ReportDocument report;
    const auto add = [&report](ReportObjectKind kind, const char* name, int page,
                               const QRectF& rect, const auto& setUp) {
        ReportObject object;
        object.kind = kind;
        object.name = QLatin1String(name);
        object.page = page;
        object.rectMm = rect;
        setUp(object);
        report.objects.append(object);
    };
    using enum ReportObjectKind;
    // From x 10 with width 195.9 the right edge is 205.9 mm, 10 mm inside the 215.9 mm letter
    // width the HTML test checks.
    add(Rectangle, "frame", 1, {10, 10, 195.9, 40}, [](ReportObject& o) { o.frame = Silver; });
    add(Text, "title", 1, {15, 15, 100, 8}, [](ReportObject& o) {
        o.text = QStringLiteral("Energy report");
        o.pointSize = 12;
        o.bold = o.underline = true;
    });
    add(Text, "notes", 2, {15, 20, 180, 40}, [](ReportObject& o) {
        // Mixes a CRLF pair, a blank line and a lone CR; textsStandOnTheirPages expects "First
        // line\n\nThird {line} Fourth" back, the blank line kept and the lone CR turned into a
        // space.
        o.text = QStringLiteral("First line\r\n\r\nThird {line}\rFourth");
        o.multiLine = true;
    });
    add(Text, "customer", 1, {15, 25, 120, 6}, [](ReportObject& o) { o.text = CustomerText; });
    add(Text, "total", 1, {160, 25, 30, 6}, [](ReportObject& o) {
        o.text = QStringLiteral("Total cost: $ 12,345.67 a year");
        o.align = ReportAlign::Right;
        // textsStandOnTheirPages expects this text back exactly as typed.
        o.growMm = 40;
    });
    // Too long for their frames: wrapped and set smaller, shortened, and control characters
    // with a right-to-left override starting a line.
    add(Text, "address", 1, {140, 35, 50, 12}, [](ReportObject& o) {
        // Two long lines in a 50 x 12 mm box; the test expects at least three lines back.
        o.text = QStringLiteral("Northfield Cold Storage Ltd., Facilities Management\n"
                                "1200 Harbour Road, Riverton 48210, United States");
        o.multiLine = true;
    });
    add(Text, "method", 1, {15, 45, 30, 5}, [](ReportObject& o) {
        // About forty characters in a 30 mm box; the test expects the result to end with an
        // ellipsis (U+2026).
        o.text = QStringLiteral("Variable Pitch Blades With Bypass Control");
    });
    add(Text, "typed", 1, {15, 70, 120, 10}, [](ReportObject& o) {
        // The string is split after \x01 because a C++ hex escape takes every following hex digit,
        // so "\x01d" would be one character. The test expects the controls \x01, \x7f and U+0085
        // to vanish, the tab to become a space, and the newline to start a second line.
        o.text = QStringLiteral("\u202EAbc\x01"
                                "d\x7f\u0085e\nnext\tline");
        o.multiLine = true;
    });
    add(Text, "secret", 1, {15, 35, 60, 6}, [](ReportObject& o) {
        // Both format tests check that "HIDDEN" appears nowhere, and the name list in
        // textsStandOnTheirPages leaves this object out.
        o.text = QStringLiteral("HIDDEN-TEXT");
        o.visible = false;
    });
    add(Rectangle, "band", 1, {10, 60, 195.9, 8}, [](ReportObject& o) { o.fill = BandFill; });
    // An image whose left half is the block color and right half white.
    add(Picture, "logo", 1, {20, 80, 40, 20}, [](ReportObject& o) {
        o.altText = QStringLiteral("Block & Co. <logo>");
        // 80 x 40 pixels, the left 40 columns painted BlockColor; picturesAreEmbeddedAsPng samples
        // at a quarter and three quarters of the width, away from the boundary.
        o.image = QImage(80, 40, QImage::Format_RGB32);
        o.image.fill(Qt::white);
        QPainter(&o.image).fillRect(0, 0, 40, 40, BlockColor);
    });
    add(Text, "footer", 2, {10, 260, 195.9, 5}, [](ReportObject& o) {
        o.text = QStringLiteral("Page 2 of 2");
        o.pointSize = 8;
        o.align = ReportAlign::Center;
    });
    return report;
}

// What a reader finds in a written report.
struct FoundText {
    // Defaults of -1 mark fields a reader did not find: a body paragraph in RTF has no box, so its
    // edge and top stay -1 and fail any comparison.
    int page = 0;
    int z = -1;   // RTF: where its text box stacks
    QString text; // the lines of one text box, each ended but the last by "\n"
    double pointSize = 0;
    bool bold = false;
    bool underline = false;
    ReportAlign align = ReportAlign::Left;
    double edgeMm = -1; // the edge its alignment keeps: left, right or center
    double topMm = -1;
};
// Invalid colors stand for a missing frame or fill.
struct FoundRectangle {
    int page = 0;
    QRectF mm;
    QColor frame;
    QColor fill;
    int z = -1; // RTF: where the drawing stacks
};
struct FoundPicture {
    int page = 0;
    QRectF mm;
    QImage image;
    QString alt; // HTML: its alternative text
    int z = -1;  // RTF: where the drawing stacks
};
struct FoundReport {
    // Readers still fill what they could parse after setting an error; tests check the error
    // first.
    QString error; // empty when the file could be read
    int pages = 0;
    QList<FoundText> texts;
    QList<FoundRectangle> rectangles;
    QList<FoundPicture> pictures;
};

double alignedEdge(const QRectF& box, ReportAlign align) {
    switch (align) {
    case ReportAlign::Right:
        return box.right();
    case ReportAlign::Center:
        return box.center().x();
    case ReportAlign::Left:
        break;
    }
    return box.left();
}

// A small RTF reader: groups, control words, text with \uN, drawings with their properties,
// text by paragraph with the formatting in effect, and \pict groups. Like a word processor
// it shows the body's text too: anything written outside a text box would turn up here.
class RtfReader {
public:
    // Holds its parse state in members, so each RtfReader reads one document; readRtf builds a
    // fresh one per call. The header check does not advance pos, so the leading brace opens the
    // outermost group.
    FoundReport read(const QByteArray& rtf) {
        data = rtf;
        if (!data.startsWith("{\\rtf1"))
            return fail(QStringLiteral("no RTF header"));
        while (pos < data.size() && report.error.isEmpty()) {
            const char c = data.at(pos++);
            if (c == '{') {
                // A new group starts as a copy of the enclosing one, so destination, text-box flag
                // and formatting carry into nested groups until changed there; only the outermost
                // group starts from defaults.
                stack.append(stack.isEmpty() ? State() : stack.last());
            } else if (c == '}') {
                closeGroup();
            } else if (c == '\n' || c == '\r') {
                continue; // line ends are not text in RTF
            } else if (stack.isEmpty()) {
                return fail(QStringLiteral("text after the last group"));
            } else if (c == '\\') {
                controlWord();
            } else {
                character(QChar::fromLatin1(c));
            }
        }
        if (report.error.isEmpty() && !stack.isEmpty())
            return fail(QStringLiteral("%1 groups open at the end").arg(stack.size()));
        // The page counter starts at 1 and each \page adds one, so one \page means two pages.
        report.pages = page;
        // Only shapes whose shapeType property is "1" count as rectangles; text boxes and pictures
        // come out of the other paths.
        for (const Shape& shape : std::as_const(shapes)) {
            if (shape.properties.value(QStringLiteral("shapeType")) == QLatin1String("1"))
                report.rectangles.append(
                    FoundRectangle{shape.page, shape.mm, drawingColor(shape, "fLine", "lineColor"),
                                   drawingColor(shape, "fFilled", "fillColor"), shape.z});
        }
        return report;
    }

private:
    enum class Dest { Text, Skip, Name, Value, Picture };
    // halfPoints 24 is RTF's default size of 12 pt; \plain restores it.
    struct State {
        Dest dest = Dest::Text;
        bool inTextBox = false;
        bool bold = false;
        bool underline = false;
        int halfPoints = 24;
        ReportAlign align = ReportAlign::Left;
    };
    struct Shape {
        int page = 0;
        QRectF mm;
        QMap<QString, QString> properties;
        int z = -1;
    };
    // 1440 twips to the inch and 25.4 mm to the inch, about 0.01764 mm per twip; the 567-twip
    // margins come to 10.0 mm.
    static constexpr double MmPerTwip = 25.4 / 1440;

    QByteArray data;
    qsizetype pos = 0;
    QList<State> stack;
    FoundReport report;
    int page = 1;
    QList<Shape> shapes;
    // Shared by the \sn, \sv and \pict destinations, cleared when one of them starts and consumed
    // when its group closes.
    QString buffer;       // the open property name, value or picture
    QString paragraph;    // the open paragraph's text
    State paragraphLook;  // the formatting of its first character
    QStringList boxLines; // the paragraphs of the open text box
    State boxLook;        // the formatting of its first paragraph
    QString propertyName;
    // Set by \picwgoal and \pichgoal and read when the \pict group closes; it is not reset, so a
    // picture without goals would take the previous one's size.
    QSizeF pictureGoal;

    FoundReport fail(const QString& error) {
        // The loop in read stops once error is set, so callers inside the parser ignore the return
        // value.
        report.error = QStringLiteral("%1 at byte %2").arg(error).arg(pos);
        return report;
    }

    void controlWord() {
        if (pos >= data.size()) {
            fail(QStringLiteral("backslash at the end"));
            return;
        }
        const char c = data.at(pos);
        // A backslash followed by anything other than a letter is a control symbol: escaped \, {
        // and } become literal text, and \* skips the group unless a later word in it sets another
        // destination.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos;
            if (c == '\\' || c == '{' || c == '}')
                character(QChar::fromLatin1(c));
            else if (c == '*')
                stack.last().dest = Dest::Skip; // unless it is a destination we know
            else
                fail(QStringLiteral("unexpected control symbol %1").arg(QLatin1Char(c)));
            return;
        }
        QByteArray word;
        while (pos < data.size() && std::isalpha(static_cast<unsigned char>(data.at(pos))))
            word += data.at(pos++);
        QByteArray digits;
        // The parameter is an optional minus sign and digits; one trailing space is the delimiter
        // and belongs to the word, not the text.
        if (pos < data.size() && data.at(pos) == '-')
            digits += data.at(pos++);
        while (pos < data.size() && std::isdigit(static_cast<unsigned char>(data.at(pos))))
            digits += data.at(pos++);
        if (pos < data.size() && data.at(pos) == ' ')
            ++pos;
        // With no number a word is on; with one it is on unless zero, so \b and \b1 set bold and
        // \b0 clears it; value is 0 when there are no digits.
        apply(word, digits.isEmpty() || digits.toInt() != 0, digits.toInt());
    }

    void apply(const QByteArray& word, bool on, int value) {
        State& state = stack.last();
        // These groups are skipped whole. \shp also opens a new Shape on the current page; its
        // nested groups inherit Skip until \shptxt, \sn, \sv or \pict reopen a destination.
        if (word == "fonttbl" || word == "colortbl" || word == "info" || word == "shp") {
            state.dest = Dest::Skip;
            if (word == "shp")
                shapes.append(Shape{page, {}, {}});
        } else if (word == "shptxt") {
            state.dest = Dest::Text;
            state.inTextBox = true;
        } else if (word == "sn" || word == "sv" || word == "pict") {
            state.dest = word == "sn" ? Dest::Name : word == "sv" ? Dest::Value : Dest::Picture;
            buffer.clear();
        } else if (word.startsWith("shp") && !shapes.isEmpty()) {
            shapeWord(word, value);
        } else if (word == "picwgoal" || word == "pichgoal") {
            (word == "picwgoal" ? pictureGoal.rwidth() : pictureGoal.rheight()) = value * MmPerTwip;
        } else if (word == "plain") {
            // \plain resets character formatting only, and \pard only alignment, as the readers'
            // states need nothing else.
            state.bold = state.underline = false;
            state.halfPoints = 24;
        } else if (word == "pard") {
            state.align = ReportAlign::Left;
        } else if (word == "b") {
            state.bold = on;
        } else if (word == "ul" || word == "ulnone") {
            state.underline = on && word == "ul";
        } else if (word == "fs") {
            // Half-points: \fs24 is 12 pt, \fs17 is 8.5 pt.
            state.halfPoints = value;
        } else if (word == "ql" || word == "qr" || word == "qc") {
            // Alignment belongs to the paragraph, but is read from the state captured at its first
            // character.
            state.align = word == "ql"   ? ReportAlign::Left
                          : word == "qr" ? ReportAlign::Right
                                         : ReportAlign::Center;
        } else if (word == "par") {
            // \par ends a paragraph; \line and \tab, next, go into the text as a newline and a tab
            // character.
            endParagraph();
        } else if (word == "line" || word == "tab") {
            character(QLatin1Char(word == "line" ? '\n' : '\t'));
        } else if (word == "page") {
            // Later texts, shapes and pictures take the new page number from when they are
            // finished.
            ++page;
        } else if (word == "u") {
            // One UTF-16 unit, signed, then one substitute character to skip.
            character(QChar(static_cast<char16_t>(value < 0 ? value + 0x10000 : value)));
            if (pos < data.size() && !QByteArray("\\{}").contains(data.at(pos)))
                ++pos;
        }
    }

    // A drawing's place: its edges in twips and its stacking number.
    void shapeWord(const QByteArray& word, int value) {
        // QRectF setters move one edge and keep the opposite one, so the four edge words can come
        // in any order; the logo's left of 1134 twips gives about 20.0 mm.
        QRectF& box = shapes.last().mm;
        const double mm = value * MmPerTwip;
        if (word == "shpz")
            shapes.last().z = value;
        else if (word == "shpleft")
            box.setLeft(mm);
        else if (word == "shptop")
            box.setTop(mm);
        else if (word == "shpright")
            box.setRight(mm);
        else if (word == "shpbottom")
            box.setBottom(mm);
    }

    void character(QChar c) {
        // Routes a character by the innermost group's destination.
        const State& state = stack.last();
        switch (state.dest) {
        case Dest::Text:
            // The formatting at a paragraph's first character is the one reported, so changes
            // later in the paragraph do not alter the result.
            if (paragraph.isEmpty())
                paragraphLook = state;
            paragraph += c;
            break;
        case Dest::Name:
        case Dest::Value:
            buffer += c;
            break;
        case Dest::Picture:
            // A picture holds only hex digits; any other character, a space included, fails the
            // read; line ends never arrive here.
            if (std::isxdigit(static_cast<unsigned char>(c.toLatin1())))
                buffer += c;
            else
                fail(QStringLiteral("no hex digit in a picture"));
            break;
        case Dest::Skip:
            break;
        }
    }

    void closeGroup() {
        if (stack.isEmpty()) {
            fail(QStringLiteral("closing brace without a group"));
            return;
        }
        // The popped state decides what finished: the outermost text-box group ends the box and
        // emits its lines.
        const State closed = stack.takeLast();
        const Dest dest = closed.dest;
        if (closed.inTextBox && !stack.isEmpty() && !stack.last().inTextBox)
            endTextBox();
        // A group nested inside the same destination has not finished its buffer, so nothing is
        // stored until the outer group of that destination closes.
        if (!stack.isEmpty() && stack.last().dest == dest)
            return;
        if (dest == Dest::Name) {
            propertyName = buffer;
        } else if (dest == Dest::Value && !shapes.isEmpty()) {
            shapes.last().properties.insert(propertyName, buffer);
        } else if (dest == Dest::Picture) {
            // The size comes from the goal words, the place and stacking from the most recently
            // opened shape, so both must agree with the frame for picturesAreEmbeddedAsPng to
            // pass.
            FoundPicture picture{page, QRectF(QPointF(), pictureGoal), {}, {}, -1};
            if (!shapes.isEmpty()) {
                picture.mm.moveTopLeft(shapes.last().mm.topLeft());
                picture.z = shapes.last().z;
            }
            // A buffer that is not a PNG leaves a null image, which the picture test rejects.
            picture.image.loadFromData(QByteArray::fromHex(buffer.toLatin1()), "PNG");
            report.pictures.append(picture);
        }
    }

    // A paragraph of the body is a text of its own; the paragraphs of a text box are its lines.
    void endParagraph() {
        // In a text box every paragraph is a line, empty ones included, which keeps the notes'
        // blank line. In the body empty paragraphs are dropped and others become texts with no
        // box, so stray body text changes the count in textsStandOnTheirPages.
        const State& state = stack.last();
        if (state.dest != Dest::Text)
            return;
        if (state.inTextBox) {
            if (boxLines.isEmpty())
                boxLook = paragraph.isEmpty() ? state : paragraphLook;
            boxLines.append(paragraph);
        } else if (!paragraph.isEmpty()) {
            report.texts.append(foundText(paragraph, paragraphLook, nullptr));
        }
        paragraph.clear();
    }

    void endTextBox() {
        // The lines go to the most recently opened shape, the \shp whose text box is closing.
        if (!boxLines.isEmpty() && !shapes.isEmpty())
            report.texts.append(
                foundText(boxLines.join(QLatin1Char('\n')), boxLook, &shapes.last()));
        boxLines.clear();
    }

    FoundText foundText(const QString& content, const State& look, const Shape* box) const {
        FoundText text;
        // The page is the reader's current page when the text ends, not when it began.
        text.page = page;
        text.text = content;
        text.pointSize = look.halfPoints / 2.0;
        text.bold = look.bold;
        text.underline = look.underline;
        text.align = look.align;
        if (box) {
            text.edgeMm = alignedEdge(box->mm, text.align);
            text.topMm = box->mm.top();
            text.z = box->z;
        }
        return text;
    }

    static QColor drawingColor(const Shape& shape, const char* on, const char* name) {
        if (shape.properties.value(QLatin1String(on)) != QLatin1String("1"))
            return {};
        // Shape colors are integers with red in the low byte: BandFill (0, 80, 160) is written as
        // 160 * 65536 + 80 * 256 = 10506240 and splits back into 0, 80 and 160.
        const int bgr = shape.properties.value(QLatin1String(name)).toInt();
        return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
    }
};

FoundReport readRtf(const QByteArray& rtf) {
    return RtfReader().read(rtf);
}

// The HTML: page boxes, and in them absolutely placed divs and imgs with their style.
QString decodeEntities(QString text) {
    // &amp; is replaced last, so one level of escaping is undone: "&amp;lt;" becomes "&lt;", not
    // "<".
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"));
    return text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

QMap<QString, QString> attributes(const QString& tag) {
    // Only lowercase, hyphenated names with double-quoted values are found; a later duplicate
    // replaces an earlier one in the map.
    static const QRegularExpression attribute(QStringLiteral("([a-z-]+)=\"([^\"]*)\""));
    QMap<QString, QString> map;
    for (const QRegularExpressionMatch& m : attribute.globalMatch(tag))
        map.insert(m.captured(1), m.captured(2));
    return map;
}

QMap<QString, QString> styleOf(const QMap<QString, QString>& attributes) {
    QMap<QString, QString> style;
    for (const QString& entry : attributes.value(QStringLiteral("style")).split(QLatin1Char(';'))) {
        // Splits at the first colon, so a value may itself contain colons; entries without a name
        // are skipped.
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon > 0)
            style.insert(entry.left(colon).trimmed(), entry.mid(colon + 1).trimmed());
    }
    return style;
}

double lengthMm(const QString& value) {
    // Any length not in mm, or a missing one, gives -1000, and every sameMm against it fails.
    return value.endsWith(QLatin1String("mm")) ? value.chopped(2).toDouble() : -1000;
}

QRectF boxMm(const QMap<QString, QString>& style) {
    return QRectF(lengthMm(style.value(QStringLiteral("left"))),
                  lengthMm(style.value(QStringLiteral("top"))),
                  lengthMm(style.value(QStringLiteral("width"))),
                  lengthMm(style.value(QStringLiteral("height"))));
}

FoundText htmlText(int page, const QMap<QString, QString>& style, const QString& lines) {
    FoundText text;
    text.page = page;
    // Each inner div is a line, and a div holding only <br> is an empty line; markup of any other
    // shape inside a line is not matched.
    static const QRegularExpression line(QStringLiteral("<div>([^<]*|<br>)</div>"));
    QStringList found;
    for (const QRegularExpressionMatch& m : line.globalMatch(lines))
        found << (m.captured(1) == QLatin1String("<br>") ? QString()
                                                         : decodeEntities(m.captured(1)));
    text.text = found.join(QLatin1Char('\n'));
    // Drops the last two characters, a unit suffix, before reading the number, e.g. "12pt" gives
    // 12.
    text.pointSize = style.value(QStringLiteral("font-size")).chopped(2).toDouble();
    text.bold = style.value(QStringLiteral("font-weight")) == QLatin1String("bold");
    text.underline = style.value(QStringLiteral("text-decoration")) == QLatin1String("underline");
    const QString align = style.value(QStringLiteral("text-align"));
    text.align = align == QLatin1String("right")    ? ReportAlign::Right
                 : align == QLatin1String("center") ? ReportAlign::Center
                                                    : ReportAlign::Left;
    text.edgeMm = alignedEdge(boxMm(style), text.align);
    text.topMm = lengthMm(style.value(QStringLiteral("top")));
    return text;
}

// Texts are boxes of line blocks; everything else is a box or a picture of its own.
FoundReport readHtml(const QByteArray& bytes) {
    FoundReport report;
    // A decoding error is recorded but parsing goes on, so the tests still see what was found.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString html = utf8.decode(bytes);
    if (utf8.hasError())
        report.error = QStringLiteral("not UTF-8");
    // At each position the first alternative, a whole text box made only of line divs, is tried
    // before any single div or img; line divs inside it are consumed with it. A "t" div that does
    // not fit the first form reaches the second and sets an error.
    static const QRegularExpression element(
        QStringLiteral("<div class=\"t\"([^>]*)>((?:<div>(?:[^<]*|<br>)</div>)*)</div>|"
                       "<(div|img)\\b([^>]*)>"));
    for (const QRegularExpressionMatch& m : element.globalMatch(html)) {
        if (m.capturedLength(1) > 0) {
            report.texts.append(
                htmlText(report.pages, styleOf(attributes(m.captured(1))), m.captured(2)));
            continue;
        }
        const QMap<QString, QString> attrs = attributes(m.captured(4));
        const QString kind = attrs.value(QStringLiteral("class"));
        const QMap<QString, QString> style = styleOf(attrs);
        if (kind == QLatin1String("page")) {
            // Elements take the page count at their position, so anything before the first page
            // div is on page 0.
            ++report.pages;
        } else if (kind == QLatin1String("t")) {
            report.error = QStringLiteral("a text that is not a box of lines");
        } else if (kind == QLatin1String("r")) {
            // The frame color is the last space-separated word of the border shorthand; an empty
            // background gives an invalid QColor, i.e. no fill.
            const QString border = style.value(QStringLiteral("border"));
            report.rectangles.append(FoundRectangle{
                report.pages, boxMm(style),
                border.isEmpty() ? QColor() : QColor(border.section(QLatin1Char(' '), -1)),
                QColor(style.value(QStringLiteral("background"))), -1});
        } else if (kind == QLatin1String("p")) {
            const QString src = attrs.value(QStringLiteral("src"));
            const QString prefix = QStringLiteral("data:image/png;base64,");
            FoundPicture picture{report.pages,
                                 boxMm(style),
                                 {},
                                 decodeEntities(attrs.value(QStringLiteral("alt"))),
                                 -1};
            // Only an embedded base64 PNG is decoded; any other source leaves the image null.
            if (src.startsWith(prefix))
                picture.image.loadFromData(
                    QByteArray::fromBase64(src.mid(prefix.size()).toLatin1()), "PNG");
            report.pictures.append(picture);
        }
    }
    return report;
}

FoundReport readBack(const QString& format, const ReportDocument& report) {
    if (format == QLatin1String("rtf"))
        return readRtf(reportRtf(report));
    return readHtml(reportHtml(report, QStringLiteral("Report")));
}

void addFormats() {
    // The "format" column drives every data-driven test below, running it once for RTF and once
    // for HTML.
    QTest::addColumn<QString>("format");
    QTest::newRow("rtf") << QStringLiteral("rtf");
    QTest::newRow("html") << QStringLiteral("html");
}

bool sameMm(double a, double b) {
    return std::abs(a - b) < 0.02; // a twip is 0.018 mm
}

// Edges are compared one by one, so each may be off by up to one twip's rounding.
bool sameRect(const QRectF& a, const QRectF& b) {
    return sameMm(a.left(), b.left()) && sameMm(a.top(), b.top()) && sameMm(a.right(), b.right()) &&
           sameMm(a.bottom(), b.bottom());
}

} // namespace

class TestReportWriters : public DesktopTestCase {
    Q_OBJECT
private slots:
    void rtfIsALetterDocumentOfBalancedGroups() {
        const QByteArray rtf = reportRtf(sampleReport());
        for (const char c : rtf)
            QVERIFY2(static_cast<unsigned char>(c) < 0x80 && (c >= 0x20 || c == '\n'),
                     "RTF is written as printable 7-bit ASCII");
        const FoundReport found = readRtf(rtf);
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
        QCOMPARE(found.pages, 2);
        // Two pages need exactly one page break.
        QCOMPARE(rtf.count("\\page"), 1);
        // 12240 x 15840 twips is 8.5 x 11 inches, letter paper; 567 twips is about 10 mm.
        QVERIFY(rtf.contains("\\paperw12240\\paperh15840"));
        QVERIFY(rtf.contains("\\margl567\\margr567\\margt567\\margb567"));
        QVERIFY(rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"));
        QVERIFY(!rtf.contains("HIDDEN"));
    }

    void htmlIsOneSelfContainedFile() {
        const QByteArray bytes =
            reportHtml(sampleReport(), QStringLiteral("Smith & Sons <Energy> \"€\""));
        const QString html = QString::fromUtf8(bytes);
        QVERIFY(html.startsWith(QLatin1String("<!DOCTYPE html>")));
        QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(
            QStringLiteral("<title>Smith &amp; Sons &lt;Energy&gt; &quot;€&quot;</title>")));
        QVERIFY(html.contains(QStringLiteral(
            "&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;x&quot; &#39;Bäcker&#39;")));
        QVERIFY(!html.contains(QRegularExpression(QStringLiteral("<\\s*script"),
                                                  QRegularExpression::CaseInsensitiveOption)));
        QVERIFY(!html.contains(QLatin1String("HIDDEN")));
        // Nothing is fetched from elsewhere.
        QVERIFY(!html.contains(QLatin1String("http")));
        QVERIFY(!html.contains(QLatin1String("url(")));
        // Pages of the paper's size, each printed on a letter sheet of its own.
        QCOMPARE(html.count(QLatin1String("class=\"page\"")), 2);
        // 215.9 x 279.4 mm is letter paper, the same sheet as the RTF.
        QVERIFY(html.contains(QLatin1String("width: 215.9mm; height: 279.4mm")));
        QVERIFY(html.contains(QLatin1String("@page { size: letter; margin: 0; }")));
        QVERIFY(html.contains(QLatin1String("page-break-after: always")));
        QVERIFY(readHtml(bytes).error.isEmpty());
    }

    // Every visible text on its page in reading order, with its look and the edge its
    // alignment keeps, as the same lines at the same size as the printed page: the fitted
    // ones (fitReportText), not the text as typed.
    void textsStandOnTheirPages_data() { addFormats(); }
    void textsStandOnTheirPages() {
        QFETCH(QString, format);
        const ReportDocument report = sampleReport();
        const FoundReport found = readBack(format, report);
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
        QCOMPARE(found.pages, 2);
        // Expected order is page, then top, then left (customer before total, both at top 25), not
        // the order sampleReport adds them in.
        const QStringList names{QStringLiteral("title"),  QStringLiteral("customer"),
                                QStringLiteral("total"),  QStringLiteral("address"),
                                QStringLiteral("method"), QStringLiteral("typed"),
                                QStringLiteral("notes"),  QStringLiteral("footer")};
        QCOMPARE(found.texts.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const ReportObject& object = *report.find(names.at(i));
            const FittedText fit = fitReportText(object);
            const FoundText& text = found.texts.at(i);
            // The reference is fitReportText's lines, so a change to the fitting moves the
            // expected text with it.
            QCOMPARE(text.text, fit.lines.join(QLatin1Char('\n')));
            QCOMPARE(text.page, object.page);
            QCOMPARE(text.pointSize, fit.pointSize);
            QCOMPARE(text.bold, object.bold);
            QCOMPARE(text.underline, object.underline);
            QCOMPARE(text.align, object.align);
            QVERIFY2(sameMm(text.edgeMm, alignedEdge(object.rectMm, object.align)),
                     qPrintable(names.at(i)));
            QVERIFY(sameMm(text.topMm, object.rectMm.top()));
        }
        // What the writers were given to fit: the long texts did not fit as they were.
        QCOMPARE(found.texts.at(6).text, QStringLiteral("First line\n\nThird {line} Fourth"));
        QCOMPARE(found.texts.at(2).text, report.find(QStringLiteral("total"))->text);
        QVERIFY(found.texts.at(3).text.count(QLatin1Char('\n')) >= 2);
        QVERIFY(found.texts.at(4).text.endsWith(QChar(0x2026)));
        // Control characters are gone; the override stays in its own line.
        QCOMPARE(found.texts.at(5).text, QStringLiteral("\u202EAbcde\nnext line"));
    }

    // A screen reader reads the HTML in reading order; the RTF stacks every rectangle below
    // every picture and every picture below every text, so that nothing covers a text.
    void htmlInReadingOrderRtfInLayers() {
        const ReportDocument report = sampleReport();
        const QString html = QString::fromUtf8(reportHtml(report, QStringLiteral("Report")));
        static const QRegularExpression objectClass(
            QStringLiteral("<(?:div|img) class=\"([rtp])\""));
        QString kinds;
        for (const QRegularExpressionMatch& m : objectClass.globalMatch(html))
            kinds += m.captured(1);
        QString expected;
        for (int page = 1; page <= 2; ++page)
            for (const ReportObject* object : report.readingOrder(page))
                expected += QLatin1Char("rpt"[drawingLayer(*object)]);
        QCOMPARE(kinds, expected);
        QVERIFY(html.contains(QLatin1String(".r { z-index: 0; }")));
        QVERIFY(html.contains(QLatin1String(".p { z-index: 1; }")));
        QVERIFY(html.contains(QLatin1String(".t { z-index: 2;")));
        QCOMPARE(readHtml(html.toUtf8()).pictures.first().alt,
                 QStringLiteral("Block & Co. <logo>"));

        const FoundReport rtf = readRtf(reportRtf(report));
        // lowestPicture starts far above any stacking number so the first picture replaces it.
        int highestRectangle = -1, lowestPicture = 1 << 20, highestPicture = -1;
        for (const FoundRectangle& r : rtf.rectangles)
            highestRectangle = std::max(highestRectangle, r.z);
        for (const FoundPicture& p : rtf.pictures) {
            lowestPicture = std::min(lowestPicture, p.z);
            highestPicture = std::max(highestPicture, p.z);
        }
        // Both must be found with a stacking number, or the comparisons below would pass on empty
        // lists.
        QVERIFY(highestRectangle >= 0 && highestPicture >= 0);
        QVERIFY(highestRectangle < lowestPicture);
        for (const FoundText& t : rtf.texts)
            QVERIFY2(t.z > highestPicture, qPrintable(t.text));
    }

    void rectanglesKeepFrameAndFill_data() { addFormats(); }
    void rectanglesKeepFrameAndFill() {
        QFETCH(QString, format);
        const ReportDocument report = sampleReport();
        const FoundReport found = readBack(format, report);
        QCOMPARE(found.rectangles.size(), 2);
        // Both readers list rectangles in file order; frame (top 10) precedes band (top 60) in
        // reading order.
        const ReportObject* objects[] = {report.find(QStringLiteral("frame")),
                                         report.find(QStringLiteral("band"))};
        for (int i = 0; i < 2; ++i) {
            const FoundRectangle& rectangle = found.rectangles.at(i);
            QCOMPARE(rectangle.page, 1);
            QVERIFY(sameRect(rectangle.mm, objects[i]->rectMm));
            QCOMPARE(rectangle.frame, objects[i]->frame);
            QCOMPARE(rectangle.fill, objects[i]->fill);
        }
    }

    // The picture as it prints, as a PNG of about 150 dpi shown at its frame's size: the block
    // color on the left half, white on the right.
    void picturesAreEmbeddedAsPng_data() { addFormats(); }
    void picturesAreEmbeddedAsPng() {
        QFETCH(QString, format);
        const ReportDocument report = sampleReport();
        const FoundReport found = readBack(format, report);
        QCOMPARE(found.pictures.size(), 1);
        const FoundPicture& picture = found.pictures.first();
        QCOMPARE(picture.page, 1);
        const QRectF frame = report.find(QStringLiteral("logo"))->rectMm;
        QVERIFY(sameRect(picture.mm, frame));
        const QImage& image = picture.image;
        QVERIFY(!image.isNull());
        // Pixels over the frame's width in inches: a 40 mm frame is about 1.575 in, so 150 dpi
        // means about 236 pixels.
        const double dpi = image.width() / (frame.width() / 25.4);
        QVERIFY2(dpi >= 140 && dpi <= 160, qPrintable(QString::number(dpi)));
        QCOMPARE(image.pixelColor(image.width() / 4, image.height() / 2), BlockColor);
        QCOMPARE(image.pixelColor(image.width() * 3 / 4, image.height() / 2), QColor(Qt::white));
    }
};

// Runs the slots in declaration order, each data-driven one once per row from addFormats.
QTEST_MAIN(TestReportWriters)
#include "tst_reportwriters.moc"
