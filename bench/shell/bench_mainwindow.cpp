// Speed of the program's start: creating the main window and the about box and showing the
// main window for the first time (its settings, setup options and status line), in process,
// offscreen. Goal: median under 100 ms with a fresh store, under 200 ms with a settings store
// full of unrelated keys and sixty malformed curve values (just under the 256 KiB a store may
// have, so that it is read, repaired in one write and written again; and a few MB, which is
// no store and is not read at all).

#include "BenchMain.h"
#include "core/SharedState.h"
#include "platform/Desktop.h"
#include "shell/EnervaneApplication.h"
#include "shell/TAboutBox.h"
#include "shell/TForm1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString storeFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/QVN/NVX/SETUP.ini");
}

// Unrelated keys up to about `size` bytes, and every curve value of the first six curves
// malformed.
QByteArray largeStore(qint64 size) {
    QByteArray text = "[EFF]\n";
    for (const char* prefix : {"VFDE", "DE", "IVE", "VAE", "C1E", "C2E"})
        for (int flow = 10; flow <= 100; flow += 10)
            text += prefix + QByteArray::number(flow) + "=bad\n";
    text += "[UNRELATED]\n";
    while (text.size() < size)
        text += "KEY" + QByteArray::number(text.size()) + "=an unrelated value of some length\n";
    return text;
}

void writeStore(const QByteArray& text) {
    QDir().mkpath(QFileInfo(storeFile()).absolutePath());
    QFile file(storeFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the store");
}

void BM_CreateAndShowWindows(benchmark::State& state) {
    const QByteArray store = state.range(0) > 0 ? largeStore(state.range(0)) : QByteArray();
    for (auto _ : state) {
        state.PauseTiming();
        if (store.isEmpty())
            QFile::remove(storeFile());
        else
            writeStore(store);
        state.ResumeTiming();
        InitSharedState();
        auto form = std::make_unique<TForm1>(QStringList{});
        auto about = std::make_unique<TAboutBox>(form.get());
        form->show();
        QCoreApplication::processEvents(); // the first paint
        benchmark::DoNotOptimize(form->StatusPanel1->text());
        state.PauseTiming();
        about.reset();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndShowWindows)
    ->Arg(0)
    ->Arg(250 * 1000)
    ->Arg(4 * 1000 * 1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Private settings, and an update server that is never asked (the check waits 3 s).
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("ENERVANE_UPDATE_URL", "http://127.0.0.1:9");
    return runBenchmarks<EnervaneApplication>(argc, argv);
}
