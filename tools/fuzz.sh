#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each in turn from a scratch copy of its seed corpus (fuzz/corpus/<name>/). The
# targets share FUZZ_SECONDS (default 120) evenly. A crash, broken invariant, leak, timeout,
# memory blow-up or any artifact of any target makes the script fail; the scratch folder with
# the inputs and logs is then kept. One summary line per target.
set -euo pipefail
cd "$(dirname "$0")/.."

TOTAL_SECONDS=${FUZZ_SECONDS:-120}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
# Each target with the largest input it is given.
TARGETS=(
    projectfile:262144
    numbers:1024
    updateinfo:8192
    toolbarlayout:256
    settings:4096
    logo:65536
    dutyimport:262144
)

if ! [[ "$TOTAL_SECONDS" =~ ^[0-9]+$ ]] || [ "$TOTAL_SECONDS" -lt 1 ]; then
    echo "FUZZ_SECONDS must be a whole number of seconds, got '$TOTAL_SECONDS'" >&2
    exit 2
fi
share=$((TOTAL_SECONDS / ${#TARGETS[@]}))
[ "$share" -ge 1 ] || share=1

echo "== Build (fuzzer)"
# The preset fuzz: clang, libFuzzer, ASan and UBSan (CMakePresets.json).
cmake --preset fuzz -B "$BUILD_DIR" >/dev/null
names=()
for entry in "${TARGETS[@]}"; do names+=("fuzz_${entry%%:*}"); done
cmake --build "$BUILD_DIR" --target "${names[@]}"
echo "== Seed corpora"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$BUILD_DIR" --output-on-failure

scratch=$(mktemp -d "${TMPDIR:-/tmp}/enervane-fuzz.XXXXXX")
keep=0
cleanup() { [ "$keep" = 1 ] || rm -rf "$scratch"; }
trap cleanup EXIT

# The value of one of libFuzzer's final statistics, or ? when the run ended without them.
final_stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1 | grep . || echo "?"; }

echo "== Fuzzing ${#TARGETS[@]} targets for ${share} s each"
failed=()
summary=()
for entry in "${TARGETS[@]}"; do
    name=${entry%%:*}
    max_len=${entry#*:}
    dir="$scratch/$name"
    mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
    cp "fuzz/corpus/$name/"* "$dir/corpus/"
    seeds=$(find "$dir/corpus" -type f | wc -l)
    status=0
    # TMPDIR: whatever a target keeps in temporary folders stays inside the scratch folder.
    TMPDIR="$dir/tmp" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "./$BUILD_DIR/fuzz/fuzz_$name" "$dir/corpus" \
            -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
            -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
            >"$dir/fuzz.log" 2>&1 || status=$?
    line=$(printf '%-20s runs %s, %s exec/s, peak RSS %s MB, corpus %s -> %s inputs' "fuzz_$name" \
        "$(final_stat number_of_executed_units "$dir/fuzz.log")" \
        "$(final_stat average_exec_per_sec "$dir/fuzz.log")" \
        "$(final_stat peak_rss_mb "$dir/fuzz.log")" \
        "$seeds" "$(find "$dir/corpus" -type f | wc -l)")
    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$dir/artifacts")" ]; then
        failed+=("$name")
        summary+=("FAIL $line (exit $status)")
        echo "-- fuzz_$name failed (exit $status):" >&2
        tail -n 25 "$dir/fuzz.log" >&2
        ls -l "$dir/artifacts" >&2
    else
        summary+=("ok   $line")
    fi
done

echo "== Summary"
printf '%s\n' "${summary[@]}"
if [ "${#failed[@]}" -ne 0 ]; then
    keep=1
    echo "Fuzzing failed: ${failed[*]}; inputs and logs kept in $scratch" >&2
    exit 1
fi
echo "Fuzzing passed."
