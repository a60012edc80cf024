#!/usr/bin/env bash
# Installs a build into a scratch prefix with packaging/install.sh, checks the installed tree
# (exactly the program's files: executables, message library and help file, desktop entry,
# desktop icons at six sizes, the window's icon, manual pages), runs the installed runner, then
# uninstalls with packaging/uninstall.sh and checks that only what was there before is left.
#
#     install_uninstall_test.sh SOURCE_DIR BUILD_DIR LIBDIR
set -uo pipefail

if [[ $# -ne 3 ]]; then
    echo "usage: install_uninstall_test.sh SOURCE_DIR BUILD_DIR LIBDIR" >&2
    exit 2
fi
source_dir=$1
build=$2
libdir=$3

work=$(mktemp -d)
# The build's own record of an install (make install) is put back afterwards.
for f in install_files.txt install_dirs.txt; do
    [[ -f $build/$f ]] && cp -p "$build/$f" "$work/saved-$f"
done
restore() {
    for f in install_files.txt install_dirs.txt; do
        rm -f "$build/$f"
        [[ -f $work/saved-$f ]] && cp -p "$work/saved-$f" "$build/$f"
    done
    rm -rf "$work"
}
trap restore EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

prefix=$work/prefix
# Something of the user's that an uninstall must leave: a file beside the desktop entry and an
# empty folder that the install also uses.
mkdir -p "$prefix/share/applications" "$prefix/bin"
echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
before=$(cd "$prefix" && find . -mindepth 1 | sort)

bash "$source_dir/packaging/install.sh" "$build" "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "install failed"; }

sizes=(16 32 48 64 128 256)
expected=(
    bin/ptpn98 bin/ptpn98-crashbox bin/ptpn98-headless
    "$libdir/ptpn98/Z1O0ER50.DLL" "$libdir/ptpn98/Z1O0REF.HLP"
    share/applications/other.desktop share/applications/ptpn98.desktop
    share/man/man1/ptpn98-headless.1 share/man/man6/ptpn98.6
    share/ptpn98/icons/Z1o0dflt-16.png share/ptpn98/icons/Z1o0dflt-32.png
)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/ptpn98.png"); done
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [[ $installed != "$wanted" ]]; then
    diff <(echo "$wanted") <(echo "$installed")
    fail "the installed files are not the program's files (< missing, > not expected)"
fi
for f in bin/ptpn98 bin/ptpn98-crashbox bin/ptpn98-headless; do
    [[ -x $prefix/$f ]] || fail "$f is not executable"
done
echo "installed: ${#expected[@]} files"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
    local bytes
    read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
    [[ ${#bytes[@]} -eq 8 ]] || return 1
    echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}
for s in "${sizes[@]}"; do
    icon=$prefix/share/icons/hicolor/${s}x${s}/apps/ptpn98.png
    got=$(png_size "$icon")
    [[ $got == "${s}x${s}" ]] || fail "icon ${s}x${s} is ${got:-not a PNG}"
done
for s in 16 32; do
    got=$(png_size "$prefix/share/ptpn98/icons/Z1o0dflt-$s.png")
    [[ $got == "${s}x${s}" ]] || fail "window icon Z1o0dflt-$s.png is ${got:-not a PNG}"
done
echo "icons: ptpn98 at ${sizes[*]}, Z1o0dflt at 16 and 32"

entry=$prefix/share/applications/ptpn98.desktop
grep -qx 'Icon=ptpn98' "$entry" || fail "the desktop entry does not name the icon ptpn98"
grep -qx 'Exec=ptpn98' "$entry" || fail "the desktop entry does not start ptpn98"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
    echo "desktop entry: valid"
else
    echo "desktop entry: desktop-file-validate is not installed, not validated"
fi

# The manual pages format without a warning.
if command -v groff >/dev/null 2>&1; then
    for page in share/man/man6/ptpn98.6 share/man/man1/ptpn98-headless.1; do
        warnings=$(groff -man -K utf8 -Tutf8 -ww -z "$prefix/$page" 2>&1)
        [[ -z $warnings ]] || fail "$page: $warnings"
        name=$(basename "$page")
        name_line=$(groff -man -K utf8 -Tutf8 -P-cbou "$prefix/$page" 2>/dev/null | grep -A1 -x NAME | tail -n 1)
        [[ $name_line =~ ^\ +${name%.*}\ -\  ]] || fail "$page: its NAME line is '$name_line'"
    done
    echo "manual pages: format cleanly"
fi

# The installed runner needs nothing of the build: a short run ends with the closed window.
(cd "$work" && Z1O0_REGISTRY="$work/registry" \
    "$prefix/bin/ptpn98-headless" --max-seconds 2 >"$work/runner.out" 2>&1)
status=$?
last=$(tail -n 1 "$work/runner.out")
[[ $status -eq 0 && $last == "exit 0 statements "* ]] ||
    { cat "$work/runner.out"; fail "the installed runner ended with $status: $last"; }
echo "installed runner: $last"

bash "$source_dir/packaging/uninstall.sh" "$build" >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; fail "uninstall failed"; }
after=$(cd "$prefix" && find . -mindepth 1 | sort)
if [[ $after != "$before" ]]; then
    diff <(echo "$before") <(echo "$after")
    fail "the uninstall did not leave the prefix as it was (< gone, > left behind)"
fi
[[ ! -e $build/install_files.txt ]] || fail "the record of the uninstalled install is still there"
echo "uninstalled: the prefix is as it was"
echo "PASS"
