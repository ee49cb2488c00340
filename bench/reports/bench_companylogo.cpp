// Decoding the company logo the first time a report is made with it (afterwards the picture is
// remembered until the file changes). Goals: a 24-megapixel photograph in under 500 ms, the
// slowest JPEG the reader still accepts (a progressive photograph of 12 megapixels with
// LogoMaxJpegScans scans) in under 3 s, and the remembered logo in under a millisecond.

#include "BenchMain.h"
#include "reports/CompanyLogo.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The report's logo frame at 300 dots per inch.
const QSize LogoBox(778, 251);

// A photograph's worth of detail: smooth shades with noise on top.
QImage photograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(noise.bounded(48));
            line[x] = qRgb((x * 200 / width + n) & 0xff, (y * 200 / height + n) & 0xff,
                           (x + y) * 100 / (width + height) + n);
        }
    }
    return image;
}

QByteArray jpeg(const QImage& image, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The progressive JPEG with its second scan (the first of the fine detail) repeated up to
// `scans` scans.
QByteArray withScans(const QByteArray& progressive, int scans) {
    const qsizetype second = progressive.indexOf("\xFF\xDA", progressive.indexOf("\xFF\xDA") + 2);
    const qsizetype third = progressive.indexOf("\xFF\xDA", second + 2);
    const int extra = scans - jpegScanCount(progressive);
    return progressive.left(third) + progressive.mid(second, third - second).repeated(extra) +
           progressive.mid(third);
}

void decode(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        const QImage image = decodeLogo(bytes, LogoBox);
        if (image.isNull())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["MiB"] = double(bytes.size()) / (1024 * 1024);
}

void BM_Photograph24MP(benchmark::State& state) {
    decode(state, jpeg(photograph(6000, 4000), false));
}
BENCHMARK(BM_Photograph24MP)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProgressiveAtScanLimit(benchmark::State& state) {
    decode(state, withScans(jpeg(photograph(4000, 3000), true), LogoMaxJpegScans));
}
BENCHMARK(BM_ProgressiveAtScanLimit)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Remembered(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.jpg"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(jpeg(photograph(4000, 3000), false));
    out.close();
    readLogo(file, LogoBox);
    for (auto _ : state)
        benchmark::DoNotOptimize(readLogo(file, LogoBox).constBits());
}
BENCHMARK(BM_Remembered)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QGuiApplication>(argc, argv);
}
