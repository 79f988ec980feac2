#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the C++ sources are laid out as .clang-format describes; changes
# nothing. Prints what clang-format would change and the files, and exits 1
# when any file differs.
# usage: check-format.sh [FILE...]   (default: every .h and .cpp of the project)
# CLANG_FORMAT names the program to use (default clang-format, version 14:
# other versions lay the same options out differently).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null 2>&1 \
    || { echo "error: $format is not installed (Debian package clang-format)" >&2; exit 2; }
version=$("$format" --version)
[[ $version =~ version\ 14\. ]] || { echo "error: want clang-format 14, found: $version" >&2; exit 2; }

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(find league files draw toolkit forms app tests bench fuzz docs/tool -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
fi

differ=()
for f in "${files[@]}"; do
    "$format" --style=file --dry-run -Werror "$f" || differ+=("$f")
done

if [ ${#differ[@]} -gt 0 ]; then
    echo "${#differ[@]} of ${#files[@]} files are not laid out as .clang-format describes:" >&2
    printf '  %s\n' "${differ[@]}" >&2
    echo "clang-format -i FILE lays a file out." >&2
    exit 1
fi
echo "all ${#files[@]} files laid out as .clang-format describes"
