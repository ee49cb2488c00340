#!/usr/bin/env bash
# Writes pictures of what Enervane shows, to look at them as a user would:
#   - every estimation graph (cost, hours, time) as every graph type (1-6) in 2-D, 3-D and
#     rotated 3-D, with and without patterns, drawn by enervane-cli chart;
#   - the windows (main window, welcome, selection, guide, setup, wizard pages, overview, duty
#     import, lifetime and emissions, report preview and pages, e-mail, export options), by
#     enervane-shots.
# Usage: tools/screenshots.sh [PROJECT.KSF] [FOLDER]   (default: the sample, build/screenshots)
#        tools/screenshots.sh --guide   the user guide's pictures of examples/Fan.KSF, with the
#                                       default settings, into docs/images/
# Without a display it runs itself under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
guide=
if [ "${1:-}" = --guide ]; then
    guide=1
    set -- examples/Fan.KSF build/screenshots-guide
fi
project=${1:-samples/Sample.KSF}
out=${2:-build/screenshots}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${ENERVANE_SHOTS_XVFB:-}" ]; then
    exec env ENERVANE_SHOTS_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" \
        ${guide:+--guide} "$project" "$out"
fi

./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENERVANE_STRICT=ON >/dev/null
cmake --build build -j "$(nproc)" --target enervane-cli enervane-shots
mkdir -p "$out"

if [ -n "$guide" ]; then
    # The guide shows a new user's program: default settings, a fixed language.
    config=$(mktemp -d)
    trap 'rm -rf "$config"' EXIT
    rm -rf "$out"
    XDG_CONFIG_HOME=$config LC_ALL=C.UTF-8 ./build/tools/screenshots/enervane-shots "$project" "$out"
    mkdir -p docs/images
    for shot in main-window select-application guide wizard-customer wizard-system-data \
        wizard-results wizard-graphs wizard-report overview duty-import lifetime setup-preferences \
        setup-efficiency report-preview report-page-1 report-page-2 report-page-3 email-report; do
        # Fewer colours, the same look: a third of the size in the repository.
        pngquant --quality 80-95 --speed 1 --strip --force --output "docs/images/$shot.png" \
            "$out/$shot.png"
    done
    echo "copied the guide's pictures into docs/images/"
    exit 0
fi

for graph in cost hours time; do
    for type in 1 2 3 4 5 6; do
        for view in 2d 3d rot; do
            for fill in solid pattern; do
                args=(--graph "$graph" --type "$type")
                case $view in
                    2d) args+=(--flat) ;;
                    rot) args+=(--rotation 330) ;;
                esac
                [ "$fill" = pattern ] && args+=(--pattern)
                ./build/src/cli/enervane-cli chart "${args[@]}" \
                    --output "$out/$graph-$type-$view-$fill.png" -- "$project"
            done
        done
    done
done
echo "wrote $out/GRAPH-TYPE-VIEW-FILL.png (3 graphs x 6 types x 3 views x 2 fills)"
./build/tools/screenshots/enervane-shots "$project" "$out"
