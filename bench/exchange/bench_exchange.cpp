// enervane-cli's data exchange at scale, each run as a whole process on this machine's cores:
//   duty     a log of 100,000 and of 1,000,000 rows with a time column (goal: 1 M rows under
//            2 s, memory not growing with the rows)
//   summary  10,000 projects to a CSV and to an .xlsx table (goal: under 10 s, under 200 MB)
//   report   1,000 projects to PDF reports in one process (goal: under 10 s; one process per
//            project took 55 s)
// The counters give the peak memory of the process (peak_rss_MB) and the work per second.
#include "HandWrittenProject.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct ProcessRun {
    bool ok = false;
    double peakMB = 0;
};

// Runs enervane-cli with the arguments, its output and messages to /dev/null, and waits for
// it: the exit code and the peak memory of that one process.
ProcessRun runCli(const QStringList& args, const QString& config) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    std::vector<QByteArray> bytes{QByteArray(ENERVANE_CLI)};
    for (const QString& arg : args)
        bytes.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& arg : bytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ProcessRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// A log of `rows` samples a minute apart (with a little jitter), flow and power.
QString writeLog(const QTemporaryDir& dir, int rows) {
    const QString name = dir.filePath(QStringLiteral("log%1.csv").arg(rows));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> flow(0, 1200);
    std::uniform_int_distribution<int> jitter(-2, 2);
    QByteArray chunk = "time,flow,power\n";
    long long seconds = 1772323200; // 2026-03-01
    for (int row = 0; row < rows; ++row) {
        seconds += 60 + jitter(random);
        chunk += QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate).toLatin1() +
                 ',' + QByteArray::number(flow(random), 'f', 2) + ',' +
                 QByteArray::number(flow(random) / 20, 'f', 3) + '\n';
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return name;
}

// `count` projects of random inputs and duty cycles in a folder of their own.
QStringList writeProjects(const QTemporaryDir& dir, int count) {
    QDir().mkpath(dir.filePath(QStringLiteral("projects")));
    std::mt19937 random(11);
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    QStringList files;
    for (int n = 0; n < count; ++n) {
        QStringList values = DefaultProjectValues();
        values[0] = QString::number(between(1, 24));
        values[3] = QString::number(between(1, 3000) / 100.0, 'f', 2);
        values[4] = QString::number(between(2, 5000) / 10.0, 'f', 1);
        values[7] = QString::number(between(0, 200) / 10.0, 'f', 1);
        values[8] = QString::number(between(0, 100000));
        const QString name =
            dir.filePath(QStringLiteral("projects/p%1.KSF").arg(n, 5, 10, QLatin1Char('0')));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(HandWrittenProject(
            between(0, 1) ? QStringLiteral("FAN") : QStringLiteral("PUMP"), values));
        files << name;
    }
    return files;
}

void BM_DutyImport(benchmark::State& state) {
    QTemporaryDir dir;
    const int rows = static_cast<int>(state.range(0));
    const QString log = writeLog(dir, rows);
    ProcessRun run;
    for (auto _ : state) {
        run = runCli({QStringLiteral("duty"), QStringLiteral("--column"), QStringLiteral("flow"),
                      QStringLiteral("--time-column"), QStringLiteral("time"), log},
                     dir.path());
        if (!run.ok) {
            state.SkipWithError("enervane-cli duty failed");
            return;
        }
    }
    state.counters["peak_rss_MB"] = run.peakMB;
    state.counters["rows_per_s"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DutyImport)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_Summary10000Projects(benchmark::State& state) {
    QTemporaryDir dir;
    const QStringList files = writeProjects(dir, 10000);
    const QString table = dir.filePath(state.range(0) ? QStringLiteral("summary.xlsx")
                                                      : QStringLiteral("summary.csv"));
    ProcessRun run;
    for (auto _ : state) {
        run = runCli(QStringList{QStringLiteral("summary"), QStringLiteral("--output"), table} +
                         files,
                     dir.path());
        if (!run.ok) {
            state.SkipWithError("enervane-cli summary failed");
            return;
        }
    }
    state.counters["peak_rss_MB"] = run.peakMB;
    state.counters["projects_per_s"] =
        benchmark::Counter(files.size(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Summary10000Projects)
    ->ArgName("xlsx")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_Report1000Projects(benchmark::State& state) {
    QTemporaryDir dir;
    const QStringList files = writeProjects(dir, 1000);
    const QString reports = dir.filePath(QStringLiteral("reports"));
    QDir().mkpath(reports);
    ProcessRun run;
    for (auto _ : state) {
        run = runCli(
            QStringList{QStringLiteral("report"), QStringLiteral("--output-dir"), reports} + files,
            dir.path());
        if (!run.ok) {
            state.SkipWithError("enervane-cli report failed");
            return;
        }
    }
    state.counters["peak_rss_MB"] = run.peakMB;
    state.counters["reports_per_s"] =
        benchmark::Counter(files.size(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Report1000Projects)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
