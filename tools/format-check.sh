#!/usr/bin/env bash
# Fails when any C++ file of the tree differs from what clang-format makes of it with the root
# .clang-format, and lists each such file with its first differences. In a git checkout the
# files are those git tracks and the untracked ones it does not ignore; elsewhere every .cpp
# and .h below the root except build folders.
# Usage: tools/format-check.sh            check
#        tools/format-check.sh --fix      reformat the files in place
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
fix=0
[ "${1:-}" = "--fix" ] && fix=1

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -d '' files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) \
        -type f -print0)
fi
existing=()
for f in "${files[@]}"; do
    [ -f "$f" ] && existing+=("$f")
done

if [ "$fix" -eq 1 ]; then
    printf '%s\0' "${existing[@]}" | xargs -0 -r "$CLANG_FORMAT" -i --style=file
    exit 0
fi

# One run over every file: each difference is printed as a warning with its file and line.
if ! printf '%s\0' "${existing[@]}" |
    xargs -0 -r "$CLANG_FORMAT" --style=file --dry-run --Werror --ferror-limit=3; then
    echo "Not clang-format clean (fix with: tools/format-check.sh --fix)" >&2
    exit 1
fi
echo "clang-format: ${#existing[@]} files clean"
