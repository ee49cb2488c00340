#!/usr/bin/env bash
# Builds the program and starts it. Without a display it says so and calculates the example
# projects headless instead (their results, graphs and reports), with enervane-cli.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh

# The same configuration as ./test.sh, so switching between the two rebuilds nothing.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENERVANE_STRICT=ON >/dev/null
cmake --build build -j "$(nproc)" --target enervane enervane-cli

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the"
    echo "Enervane window cannot be shown here. To see it, run it on a desktop or under a"
    echo "virtual display: xvfb-run ./run.sh"
    echo
    echo "Calculating the example projects headless instead, with enervane-cli:"
    cli=./build/src/cli/enervane-cli
    # Qt wants a runtime folder of the user's; a shell without a session has none.
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        export XDG_RUNTIME_DIR
        trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    fi
    for project in examples/Fan.KSF examples/Pump.KSF; do
        name=$(basename "$project" .KSF)
        out=build/examples/$name
        mkdir -p "$out"
        "$cli" calc "$project" >"$out/results.json"
        echo "  $out/results.json (yearly costs, savings and paybacks of $project)"
        "$cli" report "$project" --output "$out/report.pdf" >/dev/null
        echo "  $out/report.pdf (the two-page energy report)"
        for graph in cost hours time; do
            "$cli" chart "$project" --graph "$graph" --output "$out/$graph.png"
            echo "  $out/$graph.png"
        done
    done
    exit 0
fi
exec ./build/src/app/enervane "$@"
