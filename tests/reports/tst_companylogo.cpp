// The company logo reader on real files: what an SVG logo may draw, the files that are no
// logos, the formats that are, the limits, the remembered picture and the logo's size in the
// report and its PDF.
#include "DesktopTestCase.h"

#include "reports/CompanyLogo.h"
#include "reports/EnergyReport.h"
#include "reports/ReportOutput.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QUrl>
#include <QtTest>

#include <zlib.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QSize SvgBox(200, 100);

void writeFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(fileName));
    QCOMPARE(file.write(bytes), bytes.size());
}

QImage filled(const QSize& size, const QColor& color,
              QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    image.fill(color);
    return image;
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot encode %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

QByteArray gzipped(const QByteArray& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2");
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate");
    out.truncate(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// An SVG logo 2:1: blue on the left, the right half an <image> with that address; `before`
// goes before the document, `inside` between the two.
QByteArray svgNaming(const QString& address, const QByteArray& before = {},
                     const QByteArray& inside = {}) {
    return before +
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"200\" height=\"100\">"
           "<rect width=\"100\" height=\"100\" fill=\"#0000ff\"/>" +
           inside + "<image x=\"100\" y=\"0\" width=\"100\" height=\"100\" xlink:href=\"" +
           address.toUtf8() + "\"/></svg>";
}

QString dataAddress(const QByteArray& picture) {
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(picture.toBase64());
}

// A progressive JPEG with one of its scans repeated until the picture has `scans` scans; a
// decoder takes them all, each over the whole picture.
QByteArray jpegWithScans(int scans) {
    const QByteArray jpeg = encoded(filled(QSize(64, 48), Red), "jpeg", true);
    const qsizetype first = jpeg.indexOf("\xFF\xDA");
    const qsizetype second = jpeg.indexOf("\xFF\xDA", first + 2);
    if (first < 0 || second < 0)
        qFatal("no progressive JPEG");
    const int own = jpegScanCount(jpeg);
    return jpeg.left(second) + jpeg.mid(first, second - first).repeated(scans - own) +
           jpeg.mid(second);
}

bool sameColor(QRgb pixel, const QColor& color, int tolerance) {
    return qAbs(qRed(pixel) - color.red()) <= tolerance &&
           qAbs(qGreen(pixel) - color.green()) <= tolerance &&
           qAbs(qBlue(pixel) - color.blue()) <= tolerance && qAlpha(pixel) == 255;
}

} // namespace

class TestCompanyLogo : public DesktopTestCase {
    Q_OBJECT

    QString file(const QString& name) const { return env->file(name); }

    // The logo as the report's filling puts it into page 1 (and so into every output); null
    // when the report leaves it out.
    static QImage reportLogo(const QString& fileName) {
        ReportInputs inputs;
        inputs.UseCustomLogo = true;
        inputs.CustomLogoFile = fileName;
        const ReportDocument report = buildEnergyReport(inputs);
        const ReportObject* field = report.find(QStringLiteral("COMPANY_LOGO_FIELD"));
        return field && field->visible ? field->image : QImage();
    }

    QString makeFifo(const QString& name) const {
        const QString path = file(name);
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            qFatal("mkfifo: %s", strerror(errno));
        return path;
    }

private slots:
    // An SVG logo draws what it holds and nothing else: an <image> naming the logo itself,
    // another SVG naming it back, a named pipe or a picture beside it is left out, whatever
    // the form of its address; a picture embedded as data: is drawn, within the pixel limit.
    // A style sheet instruction is not followed either.
    void svgDrawsOnlyWhatItHolds_data() {
        QTest::addColumn<QString>("address"); // with {dir} for the folder of the logo
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("itself") << "logo.svg" << QByteArray() << false;
        QTest::newRow("itself, absolute") << "{dir}/logo.svg" << QByteArray() << false;
        QTest::newRow("another SVG that names it") << "other.svg" << QByteArray() << false;
        QTest::newRow("a named pipe") << "{dir}/pipe" << QByteArray() << false;
        QTest::newRow("a picture beside it") << "red.png" << QByteArray() << false;
        QTest::newRow("a picture, absolute") << "{dir}/red.png" << QByteArray() << false;
        QTest::newRow("a picture, file address") << "file://{dir}/red.png" << QByteArray() << false;
        QTest::newRow("style sheet naming a named pipe")
            << "data:red" << QByteArray("<?xml-stylesheet type=\"text/css\" href=\"{dir}/pipe\"?>")
            << true;
        QTest::newRow("an embedded picture") << "data:red" << QByteArray() << true;
        QTest::newRow("embedded pictures beyond the pixel limit together")
            << "data:large twice" << QByteArray() << false;
    }
    void svgDrawsOnlyWhatItHolds() {
        QFETCH(QString, address);
        QFETCH(QByteArray, before);
        QFETCH(bool, drawn);
        const QString dir = env->path();
        const QByteArray red = encoded(filled(QSize(10, 10), Red), "png");
        writeFile(file(QStringLiteral("red.png")), red);
        makeFifo(QStringLiteral("pipe"));
        writeFile(file(QStringLiteral("other.svg")), svgNaming(QStringLiteral("logo.svg")));
        QByteArray inside;
        if (address == QLatin1String("data:red")) {
            address = dataAddress(red);
        } else if (address == QLatin1String("data:large twice")) {
            // 25 million grey pixels in a few kilobytes, once in a corner, once on the right.
            const QImage large = filled(QSize(5000, 5000), Qt::gray, QImage::Format_Grayscale8);
            address = dataAddress(encoded(large, "png"));
            inside = "<image width=\"1\" height=\"1\" xlink:href=\"" + address.toLatin1() + "\"/>";
        }
        address.replace(QLatin1String("{dir}"), dir);
        before.replace("{dir}", QFile::encodeName(dir));
        const QString logo = file(QStringLiteral("logo.svg"));
        writeFile(logo, svgNaming(address, before, inside));
        // Relative addresses would be taken from the logo's folder or the working folder.
        const QString oldFolder = QDir::currentPath();
        QDir::setCurrent(dir);
        const QImage image = reportLogo(logo);
        QDir::setCurrent(oldFolder);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), 2 * image.height());
        const int y = image.height() / 2;
        QVERIFY(sameColor(image.pixel(image.width() / 4, y), Blue, 0));
        const QRgb right = image.pixel(image.width() * 3 / 4, y);
        if (drawn)
            QVERIFY(sameColor(right, Red, 0));
        else
            QCOMPARE(qAlpha(right), 0);
    }

    // Files that are no logos give no picture, at once: nothing waits on a pipe or reads a
    // device, and the limits hold before anything is decoded.
    void noLogo_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("a device") << "device";
        QTest::newRow("empty") << "empty";
        QTest::newRow("text") << "text";
        QTest::newRow("larger than the file limit") << "large file";
        QTest::newRow("more pixels than the limit") << "huge";
        QTest::newRow("a JPEG of too many scans") << "scans";
        QTest::newRow("an SVG nested too deep") << "deep";
    }
    void noLogo() {
        QFETCH(QString, kind);
        QString logo = file(QStringLiteral("logo"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(logo));
        } else if (kind == QLatin1String("pipe")) {
            logo = makeFifo(QStringLiteral("logo"));
        } else if (kind == QLatin1String("device")) {
            logo = QStringLiteral("/dev/zero");
        } else if (kind == QLatin1String("empty")) {
            writeFile(logo, QByteArray());
        } else if (kind == QLatin1String("text")) {
            writeFile(logo, "not a picture at all");
        } else if (kind == QLatin1String("large file")) {
            // A picture followed by zeros up to one byte beyond the limit.
            writeFile(logo, encoded(filled(QSize(10, 10), Red), "bmp"));
            QVERIFY(QFile::resize(logo, LogoMaxFileBytes + 1));
        } else if (kind == QLatin1String("huge")) {
            writeFile(logo, encoded(filled(QSize(7000, 6000), Qt::gray, QImage::Format_Grayscale8),
                                    "png"));
        } else if (kind == QLatin1String("scans")) {
            const QByteArray jpeg = jpegWithScans(LogoMaxJpegScans + 1);
            QCOMPARE(jpegScanCount(jpeg), LogoMaxJpegScans + 1);
            writeFile(logo, jpeg);
        } else if (kind == QLatin1String("deep")) {
            writeFile(logo,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" +
                          QByteArray("<g>").repeated(LogoMaxSvgDepth) +
                          "<rect width=\"10\" height=\"10\"/>" +
                          QByteArray("</g>").repeated(LogoMaxSvgDepth) + "</svg>");
        }
        QVERIFY(reportLogo(logo).isNull());
    }

    // Every format a logo comes in: raster pictures keep their size within the box, SVG is
    // drawn to fit it.
    void formats_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tolerance");
        const QColor color(0x20, 0x80, 0xc0);
        const QImage picture = filled(QSize(60, 30), color);
        QTest::newRow("PNG") << encoded(picture, "png") << QSize(60, 30) << 0;
        QTest::newRow("BMP") << encoded(picture, "bmp") << QSize(60, 30) << 0;
        QTest::newRow("JPEG") << encoded(picture, "jpeg") << QSize(60, 30) << 8;
        const QByteArray progressive = encoded(picture, "jpeg", true);
        QVERIFY(jpegScanCount(progressive) > 1);
        QTest::newRow("progressive JPEG") << progressive << QSize(60, 30) << 8;
        QTest::newRow("GIF") << encodeGif(picture) << QSize(60, 30) << 40;
        QTest::newRow("TIFF") << encodeTiff({picture}, 96) << QSize(60, 30) << 0;
        QTest::newRow("ICO") << encoded(picture, "ico") << QSize(60, 30) << 0;
        // An icon family does not tell its size before it is decoded.
        QTest::newRow("ICNS") << encoded(filled(QSize(64, 64), color), "icns") << QSize(64, 64)
                              << 0;
        QTest::newRow("WebP") << encoded(picture, "webp") << QSize(60, 30) << 8;
        QTest::newRow("XPM") << encoded(picture, "xpm") << QSize(60, 30) << 0;
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" "
                               "height=\"30\"><rect width=\"60\" height=\"30\" "
                               "fill=\"#2080c0\"/></svg>";
        QTest::newRow("SVG") << svg << QSize(200, 100) << 0;
        QTest::newRow("SVG, gzip packed") << gzipped(svg) << QSize(200, 100) << 0;
        QTest::newRow("SVG drawing its own parts")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"60\" "
                          "height=\"30\"><defs><rect id=\"r\" width=\"60\" height=\"30\" "
                          "fill=\"#2080c0\"/></defs><use xlink:href=\"#r\"/></svg>")
            << QSize(200, 100) << 0;
        QTest::newRow("larger than the box")
            << encoded(filled(QSize(900, 300), color), "png") << QSize(200, 66) << 0;
    }
    void formats() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(int, tolerance);
        const QString logo = file(QStringLiteral("logo.picture"));
        writeFile(logo, bytes);
        const QImage image = readLogo(logo, SvgBox);
        QCOMPARE(image.size(), size);
        QVERIFY(sameColor(image.pixel(size.width() / 2, size.height() / 2),
                          QColor(0x20, 0x80, 0xc0), tolerance));
    }

    // A logo is decoded once for each state of its file, not at every report: the same
    // path, size and time give the remembered picture without reading the file; a new time
    // reads it again.
    void decodedOncePerChange() {
        const QString logo = file(QStringLiteral("logo.bmp"));
        const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
        auto write = [&](const QColor& color, const QDateTime& modified) {
            writeFile(logo, encoded(filled(QSize(40, 20), color), "bmp"));
            QFile file(logo);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        };
        write(Blue, time);
        QVERIFY(sameColor(reportLogo(logo).pixel(5, 5), Blue, 0));
        // Other bytes of the same size with the same time: not read again.
        write(Red, time);
        QVERIFY(sameColor(reportLogo(logo).pixel(5, 5), Blue, 0));
        // Touched: read again.
        QFile touched(logo);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(time.addSecs(1), QFileDevice::FileModificationTime));
        touched.close();
        QVERIFY(sameColor(reportLogo(logo).pixel(5, 5), Red, 0));
        // Another box is another picture.
        QCOMPARE(readLogo(logo, QSize(20, 10)).size(), QSize(20, 10));
    }

    // A photograph goes into the report, and so into every output, at most at 300 dots per
    // inch of its frame: the PDF stays small.
    void photographIsScaledToItsFrame() {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator noise(20);
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(photo.scanLine(y));
            noise.fillRange(line, photo.width());
        }
        const QString logo = file(QStringLiteral("photo.jpg"));
        writeFile(logo, encoded(photo, "jpeg"));
        ReportInputs inputs;
        inputs.UseCustomLogo = true;
        inputs.CustomLogoFile = logo;
        const ReportDocument report = buildEnergyReport(inputs);
        const ReportObject* field = report.find(QStringLiteral("COMPANY_LOGO_FIELD"));
        QVERIFY(field && field->visible);
        // Its frame at 300 dots per inch.
        const int most[] = {int(field->rectMm.width() / 25.4 * 300),
                            int(field->rectMm.height() / 25.4 * 300)};
        const QImage image = field->image;
        QVERIFY(image.width() <= most[0] && image.height() <= most[1]);
        QCOMPARE(image.height(), most[1]); // the frame's height is the narrow side
        QVERIFY(qAbs(double(image.width()) / image.height() - 4.0 / 3.0) < 0.01);
        QString error;
        const QByteArray pdf = reportFileContent(report, ReportExportFormat::Pdf, {}, &error);
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
        QVERIFY2(pdf.size() < 1024 * 1024, QByteArray::number(pdf.size()));
        // The logo dialog shows the same picture.
        QCOMPARE(companyLogoImage(logo), image);
    }
};

QTEST_MAIN(TestCompanyLogo)
#include "tst_companylogo.moc"
