#!/usr/bin/env bash
# Installs a build into a scratch prefix with packaging/install.sh, checks the installed tree
# (exactly the program's files: executables, message library and help file, desktop entry,
# AppStream metadata, desktop icons at six sizes, the window's icon, compressed manual pages),
# installs it again over what an older install left (files under older names go, the folders
# stay recorded), runs the installed runner, then uninstalls with packaging/uninstall.sh and
# checks that only what was there before is left.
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
    share/applications/other.desktop share/applications/io.github.ptpn98.Ptpn98.desktop
    share/metainfo/io.github.ptpn98.Ptpn98.metainfo.xml
    share/man/man1/ptpn98-crashbox.1.gz share/man/man1/ptpn98-headless.1.gz share/man/man6/ptpn98.6.gz
    share/ptpn98/icons/Z1o0dflt-16.png share/ptpn98/icons/Z1o0dflt-32.png
)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/ptpn98.png"); done
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
expect_installed_files() {
    local installed
    installed=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    if [[ $installed != "$wanted" ]]; then
        diff <(echo "$wanted") <(echo "$installed")
        fail "$1: the installed files are not the program's files (< missing, > not expected)"
    fi
}
expect_installed_files "install"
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

# The desktop entry and the AppStream metadata: one ID, a Latin name beside the Japanese one.
id=io.github.ptpn98.Ptpn98
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
# KEY VALUE: lines the desktop entry must have.
entry_lines=(
    "Name Potapenumahoise"
    "Name[ja] ぽ た ぺ ぬ ま ほ い せ"
    "Comment[ja] 簡 単 ？  迷 路 パ ズ ル"
    "Exec ptpn98"
    "Icon ptpn98"
    "Categories Game;LogicGame;"
)
for line in "${entry_lines[@]}"; do
    key=${line%% *}
    grep -Fxq -- "$key=${line#* }" "$entry" || fail "the desktop entry has no $key=${line#* }"
done
for key in Comment Keywords 'Keywords[ja]'; do
    grep -q "^${key/\[/\\[}=." "$entry" || fail "the desktop entry has no $key"
done
grep -Fq "<id>$id</id>" "$metainfo" || fail "the metadata's component ID is not $id"
grep -Fq "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"
grep -Fq "<name>Potapenumahoise</name>" "$metainfo" || fail "the metadata's name is not Potapenumahoise"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
    echo "desktop entry: valid"
else
    echo "desktop entry: desktop-file-validate is not installed, not validated"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net --no-color "$metainfo" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log"; fail "appstreamcli rejects the metadata"; }
    echo "AppStream metadata: valid"
else
    echo "AppStream metadata: appstreamcli is not installed, not validated"
fi

# The manual pages are compressed as Debian compresses them (no name or time stamp inside) and
# format without a warning.
pages=(share/man/man6/ptpn98.6.gz share/man/man1/ptpn98-headless.1.gz share/man/man1/ptpn98-crashbox.1.gz)
for page in "${pages[@]}"; do
    gzip -tq "$prefix/$page" || fail "$page is not gzip data"
    # The header's flags (byte 3) name no file name, and its time (bytes 4 to 7) is 0.
    header=$(od -An -tu1 -j3 -N5 "$prefix/$page" | tr -s ' ')
    [[ $header == " 0 0 0 0 0" ]] || fail "$page has a name or a time in its gzip header:$header"
done
if command -v groff >/dev/null 2>&1; then
    for page in "${pages[@]}"; do
        warnings=$(zcat "$prefix/$page" | groff -man -K utf8 -Tutf8 -ww -z 2>&1)
        [[ -z $warnings ]] || fail "$page: $warnings"
        name=$(basename "$page" .gz)
        name_line=$(zcat "$prefix/$page" | groff -man -K utf8 -Tutf8 -P-cbou 2>/dev/null | grep -A1 -x NAME | tail -n 1)
        [[ $name_line =~ ^\ +${name%.*}\ -\  ]] || fail "$page: its NAME line is '$name_line'"
    done
    echo "manual pages: format cleanly"
fi

# Installed again over what an older install from this build left: its desktop entry and manual
# page under older names and a folder of its own go; what this install has stays, the user's
# file too, and the folders this build's install made stay recorded for the uninstall.
mkdir -p "$prefix/share/ptpn98-old"
for old in share/applications/ptpn98.desktop share/man/man6/ptpn98.6 share/ptpn98-old/notes; do
    echo old >"$prefix/$old"
    echo "$prefix/$old" >>"$build/install_files.txt"
done
echo "$prefix/share/ptpn98-old" >>"$build/install_dirs.txt"
bash "$source_dir/packaging/install.sh" "$build" "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "the second install failed"; }
[[ ! -e $prefix/share/ptpn98-old ]] || fail "the older install's own folder is still there"
expect_installed_files "second install"
echo "installed again: the older install's files are gone"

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
