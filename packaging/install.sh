#!/usr/bin/env bash
# Installs a build with `cmake --install` and records in the build folder what the install puts
# there: install_files.txt (every file) and install_dirs.txt (the folders it makes), so that
# packaging/uninstall.sh removes those files, then those folders once they are empty, and
# nothing else. The records come from the same install into a scratch folder, not from the
# build's install_manifest.txt, which every `cmake --install` of the build (a test's too)
# overwrites. DESTDIR is honoured as `cmake --install` honours it.
#
#     packaging/install.sh BUILD_DIR [PREFIX]    (PREFIX: the build's configured one if not given)
set -uo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: packaging/install.sh BUILD_DIR [PREFIX]" >&2
    exit 2
fi
build=$1
prefix=${2:-}
if [[ -z $prefix ]]; then
    prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
    if [[ -z $prefix ]]; then
        echo "install: $build is not a configured build" >&2
        exit 2
    fi
fi
prefix=$(realpath -m -- "$prefix")
destdir=${DESTDIR:-}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
if ! DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >"$stage.log" 2>&1; then
    cat "$stage.log" >&2
    rm -f "$stage.log"
    echo "install: the install of $build failed" >&2
    exit 1
fi
rm -f "$stage.log"
files=()
made=()
while IFS= read -r rel; do
    files+=("$destdir$prefix/$rel")
done < <(cd "$stage$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
while IFS= read -r rel; do
    [[ -d $destdir$prefix/$rel ]] || made+=("$destdir$prefix/$rel")
done < <(cd "$stage$prefix" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort)

DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" || exit 1
printf '%s\n' "${files[@]}" >"$build/install_files.txt"
: >"$build/install_dirs.txt"
[[ ${#made[@]} -eq 0 ]] || printf '%s\n' "${made[@]}" >"$build/install_dirs.txt"
