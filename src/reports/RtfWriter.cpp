#include "reports/RtfWriter.h"

#include "reports/ReportWriterSupport.h"

#include <QHash>

#include <algorithm>

// Every object is a drawing object ("shape") anchored in one paragraph of its page and placed
// relative to the page, not to that paragraph: rectangle drawings for rectangles, text boxes
// for texts, picture drawings for pictures. Word writes drawings this way itself and
// LibreOffice Writer reads them into drawings and text frames at the same places; unlike
// positioned paragraphs (frames) drawings may overlap, keep the report's drawing order and
// carry a frame and a fill of their own. The body text is only one anchor paragraph per page in
// a 1-point font with page breaks between them, so that each page's drawings land on it.

namespace {

constexpr double TwipsPerMm = 1440.0 / 25.4;
constexpr int EmuPerMm = 36000;
constexpr int EmuPerPoint = 12700;
constexpr int HalfPointEmu = EmuPerPoint / 2; // the renderer's frames are half a point wide

// Shape types of drawing objects.
constexpr int RectangleShape = 1;
constexpr int PictureShape = 75;
constexpr int TextBoxShape = 202;

QByteArray number(qint64 value) {
    return QByteArray::number(value);
}

int twips(double mm) {
    return qRound(mm * TwipsPerMm);
}

// Colors of drawings are 0x00BBGGRR.
QByteArray colorValue(const QColor& color) {
    return number(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// Text as 7-bit RTF: braces and backslashes escaped, everything beyond ASCII as a UTF-16
// code unit \uN (signed) followed by "?" for readers that know no Unicode. A customer may
// well be called {Müller & Søhne} \ 株式会社.
void appendText(QByteArray& rtf, const QString& text) {
    for (const QChar c : text) {
        const int unit = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            rtf += '\\';
            rtf += static_cast<char>(unit);
        } else if (c == QLatin1Char('\t')) {
            rtf += "\\tab ";
        } else if (unit < 0x80) {
            rtf += static_cast<char>(unit);
        } else {
            rtf += "\\u" + number(unit > 0x7fff ? unit - 0x10000 : unit) + '?';
        }
    }
}

// A text box is its text's area, with a little more room on the side its alignment leaves
// free (both sides when centred): the lines are already fitted, and a reader whose typeface
// measures a hair wider must not break one of them in two.
constexpr double SpareMm = 2.0;

QRectF textBoxMm(const ReportObject& object) {
    QRectF box = textAreaMm(object);
    switch (object.align) {
    case ReportAlign::Left:
        box.setRight(box.right() + SpareMm);
        break;
    case ReportAlign::Right:
        box.setLeft(box.left() - SpareMm);
        break;
    case ReportAlign::Center:
        box.adjust(-SpareMm, 0, SpareMm, 0);
        break;
    }
    return box;
}

// Writes the drawings of the document, in drawing order.
class Drawings {
public:
    // `order`: each object's place from the bottom of the document's drawings.
    Drawings(QByteArray& rtf, const QHash<const ReportObject*, int>& order)
        : out(&rtf), stacking(order) {}

    void write(const ReportObject& object) {
        z = stacking.value(&object);
        switch (object.kind) {
        case ReportObjectKind::Rectangle:
            writeRectangle(object);
            break;
        case ReportObjectKind::Text:
            writeText(object);
            break;
        case ReportObjectKind::Picture:
            writePicture(object);
            break;
        }
    }

private:
    QByteArray* out;
    const QHash<const ReportObject*, int>& stacking;
    int count = 0; // drawings so far: their ids
    int z = 0;     // the stacking place of the drawing being written

    // Rectangles lie behind the text layer (`behind`): white areas and frames are the page's
    // background, and a word processor draws its background below every text box and
    // picture whatever their numbers say.
    void open(const QRectF& mm, int shapeType, bool behind = false) {
        *out += "{\\shp{\\*\\shpinst\\shpleft" + number(twips(mm.left())) + "\\shptop" +
                number(twips(mm.top())) + "\\shpright" + number(twips(mm.right())) + "\\shpbottom" +
                number(twips(mm.bottom())) +
                "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0"
                "\\shpfblwtxt" +
                number(behind ? 1 : 0) + "\\shpz" + number(z) + "\\shplid" + number(1025 + count) +
                '\n';
        ++count;
        property("shapeType", number(shapeType));
        // Placed relative to the page, free to overlap.
        property("posh", "0");
        property("posrelh", "1");
        property("posv", "0");
        property("posrelv", "1");
        property("fBehindDocument", behind ? "1" : "0");
        property("fAllowOverlap", "1");
        property("fLayoutInCell", "1");
    }

    void close() { *out += "}}\n"; }

    void property(const char* name, const QByteArray& value) {
        *out += QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
    }

    // A drawing's fill or line: on or off, its color and, when not opaque, its opacity.
    void colorProperties(const char* on, const char* colorName, const char* opacityName,
                         const QColor& color) {
        property(on, color.isValid() ? "1" : "0");
        if (!color.isValid())
            return;
        property(colorName, colorValue(color));
        if (color.alpha() != 255)
            property(opacityName, number(color.alpha() * 65536 / 255));
    }

    void writeRectangle(const ReportObject& object) {
        open(object.rectMm, RectangleShape, true);
        colorProperties("fFilled", "fillColor", "fillOpacity", object.fill);
        colorProperties("fLine", "lineColor", "lineOpacity", object.frame);
        property("lineWidth", number(HalfPointEmu));
        close();
    }

    // One paragraph per fitted line, at the fitted size and exactly the fitted line height:
    // the lines break where every other format breaks them, and each is a bidirectional
    // paragraph of its own.
    void writeText(const ReportObject& object) {
        const FittedText fit = fitReportText(object);
        if (fit.lines.isEmpty())
            return;
        open(textBoxMm(object), TextBoxShape);
        property("fFilled", "0");
        property("fLine", "0");
        // The renderer's inner gap: half a millimetre left and right, a quarter on top.
        property("dxTextLeft", number(qRound(TextGapXMm * EmuPerMm)));
        property("dxTextRight", number(qRound(TextGapXMm * EmuPerMm)));
        property("dyTextTop",
                 number(qRound(TextGapTopMm * EmuPerMm + fit.topOffset * EmuPerPoint)));
        property("dyTextBottom", "0");
        // Never cut off: a reader that finds the lines a little higher lets the box grow.
        property("fFitShapeToText", "1");
        QByteArray look = "\\pard\\plain";
        switch (object.align) {
        case ReportAlign::Left:
            look += "\\ql";
            break;
        case ReportAlign::Right:
            look += "\\qr";
            break;
        case ReportAlign::Center:
            look += "\\qc";
            break;
        }
        look += "\\ltrpar\\sb0\\sa0\\sl-" + number(qRound(fit.lineHeight * 20)) +
                "\\slmult0\\f0\\fs" + number(qRound(fit.pointSize * 2));
        if (object.bold)
            look += "\\b";
        if (object.underline)
            look += "\\ul";
        look += ' ';
        *out += "\n{\\shptxt";
        for (const QString& line : fit.lines) {
            *out += look;
            appendText(*out, line);
            *out += "\\par\n";
        }
        *out += '}';
        close();
    }

    void writePicture(const ReportObject& object) {
        const reportwriter::EmbeddedPicture picture = reportwriter::embeddedPicture(object);
        if (picture.png.isEmpty())
            return;
        open(object.rectMm, PictureShape);
        property("fFilled", "0");
        property("fLine", "0");
        QByteArray pict = "{\\pict\\picscalex100\\picscaley100\\picw" +
                          number(picture.pixels.width()) + "\\pich" +
                          number(picture.pixels.height()) + "\\picwgoal" +
                          number(twips(object.rectMm.width())) + "\\pichgoal" +
                          number(twips(object.rectMm.height())) + "\\pngblip\n";
        const QByteArray hex = picture.png.toHex();
        for (qsizetype at = 0; at < hex.size(); at += 128)
            pict += hex.mid(at, 128) + '\n';
        pict += '}';
        property("pib", pict);
        close();
    }
};

} // namespace

QByteArray reportRtf(const ReportDocument& report) {
    const QByteArray paper = "\\paperw" + number(twips(ReportPaperWidthMm)) + "\\paperh" +
                             number(twips(ReportPaperHeightMm));
    const QByteArray margin = number(twips(ReportMarginMm));
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                     "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
                     "{\\colortbl;\\red0\\green0\\blue0;}\n"
                     "{\\info{\\author  }}\n" +
                     paper + "\\margl" + margin + "\\margr" + margin + "\\margt" + margin +
                     "\\margb" + margin + "\\viewkind1\n\\sectd\\pgwsxn" +
                     number(twips(ReportPaperWidthMm)) + "\\pghsxn" +
                     number(twips(ReportPaperHeightMm)) + "\\marglsxn" + margin + "\\margrsxn" +
                     margin + "\\margtsxn" + margin + "\\margbsxn" + margin + '\n';
    // The anchor paragraphs: tiny and empty, so that they never push onto a page of their own.
    rtf += "\\pard\\plain\\f0\\fs2\n";
    // Drawings stack by their number, across pages: every rectangle of the document lies
    // below every picture and every picture below every text, so that a white area or a
    // frame never covers what is drawn on it.
    QList<const ReportObject*> all;
    for (int page = 1; page <= report.pageCount; ++page)
        all += report.pageObjects(page);
    std::stable_sort(all.begin(), all.end(), [](const ReportObject* a, const ReportObject* b) {
        return drawingLayer(*a) < drawingLayer(*b);
    });
    QHash<const ReportObject*, int> stacking;
    for (qsizetype i = 0; i < all.size(); ++i)
        stacking.insert(all.at(i), int(i));
    Drawings drawings(rtf, stacking);
    for (int page = 1; page <= report.pageCount; ++page) {
        // The break stands in a paragraph of its own: drawings belong to the page on which
        // their paragraph starts.
        if (page > 1)
            rtf += "\\page\\par\n";
        for (const ReportObject* object : report.pageObjects(page))
            drawings.write(*object);
        rtf += "\\par\n";
    }
    rtf += "}\n";
    return rtf;
}
