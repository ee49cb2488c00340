// The program's start as a user waits for it: from starting the process to the first paint of
// its main window, side by side with a bare Qt program that shows an empty main window. Each
// start is a fresh process of this program in one of two child modes, offscreen, with a
// settings store of a returning user (no welcome screen, no update check).
#include "core/SharedState.h"
#include "shell/EnervaneApplication.h"
#include "shell/ProgramWindows.h"
#include "shell/QtDesktop.h"
#include "widgets/ArtPicture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const char* const ChildOption = "--first-paint";

// Ends the program once the first paint of any of its widgets has been handled.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen = false;
};

int bareWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Hello"), &window));
    window.resize(1000, 700);
    FirstPaint watcher;
    app.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}

// What the program's main does, up to the main window's first paint.
int programWindow(int argc, char** argv) {
    EnervaneApplication app(argc, argv);
    static platform::QtDesktop qtDesktop;
    platform::setDesktop(&qtDesktop);
    InitSharedState();
    initProgramArt();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/widgets/art/enervane.svg")));
    ProgramWindows windows(QStringList{});
    FirstPaint watcher;
    app.installEventFilter(&watcher);
    windows.form1.show();
    return EnervaneApplication::exec();
}

void startToFirstPaint(benchmark::State& state, const char* mode) {
    QTemporaryDir home;
    const QString store = home.filePath(QStringLiteral("config/QVN/NVX/SETUP.ini"));
    QDir().mkpath(QFileInfo(store).absolutePath());
    QFile file(store);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("[PRG]\nRS=0\n[PROGRAM]\nL6=0\nL8=0\n") < 0) {
        state.SkipWithError("the settings store could not be written");
        return;
    }
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(ChildOption), QString::fromLatin1(mode)});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not paint and end");
            return;
        }
    }
}

void BM_StartToFirstPaintBareQt(benchmark::State& state) {
    startToFirstPaint(state, "bare");
}
BENCHMARK(BM_StartToFirstPaintBareQt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_StartToFirstPaintEnervane(benchmark::State& state) {
    startToFirstPaint(state, "enervane");
}
BENCHMARK(BM_StartToFirstPaintEnervane)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], ChildOption) == 0)
        return std::strcmp(argv[2], "bare") == 0 ? bareWindow(argc, argv)
                                                 : programWindow(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
