// The program's start as a user waits for it: from starting the process to the first complete
// paint of its main window, side by side with a bare Qt program that shows a main window with
// a menu (bare_window). Each start is a fresh process of the program itself (ENERVANE_PROGRAM)
// or of the bare program, offscreen, with a settings store of a returning user (no welcome
// screen, no update check); ENERVANE_QUIT_AFTER_FIRST_PAINT makes each end right after that
// paint, writing a line the benchmark waits for.
//
// BM_StartToFirstPaintSideBySide starts the two in turn, so that both meet the same load of the
// machine, and reports both times and their ratio (counters enervane_ms, bare_ms, ratio).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A settings store of a returning user, in a folder of its own for the whole run.
class StartEnvironment {
public:
    StartEnvironment() {
        const QString store = home.filePath(QStringLiteral("config/QVN/NVX/SETUP.ini"));
        QDir().mkpath(QFileInfo(store).absolutePath());
        QFile file(store);
        ready = file.open(QIODevice::WriteOnly) &&
                file.write("[PRG]\nRS=0\n[PROGRAM]\nL6=0\nL8=0\n") > 0;
        file.close();
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("TMPDIR"), home.path());
        QDir(home.path())
            .mkdir(QStringLiteral("runtime"),
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           home.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("ENERVANE_QUIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
        if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    // Milliseconds from the start of the process to the line it writes after its first
    // complete paint (its end, the tearing down of its windows, is not counted), or a negative
    // number when it failed.
    double start(const char* program) const {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        child.start(QString::fromLocal8Bit(program), {});
        double ms = -1;
        while (child.waitForReadyRead(30000)) {
            if (child.readAll().contains("first paint\n")) {
                ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                break;
            }
        }
        if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            return -1;
        return ms;
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
    bool ready = false;
};

void startToFirstPaint(benchmark::State& state, const char* program) {
    const StartEnvironment start;
    if (!start.ready) {
        state.SkipWithError("the settings store could not be written");
        return;
    }
    for (auto _ : state) {
        const double ms = start.start(program);
        if (ms < 0) {
            state.SkipWithError("the program did not paint and end");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

void BM_StartToFirstPaintBareQt(benchmark::State& state) {
    startToFirstPaint(state, BARE_WINDOW_PROGRAM);
}
BENCHMARK(BM_StartToFirstPaintBareQt)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StartToFirstPaintEnervane(benchmark::State& state) {
    startToFirstPaint(state, ENERVANE_PROGRAM);
}
BENCHMARK(BM_StartToFirstPaintEnervane)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The two in turn; the time of an iteration is the program's, the counters hold the medians of
// both over the iterations and their ratio.
void BM_StartToFirstPaintSideBySide(benchmark::State& state) {
    const StartEnvironment start;
    if (!start.ready) {
        state.SkipWithError("the settings store could not be written");
        return;
    }
    std::vector<double> bare;
    std::vector<double> program;
    for (auto _ : state) {
        const double bareMs = start.start(BARE_WINDOW_PROGRAM);
        const double programMs = start.start(ENERVANE_PROGRAM);
        if (bareMs < 0 || programMs < 0) {
            state.SkipWithError("a program did not paint and end");
            return;
        }
        bare.push_back(bareMs);
        program.push_back(programMs);
        state.SetIterationTime(programMs / 1000);
    }
    const double bareMedian = median(bare);
    const double programMedian = median(program);
    state.counters["enervane_ms"] = programMedian;
    state.counters["bare_ms"] = bareMedian;
    state.counters["ratio"] = bareMedian > 0 ? programMedian / bareMedian : 0;
    std::printf("start to first paint: Enervane %.1f ms, bare Qt %.1f ms, ratio %.2f (medians "
                "of %zu starts each)\n",
                programMedian, bareMedian, bareMedian > 0 ? programMedian / bareMedian : 0.0,
                program.size());
}
BENCHMARK(BM_StartToFirstPaintSideBySide)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
