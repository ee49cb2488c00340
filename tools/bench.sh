#!/usr/bin/env bash
# Measures every benchmark of bench/ on this machine and writes BENCHMARKS.md: the median of
# each next to its goal, and the program side by side with a bare Qt program (start-up to the
# first paint, writing the report's PDF).
# Usage: tools/bench.sh [OUTPUT.md]   (default: BENCHMARKS.md at the top of the tree)
#   BENCH_REPETITIONS  repetitions of benchmarks that do not set their own (default 5)
#   BENCH_FILTER       a Google Benchmark filter, to run only some (the file then lists those)
#   BENCH_BUILD_DIR    an existing build folder with the benchmarks to use instead of building
#                      build-bench/ (its build type is noted in the file)
# It builds what it needs in build-bench/ (a release build without the tests). Run it on a
# quiet machine: the figures are wall-clock times.
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-BENCHMARKS.md}
./tools/setup.sh >&2

build=${BENCH_BUILD_DIR:-build-bench}
if [ -z "${BENCH_BUILD_DIR:-}" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENERVANE_TESTS=OFF \
        -DENERVANE_BENCH=ON >&2
fi
cmake --build "$build" -j "$(nproc)" >&2
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")

# Every benchmark runs offscreen with settings, temporary files and a runtime folder of its own.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/config" "$scratch/tmp" "$scratch/runtime" "$scratch/results"
chmod 700 "$scratch/runtime"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$scratch/config TMPDIR=$scratch/tmp
export XDG_RUNTIME_DIR=$scratch/runtime LC_ALL=C.UTF-8
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for program in "$build"/bench/*/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=$(basename "$program")
    echo "running $name" >&2
    if ! "$program" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
        --benchmark_report_aggregates_only=true --benchmark_filter="${BENCH_FILTER:-.}" \
        --benchmark_out="$scratch/results/$name.json" --benchmark_out_format=json \
        >/dev/null 2>"$scratch/$name.log"; then
        cat "$scratch/$name.log" >&2
        echo "$name failed" >&2
        exit 1
    fi
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$scratch/results" "$output" "$load_before" "$load_after" "$build_type" <<'PYTHON'
import glob, json, os, platform, re, subprocess, sys

results, output, load_before, load_after, build_type = sys.argv[1:6]

# What each benchmark measures and its goal: (name pattern, what, goal in ms or None, where the
# goal or the earlier figure was stated).
FAMILIES = [
    (r"^BM_CalculateEnergyAndShowSavings/1$", "energy model and results page, fan", None, ""),
    (r"^BM_CalculateEnergyAndShowSavings/2$", "energy model and results page, pump", None, ""),
    (r"^BM_CalculateEnergyOnly$", "energy model alone, fan", None, ""),
    (r"^BM_PaintGraph/", "one graph at 800 x 500 (/view/type: 0 flat, 1 3-D, 2 rotated 3-D;"
     " 1 area, 2 line, 3 horizontal bar, 4 point, 5 bar, 6 fast line)",
     5, "bench/charts: well under 5 ms"),
    (r"^BM_PaintPatternedGraph/", "the same with hatch fills", 5,
     "bench/charts: well under 5 ms"),
    (r"^BM_ReportPictures$", "the report's three graph pictures", 30,
     "bench/charts: under 30 ms"),
    (r"^BM_CliCalcProcess$", "enervane-cli calc as a whole process", None, ""),
    (r"^BM_CliReport100Projects$", "enervane-cli report over 100 projects, one process each",
     None, "earlier: 5.7 s, 27 MB per process"),
    (r"^BM_DutyImport/", "duty cycle from a logged CSV with times (/rows)", None,
     "goal: 1 million rows under 2 s, memory not growing"),
    (r"^BM_Summary10000Projects/", "enervane-cli summary over 10,000 projects (xlsx:0 CSV,"
     " xlsx:1 workbook), one process", 10000, "goal: under 10 s at under 200 MB"),
    (r"^BM_Report1000Projects$", "enervane-cli report over 1,000 projects as PDF, one process",
     10000, "goal: under 10 s (earlier: 55 s as 1,000 processes)"),
    (r"^BM_WriteAndReadProject/", "write and read back a project (0 on disk, 1 in memory)", 1,
     "bench/files: median under 1 ms"),
    (r"^BM_WriteProject/", "write a project (0 on disk, 1 in memory)", None, ""),
    (r"^BM_ReadProject$", "read a project", None, ""),
    (r"^BM_ReadRandom50MB/", "read 50 MB of random bytes to the end (0-2: kinds of bytes)",
     2000, "bench/files: under 2 s, memory not growing"),
    (r"^BM_BuildReport$", "build the report's pages from the results", None, ""),
    (r"^BM_BuildAndPdfExport$", "build the report and write it as PDF", None,
     "earlier: 35 ms"),
    (r"^BM_WritePdf$", "write the built report as PDF", None, ""),
    (r"^BM_WritePdfBareQt$", "the same pages' texts written by a bare Qt program", None, ""),
    (r"^BM_ReportImageFile/3$", "the report as a GIF at 200 dpi", 400,
     "bench/reports: under 400 ms"),
    (r"^BM_ReportImageFile/4$", "the report as a BMP at 200 dpi", 400,
     "bench/reports: under 400 ms"),
    (r"^BM_ReportImageFile/5$", "the report as a JPEG at 200 dpi", 400,
     "bench/reports: under 400 ms"),
    (r"^BM_ReportImageFile/6$", "the report as a two-page TIFF at 200 dpi", 400,
     "bench/reports: under 400 ms"),
    (r"^BM_EncodeOnly/", "encoding both pages only (0 GIF, 1 TIFF)", None, ""),
    (r"^BM_CreateAndShowWindows/0$", "main window and about box created and shown, fresh store",
     100, "bench/shell: under 100 ms"),
    (r"^BM_CreateAndShowWindows/250000$", "the same with a 250 kB store to repair", 200,
     "bench/shell: under 200 ms (earlier: 40 ms)"),
    (r"^BM_CreateAndShowWindows/4000000$", "the same with a 4 MB file that is no store", 200,
     "bench/shell: under 200 ms (earlier: 9 ms)"),
    (r"^BM_StartToFirstPaintBareQt$",
     "a bare Qt program (main window with a menu): process start to first paint", None, ""),
    (r"^BM_StartToFirstPaintEnervane$", "the program: process start to first paint", None, ""),
    (r"^BM_StartToFirstPaintSideBySide$",
     "the program and the bare Qt program started in turn (time: the program's)", None,
     "goal: the program within 2 times the bare program (earlier: 2.6-3.9 times)"),
    (r"^BM_RecalculateOnResultsPage$", "wizard recalculation, results page shown", None,
     "earlier: 0.14 ms"),
    (r"^BM_RecalculateOnGraphsPage$", "wizard recalculation, graphs page shown", None,
     "earlier: 1.3 ms"),
]
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def family(name):
    for pattern, what, goal, source in FAMILIES:
        if re.search(pattern, name):
            return what, goal, source
    return "", None, ""


def shown(ms):
    if ms >= 1000:
        return f"{ms / 1000:.2f} s"
    if ms >= 1:
        return f"{ms:.1f} ms"
    return f"{ms * 1000:.1f} µs"


rows, medians, side_by_side = [], {}, {}
for path in sorted(glob.glob(os.path.join(results, "*.json"))):
    program = os.path.basename(path)[:-5]
    if os.path.getsize(path) == 0:
        continue  # the filter left none of this program's benchmarks
    with open(path) as f:
        data = json.load(f)
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
            continue
        # "BM_X/0/repeats:5/real_time" is "BM_X/0"
        name = re.sub(r"/(repeats|iterations):\d+|/real_time|/manual_time", "", b["run_name"])
        ms = b["real_time"] * TO_MS[b["time_unit"]]
        medians[name] = ms
        if name == "BM_StartToFirstPaintSideBySide":
            side_by_side = {k: b[k] for k in ("enervane_ms", "bare_ms", "ratio") if k in b}
        counters = {k: v for k, v in b.items() if k in
                    ("peak_rss_MB", "peak_rss_MB_after", "KiB", "messages", "rows_per_s",
                     "projects_per_s", "reports_per_s")}
        what, goal, source = family(name)
        verdict = "" if goal is None else ("within" if ms <= goal else "**over**")
        notes = ", ".join(f"{k} {v:.0f}" for k, v in counters.items())
        rows.append((program, name, what, shown(ms), "" if goal is None else shown(goal),
                     verdict, "; ".join(x for x in (source, notes) if x)))

cpu = "unknown"
try:
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
except OSError:
    pass
memory = "unknown"
try:
    for line in open("/proc/meminfo"):
        if line.startswith("MemTotal"):
            memory = f"{int(line.split()[1]) / 1024 / 1024:.0f} GiB"
except OSError:
    pass
qt = subprocess.run(["qtpaths6", "--qt-version"], capture_output=True, text=True).stdout.strip()
compiler = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout
compiler = compiler.splitlines()[0] if compiler else "unknown"


def start_ratio():
    # Both started in turn in one benchmark, so that they met the same load.
    if len(side_by_side) == 3:
        return (f"| {shown(side_by_side['enervane_ms'])} | {shown(side_by_side['bare_ms'])} | "
                f"{side_by_side['ratio']:.1f} |")
    return ratio("BM_StartToFirstPaintEnervane", "BM_StartToFirstPaintBareQt")


def ratio(ours, bare):
    if ours in medians and bare in medians and medians[bare] > 0:
        return (f"| {shown(medians[ours])} | {shown(medians[bare])} | "
                f"{medians[ours] / medians[bare]:.1f} |")
    return "| not measured | | |"


lines = [
    "# Benchmarks",
    "",
    "Medians of every benchmark in `bench/` (Google Benchmark, wall-clock time), measured by",
    "`tools/bench.sh`, which builds a release version in `build-bench/` and writes this file.",
    "Each benchmark ran several times (repetitions); the median of those runs is shown.",
    "Goals are those stated with the benchmarks; a benchmark without a goal is a reference",
    "figure to compare later runs with.",
    "",
    f"- Machine: {cpu}, {os.cpu_count()} cores, {memory} memory; "
    f"{platform.system()} {platform.release()}",
    f"- Qt {qt or 'unknown'}, {compiler}, {build_type} build; Qt platform `offscreen`",
    f"- Load average (1, 5, 15 min) before the run: {load_before}; after: {load_after}",
    "",
]
if float(load_before.split()[0]) > (os.cpu_count() or 1) * 0.5:
    lines += [
        "**The machine was busy with other work during this run: the figures are noisy and",
        "on the slow side. Re-run `tools/bench.sh` on a quiet machine before comparing.**",
        "",
    ]
lines += [
    "## Side by side with a bare Qt program",
    "",
    "| What | Enervane | Bare Qt | Ratio |",
    "|---|---:|---:|---:|",
    "| Process start to the first complete paint of the main window (the bare program shows"
    " a main window with a menu; both started in turn; goal: within 2 times) " + start_ratio(),
    "| Writing the two-page report as PDF (the bare program writes only the same texts) "
    + ratio("BM_WritePdf", "BM_WritePdfBareQt"),
    "",
    "## Every benchmark",
    "",
    "| Program | Benchmark | What it measures | Median | Goal | | Notes |",
    "|---|---|---|---:|---:|---|---|",
]
for row in rows:
    lines.append("| " + " | ".join(f"`{c}`" if i == 1 else c for i, c in enumerate(row)) + " |")
lines.append("")
with open(output, "w") as f:
    f.write("\n".join(lines))
print(f"wrote {output}: {len(rows)} benchmarks")
PYTHON
