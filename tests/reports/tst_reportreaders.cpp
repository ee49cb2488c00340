// The report as its readers show it: the PDF through poppler, the RTF through LibreOffice, the
// HTML through Chromium (both printed to PDF and read by poppler), the pictures as painted.
// A project with every customer and setup text at its longest, with the lifetime page: every
// word of every text stands inside its object, every text is whole or shortened the same way
// in every format, every footer has its ink, and every reader finds the pages numbered.
#include "CalcFixture.h"
#include "DesktopTestCase.h"

#include "charts/ChartPicture.h"
#include "reports/EnergyReport.h"
#include "reports/HtmlWriter.h"
#include "reports/ReportRenderer.h"
#include "reports/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

constexpr double MmPerPoint = 25.4 / 72;

// What a reader printed: each word with its box in millimetres on its page.
struct Word {
    int page = 0;
    QRectF mm;
    QString text;
};

QString decoded(QString text) {
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&#39;"), QLatin1String("'"));
    return text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// A program's run: its exit code and what it said, or why it did not finish.
struct Run {
    bool ok = false;
    QByteArray out;
    QString problem;
};

Run run(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess process;
    process.start(program, args);
    Run result;
    if (!process.waitForStarted(10000)) {
        result.problem = program + QStringLiteral(" did not start");
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        result.problem = program + QStringLiteral(" did not finish in time");
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok)
        result.problem = program + QStringLiteral(" failed: ") +
                         QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Every word of a PDF with its place, as pdftotext finds it.
QList<Word> pdfWords(const QString& pdf, QString* problem) {
    const Run text = run(QStringLiteral("pdftotext"),
                         {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, 60000);
    if (!text.ok) {
        *problem = text.problem;
        return {};
    }
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = 0;
    for (const QRegularExpressionMatch& m : item.globalMatch(QString::fromUtf8(text.out))) {
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        const QRectF points(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        words.append(Word{page, QRectF(points.topLeft() * MmPerPoint, points.size() * MmPerPoint),
                          decoded(m.captured(5))});
    }
    return words;
}

// A PDF page as a grey image at `dpi`.
QImage pdfPage(const QString& pdf, int page, int dpi, const QString& folder) {
    const QString prefix = folder + QStringLiteral("/page");
    const Run ppm = run(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                         QStringLiteral("-singlefile"), QStringLiteral("-gray"),
                         QStringLiteral("-png"), pdf, prefix},
                        60000);
    return ppm.ok ? QImage(prefix + QStringLiteral(".png")) : QImage();
}

// How many pixels of a place on the page are dark.
int inkIn(const QImage& page, const QRectF& mm, int dpi) {
    const QRect pixels(QPoint(int(mm.left() / 25.4 * dpi), int(mm.top() / 25.4 * dpi)),
                       QPoint(int(mm.right() / 25.4 * dpi), int(mm.bottom() / 25.4 * dpi)));
    int dark = 0;
    for (int y = std::max(0, pixels.top()); y <= std::min(page.height() - 1, pixels.bottom()); ++y)
        for (int x = std::max(0, pixels.left()); x <= std::min(page.width() - 1, pixels.right());
             ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

QString repeatedTo(const QString& words, int length) {
    QString text;
    while (text.size() < length)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + words;
    return text.left(length);
}

} // namespace

class TestReportReaders : public DesktopTestCase {
    Q_OBJECT

    QTemporaryDir folder;
    std::optional<ReportDocument> longReport;
    std::optional<ReportDocument> plainReport;
    QHash<QString, QString> printed; // format -> a PDF of what its reader shows; "" failed
    QHash<QString, QString> problems;

    // The project with every text at its longest: customer fields of 60 characters (35 for
    // the telephone and fax), company and prepared-by texts of 240 in four lines, custom
    // methods named with 25, the widest of them all capitals; with the lifetime page.
    const ReportDocument& longTextReport() {
        if (longReport)
            return *longReport;
        startEstimation(1);
        Setup.LifetimePage = true;
        Setup.Custom1Enabled = Setup.Custom2Enabled = true;
        Setup.Custom1Name = QStringLiteral("Magnetic Coupling Control");
        Setup.Custom2Name = QStringLiteral("W").repeated(25);
        CheckDutyCycle();
        CalculateEnergy(1);
        ShowSavings(1);
        ReportInputs inputs = currentReportInputs();
        const QString words =
            QStringLiteral("Northfield Harbour Refrigerated Warehousing Logistics Distribution");
        for (const CustomerFields::Field field :
             {CustomerFields::PROJECTNAME, CustomerFields::Companyfor, CustomerFields::PREPFOR,
              CustomerFields::Titlefor, CustomerFields::AddressFor, CustomerFields::ZipFor,
              CustomerFields::CountryFor, CustomerFields::EmailFor})
            inputs.customer[field] = repeatedTo(words, 60);
        inputs.customer[CustomerFields::Telfor] =
            QStringLiteral("+1 (555) 014-2000 extension 1234567");
        inputs.customer[CustomerFields::Faxfor] =
            QStringLiteral("+1 (555) 014-3000 extension 7654321");
        inputs.CompanyInfo = QStringList(4, repeatedTo(words, 58)).join(QStringLiteral("\r\n"));
        inputs.PRBY = QStringList(4, repeatedTo(QStringLiteral("Jordan Application Engineer"), 58))
                          .join(QStringLiteral("\r\n"));
        inputs.TempFolder = folder.path();
        writeReportPictureFiles(inputs.TempFolder, 5, ChartView3D(), false, inputs.results, Setup,
                                1, currentNumberMarks());
        longReport = buildEnergyReport(inputs);
        return *longReport;
    }

    // The default fan project's two pages, without the lifetime page.
    const ReportDocument& twoPageReport() {
        if (plainReport)
            return *plainReport;
        startEstimation(1);
        CheckDutyCycle();
        CalculateEnergy(1);
        ShowSavings(1);
        ReportInputs inputs = currentReportInputs();
        inputs.TempFolder = folder.path();
        writeReportPictureFiles(inputs.TempFolder, 5, ChartView3D(), false, inputs.results, Setup,
                                1, currentNumberMarks());
        plainReport = buildEnergyReport(inputs);
        return *plainReport;
    }

    // A PDF of the long-text report (or, as "plain", of the two-page report) as the format's
    // reader shows it; empty (and the reason in `problems`) when the reader is missing or
    // failed.
    QString printedBy(const QString& format, const QString& name = QStringLiteral("long")) {
        const QString key = format + QLatin1Char('/') + name;
        if (printed.contains(key))
            return printed.value(key);
        const ReportDocument& report =
            name == QLatin1String("long") ? longTextReport() : twoPageReport();
        const QString base = folder.filePath(name);
        QString pdf;
        QString problem;
        if (format == QLatin1String("pdf")) {
            pdf = base + QStringLiteral(".pdf");
            QFile file(pdf);
            if (!file.open(QIODevice::WriteOnly) || file.write(reportPdf(report)) <= 0)
                problem = QStringLiteral("cannot write the PDF");
        } else if (format == QLatin1String("rtf")) {
            // LibreOffice with a profile of its own, so that no other instance is disturbed.
            const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
            QFile file(base + QStringLiteral(".rtf"));
            if (soffice.isEmpty()) {
                problem =
                    QStringLiteral("skip: soffice (libreoffice-writer-nogui) is not installed");
            } else if (!file.open(QIODevice::WriteOnly) || file.write(reportRtf(report)) <= 0) {
                problem = QStringLiteral("cannot write the RTF");
            } else {
                file.close();
                const QString out = folder.filePath(QStringLiteral("libreoffice"));
                const Run converted = run(
                    soffice,
                    {QStringLiteral("-env:UserInstallation=") +
                         QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                     QStringLiteral("pdf"), QStringLiteral("--outdir"), out, file.fileName()},
                    180000);
                pdf = out + QLatin1Char('/') + name + QStringLiteral(".pdf");
                if (!converted.ok || !QFile::exists(pdf))
                    problem = converted.problem.isEmpty()
                                  ? QStringLiteral("LibreOffice wrote no PDF")
                                  : converted.problem;
            }
        } else {
            const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
            QFile file(base + QStringLiteral(".html"));
            if (chromium.isEmpty()) {
                problem = QStringLiteral("skip: chromium is not installed");
            } else if (!file.open(QIODevice::WriteOnly) ||
                       file.write(reportHtml(report, QStringLiteral("Report"))) <= 0) {
                problem = QStringLiteral("cannot write the HTML");
            } else {
                file.close();
                pdf = base + QStringLiteral("-html.pdf");
                const Run converted = run(
                    chromium,
                    {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                     QStringLiteral("--disable-gpu"), QStringLiteral("--disable-dev-shm-usage"),
                     QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                     QStringLiteral("--user-data-dir=") +
                         folder.filePath(QStringLiteral("chromium")),
                     QStringLiteral("--no-pdf-header-footer"),
                     QStringLiteral("--print-to-pdf=") + pdf,
                     QUrl::fromLocalFile(file.fileName()).toString()},
                    120000);
                if (!QFile::exists(pdf))
                    problem = converted.problem.isEmpty() ? QStringLiteral("Chromium wrote no PDF")
                                                          : converted.problem;
            }
        }
        if (!problem.isEmpty())
            pdf.clear();
        printed.insert(key, pdf);
        problems.insert(key, problem);
        return pdf;
    }

    static void addReaders() {
        QTest::addColumn<QString>("format");
        QTest::newRow("PDF") << QStringLiteral("pdf");
        QTest::newRow("RTF read by LibreOffice") << QStringLiteral("rtf");
        QTest::newRow("HTML read by Chromium") << QStringLiteral("html");
    }

// The PDF its reader made of a format (of the report `name`); skips when the reader is not
// installed.
#define PRINTED_OR_SKIP_REPORT(format, name, pdf)                                                  \
    const QString pdf = printedBy(format, name);                                                   \
    const QString pdf##Problem = problems.value(format + QLatin1Char('/') + name);                 \
    if (pdf.isEmpty() && pdf##Problem.startsWith(QLatin1String("skip: ")))                         \
        QSKIP(qPrintable(pdf##Problem.mid(6)));                                                    \
    QVERIFY2(!pdf.isEmpty(), qPrintable(pdf##Problem))
#define PRINTED_OR_SKIP(format, pdf) PRINTED_OR_SKIP_REPORT(format, QStringLiteral("long"), pdf)

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
    }

    // Every word a reader shows stands inside a text object that holds that word, and every
    // word of every text object is shown: the same texts inside the same frames.
    void wordsStayInTheirFrames_data() {
        addReaders();
    }
    void wordsStayInTheirFrames() {
        QFETCH(QString, format);
        PRINTED_OR_SKIP(format, pdf);
        QString problem;
        const QList<Word> words = pdfWords(pdf, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const ReportDocument& report = longTextReport();
        constexpr double Tolerance = 0.3; // mm
        for (int page = 1; page <= report.pageCount; ++page) {
            QMap<QString, int> expected; // the words of the texts, by count
            QList<QPair<QRectF, QStringList>> texts;
            QList<QRectF> pictures;
            for (const ReportObject* object : report.readingOrder(page)) {
                if (object->kind == ReportObjectKind::Picture)
                    pictures.append(object->rectMm);
                if (object->kind != ReportObjectKind::Text)
                    continue;
                const QStringList own = fitReportText(*object)
                                            .lines.join(QLatin1Char(' '))
                                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                texts.append(
                    {textAreaMm(*object).adjusted(-Tolerance, -Tolerance, Tolerance, Tolerance),
                     own});
                for (const QString& word : own)
                    ++expected[word];
            }
            QMap<QString, int> found;
            for (const Word& word : words) {
                if (word.page != page)
                    continue;
                // The graphs and the banner are pictures; in the PDF their words are text too.
                if (std::any_of(pictures.cbegin(), pictures.cend(),
                                [&](const QRectF& r) { return r.contains(word.mm); }))
                    continue;
                // Readers size a word's box by their own typeface's ascent and descent; its
                // letters stand where its middle is (their ink is checked on its own below).
                const bool inItsFrame =
                    std::any_of(texts.cbegin(), texts.cend(), [&](const auto& text) {
                        const QRectF& area = text.first;
                        return text.second.contains(word.text) && area.left() <= word.mm.left() &&
                               word.mm.right() <= area.right() && area.contains(word.mm.center());
                    });
                QVERIFY2(inItsFrame,
                         qPrintable(QStringLiteral("page %1: \"%2\" at %3, %4 - %5, %6 mm")
                                        .arg(page)
                                        .arg(word.text)
                                        .arg(word.mm.left(), 0, 'f', 1)
                                        .arg(word.mm.top(), 0, 'f', 1)
                                        .arg(word.mm.right(), 0, 'f', 1)
                                        .arg(word.mm.bottom(), 0, 'f', 1)));
                ++found[word.text];
            }
            QCOMPARE(found, expected);
        }
    }

    // The footer of every page, "Page: n of 3" and the product title, has its ink: no white
    // area or frame lies over it.
    void footersAreVisible_data() {
        addReaders();
    }
    void footersAreVisible() {
        QFETCH(QString, format);
        PRINTED_OR_SKIP(format, pdf);
        const ReportDocument& report = longTextReport();
        const int dpi = 100;
        for (int page = 1; page <= report.pageCount; ++page) {
            const QImage image = pdfPage(pdf, page, dpi, folder.path());
            QVERIFY(!image.isNull());
            const QStringList footer =
                page == 1   ? QStringList{"Memo31", "Memo29", "PRINT_TITLE_FIELD"}
                : page == 2 ? QStringList{"Memo33", "Memo32", "PRINT_TITLE_FIELD2"}
                            : QStringList{"Memo36", "Memo37", "PRINT_TITLE_FIELD3"};
            for (const QString& name : footer) {
                const ReportObject* object = report.find(name);
                QVERIFY(object);
                QVERIFY2(inkIn(image, textAreaMm(*object), dpi) >= 15,
                         qPrintable(QStringLiteral("%1 on page %2").arg(name).arg(page)));
            }
        }
    }

    // The graphs' smallest words (axis numbers and titles, the legend) print at 7 points at
    // least: their height measured against that of the 10-point "Page:" of the footer, which
    // is set in the same typeface. So do those of the lifetime chart on page 3.
    void graphTextIsReadable_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<int>("fewestWords");
        QTest::newRow("graphs") << 2
                                << QStringList{"ENERGY_PICTURE1", "ENERGY_PICTURE2",
                                               "ENERGY_PICTURE3"}
                                << 30;
        QTest::newRow("lifetime chart") << 3 << QStringList{"LIFE_PICTURE"} << 10;
    }
    void graphTextIsReadable() {
        QFETCH(int, page);
        QFETCH(QStringList, pictures);
        QFETCH(int, fewestWords);
        PRINTED_OR_SKIP(QStringLiteral("pdf"), pdf);
        QString problem;
        const QList<Word> words = pdfWords(pdf, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const ReportDocument& report = longTextReport();
        double pageLabel = 0, smallest = 1e9;
        int graphWords = 0;
        for (const Word& word : words) {
            if (word.page != page)
                continue;
            if (word.text == QLatin1String("Page:"))
                pageLabel = word.mm.height();
            for (const QString& picture : pictures)
                // Level words of three letters or more; the left axis title stands on end.
                if (report.find(picture)->rectMm.contains(word.mm) && word.text.size() >= 3 &&
                    word.mm.width() > word.mm.height()) {
                    smallest = std::min(smallest, word.mm.height());
                    ++graphWords;
                }
        }
        QVERIFY2(graphWords > fewestWords, qPrintable(QString::number(graphWords)));
        QVERIFY(pageLabel > 0);
        QVERIFY2(smallest / pageLabel * 10 >= 7.0,
                 qPrintable(QString::number(smallest / pageLabel * 10)));
    }

    // Every reader finds the report's pages, each numbered "Page: n of N": two pages without
    // the lifetime page, three with it.
    void pagesAreNumbered_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pages");
        for (const QString& format :
             {QStringLiteral("pdf"), QStringLiteral("rtf"), QStringLiteral("html")}) {
            QTest::newRow(qPrintable(format + QStringLiteral(", two pages")))
                << format << QStringLiteral("plain") << 2;
            QTest::newRow(qPrintable(format + QStringLiteral(", lifetime page")))
                << format << QStringLiteral("long") << 3;
        }
    }
    void pagesAreNumbered() {
        QFETCH(QString, format);
        QFETCH(QString, name);
        QFETCH(int, pages);
        PRINTED_OR_SKIP_REPORT(format, name, pdf);
        const Run text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, 60000);
        QVERIFY2(text.ok, qPrintable(text.problem));
        const QStringList onPages =
            QString::fromUtf8(text.out).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(onPages.size(), pages);
        for (int page = 1; page <= pages; ++page) {
            QVERIFY2(onPages.at(page - 1).contains(
                         QStringLiteral("Page:\n%1 of %2").arg(page).arg(pages)) ||
                         onPages.at(page - 1).contains(
                             QStringLiteral("Page: %1 of %2").arg(page).arg(pages)),
                     qPrintable(QStringLiteral("page %1 of %2").arg(page).arg(pages)));
            QCOMPARE(onPages.at(page - 1).contains(QStringLiteral("Lifetime Value and Emissions")),
                     page == 3);
        }
    }

    // Control characters typed into customer or setup texts print nothing (no boxes), in the
    // PDF and in the HTML; a right-to-left override at the start of a line turns that line
    // round and no other.
    void typedControlCharactersAndOverrides() {
        startEstimation(1);
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        ShowSavings(1);
        ReportInputs inputs = currentReportInputs();
        inputs.customer[CustomerFields::Companyfor] =
            QStringLiteral("Acme\x07 Dri\x1bves\u0085 Ltd\x7f.\u009b");
        inputs.PRBY = QStringLiteral("\u202Eabc def\r\nnext line");
        const ReportDocument report = buildEnergyReport(inputs);

        const QString pdf = folder.filePath(QStringLiteral("typed.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reportPdf(report));
        file.close();
        const Run text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, 60000);
        QVERIFY2(text.ok, qPrintable(text.problem));
        const QString html = QString::fromUtf8(reportHtml(report, QStringLiteral("Report")));
        for (const QString& output : {QString::fromUtf8(text.out), html}) {
            QVERIFY(output.contains(QStringLiteral("Acme Drives Ltd.")));
            for (const QChar c : output)
                QVERIFY2(c == u'\n' || c == u'\f' || (c >= u' ' && (c < u'\x7f' || c > u'\x9f')),
                         qPrintable(QString::number(c.unicode(), 16)));
        }
        // The PDF shows the overridden line turned round, the next one as typed.
        QVERIFY(text.out.contains("fed cba"));
        QVERIFY(text.out.contains("next line"));
        // In the HTML each line is a block of its own, so a paragraph of its own.
        QVERIFY(html.contains(QStringLiteral("<div>\u202Eabc def</div><div>next line</div>")));
    }

    // No ink lies outside the report's objects, neither in the pictures (GIF, BMP, JPEG, TIFF
    // and the preview are painted by the same renderer) nor in what the readers show.
    void inkStaysInObjects_data() {
        addReaders();
        QTest::newRow("pictures") << QStringLiteral("picture");
    }
    void inkStaysInObjects() {
        QFETCH(QString, format);
        const ReportDocument& report = longTextReport();
        const int dpi = 100;
        QString pdf;
        if (format != QLatin1String("picture")) {
            PRINTED_OR_SKIP(format, printedPdf);
            pdf = printedPdf;
        }
        for (int page = 1; page <= report.pageCount; ++page) {
            const QImage image = pdf.isEmpty() ? renderReportPage(report, page, dpi)
                                               : pdfPage(pdf, page, dpi, folder.path());
            QVERIFY(!image.isNull());
            // Texts in their areas, pictures in their frames, frames on their lines; a white
            // area has no ink of its own.
            QList<QRectF> inside, border;
            for (const ReportObject* object : report.readingOrder(page)) {
                if (object->kind == ReportObjectKind::Text)
                    inside.append(textAreaMm(*object));
                else if (object->kind == ReportObjectKind::Picture)
                    inside.append(object->rectMm);
                else if (object->frame.isValid())
                    border.append(object->rectMm);
            }
            const auto allowed = [&](const QPointF& mm) {
                constexpr double Tolerance = 0.3;
                return std::any_of(inside.cbegin(), inside.cend(),
                                   [&](const QRectF& r) {
                                       return r
                                           .adjusted(-Tolerance, -Tolerance, Tolerance, Tolerance)
                                           .contains(mm);
                                   }) ||
                       std::any_of(border.cbegin(), border.cend(), [&](const QRectF& r) {
                           return r.adjusted(-Tolerance, -Tolerance, Tolerance, Tolerance)
                                      .contains(mm) &&
                                  !r.adjusted(Tolerance, Tolerance, -Tolerance, -Tolerance)
                                       .contains(mm);
                       });
            };
            int outside = 0;
            QPoint first;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (qGray(image.pixel(x, y)) >= 160)
                        continue;
                    const QPointF mm((x + 0.5) * 25.4 / dpi, (y + 0.5) * 25.4 / dpi);
                    if (!allowed(mm)) {
                        if (outside++ == 0)
                            first = QPoint(x, y);
                    }
                }
            QVERIFY2(outside == 0,
                     qPrintable(QStringLiteral("page %1: %2 dark pixels, the first at %3, %4")
                                    .arg(page)
                                    .arg(outside)
                                    .arg(first.x())
                                    .arg(first.y())));
        }
    }
};

QTEST_MAIN(TestReportReaders)
#include "tst_reportreaders.moc"
