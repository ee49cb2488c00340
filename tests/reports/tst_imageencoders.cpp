#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "TestEnvironment.h"
#include "charts/ChartPicture.h"
#include "core/AtomicFile.h"
#include "reports/EnergyReport.h"
#include "reports/ImageEncoders.h"
#include "reports/ReportRenderer.h"

#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <QTest>

#include <tiffio.h>

#include <functional>

// The report's picture files, read back by real readers: Qt's for every format, libtiff's
// own for what a TIFF says about its pages.

namespace {

using Encoding = std::function<QByteArray(QString*)>;

const QList<QRgb> SlotColours = {qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0x00, 0x00),
                                 qRgb(0x00, 0x00, 0xFF), qRgb(0x00, 0x80, 0x00),
                                 qRgb(0xFF, 0xFF, 0x00)};
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

// Page 1: a title, some small print and a black block; page 2: a title and one square of
// each chart slot colour.
const QRectF BlockMm(20, 40, 60, 30);
QRectF slotSquareMm(int slot) {
    return QRectF(20 + 25 * slot, 40, 15, 15);
}

ReportObject text(const QString& name, int page, const QRectF& rectMm, const QString& words,
                  int pointSize) {
    ReportObject object;
    object.name = name;
    object.page = page;
    object.rectMm = rectMm;
    object.text = words;
    object.pointSize = pointSize;
    return object;
}

ReportObject rectangle(const QString& name, int page, const QRectF& rectMm, QRgb fill) {
    ReportObject object;
    object.name = name;
    object.kind = ReportObjectKind::Rectangle;
    object.page = page;
    object.rectMm = rectMm;
    object.fill = QColor::fromRgb(fill);
    return object;
}

ReportDocument sampleReport() {
    ReportDocument report;
    report.objects.append(
        text(QStringLiteral("Title1"), 1, QRectF(10, 10, 120, 10), QStringLiteral("Page one"), 14));
    report.objects.append(rectangle(QStringLiteral("Block"), 1, BlockMm, Black));
    report.objects.append(text(QStringLiteral("SmallPrint"), 1, QRectF(10, 260, 190, 5),
                               QStringLiteral("Estimates only; actual costs may vary."), 8));
    report.objects.append(
        text(QStringLiteral("Title2"), 2, QRectF(10, 10, 120, 10), QStringLiteral("Page two"), 14));
    for (int slot = 0; slot < SlotColours.size(); ++slot)
        report.objects.append(rectangle(QStringLiteral("Slot%1").arg(slot), 2, slotSquareMm(slot),
                                        SlotColours[slot]));
    return report;
}

// The pixel at the centre of a place on the paper, on a page `top` rows down the picture.
QPoint pixelAt(const QPointF& mm, int dpi, int top) {
    return QPoint(int(mm.x() / 25.4 * dpi), top + int(mm.y() / 25.4 * dpi));
}

bool near(QRgb actual, QRgb expected, int tolerance) {
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

QByteArray describe(QRgb actual, QRgb expected) {
    return QStringLiteral("got #%1, expected #%2")
        .arg(actual & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .toLatin1();
}

// What on one page of the sample report does not read back as painted (paper white, the
// block black on page 1, the slot colours on page 2); empty when all does.
QString pageMismatch(const QImage& image, int page, int dpi, int top, int tolerance) {
    QStringList wrong;
    const auto expect = [&](const QPointF& mm, QRgb colour) {
        const QRgb actual = image.pixel(pixelAt(mm, dpi, top));
        if (!near(actual, colour, tolerance))
            wrong.append(QStringLiteral("page %1 at %2, %3 mm: %4")
                             .arg(page)
                             .arg(mm.x())
                             .arg(mm.y())
                             .arg(QString::fromLatin1(describe(actual, colour))));
    };
    expect(QPointF(5, 5), White);
    expect(QPointF(200, 270), White);
    if (page == 1) {
        expect(BlockMm.center(), Black);
        expect(slotSquareMm(4).center(), White); // beside the block
    } else {
        for (int slot = 0; slot < SlotColours.size(); ++slot)
            expect(slotSquareMm(slot).center(), SlotColours[slot]);
        expect(BlockMm.center() + QPointF(0, 20), White);
    }
    return wrong.join(QStringLiteral("; "));
}

// One picture of the given colours side by side, each 8 x 8 pixels.
QImage swatches(const QList<QRgb>& colours) {
    QImage image(8 * int(colours.size()), 8, QImage::Format_RGB32);
    for (int i = 0; i < colours.size(); ++i)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(8 * i + x, y, colours[i]);
    return image;
}

QImage readBack(const QByteArray& bytes, const char* format) {
    QImage image;
    image.loadFromData(bytes, format);
    return image;
}

// The mean distance in RGB between two pictures of the same size, over all their pixels.
double meanColourError(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return -1;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int dr = qRed(p[column]) - qRed(q[column]);
            const int dg = qGreen(p[column]) - qGreen(q[column]);
            const int db = qBlue(p[column]) - qBlue(q[column]);
            sum += std::sqrt(double(dr * dr + dg * dg + db * db));
        }
    }
    return sum / (double(x.width()) * x.height());
}

// A logo of many colours: the hues from left to right, from full to pale from top to bottom.
QImage colourfulLogo() {
    QImage logo(400, 130, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixelColor(
                x, y, QColor::fromHsv(x * 359 / logo.width(), 255 - y * 200 / logo.height(), 230));
    return logo;
}

} // namespace

Q_DECLARE_METATYPE(ReportImageFormat)
Q_DECLARE_METATYPE(Encoding)

class TestImageEncoders : public DesktopTestCase {
    Q_OBJECT
private slots:
    // The whole report in each format, written as the program writes it and read back with the
    // format found from the bytes: size for the resolution, the resolution where the format
    // keeps it, and the colours where they were painted.
    void reportPictures_data() {
        QTest::addColumn<ReportImageFormat>("format");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("readerFormat");
        QTest::addColumn<bool>("keepsResolution");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("GIF") << ReportImageFormat::Gif << "gif" << QByteArray("gif") << false << 0;
        QTest::newRow("BMP") << ReportImageFormat::Bmp << "bmp" << QByteArray("bmp") << true << 0;
        QTest::newRow("JPEG") << ReportImageFormat::Jpeg << "jpg" << QByteArray("jpeg") << true
                              << 12;
        QTest::newRow("TIFF") << ReportImageFormat::Tiff << "tif" << QByteArray("tiff") << true
                              << 0;
    }
    void reportPictures() {
        QFETCH(ReportImageFormat, format);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, readerFormat);
        QFETCH(bool, keepsResolution);
        QFETCH(int, tolerance);

        const int dpi = 100; // a page is 850 x 1100 pixels
        ReportImageOptions options;
        options.dpi = dpi;
        QString error;
        const QByteArray bytes = reportImageFile(sampleReport(), format, options, &error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        const QString name = env->file(QStringLiteral("report.") + suffix);
        QCOMPARE(writeFileAtomically(name, bytes), 0);

        QImageReader reader(name);
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), readerFormat);
        const bool twoPages = format == ReportImageFormat::Tiff;
        QCOMPARE(reader.imageCount(), twoPages ? 2 : 1);
        const QSize pageSize(850, 1100);
        const int rule = 1; // one pixel per hundred dpi
        for (int page = 1; page <= 2; ++page) {
            if (twoPages && page == 2)
                QVERIFY(reader.jumpToNextImage());
            else if (page == 2)
                break;
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            if (keepsResolution) {
                QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), dpi);
                QCOMPARE(qRound(image.dotsPerMeterY() * 0.0254), dpi);
            }
            if (twoPages) {
                QCOMPARE(image.size(), pageSize);
                const QString wrong = pageMismatch(image, page, dpi, 0, tolerance);
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                continue;
            }
            QCOMPARE(image.size(), QSize(850, 2 * 1100 + rule));
            const QString wrong = pageMismatch(image, 1, dpi, 0, tolerance) +
                                  pageMismatch(image, 2, dpi, pageSize.height() + rule, tolerance);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            if (tolerance == 0)
                QCOMPARE(image.pixel(425, pageSize.height()), qRgb(0xC0, 0xC0, 0xC0));
        }
    }

    // Resolutions and qualities outside the allowed ranges are brought into them.
    void optionsAreClamped_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("pageSize");
        QTest::addColumn<int>("tooLow");
        QTest::addColumn<int>("tooHigh");
        QTest::newRow("too coarse") << 10 << QSize(612, 792) << 0 << 101;
        QTest::newRow("too fine") << 5000 << QSize(2550, 3300) << -50 << 1000;
    }
    void optionsAreClamped() {
        QFETCH(int, dpi);
        QFETCH(QSize, pageSize);
        QFETCH(int, tooLow);
        QFETCH(int, tooHigh);
        ReportImageOptions options;
        options.dpi = dpi;
        const QByteArray tiff = reportImageFile(sampleReport(), ReportImageFormat::Tiff, options);
        QCOMPARE(readBack(tiff, "tiff").size(), pageSize);

        options.dpi = ReportImageMinDpi;
        const auto jpeg = [&](int quality) {
            options.jpegQuality = quality;
            return reportImageFile(sampleReport(), ReportImageFormat::Jpeg, options);
        };
        const QByteArray worst = jpeg(1), best = jpeg(100);
        QVERIFY(!worst.isEmpty());
        QVERIFY(worst.size() < best.size());
        QCOMPARE(jpeg(tooLow), worst);
        QCOMPARE(jpeg(tooHigh), best);
    }

    // What libtiff itself finds in a TIFF: one directory per page, each with its size, its
    // number, the resolution and a compression.
    void tiffPagesAsLibtiffSeesThem() {
        const QList<QImage> pages = {swatches({Black, White}), swatches(SlotColours),
                                     swatches({SlotColours[3]})};
        const int dpi = 150;
        QString error;
        const QByteArray bytes = encodeTiff(pages, dpi, &error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        const QString name = env->file(QStringLiteral("pages.tif"));
        QCOMPARE(writeFileAtomically(name, bytes), 0);

        TIFF* tiff = TIFFOpen(QFile::encodeName(name).constData(), "r");
        QVERIFY(tiff);
        const auto closing = qScopeGuard([tiff] { TIFFClose(tiff); });
        QCOMPARE(int(TIFFNumberOfDirectories(tiff)), int(pages.size()));
        QImageReader reader(name);
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY(TIFFSetDirectory(tiff, tdir_t(i)));
            uint32_t width = 0, height = 0;
            uint16_t page = 0, count = 0, unit = 0, compression = 0, samples = 0;
            float xResolution = 0, yResolution = 0;
            QVERIFY(TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width));
            QVERIFY(TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height));
            QCOMPARE(QSize(int(width), int(height)), pages[i].size());
            QVERIFY(TIFFGetField(tiff, TIFFTAG_PAGENUMBER, &page, &count));
            QCOMPARE(int(page), i);
            QCOMPARE(int(count), int(pages.size()));
            QVERIFY(TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution));
            QVERIFY(TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yResolution));
            QVERIFY(TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit));
            QCOMPARE(xResolution, float(dpi));
            QCOMPARE(yResolution, float(dpi));
            QCOMPARE(unit, uint16_t(RESUNIT_INCH));
            QVERIFY(TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression));
            QVERIFY(compression != COMPRESSION_NONE);
            QVERIFY(TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples));
            QCOMPARE(int(samples), 3);

            QVERIFY(reader.jumpToImage(i));
            QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), pages[i]);
        }
    }

    // Black, white, the rule's grey and the chart slot colours (always in the palette) and a
    // picture's own few colours come out of the GIF exactly as they went in.
    void gifKeepsExactColours_data() {
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("black") << Black;
        QTest::newRow("white") << White;
        QTest::newRow("lime") << SlotColours[0];
        QTest::newRow("red") << SlotColours[1];
        QTest::newRow("blue") << SlotColours[2];
        QTest::newRow("green") << SlotColours[3];
        QTest::newRow("yellow") << SlotColours[4];
        QTest::newRow("rule grey") << qRgb(0xC0, 0xC0, 0xC0);
        QTest::newRow("text edge grey") << qRgb(0x6A, 0x6A, 0x6A);
        QTest::newRow("light grey") << qRgb(0xF2, 0xF2, 0xF2);
    }
    void gifKeepsExactColours() {
        QFETCH(QRgb, colour);
        const QImage image = swatches({White, colour, Black});
        QString error;
        const QByteArray gif = encodeGif(image, &error);
        QVERIFY2(!gif.isEmpty(), qPrintable(error));
        QCOMPARE(readBack(gif, "gif").convertToFormat(QImage::Format_RGB32), image);
    }

    // A picture of more colours than a GIF holds: every colour lands near itself (within 32 of
    // each channel's 255 steps, as a sixth of them would); of 256 greys each lands within one.
    void gifColoursAreNear() {
        QImage image(64, 64, QImage::Format_RGB32);
        for (int i = 0; i < 64 * 64; ++i) {
            const int r = (i >> 8) * 17, g = ((i >> 4) & 15) * 17, b = (i & 15) * 17;
            image.setPixel(i % 64, i / 64, qRgb(r, g, b));
        }
        QImage greys(256, 1, QImage::Format_RGB32);
        for (int v = 0; v < 256; ++v)
            greys.setPixel(v, 0, qRgb(v, v, v));
        const QImage colours = readBack(encodeGif(image), "gif");
        const QImage greysBack = readBack(encodeGif(greys), "gif");
        QCOMPARE(colours.size(), image.size());
        QCOMPARE(greysBack.size(), greys.size());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb in = image.pixel(x, y), out = colours.pixel(x, y);
                const int dr = qRed(in) - qRed(out), dg = qGreen(in) - qGreen(out),
                          db = qBlue(in) - qBlue(out);
                QVERIFY2(dr * dr + dg * dg + db * db <= 3 * 32 * 32, describe(out, in).constData());
            }
        for (int v = 0; v < 256; ++v)
            QVERIFY2(near(greysBack.pixel(v, 0), greys.pixel(v, 0), 1),
                     describe(greysBack.pixel(v, 0), greys.pixel(v, 0)).constData());
    }

    // Both pages of a real report (the title banner, a logo of many colours, the three graphs,
    // anti-aliased text) as one GIF: its colours stay near those of the same pages in full
    // colour.
    void gifOfAReportKeepsItsColours() {
        startEstimation(1);
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        ShowSavings(1);
        ReportInputs inputs = currentReportInputs();
        inputs.TempFolder = env->path();
        QCOMPARE(writeReportPictureFiles(inputs.TempFolder, 5, ChartView3D(), false, inputs.results,
                                         Setup, 1, currentNumberMarks()),
                 0);
        const QString logo = env->file(QStringLiteral("logo.png"));
        QVERIFY(colourfulLogo().save(logo));
        inputs.UseCustomLogo = true;
        inputs.CustomLogoFile = logo;
        const ReportDocument report = buildEnergyReport(inputs);
        const int dpi = 100;
        const QImage pages =
            stackPages({renderReportPage(report, 1, dpi), renderReportPage(report, 2, dpi)});
        QString error;
        const QByteArray gif = encodeGif(pages, &error);
        QVERIFY2(!gif.isEmpty(), qPrintable(error));
        const QImage back = readBack(gif, "gif");
        QCOMPARE(back.size(), pages.size());
        // The fixed palette GIFs had before (a cube of 125 colours and the even greys) gave these
        // very pages, this fixture at 100 dpi, a mean error of 1.5671 (1.4977 at 200 dpi): the
        // palette chosen for the picture must do at least four times better.
        const double meanError = meanColourError(back, pages);
        QVERIFY2(meanError <= 0.25 * 1.5671, qPrintable(QString::number(meanError)));
    }

    // A picture with transparent parts prints them as white paper.
    void gifOfATransparentPictureIsOnWhite() {
        QImage image(16, 4, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int x = 8; x < 16; ++x)
            for (int y = 0; y < 4; ++y)
                image.setPixel(x, y, qRgba(255, 0, 0, 255));
        const QImage back = readBack(encodeGif(image), "gif");
        QCOMPARE(back.pixel(2, 2), White);
        QCOMPARE(back.pixel(12, 2), SlotColours[1]);
    }

    // Pages of different sizes: left-aligned on white, a rule between them as high as the
    // first page's resolution asks for, and that resolution kept.
    void stackingPages() {
        QImage first(30, 20, QImage::Format_RGB32);
        first.fill(SlotColours[2]);
        first.setDotsPerMeterX(qRound(300 / 0.0254));
        first.setDotsPerMeterY(qRound(300 / 0.0254));
        QImage second(50, 10, QImage::Format_ARGB32); // converted on the way
        second.fill(SlotColours[4]);
        const QImage stack = stackPages({first, second});
        const int rule = 3;
        QCOMPARE(stack.size(), QSize(50, 20 + rule + 10));
        QCOMPARE(stack.dotsPerMeterX(), first.dotsPerMeterX());
        QCOMPARE(stack.pixel(29, 19), SlotColours[2]);
        QCOMPARE(stack.pixel(30, 0), White); // beside the narrower page
        for (int y = 20; y < 20 + rule; ++y)
            QCOMPARE(stack.pixel(40, y), qRgb(0xC0, 0xC0, 0xC0));
        QCOMPARE(stack.pixel(0, 20 + rule), SlotColours[4]);
        QCOMPARE(stack.pixel(49, stack.height() - 1), SlotColours[4]);
        QCOMPARE(stackPages({first}), first);
    }

    void stackingRefusesBadPages_data() {
        QTest::addColumn<QList<QImage>>("pages");
        QTest::newRow("no pages") << QList<QImage>();
        QTest::newRow("a null page") << QList<QImage>{QImage(4, 4, QImage::Format_RGB32), QImage()};
        // Small pages whose stack would be 100000 x 100001 pixels.
        QTest::newRow("huge") << QList<QImage>{QImage(100000, 1, QImage::Format_RGB32),
                                               QImage(1, 100000, QImage::Format_RGB32)};
    }
    void stackingRefusesBadPages() {
        QFETCH(QList<QImage>, pages);
        QVERIFY(stackPages(pages).isNull());
    }

    void encodersRefuseBadInput_data() {
        QTest::addColumn<Encoding>("encoding");
        const QImage page(8, 8, QImage::Format_RGB32);
        QTest::newRow("GIF of nothing") << Encoding([](QString* e) { return encodeGif({}, e); });
        QTest::newRow("GIF too wide") << Encoding(
            [](QString* e) { return encodeGif(QImage(70000, 2, QImage::Format_RGB32), e); });
        QTest::newRow("TIFF of no pages")
            << Encoding([](QString* e) { return encodeTiff({}, 200, e); });
        QTest::newRow("TIFF with a null page") << Encoding([page](QString* e) {
            return encodeTiff({page, QImage()}, 200, e);
        });
        QTest::newRow("TIFF without resolution")
            << Encoding([page](QString* e) { return encodeTiff({page}, 0, e); });
    }
    void encodersRefuseBadInput() {
        QFETCH(Encoding, encoding);
        QString error;
        QVERIFY(encoding(&error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(encoding(nullptr).isEmpty()); // no place for the text: still no crash
    }
};

QTEST_MAIN(TestImageEncoders)
#include "tst_imageencoders.moc"
