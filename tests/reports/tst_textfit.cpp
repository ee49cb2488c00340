// How a text takes the room of its object: set smaller first, then wrapped at blanks, and only
// then shortened at a word with "…"; and what of a typed text prints at all. Checked on what
// every output prints: the lines and the size fitText gives.
#include "core/PrintableText.h"
#include "reports/ReportRenderer.h"
#include "reports/TextFit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

const QChar Ellipsis(0x2026);

enum class Rule { AsIs, Smaller, Wrapped, Shortened };

// A report text of 10 points (bold when asked) in an area of the given size.
ReportObject textObject(bool bold) {
    ReportObject object;
    object.pointSize = 10;
    object.bold = bold;
    return object;
}

QFont ownFont(const ReportObject& object) {
    QFont font = reportFont(object, object.pointSize);
    font.setPointSizeF(object.pointSize);
    return font;
}

// How wide a line prints, in points: at its size, kerned, as the painter draws it.
double printedWidth(const ReportObject& object, double pointSize, const QString& line) {
    return QFontMetricsF(reportFont(object, pointSize)).horizontalAdvance(line) / 10.0;
}

// The words of a text, blanks and line ends aside.
QStringList words(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("[ \\n]+")), Qt::SkipEmptyParts);
}

} // namespace

Q_DECLARE_METATYPE(Rule)

class TestTextFit : public QObject {
    Q_OBJECT
private slots:
    // The area is measured against the text as it prints at its own size: `share` of its
    // widest line wide, room for `lines` lines of that size high.
    void threeSteps_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("lines");
        QTest::addColumn<Rule>("rule");
        const QString name = QStringLiteral("Northfield Cold Storage Ltd., Facilities Management");
        QTest::newRow("fits as it is")
            << QStringLiteral("Cost per kWh:") << false << 1.2 << 1.0 << Rule::AsIs;
        QTest::newRow("a little too wide: smaller")
            << name << false << 0.85 << 1.0 << Rule::Smaller;
        QTest::newRow("bold, a little too wide: smaller")
            << name << true << 0.8 << 1.0 << Rule::Smaller;
        QTest::newRow("room for lines: wrapped at its own size")
            << name << false << 0.6 << 2.5 << Rule::Wrapped;
        QTest::newRow("room for lines: wrapped") << name << false << 0.3 << 4.0 << Rule::Wrapped;
        QTest::newRow("one line only: shortened") << name << false << 0.4 << 1.0 << Rule::Shortened;
        QTest::newRow("too few lines: shortened") << name << false << 0.2 << 2.0 << Rule::Shortened;
        QTest::newRow("lines of the text share the room")
            << QStringLiteral("Acme Drives Northfield Harbour Refrigerated\nWarehousing Logistics "
                              "Distribution Facilities\nEngineering Department Building "
                              "Riverside\nIndustrial Estate Unit Seven North")
            << false << 0.45 << 5.0 << Rule::Shortened;
        QTest::newRow("a single long word") << QStringLiteral("Refrigeratedwarehousinglogistics")
                                            << false << 0.3 << 1.0 << Rule::Shortened;
        QTest::newRow("a single long word of combined letters")
            << QStringLiteral("e\u0301").repeated(30) << false << 0.3 << 3.0 << Rule::Shortened;
        QTest::newRow("empty") << QString() << false << 1.0 << 1.0 << Rule::AsIs;
    }
    void threeSteps() {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(double, share);
        QFETCH(double, lines);
        QFETCH(Rule, rule);
        const ReportObject object = textObject(bold);
        double widest = 1;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, printedWidth(object, 10, line));
        const double ownLineHeight = fitText(QString(), ownFont(object), QSizeF(1, 1)).lineHeight;
        const QSizeF area(share * widest, lines * ownLineHeight);
        const FittedText fit = fitText(text, ownFont(object), area);

        if (text.isEmpty()) {
            QVERIFY(fit.lines.isEmpty());
            QCOMPARE(fit.pointSize, 10.0);
            return;
        }
        // Never outside the area, never below 70 %, in half points.
        QVERIFY2(fit.pointSize >= 7.0 && fit.pointSize <= 10.0,
                 qPrintable(QString::number(fit.pointSize)));
        QCOMPARE(fit.pointSize * 2, std::round(fit.pointSize * 2));
        QVERIFY(!fit.lines.isEmpty());
        QVERIFY(fit.lines.size() * fit.lineHeight + fit.topOffset <= area.height() + 1e-6);
        for (const QString& line : fit.lines)
            QVERIFY2(printedWidth(object, fit.pointSize, line) <= area.width(), qPrintable(line));

        const QString joined = fit.lines.join(QLatin1Char('\n'));
        switch (rule) {
        case Rule::AsIs:
            QCOMPARE(fit.pointSize, 10.0);
            QCOMPARE(joined, text);
            break;
        case Rule::Smaller:
            QVERIFY(fit.pointSize < 10.0);
            QCOMPARE(joined, text);
            break;
        case Rule::Wrapped:
            QVERIFY(fit.lines.size() > 1);
            QCOMPARE(words(joined), words(text)); // every word, in order, none cut
            if (share >= 0.5)
                QCOMPARE(fit.pointSize, 10.0); // wrapping went before setting smaller
            break;
        case Rule::Shortened: {
            QCOMPARE(fit.pointSize, 7.0); // only at the smallest size
            QVERIFY(joined.contains(Ellipsis));
            QVERIFY(fit.lines.size() <= qsizetype(std::floor(area.height() / fit.lineHeight)));
            // What is left of each line of the text is its beginning, cut after a word or, in
            // a word wider than the area, between two letters, never inside one.
            const QStringList paragraphs = text.split(QLatin1Char('\n'));
            qsizetype paragraph = 0;
            for (const QString& line : fit.lines) {
                const QString kept = line.endsWith(Ellipsis) ? line.chopped(1) : line;
                while (paragraph < paragraphs.size() && !paragraphs[paragraph].contains(kept))
                    ++paragraph;
                QVERIFY2(paragraph < paragraphs.size(), qPrintable(line));
                const QString& source = paragraphs[paragraph];
                const qsizetype end = source.indexOf(kept) + kept.size();
                QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, source);
                letters.setPosition(end);
                QVERIFY2(letters.isAtBoundary(), qPrintable(line));
                const bool afterWord = end == source.size() || source.at(end) == u' ';
                QVERIFY2(afterWord || !kept.contains(u' '), qPrintable(line));
            }
            // Every line of the text keeps its first words.
            for (const QString& source : paragraphs)
                QVERIFY2(std::any_of(fit.lines.cbegin(), fit.lines.cend(),
                                     [&](const QString& line) {
                                         return source.startsWith(line.chopped(1)) &&
                                                !line.isEmpty();
                                     }),
                         qPrintable(source));
            break;
        }
        }
    }

    // A single line set smaller keeps the baseline of its own size, so that it stands in a
    // row with its neighbours: painted beside a line that fits, its letters end on the same
    // pixel row.
    void smallerLineKeepsItsBaseline() {
        ReportDocument report;
        const QString capitals = QStringLiteral("HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH");
        for (const double left : {20.0, 120.0}) {
            ReportObject object = textObject(false);
            object.rectMm = QRectF(left, 50, left < 100 ? 150 : 60, 5);
            object.text = left < 100 ? capitals.left(5) : capitals;
            report.objects.append(object);
        }
        QVERIFY(fitReportText(report.objects[0]).pointSize == 10);
        QVERIFY(fitReportText(report.objects[1]).pointSize < 10);
        const int dpi = 600;
        const QImage page = renderReportPage(report, 1, dpi);
        const auto lowestInk = [&](double fromMm, double toMm) {
            for (int y = page.height() - 1; y >= 0; --y)
                for (int x = int(fromMm / 25.4 * dpi); x < int(toMm / 25.4 * dpi); ++x)
                    if (qGray(page.pixel(x, y)) < 128)
                        return y;
            return -1;
        };
        const int fits = lowestInk(20, 100), smaller = lowestInk(120, 180);
        QVERIFY(fits > 0);
        QVERIFY2(std::abs(fits - smaller) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(fits).arg(smaller)));
    }

    // Bad input: a text of a million characters is cut before it is measured and still fills
    // its area, saying that more follows; an area too small for any letter gets none.
    void hugeAndTinyAreas() {
        const ReportObject object = textObject(false);
        const QString huge =
            QStringLiteral("word ").repeated(200000) + QStringLiteral("\n").repeated(1000);
        const FittedText fit = fitText(huge, ownFont(object), QSizeF(200, 80));
        QVERIFY(fit.lines.size() >= 5);
        QVERIFY(fit.lines.last().endsWith(Ellipsis));
        const FittedText tiny = fitText(QStringLiteral("Total"), ownFont(object), QSizeF(1, 1));
        QVERIFY(tiny.lines.size() <= 1);
        for (const QString& line : tiny.lines)
            QVERIFY(printedWidth(object, tiny.pointSize, line) <= 1);
    }

    void printable_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("lines");   // as a text of several lines prints
        QTest::addColumn<QString>("oneLine"); // as a text of one line prints
        QTest::newRow("plain") << "Acme"
                               << "Acme"
                               << "Acme";
        QTest::newRow("C0, DEL and C1 dropped") << QStringLiteral("A\x01"
                                                                  "B\x1b[31mC\x7f"
                                                                  "D\u0085E\u009fF")
                                                << "AB[31mCDEF"
                                                << "AB[31mCDEF";
        QTest::newRow("line ends") << QStringLiteral("a\r\nb\nc\u2028d\u2029e") << "a\nb\nc\nd\ne"
                                   << "a b c d e";
        QTest::newRow("lone carriage return and tab as blanks")
            << QStringLiteral("a\rb\tc") << "a b c"
            << "a b c";
        QTest::newRow("broken surrogate pairs dropped, whole ones kept")
            << QString(QChar(0xd83d)) + QStringLiteral("x\U0001F600") + QString(QChar(0xde00))
            << QStringLiteral("x\U0001F600") << QStringLiteral("x\U0001F600");
        QTest::newRow("direction marks stay")
            << QStringLiteral("\u202Eabc\nd") << QStringLiteral("\u202Eabc\nd")
            << QStringLiteral("\u202Eabc d");
    }
    void printable() {
        QFETCH(QString, typed);
        QFETCH(QString, lines);
        QFETCH(QString, oneLine);
        QCOMPARE(printableText(typed, LineEnds::Keep), lines);
        QCOMPARE(printableText(typed, LineEnds::AsBlanks), oneLine);
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
