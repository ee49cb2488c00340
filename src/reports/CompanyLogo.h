#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The company logo reader: the one way a logo file becomes a picture, for the report (every
// output of it), the logo dialog and the command line.
//
// A logo never loads anything outside its own file. The file is read only when it is a
// regular file of at most LogoMaxFileBytes, opened without waiting. An SVG logo is rewritten
// before it is drawn: pictures it names by address (another file, absolute or relative, a web
// address), style sheet instructions and its document type are dropped; only pictures
// embedded in it as data: addresses are drawn. A picture (the logo, or all the pictures
// embedded in an SVG together) of more than LogoMaxPixels pixels is refused before it is
// decoded, and so is a JPEG of more than LogoMaxJpegScans scans. The result is scaled down to
// fit the pixel box the caller names, its aspect ratio kept.

constexpr qint64 LogoMaxFileBytes = 64LL * 1024 * 1024;
constexpr qint64 LogoMaxPixels = 40'000'000;
constexpr int LogoMaxJpegScans = 100;
// An SVG logo: its text (an .svgz unpacked), the nesting of its elements and their number.
constexpr qint64 LogoMaxSvgBytes = 16LL * 1024 * 1024;
constexpr int LogoMaxSvgDepth = 256;
constexpr int LogoMaxSvgElements = 100'000;

// The bytes of a logo as a picture that fits `box` with its aspect ratio kept: a raster
// picture is scaled down (never up), an SVG is drawn to fit. Null when the bytes are no
// picture of a known format or pass one of the limits above. Touches no file.
QImage decodeLogo(const QByteArray& bytes, const QSize& box);

// The logo file as decodeLogo makes it. Decoded once for each state of the file: while its
// path, device, inode, size and modification time stay the same, the last picture (or the
// last refusal) is given again without reading the file. Null when the file is missing, is
// no regular file, is larger than LogoMaxFileBytes or is no picture.
QImage readLogo(const QString& fileName, const QSize& box);

// The number of start-of-scan markers in JPEG bytes: never fewer than the decoder would see.
int jpegScanCount(const QByteArray& bytes);
