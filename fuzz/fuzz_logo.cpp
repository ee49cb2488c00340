// Feeds arbitrary bytes to the company logo reader as the contents of a logo file: SVG (and
// gzip-packed SVG), PNG, JPEG, GIF, BMP, TIFF or whatever else the bytes look like. Whatever
// they hold, the picture must fit its box; a picture whose header declares more than
// LogoMaxPixels pixels, or a JPEG of more than LogoMaxJpegScans scans, gives none; and the
// reader reads nothing but the bytes: no file may be opened while it decodes, except the
// system's fonts and libraries that drawing an SVG text may need. A hang is caught by the time
// limit of the run (tools/fuzz.sh).

#include "reports/CompanyLogo.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The report's logo frame at 300 dots per inch.
const QSize Box(778, 251);

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::atomic<bool> decoding{false};
std::vector<std::string> allowedFolders; // fonts, their caches and the system's libraries

void checkOpen(const char* path) {
    if (!decoding.load(std::memory_order_relaxed) || path == nullptr)
        return;
    for (const std::string& folder : allowedFolders) {
        if (std::strncmp(path, folder.c_str(), folder.size()) == 0 && !std::strstr(path, "/../"))
            return;
    }
    std::fprintf(stderr, "the logo reader opened %s\n", path);
    std::abort();
}

mode_t modeArgument(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Every way a file is opened by name passes through here while the reader decodes.
extern "C" {
int open(const char* path, int flags, ...) {
    checkOpen(path);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    checkOpen(path);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}
int openat(int folder, const char* path, int flags, ...) {
    checkOpen(path);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}
int openat64(int folder, const char* path, int flags, ...) {
    checkOpen(path);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return real(folder, path, flags, mode);
}
FILE* fopen(const char* path, const char* mode) {
    checkOpen(path);
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
    checkOpen(path);
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, mode);
}
}

namespace {

QImage decodeWatched(const QByteArray& bytes) {
    decoding = true;
    const QImage image = decodeLogo(bytes, Box);
    decoding = false;
    return image;
}

// What the bytes declare in their header, read as an image reader takes them.
struct Declared {
    QByteArray format;
    qint64 pixels = 0;
};

Declared declared(const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    Declared result;
    result.format = reader.format();
    if (result.format != "svg" && result.format != "svgz") {
        const QSize size = reader.size();
        if (size.isValid())
            result.pixels = qint64(size.width()) * size.height();
    }
    return result;
}

} // namespace

// The system's font configuration keeps a little memory to the end of the process on purpose.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the font caches it holds stay reachable until the process ends.
    static int arguments = *argc;
    static QGuiApplication* app = new QGuiApplication(arguments, *argv);
    Q_UNUSED(app);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.*=false"));
    for (const char* folder : {"/usr/", "/etc/fonts/", "/var/cache/fontconfig/"})
        allowedFolders.emplace_back(folder);
    for (const char* home : {"HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        if (const char* value = std::getenv(home); value && *value == '/') {
            allowedFolders.emplace_back(std::string(value) + "/.cache/fontconfig/");
            allowedFolders.emplace_back(std::string(value) + "/.fonts/");
            allowedFolders.emplace_back(std::string(value) + "/fontconfig/");
        }
    }
    // The image plugins and the fonts are loaded once, before anything is watched.
    decodeLogo("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"><text y=\"9\">"
               "Logo</text></svg>",
               Box);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QImage image = decodeWatched(bytes);
    if (image.isNull())
        return 0;
    check(image.width() <= Box.width() && image.height() <= Box.height());
    const Declared header = declared(bytes);
    check(header.pixels <= LogoMaxPixels);
    if (header.format == "jpeg")
        check(jpegScanCount(bytes) <= LogoMaxJpegScans);
    return 0;
}
