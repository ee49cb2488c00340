/*
 * Renders a Markdown text into a letter-size PDF whose first page carries a title band, then
 * writes the PDF to a file in one step. writeDocumentPdf takes the leading "# " line as the title
 * and loads the rest into a QTextDocument laid out against the PDF writer. It restyles headings,
 * paragraphs and tables, reserves room for the band with an empty first line, and pushes headings
 * that sit too low onto the next page. It then paints each page: the band on page 1, a header rule
 * on later pages, a footer everywhere, and the document's slice for that page.
 */
#include "DocumentWriter.h"

#include "core/AtomicFile.h"
#include "core/MakerInfo.h"
#include "core/ProgramInfo.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace {

// Painter units: a tenth of a point, so sizes below read as points x 10.
constexpr int UnitsPerInch = 720;
// With 720 units per inch, one point is 10 units, so MarginPt * Pt is 540 units and a letter page
// of 6120 x 7920 units leaves a text area of 5040 x 6840.
constexpr double Pt = UnitsPerInch / 72.0;
constexpr double MarginPt = 54; // three quarters of an inch around the text
constexpr double BandPt = 92;   // the title band on the first page
// Lengths of the text's own formats (margins, padding) count pixels of 1/96 inch.
constexpr double PxPerPt = 96.0 / 72.0;

const QColor Navy(0x0b, 0x3d, 0x6e);
const QColor Blue(0x1d, 0x5c, 0x94);
const QColor Green(0x2e, 0x9e, 0x6b);
const QColor HeaderFill(0xdc, 0xe8, 0xf4);
const QColor StripeFill(0xf3, 0xf7, 0xfb);
const QColor Rule(0x9a, 0xae, 0xc4);

// The font list lets the second family stand in where the first is not installed.
QFont textFont(double points, bool bold = false) {
    QFont font(QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Only blocks with heading level 0 that are in neither a list nor a table get the 6-unit gap and
// 115% line height, so list items and table cells keep their spacing. Levels 1 and 2 share navy
// and the wider margins; level 3 and deeper share blue at 11.5 pt.
void styleHeadings(QTextDocument& doc) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        if (level == 0) {
            if (!block.textList() && !cursor.currentTable()) {
                format.setBottomMargin(6);
                format.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
                cursor.setBlockFormat(format);
            }
            continue;
        }
        format.setTopMargin(level <= 2 ? 16 : 10);
        format.setBottomMargin(level <= 2 ? 6 : 4);
        cursor.setBlockFormat(format);
        QTextCharFormat chars;
        chars.setForeground(level <= 2 ? Navy : Blue);
        chars.setFontWeight(QFont::Bold);
        chars.setFontPointSize(level <= 1 ? 17 : level == 2 ? 14 : 11.5);
        // Selecting the whole block lets the colour, weight and size apply to every character
        // already in the heading, not only to later typing.
        cursor.select(QTextCursor::BlockUnderCursor);
        cursor.mergeCharFormat(chars);
    }
}

// Walks the frame tree recursively, because a table may sit inside another frame or table.
void styleTables(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            format.setBorder(0.6);
            format.setBorderBrush(Rule);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(true);
            format.setCellSpacing(0);
            format.setCellPadding(3);
            format.setTopMargin(4);
            format.setBottomMargin(10);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            format.setHeaderRowCount(1);
            table->setFormat(format);
            // Row 0 is the header; among the other rows only even ones (2, 4, ...) get the stripe,
            // so rows 1, 3, ... stay plain.
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    QTextTableCell cell = table->cellAt(row, column);
                    QTextCharFormat cellFormat = cell.format();
                    if (row == 0) {
                        // A heading stands aligned like the figures of its column.
                        if (table->rows() > 1) {
                            QTextCursor heading = cell.firstCursorPosition();
                            QTextBlockFormat aligned = heading.blockFormat();
                            aligned.setAlignment(table->cellAt(1, column)
                                                     .firstCursorPosition()
                                                     .blockFormat()
                                                     .alignment());
                            heading.setBlockFormat(aligned);
                        }
                        cellFormat.setBackground(HeaderFill);
                        cellFormat.setFontWeight(QFont::Bold);
                    } else if (row % 2 == 0) {
                        cellFormat.setBackground(StripeFill);
                    }
                    cell.setFormat(cellFormat);
                    // The cursor spans the cell from its first to its last position, so the
                    // 8.5-point size reaches every paragraph in the cell.
                    QTextCursor text = cell.firstCursorPosition();
                    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    QTextCharFormat size;
                    size.setFontPointSize(8.5);
                    if (row == 0)
                        size.setForeground(Navy);
                    text.mergeCharFormat(size);
                }
        }
        styleTables(child);
    }
}

// A heading never stands alone at the foot of a page: one with less room below it than a few
// lines of text starts the next page. Each break moves what follows, so the pages are checked
// again until nothing moves.
void keepHeadingsWithText(QTextDocument& doc, double minimumRoom) {
    const double pageHeight = doc.pageSize().height();
    // At most 20 passes, so a layout that keeps shifting still ends.
    for (int pass = 0; pass < 20; ++pass) {
        bool moved = false;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            // Skipping headings that already break before them stops the same heading from being
            // moved twice and lets each pass make progress.
            if (block.blockFormat().headingLevel() == 0 ||
                block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const QRectF box = doc.documentLayout()->blockBoundingRect(block);
            // Worked case with a page height of 6840: a heading spanning 6500 to 6560 is on page
            // 0, its page bottom is 6840, and the 280 units left are under the 600 asked for, so
            // it starts the next page.
            const double pageBottom = (std::floor(box.top() / pageHeight) + 1) * pageHeight;
            if (pageBottom - box.bottom() < minimumRoom) {
                QTextCursor cursor(block);
                QTextBlockFormat format = block.blockFormat();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.setBlockFormat(format);
                // Lay out the whole text again: what follows the break moves to other pages.
                doc.markContentsDirty(0, doc.characterCount());
                // Asking for the page count forces the dirty layout to finish, so the next pass
                // reads the moved positions.
                doc.pageCount();
                moved = true;
                // Restarts the scan from the top after each break, since every later position has
                // changed.
                break;
            }
        }
        if (!moved)
            return;
    }
}

void paintBand(QPainter& painter, const QRectF& band, const QString& title, const QString& icon) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QLinearGradient fill(band.topLeft(), band.bottomRight());
    fill.setColorAt(0, Blue);
    fill.setColorAt(1, Navy);
    painter.setBrush(fill);
    painter.drawRoundedRect(band, 6 * Pt, 6 * Pt);
    const double inset = 14 * Pt;
    // The icon fills a square inset on all sides: 920 - 2 * 140 gives 640 units a side. An icon
    // file the renderer cannot read leaves that square empty, and the text still starts to its
    // right.
    const QRectF mark(band.left() + inset, band.top() + inset, band.height() - 2 * inset,
                      band.height() - 2 * inset);
    QSvgRenderer renderer(icon);
    if (renderer.isValid())
        renderer.render(&painter, mark);
    const double textLeft = mark.right() + inset;
    painter.setPen(Qt::white);
    painter.setFont(textFont(15, true));
    painter.drawText(
        QRectF(textLeft, band.top() + 12 * Pt, band.right() - textLeft - inset, 24 * Pt),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QVN  DRV742"));
    painter.fillRect(
        QRectF(textLeft, band.top() + 40 * Pt, band.right() - textLeft - inset, 2 * Pt), Green);
    painter.setFont(textFont(19));
    painter.drawText(
        QRectF(textLeft, band.top() + 46 * Pt, band.right() - textLeft - inset, 32 * Pt),
        Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.restore();
}

// Page 1 gets no header line because the band is there; every page gets the footer, which reports
// page and pages as given.
void paintPageFrame(QPainter& painter, const QRectF& paper, const QString& title, int page,
                    int pages) {
    painter.save();
    const double left = MarginPt * Pt;
    const double right = paper.width() - MarginPt * Pt;
    painter.setPen(QPen(Rule, 0.6 * Pt));
    painter.setFont(textFont(8));
    if (page > 1) {
        // The header sits 18 pt above the text area: y is 360 units, with the rule at 400 and the
        // bottom-aligned caption in the box just above it.
        const double y = (MarginPt - 18) * Pt;
        painter.drawLine(QPointF(left, y + 4 * Pt), QPointF(right, y + 4 * Pt));
        painter.setPen(Navy);
        painter.drawText(QRectF(left, y - 12 * Pt, right - left, 14 * Pt),
                         Qt::AlignLeft | Qt::AlignBottom,
                         QStringLiteral("QVN DRV742  ·  ") + title);
    }
    // The footer mirrors the header, 18 pt below the text area: on letter paper y is 7560, with
    // the rule at 7520 and the text beginning at 7560.
    const double y = paper.height() - (MarginPt - 18) * Pt;
    painter.setPen(QPen(Rule, 0.6 * Pt));
    painter.drawLine(QPointF(left, y - 4 * Pt), QPointF(right, y - 4 * Pt));
    painter.setPen(Qt::darkGray);
    const QRectF line(left, y, right - left, 14 * Pt);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                     MakerLegalNotice + QStringLiteral("  ·  ") + MakerWebCaption);
    painter.drawText(line, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    painter.restore();
}

} // namespace

bool writeDocumentPdf(const QString& markdown, const QString& iconFile, const QString& output,
                      QString* error) {
    QString body = markdown;
    // A percent sign stays on the line of its number.
    body.replace(QStringLiteral(" %"), QStringLiteral("\u00a0%"));
    QString title;
    // A text with no newline after its title line leaves an empty body; a text not starting with
    // "# " gets no title and fails below.
    if (body.startsWith(QLatin1String("# "))) {
        const qsizetype end = body.indexOf(QLatin1Char('\n'));
        title = body.mid(2, end < 0 ? -1 : end - 2).trimmed();
        body = end < 0 ? QString() : body.mid(end + 1);
    }
    if (title.isEmpty()) {
        *error = QStringLiteral("the text must start with a line \"# Title\"");
        return false;
    }

    // The PDF is built in memory first, so the output file is only touched once the whole document
    // exists.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and, declared after it, the painter both go out of scope at the closing brace
        // below, which ends painting and finishes the PDF in the buffer before its bytes are read.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(UnitsPerInch);
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // "QVN DRV742 Brochure", "QVN DRV742 Saving Tips for Fans and Pumps"
        pdf.setTitle(title.startsWith(QLatin1String("DRV742 "))
                         ? QStringLiteral("QVN ") + title
                         : QStringLiteral("QVN DRV742 ") + title);
        pdf.setCreator(QString::fromLatin1(ProgramCaption));
        const QRectF paper(0, 0, pdf.width(), pdf.height());
        const QRectF text =
            paper.adjusted(MarginPt * Pt, MarginPt * Pt, -MarginPt * Pt, -MarginPt * Pt);

        QTextDocument doc;
        // Laying the text out against the PDF device makes its measures match the units the
        // painter uses.
        doc.documentLayout()->setPaintDevice(&pdf);
        doc.setDefaultFont(textFont(10));
        doc.setMarkdown(body, QTextDocument::MarkdownDialectGitHub);
        styleHeadings(doc);
        styleTables(doc.rootFrame());
        QTextFrameFormat root = doc.rootFrame()->frameFormat();
        // Setting the root margin to 0 leaves the page margins to the text rectangle alone.
        root.setMargin(0); // the root frame's margins would repeat on every page
        doc.rootFrame()->setFrameFormat(root);
        // The title band's room on the first page: an empty first line of its height (a top
        // margin of the first paragraph would be folded into the page's margin).
        QTextCursor first(doc.begin());
        // Splitting at the very start leaves a new empty block first; moving back to Start places
        // the cursor in that block.
        first.insertBlock();
        first.movePosition(QTextCursor::Start);
        QTextBlockFormat room;
        // 96 points of fixed height, 92 for the band plus 4 of gap, give 128 px on the 96-per-inch
        // scale.
        room.setLineHeight((BandPt + 4) * PxPerPt, QTextBlockFormat::FixedHeight);
        first.setBlockFormat(room);
        // An empty char format keeps this line from taking on the font of the heading that may
        // follow it.
        first.setBlockCharFormat(QTextCharFormat());
        // Setting the page size to the text area makes each layout page exactly one printed page's
        // text.
        doc.setPageSize(text.size());
        keepHeadingsWithText(doc, 60 * Pt);
        const int pages = doc.pageCount();

        QPainter painter(&pdf);
        // The page painted and pages passed to the footer both come from the same count, taken
        // after headings were moved.
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                pdf.newPage();
            if (page == 1)
                paintBand(painter, QRectF(text.left(), text.top(), text.width(), BandPt * Pt),
                          title, iconFile);
            paintPageFrame(painter, paper, title, page, pages);
            painter.save();
            // The page's part of the text; a line starting right at the next page's top
            // belongs to that page only (drawn here it would be hidden but still found by a
            // search).
            const QRectF clip(0, (page - 1) * text.height(), text.width(), text.height() - 1);
            // Shifting by the page's start puts that slice of the laid-out text at the top margin:
            // for page 2, document y 6840 lands at 540.
            painter.translate(text.left(), text.top() - clip.top());
            painter.setClipRect(clip);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = clip;
            context.palette.setColor(QPalette::Text, Qt::black);
            doc.documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    buffer.close();
    // A nonzero result means the write failed, and that value is what goes into the message.
    if (const int failed = writeFileAtomically(output, buffer.data())) {
        *error = fileWriteErrorText(output, failed);
        return false;
    }
    return true;
}
