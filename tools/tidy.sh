#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over every source file of src/ that the build
# compiles, with that build's compile_commands.json, in parallel. Any finding fails the run;
# each file's findings are printed after its name.
# Usage: tools/tidy.sh [BUILD_FOLDER] [FILE...]   (default build/, every file of src/)
# The build must have run once: the sources include files it generates.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

CLANG_TIDY=${CLANG_TIDY:-clang-tidy}
JOBS=${TIDY_JOBS:-$(nproc)}
build=${1:-build}
[ $# -gt 0 ] && shift
if [ ! -f "$build/compile_commands.json" ]; then
    echo "No $build/compile_commands.json: configure and build first" >&2
    exit 2
fi

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(python3 - "$build/compile_commands.json" "$root/src/" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
prefix = sys.argv[2]
for f in sorted({e["file"] for e in entries}):
    if f.startswith(prefix) and "_autogen/" not in f:
        print(f)
PY
    )
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "No source of src/ in $build/compile_commands.json" >&2
    exit 2
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export CLANG_TIDY build logs
# Each file's output goes to a log of its own; a marker file tells which failed.
printf '%s\n' "${files[@]}" | xargs -P "$JOBS" -I{} sh -c '
    log="$logs/$(echo "{}" | tr / _)"
    if ! "$CLANG_TIDY" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option "{}" \
            >"$log" 2>&1; then
        touch "$log.failed"
    fi'

failed=0
for f in "${files[@]}"; do
    log="$logs/$(echo "$f" | tr / _)"
    if [ -e "$log.failed" ]; then
        failed=$((failed + 1))
        echo "== $f" >&2
        grep -v '^[0-9]* warnings\? generated\.$' "$log" >&2 || true
    fi
done
if [ "$failed" -gt 0 ]; then
    echo "clang-tidy: findings in $failed of ${#files[@]} files" >&2
    exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
