#!/usr/bin/env bash
# Removes what packaging/install.sh installed from a build: every file of its
# install_files.txt, then the folders of its install_dirs.txt that are empty by then (deepest
# first). Folders that were there before the install stay, empty or not.
#
#     packaging/uninstall.sh BUILD_DIR
set -uo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: packaging/uninstall.sh BUILD_DIR" >&2
    exit 2
fi
files=$1/install_files.txt
dirs=$1/install_dirs.txt
if [[ ! -f $files ]]; then
    echo "uninstall: no $files: nothing is installed from this build" >&2
    exit 1
fi

failed=0
while IFS= read -r file || [[ -n $file ]]; do
    [[ -z $file ]] && continue
    if [[ $file != /* ]]; then
        echo "uninstall: skipping '$file': not an absolute path" >&2
        continue
    fi
    if [[ -e $file || -L $file ]]; then
        if rm -f -- "$file"; then echo "removed $file"; else failed=1; fi
    fi
done <"$files"

if [[ -f $dirs ]]; then
    # Reverse order puts a folder after everything inside it.
    while IFS= read -r dir; do
        [[ -n $dir && $dir == /* && -d $dir ]] || continue
        rmdir -- "$dir" 2>/dev/null && echo "removed $dir/"
    done < <(LC_ALL=C sort -r "$dirs")
fi

if [[ $failed -ne 0 ]]; then
    echo "uninstall: some files could not be removed" >&2
    exit 1
fi
rm -f -- "$files" "$dirs"
