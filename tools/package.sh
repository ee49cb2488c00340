#!/usr/bin/env bash
# Builds the Debian package enervane_<version>_<arch>.deb with CPack and prints its path.
# Usage: tools/package.sh [BUILD_FOLDER]
#   Without a folder: a release build of its own in build-package/, with Debian's hardening
#   flags, without tests and benchmarks. With a folder (./test.sh passes build/): packages what
#   that configured folder builds, as it is configured.
# Install it with: sudo apt-get install ./build-package/enervane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh >&2

if [ $# -eq 0 ]; then
    build=build-package
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DENERVANE_TESTS=OFF -DENERVANE_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >&2
else
    build=$1
fi
cmake --build "$build" -j "$(nproc)" >&2
rm -f "$build"/enervane_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/enervane_*.deb
