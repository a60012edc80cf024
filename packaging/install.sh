#!/usr/bin/env bash
# Installs a build with `cmake --install` and records in the build folder what the install puts
# there: install_files.txt (every file) and install_dirs.txt (the folders it makes), so that
# packaging/uninstall.sh removes those files, then those folders once they are empty, and
# nothing else. The records come from the same install into a scratch folder, not from the
# build's install_manifest.txt, which every `cmake --install` of the build (a test's too)
# overwrites. DESTDIR is honoured as `cmake --install` honours it.
#
# Installed again into the same prefix, it first removes what the last install from this build
# put there and this one no longer has (a desktop entry or manual page under an older name),
# and keeps the folders that install made in the record, so that the uninstall still removes
# them.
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
root=$destdir$prefix
files=()
dirs=()
made=()
while IFS= read -r rel; do
    files+=("$root/$rel")
done < <(cd "$stage$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
while IFS= read -r rel; do
    dirs+=("$root/$rel")
    [[ -d $root/$rel ]] || made+=("$root/$rel")
done < <(cd "$stage$prefix" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort)

# What the last install from this build left in this prefix: files this install does not have
# go, then those of its folders that this install does not use, once empty (deepest first);
# the folders it made that stay are still this install's to remove.
if [[ -f $build/install_files.txt ]]; then
    while IFS= read -r file; do
        [[ $file == "$root"/* ]] || continue
        printf '%s\n' "${files[@]}" | grep -Fxq -- "$file" && continue
        if [[ -f $file || -L $file ]]; then
            rm -f -- "$file" && echo "removed $file (no longer installed)"
        fi
    done <"$build/install_files.txt"
fi
if [[ -f $build/install_dirs.txt ]]; then
    while IFS= read -r dir; do
        [[ $dir == "$root"/* && -d $dir ]] || continue
        if printf '%s\n' "${dirs[@]}" | grep -Fxq -- "$dir"; then
            made+=("$dir")
        elif rmdir -- "$dir" 2>/dev/null; then
            echo "removed $dir/ (no longer installed)"
        else
            made+=("$dir")
        fi
    done < <(LC_ALL=C sort -r "$build/install_dirs.txt")
fi

DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" || exit 1
printf '%s\n' "${files[@]}" >"$build/install_files.txt"
: >"$build/install_dirs.txt"
[[ ${#made[@]} -eq 0 ]] || printf '%s\n' "${made[@]}" | LC_ALL=C sort -u >"$build/install_dirs.txt"
