#!/usr/bin/env bash
# Builds the program and runs every test: the tree's clang-format check first, then the strict
# build with clang-tidy over src/, its Debian package checked, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (the file-permission cases also as an
# ordinary user), then every fuzzer for a share of a fixed time.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh

JOBS=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1

echo "== Format"
./tools/format-check.sh

# The builds are the presets of CMakePresets.json: dev (build/), asan (build-asan/) and fuzz.
echo "== Build (strict)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$JOBS"
echo "== clang-tidy"
./tools/tidy.sh build
echo "== Tests (strict)"
ctest --preset dev -j "$JOBS" 2>&1 | tee build/ctest.log

echo "== Package"
deb=$(./tools/package.sh build)
./tools/check-package.sh "$deb"

echo "== Build (ASan + UBSan)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$JOBS"
echo "== Tests (ASan + UBSan)"
ctest --preset asan -j "$JOBS" 2>&1 | tee build-asan/ctest.log

if [ -x tools/fuzz.sh ]; then
    echo "== Fuzzing"
    ./tools/fuzz.sh
fi

echo "== Summary"
grep -h 'tests passed' build-asan/ctest.log | sed 's/^/ASan+UBSan: /'
grep -h 'tests passed' build/ctest.log
