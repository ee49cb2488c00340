#pragma once

#include "reports/ReportDocument.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The report as a picture file: GIF, BMP, JPEG or multi-page TIFF. Every function returns the
// file's bytes and leaves writing to the caller (writeFileAtomically); on failure it returns
// an empty array and, when asked, says why in `error`. Bad input (no pages, a null image, a
// size no picture can hold) is an error, never a crash.

enum class ReportImageFormat { Gif, Bmp, Jpeg, Tiff };

struct ReportImageOptions {
    int dpi = 200;        // chosen so the 8 pt small print is sharp; clamped to 72..300
    int jpegQuality = 90; // clamped to 1..100
};

constexpr int ReportImageMinDpi = 72;
constexpr int ReportImageMaxDpi = 300;

// The pages one above the other, left-aligned on one white RGB32 image as wide as the widest
// page, with a grey rule between two pages: one pixel high for every hundred dots per inch of
// the first page, at least one (two at 200 dpi). The resolution is the first page's. A null
// image when the list is empty, a page is null, or the whole would pass 2^28 pixels.
QImage stackPages(const QList<QImage>& pages);

// A GIF of one image through a palette of 256 colours chosen for that image (libimagequant),
// without dithering. White, black, the grey C0C0C0 of frames and rules and the chart slot
// colours (lime, red, blue, green #008000, yellow) are always in it and keep their exact
// values. Transparent parts print as white paper. GIF keeps no resolution.
QByteArray encodeGif(const QImage& image, QString* error = nullptr);

// A TIFF with one page (directory) per image: 8-bit RGB, deflate-compressed, `dpi` as its
// resolution and the page number and count on each page.
QByteArray encodeTiff(const QList<QImage>& pages, int dpi, QString* error = nullptr);

// The whole report as one picture file: every page painted by renderReportPage at
// options.dpi. TIFF holds them as pages; GIF, BMP and JPEG hold them stacked
// (stackPages). BMP, JPEG and TIFF store the resolution.
QByteArray reportImageFile(const ReportDocument& report, ReportImageFormat format,
                           const ReportImageOptions& options, QString* error = nullptr);
