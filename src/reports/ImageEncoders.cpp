/*
 * Turns rendered report pages into image files: TIFF pages go one by one into a multi-page file,
 * and every other format gets all pages stacked on one tall image with thin grey rules between
 * them. reportImageFile is the entry point. For TIFF it renders each page and hands it to
 * TiffPages straight away, so only one page is held at a time. For GIF, BMP and JPEG it builds the
 * stack with renderStacked and passes it to encodeGif or to Qt's writers. Every failure returns an
 * empty byte array and, when the caller asks, a sentence for the user.
 */
#include "reports/ImageEncoders.h"

#include "reports/ReportRenderer.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <gif_lib.h>
#include <libimagequant.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// The shared failure path: the message goes to `error` only when a caller passed one, and the
// empty result is what every caller tests for.
QByteArray failWith(QString* error, const QString& text) {
    if (error)
        *error = text;
    return {};
}

QString sizeText(const QSize& size) {
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// The image as opaque RGB32 without a copy when it already is; what is transparent prints as
// white paper.
QImage opaqueRgb32(const QImage& image) {
    // A null image is passed through unchanged, so callers test the result for null, not the
    // input.
    if (image.format() == QImage::Format_RGB32 || image.isNull())
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // Transparent images are painted over white instead of converted, because a plain conversion
    // would keep whatever colour lies under zero alpha.
    QImage paper(image.size(), QImage::Format_RGB32);
    // Allocation can fail for large pages; the null image tells the caller there was not enough
    // memory.
    if (paper.isNull())
        return paper;
    paper.setDotsPerMeterX(image.dotsPerMeterX());
    paper.setDotsPerMeterY(image.dotsPerMeterY());
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    return paper;
}

// ---- Stacking --------------------------------------------------------------------------------

// Beyond this a stack would be more than a gigabyte: no report comes near (two pages at
// 300 dpi are 17 million pixels), so it can only be a mistake.
constexpr qint64 MaxStackPixels = qint64(1) << 28;
// The grey of the rules between stacked pages; it is also one of the GIF's fixed colours, so it
// stays exact there.
const QRgb RuleGrey = qRgb(0xC0, 0xC0, 0xC0);

int ruleHeight(const QImage& firstPage) {
    // The rule is about a hundredth of an inch thick: at 300 dpi (about 11811 dots per metre) it
    // is 3 rows; at 96 dpi qRound(0.96) gives 1; the minimum of 1 keeps it visible at any
    // resolution.
    const double dpi = firstPage.dotsPerMeterX() * 0.0254;
    return std::max(1, qRound(dpi / 100));
}

// A white image for pages of these sizes one above the other, with the grey rules already
// drawn; `tops` gets the row where each page starts. Null when it would be too large.
QImage blankStack(const QList<QSize>& sizes, int rule, QList<int>* tops) {
    // Sizes are summed in 64 bits so that a bad size is caught by the checks below instead of
    // wrapping an int.
    qint64 width = 0, height = 0;
    tops->clear();
    for (const QSize& size : sizes) {
        // A rule goes only between pages. Example: two 2550 x 3300 pages with a 3-row rule give
        // tops 0 and 3303 and a height of 6603.
        if (height > 0)
            height += rule;
        tops->append(int(std::min<qint64>(height, std::numeric_limits<int>::max())));
        width = std::max<qint64>(width, size.width());
        height += size.height();
    }
    // Width is the widest page, so a narrower page leaves white to its right.
    if (width <= 0 || height <= 0 || height > std::numeric_limits<int>::max() ||
        width * height > MaxStackPixels)
        return {};
    QImage stack(int(width), int(height), QImage::Format_RGB32);
    if (stack.isNull())
        return stack;
    stack.fill(Qt::white);
    // Each rule fills the `rule` rows just above the page it precedes, 3300 to 3302 in the
    // example, across the full width.
    for (qsizetype i = 1; i < tops->size(); ++i)
        for (int y = tops->at(i) - rule; y < tops->at(i); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(stack.scanLine(y)), stack.width(), RuleGrey);
    return stack;
}

// The caller keeps every page inside the stack: `top` comes from blankStack and the width is at
// most the stack's.
void placePage(QImage& stack, int top, const QImage& page) {
    const QImage rgb = opaqueRgb32(page);
    // Only the page's own width is copied, so a narrower page leaves the stack's white to its
    // right.
    const size_t rowBytes = size_t(rgb.width()) * sizeof(QRgb);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(stack.scanLine(top + y), rgb.constScanLine(y), rowBytes);
}

// ---- GIF -------------------------------------------------------------------------------------

// The colours a GIF of the report keeps exactly: paper and text, the grey of frames and rules,
// and the chart slot colours (lime, red, blue, green #008000, yellow). Everything else gets
// the palette libimagequant chooses for the picture, so that the banner, a logo and the
// graphs' shading keep their own colours.
constexpr std::array<QRgb, 8> GifFixedColours = {
    qRgb(0xFF, 0xFF, 0xFF), qRgb(0x00, 0x00, 0x00), qRgb(0xC0, 0xC0, 0xC0), qRgb(0x00, 0xFF, 0x00),
    qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0x00, 0xFF), qRgb(0x00, 0x80, 0x00), qRgb(0xFF, 0xFF, 0x00)};

// The most a GIF colour map holds with 8-bit pixel indices.
constexpr int GifPaletteSize = 256;

// The three holders free their libimagequant object when they go out of scope, so each early
// return in chosenPalette releases whatever was made before it.
struct LiqAttr {
    liq_attr* attr = liq_attr_create();
    ~LiqAttr() {
        if (attr)
            liq_attr_destroy(attr);
    }
};
struct LiqHistogram {
    liq_histogram* histogram = nullptr;
    ~LiqHistogram() {
        if (histogram)
            liq_histogram_destroy(histogram);
    }
};
struct LiqResult {
    liq_result* result = nullptr;
    ~LiqResult() {
        if (result)
            liq_result_destroy(result);
    }
};

// Alpha is always 255: the stack is opaque, and the counts already ignore the alpha byte.
liq_color liqColor(QRgb rgb) {
    return liq_color{static_cast<unsigned char>(qRed(rgb)), static_cast<unsigned char>(qGreen(rgb)),
                     static_cast<unsigned char>(qBlue(rgb)), 255};
}

// How often each colour occurs. A page is mostly runs of paper, so each run is counted once.
std::unordered_map<QRgb, int> colourCounts(const QImage& rgb) {
    std::unordered_map<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        while (x < rgb.width()) {
            // Setting the top byte means two pixels that differ only in the unused alpha byte of
            // RGB32 count as one colour.
            const QRgb colour = pixels[x] | 0xFF000000u;
            int end = x + 1;
            while (end < rgb.width() && (pixels[end] | 0xFF000000u) == colour)
                ++end;
            int& count = counts[colour];
            // The count stops at INT_MAX instead of wrapping, which a huge page of paper could
            // otherwise reach.
            count =
                int(std::min<qint64>(qint64(count) + (end - x), std::numeric_limits<int>::max()));
            x = end;
        }
    }
    return counts;
}

// The palette libimagequant chooses for these colours, the fixed ones among them; empty when
// it cannot choose one.
QList<QRgb> chosenPalette(const std::unordered_map<QRgb, int>& counts) {
    // LiqAttr creates its attributes on construction; a null attr means libimagequant could not
    // allocate them.
    LiqAttr attr;
    // Speed 6 of 10: on a report page within a few thousandths of the slowest setting's mean
    // colour error, in half its time.
    if (!attr.attr || liq_set_max_colors(attr.attr, GifPaletteSize) != LIQ_OK ||
        liq_set_speed(attr.attr, 6) != LIQ_OK)
        return {};
    LiqHistogram histogram;
    histogram.histogram = liq_histogram_create(attr.attr);
    if (!histogram.histogram)
        return {};
    std::vector<liq_histogram_entry> entries;
    entries.reserve(counts.size());
    for (const auto& [colour, count] : counts)
        entries.push_back(liq_histogram_entry{liqColor(colour), unsigned(count)});
    if (liq_histogram_add_colors(histogram.histogram, attr.attr, entries.data(),
                                 int(entries.size()), 0) != LIQ_OK)
        return {};
    // Fixed colours are added after the picture's own, so the palette holds them whatever the
    // counts are.
    for (const QRgb fixed : GifFixedColours)
        if (liq_histogram_add_fixed_color(histogram.histogram, liqColor(fixed), 0) != LIQ_OK)
            return {};
    LiqResult result;
    if (liq_histogram_quantize(histogram.histogram, attr.attr, &result.result) != LIQ_OK ||
        !result.result)
        return {};
    const liq_palette* palette = liq_get_palette(result.result);
    QList<QRgb> colours;
    // The copy stops at 256 entries so every index fits the uint8_t that nearestEntry returns.
    for (unsigned i = 0; i < palette->count && i < unsigned(GifPaletteSize); ++i)
        colours.append(qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b));
    return colours;
}

// The entry of the palette nearest to a colour (an equal one first), by distance in RGB.
uint8_t nearestEntry(const QList<QRgb>& palette, QRgb colour) {
    // Entry 0 is the answer if the palette has one entry or every distance ties.
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    // The loop stops at the first exact match, which is why an equal entry wins over any later
    // one.
    for (qsizetype i = 0; i < palette.size() && bestDistance > 0; ++i) {
        const int dr = qRed(colour) - qRed(palette[i]);
        const int dg = qGreen(colour) - qGreen(palette[i]);
        const int db = qBlue(colour) - qBlue(palette[i]);
        // At most 3 * 255 * 255 = 195075, well within an int.
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return uint8_t(best);
}

// giflib calls this for each block of output; UserData is the QByteArray that encodeGif passes to
// EGifOpen.
int appendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    // Returning the full length tells giflib the write succeeded.
    return length;
}

QString gifErrorText(int code) {
    const char* text = GifErrorString(code);
    return QStringLiteral("The GIF could not be written: %1")
        .arg(text ? QString::fromLatin1(text) : QString::number(code));
}

// ---- TIFF ------------------------------------------------------------------------------------

// A TIFF file growing in memory, with the procedures libtiff reads, writes and seeks through.
struct TiffMemory {
    // The file's contents so far; `position` may lie past its end after a seek.
    QByteArray bytes;
    qint64 position = 0;
    QString error; // libtiff's first complaint

    static TiffMemory* of(thandle_t handle) { return static_cast<TiffMemory*>(handle); }

    static tmsize_t read(thandle_t handle, void* data, tmsize_t size) {
        TiffMemory* file = of(handle);
        if (size <= 0)
            return 0;
        // A read at or past the end returns 0 bytes instead of failing.
        const qint64 count = std::clamp<qint64>(file->bytes.size() - file->position, 0, size);
        if (count > 0)
            std::memcpy(data, file->bytes.constData() + file->position, size_t(count));
        file->position += count;
        return tmsize_t(count);
    }
    static tmsize_t write(thandle_t handle, void* data, tmsize_t size) {
        TiffMemory* file = of(handle);
        // Classic TIFF cannot address more than 4 GB.
        constexpr qint64 Limit = std::numeric_limits<uint32_t>::max();
        // Returning 0 tells libtiff that nothing was written, and it treats that as a failed
        // write.
        if (size < 0 || file->position > Limit || size > Limit - file->position)
            return 0;
        const qint64 end = file->position + size;
        // After a seek past the end, the gap is filled with zeros before the data.
        if (file->position > file->bytes.size())
            file->bytes.append(file->position - file->bytes.size(), '\0');
        if (end > file->bytes.size())
            file->bytes.resize(end);
        std::memcpy(file->bytes.data() + file->position, data, size_t(size));
        file->position = end;
        return size;
    }
    static toff_t seek(thandle_t handle, toff_t offset, int whence) {
        TiffMemory* file = of(handle);
        qint64 base = 0;
        if (whence == SEEK_CUR)
            base = file->position;
        else if (whence == SEEK_END)
            base = file->bytes.size();
        // toff_t is unsigned, so a seek backwards arrives as a huge value; reading it as signed
        // brings back the negative delta.
        const auto delta = qint64(offset); // a move backwards comes as a wrapped value
        // A target before the start, or one that would overflow, is refused with libtiff's error
        // value, and the position stays where it was.
        if (delta > std::numeric_limits<qint64>::max() - base || base + delta < 0)
            return toff_t(-1);
        const qint64 target = base + delta;
        file->position = target;
        return toff_t(target);
    }
    static toff_t size(thandle_t handle) { return toff_t(of(handle)->bytes.size()); }
    // Closing frees nothing, since the bytes belong to the TiffMemory object; mapping is refused
    // and unmapping does nothing.
    static int close(thandle_t) { return 0; }
    static int map(thandle_t, void**, toff_t*) { return 0; }
    static void unmap(thandle_t, void*, toff_t) {}

    // Only the first error is kept, because later ones usually follow from it; vsnprintf cuts the
    // text to 511 characters.
    static int complain(TIFF*, void* handle, const char*, const char* format, va_list args) {
        TiffMemory* file = of(handle);
        if (file->error.isEmpty()) {
            char text[512];
            std::vsnprintf(text, sizeof text, format, args);
            file->error = QString::fromLocal8Bit(text);
        }
        return 1; // handled: nothing on the console
    }
    // Warnings are swallowed, so libtiff prints nothing on the console.
    static int hush(TIFF*, void*, const char*, const char*, va_list) { return 1; }
};

// Writes pages one by one into a TIFF in memory, so that a caller rendering its pages needs
// only one of them at a time.
class TiffPages {
public:
    // The error and warning handlers get the TiffMemory as their handle, so libtiff's complaint
    // reaches the message that `fail` builds.
    TiffPages(int pages, int dotsPerInch) : pageCount(pages), dpi(dotsPerInch) {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffMemory::complain, &memory);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffMemory::hush, &memory);
        // "m": no memory mapping, which a file growing in memory cannot offer.
        tiff = TIFFClientOpenExt("report.tif", "wm", &memory, &TiffMemory::read, &TiffMemory::write,
                                 &TiffMemory::seek, &TiffMemory::close, &TiffMemory::size,
                                 &TiffMemory::map, &TiffMemory::unmap, options);
        TIFFOpenOptionsFree(options);
        // When opening fails, the error set here makes every later addPage return false, so a null
        // `tiff` is never used.
        if (!tiff)
            fail(QStringLiteral("cannot start the file"));
    }
    ~TiffPages() {
        if (tiff)
            TIFFClose(tiff);
    }
    TiffPages(const TiffPages&) = delete;
    TiffPages& operator=(const TiffPages&) = delete;

    bool addPage(const QImage& page) {
        // After the first failure, further pages are refused, so only the first error is reported.
        if (!error.isEmpty())
            return false;
        if (page.isNull())
            return fail(QStringLiteral("page %1 is empty").arg(pageNumber + 1));
        const QImage rgb = opaqueRgb32(page);
        if (rgb.isNull())
            return fail(QStringLiteral("not enough memory for page %1").arg(pageNumber + 1));
        const auto width = uint32_t(rgb.width()), height = uint32_t(rgb.height());
        // Three bytes per pixel: the file stores RGB without the fourth byte of RGB32.
        const size_t rowBytes = size_t(width) * 3;
        // Strips of about 256 KB: few enough that the index stays small, large enough that
        // the compressor sees long runs.
        const auto rowsPerStrip = uint32_t(std::clamp<size_t>((256 << 10) / rowBytes, 1, height));
        // The tags are set again for each page, since TIFFWriteDirectory starts a fresh directory
        // for the next one.
        const bool tagged = TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) &&
                            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) &&
                            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
                            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
                            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) &&
                            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
                            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) &&
                            // Level 3 of 9: twice as fast as the usual 6 on report pages, for a
                            // file about 5 % larger.
                            TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 3) &&
                            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip) &&
                            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, double(dpi)) &&
                            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, double(dpi)) &&
                            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
                            TIFFSetField(tiff, TIFFTAG_PAGENUMBER, pageNumber, pageCount) &&
                            TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Enervane");
        if (!tagged)
            return fail(QStringLiteral("page %1 cannot be described").arg(pageNumber + 1));
        std::vector<uint8_t> row(rowBytes);
        // Each scanline is repacked from QRgb into R, G, B bytes before libtiff compresses it.
        for (uint32_t y = 0; y < height; ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(int(y)));
            for (uint32_t x = 0; x < width; ++x) {
                const std::size_t at = std::size_t{3} * x;
                row[at] = uint8_t(qRed(pixels[x]));
                row[at + 1] = uint8_t(qGreen(pixels[x]));
                row[at + 2] = uint8_t(qBlue(pixels[x]));
            }
            if (TIFFWriteScanline(tiff, row.data(), y, 0) < 0)
                return fail(QStringLiteral("page %1 cannot be written").arg(pageNumber + 1));
        }
        // Writing the directory closes this page; the next page's tags go to a new one.
        if (!TIFFWriteDirectory(tiff))
            return fail(QStringLiteral("page %1 cannot be finished").arg(pageNumber + 1));
        ++pageNumber;
        return true;
    }

    QByteArray finish(QString* errorText) {
        // Fewer pages than announced is an error, because the page number tags already name the
        // announced total.
        if (error.isEmpty() && pageNumber != pageCount)
            fail(QStringLiteral("%1 of %2 pages were written").arg(pageNumber).arg(pageCount));
        // The file is closed before its bytes are taken, so anything libtiff writes on closing
        // lands in memory first.
        if (tiff) {
            TIFFClose(tiff);
            tiff = nullptr;
        }
        if (!error.isEmpty())
            return failWith(errorText, error);
        // The bytes are moved out, so finish is meant to be called once.
        return std::move(memory.bytes);
    }

private:
    // Keeps the first failure only, with libtiff's own complaint appended in brackets when it gave
    // one.
    bool fail(const QString& what) {
        if (error.isEmpty()) {
            error = QStringLiteral("The TIFF could not be written: %1").arg(what);
            if (!memory.error.isEmpty())
                error += QStringLiteral(" (%1)").arg(memory.error);
        }
        return false;
    }

    TiffMemory memory;
    TIFF* tiff = nullptr;
    int pageCount;
    int dpi;
    int pageNumber = 0;
    QString error;
};

// ---- Through Qt's writers --------------------------------------------------------------------

QByteArray writeWithQt(const QImage& image, const char* format, int quality, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's default; BMP passes -1, JPEG passes its clamped
    // quality.
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return failWith(error,
                        QStringLiteral("The %1 picture could not be written: %2")
                            .arg(QString::fromLatin1(format).toUpper(), writer.errorString()));
    buffer.close();
    return bytes;
}

QString renderFailure(int page, int dpi) {
    return QStringLiteral("Page %1 of the report could not be drawn at %2 dpi (not enough memory)")
        .arg(page)
        .arg(dpi);
}

// The pages stacked on one image, rendering one page at a time into it.
QImage renderStacked(const ReportDocument& report, int dpi, QString* error) {
    QImage stack;
    QList<int> tops;
    QSize pageSize;
    for (int page = 1; page <= report.pageCount; ++page) {
        // Each page is rendered just before it is placed, so besides the stack only one page image
        // is held at once.
        const QImage image = renderReportPage(report, page, dpi);
        // Every page is the same paper; one of another size would not fit the stack.
        if (image.isNull() || (!stack.isNull() && image.size() != pageSize)) {
            failWith(error, renderFailure(page, dpi));
            return {};
        }
        if (stack.isNull()) {
            pageSize = image.size();
            // The stack is made once, on the first page, because the page size and resolution are
            // known only after rendering.
            stack =
                blankStack(QList<QSize>(report.pageCount, image.size()), ruleHeight(image), &tops);
            if (stack.isNull()) {
                // The size in the message leaves out the rules, so it is slightly below the true
                // size.
                failWith(error, QStringLiteral("Not enough memory for a picture of %1 pixels")
                                    .arg(sizeText(
                                        QSize(image.width(), image.height() * report.pageCount))));
                return {};
            }
            stack.setDotsPerMeterX(image.dotsPerMeterX());
            stack.setDotsPerMeterY(image.dotsPerMeterY());
        }
        placePage(stack, tops[page - 1], image);
    }
    return stack;
}

} // namespace

QImage stackPages(const QList<QImage>& pages) {
    QList<QSize> sizes;
    for (const QImage& page : pages) {
        // Any null page makes the whole stack null.
        if (page.isNull())
            return {};
        sizes.append(page.size());
    }
    // Checked after the loop, so an empty list also gives a null image.
    if (pages.isEmpty())
        return {};
    QList<int> tops;
    // The rule thickness and resolution come from the first page.
    QImage stack = blankStack(sizes, ruleHeight(pages.first()), &tops);
    if (stack.isNull())
        return stack;
    stack.setDotsPerMeterX(pages.first().dotsPerMeterX());
    stack.setDotsPerMeterY(pages.first().dotsPerMeterY());
    // Pages of different sizes are allowed here: the stack takes the widest, and narrower ones
    // keep white to their right.
    for (qsizetype i = 0; i < pages.size(); ++i)
        placePage(stack, tops[i], pages[i]);
    return stack;
}

QByteArray encodeGif(const QImage& image, QString* error) {
    if (image.isNull())
        return failWith(error, QStringLiteral("There is no picture to write as GIF"));
    // GIF stores width and height in 16 bits.
    constexpr int GifMaxSide = 65535;
    if (image.width() > GifMaxSide || image.height() > GifMaxSide)
        return failWith(error, QStringLiteral("A picture of %1 pixels is too large for a GIF")
                                   .arg(sizeText(image.size())));
    const QImage rgb = opaqueRgb32(image);
    if (rgb.isNull())
        return failWith(error, QStringLiteral("Not enough memory to write the GIF"));

    // libimagequant chooses the palette from the picture's colours; each colour then takes its
    // nearest entry, without dithering: report pages are text and flat areas, which scattered
    // dots would only make rough.
    std::unordered_map<QRgb, int> counts;
    // The map can grow to one entry per distinct colour of a large stack, so an allocation failure
    // becomes a message instead of an exception.
    try {
        counts = colourCounts(rgb);
    } catch (const std::bad_alloc&) {
        return failWith(error, QStringLiteral("Not enough memory to write the GIF"));
    }
    const QList<QRgb> palette = chosenPalette(counts);
    if (palette.isEmpty())
        return failWith(error, QStringLiteral("The GIF could not be written: no palette could be "
                                              "chosen for its colours"));
    // Each distinct colour is matched to the palette once here, so the pixel loop below only looks
    // entries up.
    std::unordered_map<QRgb, uint8_t> entryOf;
    entryOf.reserve(counts.size());
    for (const auto& entry : counts)
        entryOf.emplace(entry.first, nearestEntry(palette, entry.first));

    // A GIF's colour map has a power of two entries; the ones left over stay black and unused.
    std::array<GifColorType, GifPaletteSize> colors{};
    for (qsizetype i = 0; i < palette.size(); ++i)
        colors[size_t(i)] =
            GifColorType{GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                         GifByteType(qBlue(palette[i]))};
    // White is the screen's background colour; it uses white's own entry when the page has white,
    // else the nearest one.
    const int whiteIndex = entryOf.count(qRgb(255, 255, 255))
                               ? entryOf.at(qRgb(255, 255, 255))
                               : nearestEntry(palette, qRgb(255, 255, 255));

    QByteArray bytes;
    int code = D_GIF_SUCCEEDED;
    GifFileType* gif = EGifOpen(&bytes, &appendGifBytes, &code);
    if (!gif)
        return failWith(error, gifErrorText(code));
    // A 256-entry, 8-bit, unsorted colour map over `colors`; the map is read by the two calls
    // below.
    ColorMapObject colorMap{GifPaletteSize, 8, false, colors.data()};
    bool written =
        EGifPutScreenDesc(gif, rgb.width(), rgb.height(), 8, whiteIndex, &colorMap) != GIF_ERROR &&
        EGifPutImageDesc(gif, 0, 0, rgb.width(), rgb.height(), false, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> line(size_t(rgb.width()));
    for (int y = 0; written && y < rgb.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Runs of one colour (mostly paper) are common: look each run up once.
        QRgb last = pixels[0] | 0xFF000000u;
        uint8_t index = entryOf.at(last);
        for (size_t x = 0; x < line.size(); ++x) {
            const QRgb colour = pixels[x] | 0xFF000000u;
            if (colour != last) {
                last = colour;
                index = entryOf.at(colour);
            }
            line[x] = index;
        }
        written = EGifPutLine(gif, line.data(), rgb.width()) != GIF_ERROR;
    }
    // The error is read from the open GIF before closing, because closing with a null error
    // pointer leaves `code` unchanged.
    if (!written)
        code = gif->Error;
    // The file is closed in every case, which frees the GIF; a failed close also fails the write.
    if (EGifCloseFile(gif, written ? &code : nullptr) == GIF_ERROR)
        written = false;
    if (!written)
        return failWith(error, gifErrorText(code));
    return bytes;
}

QByteArray encodeTiff(const QList<QImage>& pages, int dpi, QString* error) {
    if (pages.isEmpty())
        return failWith(error, QStringLiteral("There are no pages to write as TIFF"));
    if (dpi <= 0)
        return failWith(error,
                        QStringLiteral("A TIFF cannot have a resolution of %1 dpi").arg(dpi));
    // The page number tag holds 16-bit values.
    if (pages.size() > std::numeric_limits<uint16_t>::max())
        return failWith(error, QStringLiteral("A TIFF cannot number %1 pages").arg(pages.size()));
    TiffPages tiff(int(pages.size()), dpi);
    for (const QImage& page : pages)
        if (!tiff.addPage(page))
            break;
    return tiff.finish(error);
}

QByteArray reportImageFile(const ReportDocument& report, ReportImageFormat format,
                           const ReportImageOptions& options, QString* error) {
    // Out-of-range resolutions are clamped, not refused.
    const int dpi = std::clamp(options.dpi, ReportImageMinDpi, ReportImageMaxDpi);
    // TIFF skips stacking: each page is rendered and written at once, then dropped.
    if (format == ReportImageFormat::Tiff) {
        TiffPages tiff(report.pageCount, dpi);
        for (int page = 1; page <= report.pageCount; ++page) {
            const QImage image = renderReportPage(report, page, dpi);
            // A page that cannot be rendered ends the export here; the TIFF being built is closed
            // when `tiff` goes out of scope.
            if (image.isNull())
                return failWith(error, renderFailure(page, dpi));
            if (!tiff.addPage(image))
                break;
        }
        return tiff.finish(error);
    }
    const QImage stack = renderStacked(report, dpi, error);
    // renderStacked has already set the message.
    if (stack.isNull())
        return {};
    switch (format) {
    case ReportImageFormat::Gif:
        return encodeGif(stack, error);
    case ReportImageFormat::Bmp:
        return writeWithQt(stack, "bmp", -1, error);
    // JPEG leaves the switch along with TIFF, and TIFF has already returned above, so only JPEG
    // reaches the write below.
    case ReportImageFormat::Jpeg:
    case ReportImageFormat::Tiff:
        break;
    }
    // The JPEG quality is clamped to 1 to 100 before it reaches Qt's writer.
    return writeWithQt(stack, "jpeg", std::clamp(options.jpegQuality, 1, 100), error);
}
