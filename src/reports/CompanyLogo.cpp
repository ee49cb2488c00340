#include "reports/CompanyLogo.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The decoder may take this many megabytes for one picture: LogoMaxPixels at four bytes each.
constexpr int AllocationLimitMb = static_cast<int>((LogoMaxPixels * 4) / (qint64{1024} * 1024) + 1);

const QByteArray XlinkNamespace = QByteArrayLiteral("http://www.w3.org/1999/xlink");

// The raster formats a logo may have. SVG takes its own way; others (animations, documents)
// are no logos.
bool isRasterFormat(const QByteArray& format) {
    static const QByteArrayList formats = {"bmp",  "cur", "gif",  "icns", "ico", "jpeg",
                                           "jpg",  "pbm", "pgm",  "png",  "ppm", "tga",
                                           "tiff", "tif", "wbmp", "webp", "xbm", "xpm"};
    return formats.contains(format.toLower());
}

bool isJpeg(const QByteArray& format) {
    return format == "jpeg" || format == "jpg";
}

QSize fitInside(const QSize& size, const QSize& box) {
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// A reader on `buffer` that takes the format from the bytes, whatever a name says, and may
// not allocate more than one capped picture.
void prepareReader(QImageReader& reader, QBuffer& buffer) {
    reader.setDevice(&buffer);
    reader.setDecideFormatFromContent(true);
    QImageReader::setAllocationLimit(AllocationLimitMb);
}

// Whether the reader holds a raster picture within the limits, judged from its header: a
// known raster format, at most `maxPixels` pixels and, for a JPEG, at most LogoMaxJpegScans
// scans. `pixels` receives its number of pixels; 0 when the format does not tell its size
// before decoding (such a picture is accepted only when `unknownSize` allows it).
bool acceptableRaster(QImageReader& reader, const QByteArray& bytes, qint64 maxPixels,
                      bool unknownSize, qint64* pixels) {
    const QByteArray format = reader.format();
    if (!isRasterFormat(format))
        return false;
    if (isJpeg(format) && jpegScanCount(bytes) > LogoMaxJpegScans)
        return false;
    const QSize size = reader.size();
    if (!size.isValid()) {
        *pixels = 0;
        return unknownSize;
    }
    const qint64 count = static_cast<qint64>(size.width()) * size.height();
    if (count <= 0 || count > maxPixels)
        return false;
    *pixels = count;
    return true;
}

QImage decodeRaster(QImageReader& reader, const QByteArray& bytes, const QSize& box) {
    // A format that does not tell its size (an icon family) is held to the pixel limit by the
    // reader's allocation limit, and checked once decoded.
    qint64 pixels = 0;
    if (!acceptableRaster(reader, bytes, LogoMaxPixels, true, &pixels))
        return {};
    reader.setAutoTransform(true);
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    QSize upright = reader.size();
    if (turned)
        upright.transpose();
    const QSize fitted = fitInside(upright, box);
    // A JPEG is decoded at a fraction of its size when it is that much larger than the box,
    // which spares most of the work for a photograph.
    if (isJpeg(reader.format()) && pixels > 0 && fitted != upright) {
        QSize stored = fitted;
        if (turned)
            stored.transpose();
        reader.setQuality(100); // smooth scaling to the asked size
        reader.setScaledSize(stored);
    }
    QImage image = reader.read();
    if (image.isNull() || static_cast<qint64>(image.width()) * image.height() > LogoMaxPixels)
        return {};
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(fitInside(image.size(), box), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

// A gzip stream (.svgz) unpacked; empty when it is broken or unpacks to more than `limit`.
QByteArray gunzip(const QByteArray& packed, qint64 limit) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray out;
    char chunk[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        if (out.size() > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            status = Z_DATA_ERROR; // the stream ends before its end mark
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

QStringView localName(QStringView qualifiedName) {
    const qsizetype colon = qualifiedName.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

// The picture bytes of a data: address ("data:[type][;base64],payload"); empty for any
// other address.
QByteArray dataAddressBytes(QStringView address) {
    address = address.trimmed();
    if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return {};
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    const QStringView header = address.mid(5, comma - 5);
    const QStringView payload = address.mid(comma + 1);
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return QByteArray::fromBase64(payload.toLatin1());
    return QByteArray::fromPercentEncoding(payload.toUtf8());
}

// Rewrites an SVG document so that drawing it reads nothing but these bytes: every element
// and text is kept, except
// - the document type (with its entities, which the reader has already put in place),
//   processing instructions (a style sheet instruction would read a file) and comments;
// - on <image>, any address other than a data: address of a raster picture within the
//   pixel budget: such an image is dropped with its content;
// - on any other element, an address that does not point inside the document ("#id").
// The embedded pictures keep their bytes, under the one address attribute the renderer reads.
// Empty when the document is no well-formed XML or passes the depth or element limits.
QByteArray safeSvg(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    // Names are copied as written, prefixes and namespace declarations included.
    reader.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    qint64 pixelBudget = LogoMaxPixels;
    int depth = 0;
    int elements = 0;
    int skipping = 0; // depth inside a dropped element
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > LogoMaxSvgDepth || ++elements > LogoMaxSvgElements)
                return {};
            if (skipping > 0) {
                ++skipping;
                break;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            const bool image = localName(reader.qualifiedName()) == QLatin1String("image");
            QByteArray embedded;
            QByteArray embeddedFormat;
            if (image) {
                for (const QXmlStreamAttribute& attribute : attributes) {
                    if (localName(attribute.qualifiedName()) == QLatin1String("href")) {
                        embedded = dataAddressBytes(attribute.value());
                        break;
                    }
                }
                QBuffer buffer(&embedded);
                buffer.open(QIODevice::ReadOnly);
                QImageReader check;
                prepareReader(check, buffer);
                qint64 pixels = 0;
                if (embedded.isEmpty() ||
                    !acceptableRaster(check, embedded, pixelBudget, false, &pixels)) {
                    skipping = 1;
                    break;
                }
                pixelBudget -= pixels;
                embeddedFormat = check.format();
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QStringView name = attribute.qualifiedName();
                if (localName(name) == QLatin1String("href")) {
                    if (image || !attribute.value().trimmed().startsWith(QLatin1Char('#')))
                        continue;
                }
                if (image && name == QLatin1String("xmlns:xlink"))
                    continue;
                writer.writeAttribute(name.toString(), attribute.value().toString());
            }
            if (image) {
                writer.writeAttribute(QStringLiteral("xmlns:xlink"),
                                      QString::fromLatin1(XlinkNamespace));
                writer.writeAttribute(QStringLiteral("xlink:href"),
                                      QStringLiteral("data:image/%1;base64,")
                                              .arg(QString::fromLatin1(embeddedFormat)) +
                                          QString::fromLatin1(embedded.toBase64()));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (skipping > 0)
                --skipping;
            else
                writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (skipping > 0)
                break;
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        default: // the document's start and end, its type, instructions, comments, entities
            break;
        }
    }
    if (reader.hasError() || elements == 0)
        return {};
    return out;
}

QImage decodeSvg(const QByteArray& bytes, bool packed, const QSize& box) {
    if (bytes.size() > (packed ? LogoMaxFileBytes : LogoMaxSvgBytes))
        return {};
    const QByteArray text = packed ? gunzip(bytes, LogoMaxSvgBytes) : bytes;
    const QByteArray clean = safeSvg(text);
    if (clean.isEmpty())
        return {};
    QSvgRenderer renderer(clean);
    if (!renderer.isValid())
        return {};
    QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty())
        natural = renderer.viewBoxF().size();
    if (natural.isEmpty() || !qIsFinite(natural.width()) || !qIsFinite(natural.height()))
        return {};
    const QSizeF fitted = natural.scaled(QSizeF(box), Qt::KeepAspectRatio);
    const QSize size(qBound(1, qRound(fitted.width()), box.width()),
                     qBound(1, qRound(fitted.height()), box.height()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

// The file's bytes, when it is a regular file of at most LogoMaxFileBytes; `state` receives
// what identifies this version of the file. False when it cannot be read so.
struct FileState {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    qint64 modifiedNs = 0;
    QSize box;

    bool operator==(const FileState&) const = default;
};

int openRegularFile(const QString& fileName, FileState* state) {
    const QByteArray path = QFile::encodeName(fileName);
    if (path.isEmpty())
        return -1;
    // Looked at before it is opened, so that no device or pipe is ever opened; opened without
    // waiting in case it was replaced meanwhile, and checked again.
    struct stat before {};
    if (::stat(path.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return -1;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != before.st_dev ||
        info.st_ino != before.st_ino || info.st_size > LogoMaxFileBytes) {
        ::close(fd);
        return -1;
    }
    state->path = fileName;
    state->device = info.st_dev;
    state->inode = info.st_ino;
    state->size = info.st_size;
    state->modifiedNs =
        static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return fd;
}

// At most LogoMaxFileBytes from the file; false when it holds more or cannot be read.
bool readBounded(int fd, QByteArray* bytes) {
    QByteArray data;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        data.append(chunk, n);
        if (data.size() > LogoMaxFileBytes)
            return false;
    }
    *bytes = data;
    return true;
}

// The one remembered logo: the state of the file it came from and its picture.
struct LogoCache {
    QMutex mutex;
    FileState state;
    QImage image;
};

LogoCache& logoCache() {
    static LogoCache cache;
    return cache;
}

} // namespace

int jpegScanCount(const QByteArray& bytes) {
    // Every scan starts at the bytes FF DA; counting them all, wherever they stand, never
    // counts fewer scans than a decoder can find.
    int count = 0;
    const char* data = bytes.constData();
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        if (static_cast<unsigned char>(data[i]) == 0xFF &&
            static_cast<unsigned char>(data[i + 1]) == 0xDA)
            ++count;
    }
    return count;
}

QImage decodeLogo(const QByteArray& bytes, const QSize& box) {
    if (bytes.isEmpty() || box.isEmpty() || bytes.size() > LogoMaxFileBytes)
        return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader;
    prepareReader(reader, buffer);
    const QByteArray format = reader.format();
    if (format == "svg" || format == "svgz")
        return decodeSvg(bytes, format == "svgz", box);
    return decodeRaster(reader, bytes, box);
}

QImage readLogo(const QString& fileName, const QSize& box) {
    FileState state;
    const int fd = openRegularFile(fileName, &state);
    if (fd < 0)
        return {};
    state.box = box;
    LogoCache& cache = logoCache();
    QMutexLocker lock(&cache.mutex);
    if (cache.state == state) {
        ::close(fd);
        return cache.image;
    }
    QByteArray bytes;
    const bool read = readBounded(fd, &bytes);
    ::close(fd);
    cache.state = state;
    cache.image = read ? decodeLogo(bytes, box) : QImage();
    return cache.image;
}
