#!/usr/bin/env bash
# Checks a built Debian package: its control fields, that every file the program needs is
# where the program looks for it, that nothing else is shipped in bin/, and lintian's verdict
# (errors fail; warnings are printed).
# Usage: tools/check-package.sh enervane_<version>_<arch>.deb
set -euo pipefail
deb=$1
version=$(sed -n 's/^project(Enervane VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
id=com.example.qvn.Enervane
failed=0
fail() {
    echo "check-package: $*" >&2
    failed=1
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = enervane ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = science ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6printsupport6 libqt6svg6 libtiff6 libgif7 fonts-liberation2 xdg-utils; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
case "$(basename "$deb")" in
    enervane_${version}_$(dpkg --print-architecture).deb) ;;
    *) fail "file name $(basename "$deb")" ;;
esac

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
expect=(
    /usr/bin/enervane /usr/bin/enervane-cli
    /usr/share/enervane/QVN_EE32/HLP_CONTENTS.htm /usr/share/enervane/QVN_EE32/help.css
    /usr/share/enervane/DRV742BR.pdf /usr/share/enervane/DRV742TC.pdf
    /usr/share/enervane/DRV742SP.pdf /usr/share/enervane/DRV742DO.pdf
    /usr/share/enervane/SavingTips.pdf
    "/usr/share/applications/$id.desktop" "/usr/share/mime/packages/$id.xml"
    "/usr/share/metainfo/$id.metainfo.xml"
    "/usr/share/icons/hicolor/scalable/apps/$id.svg"
    /usr/share/icons/hicolor/scalable/mimetypes/application-x-enervane-project.svg
    /usr/share/man/man1/enervane.1.gz /usr/share/man/man1/enervane-cli.1.gz
    /usr/share/bash-completion/completions/enervane-cli
    /usr/share/doc/enervane/copyright /usr/share/doc/enervane/changelog.gz
    /usr/share/doc/enervane/guide.md /usr/share/doc/enervane/examples/Fan.KSF
    /usr/share/doc/enervane/examples/Pump.KSF
)
for step in 1 2 3 4 5 6; do
    expect+=("/usr/share/enervane/QVN_EE32/STEP$step.htm")
done
for size in 16 22 24 32 48 64 128 256; do
    expect+=("/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
        "/usr/share/icons/hicolor/${size}x$size/mimetypes/application-x-enervane-project.png")
done
for path in "${expect[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "missing $path"
done
while read -r path; do
    case $path in
        /usr/ | /usr/bin/ | /usr/bin/enervane | /usr/bin/enervane-cli | /usr/share/*) ;;
        *) fail "unexpected $path" ;;
    esac
done <<<"$contents"

if command -v lintian >/dev/null; then
    # (lintian's note about running as root, as CI does, is left out)
    status=0
    lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 |
        grep -v '^running with root privileges' || true
    status=${PIPESTATUS[0]}
    [ "$status" = 0 ] || fail "lintian found errors"
else
    fail "lintian is not installed"
fi

[ $failed = 0 ] && echo "check-package: $(basename "$deb") is complete"
exit $failed
