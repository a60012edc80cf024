#!/usr/bin/env bash
# The Debian package as a user gets it: builds the source for /usr (the programs in /usr/games)
# in a scratch build, makes the package with `cpack -G DEB`, checks its files and its
# dependencies, has lintian find no error or warning in it, installs it with
# `apt-get install ./ptpn98_VERSION-REVISION_ARCH.deb`, starts the installed game on a private
# Xvfb, checks its window and its icon, closes it and expects exit code 0, crashes it and
# expects the crash box helper from beside it, and removes the package again (also when a step
# fails).
#
#     deb_test.sh --source DIR --scratch DIR --helper SEND_DELETE_WINDOW [--jobs N] [CMAKE_OPTION]...
#
# Exit 77 (skipped) when the machine cannot install packages (no apt-get, not root and no
# password-less sudo), when a ptpn98 is installed already (the test would replace it), or when
# no X server can be started.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=""
scratch=""
SEND_DELETE_WINDOW=""
jobs=$(nproc 2>/dev/null || echo 2)
while [[ $# -gt 0 ]]; do
    case $1 in
        --source) source_dir=$2; shift 2 ;;
        --scratch) scratch=$2; shift 2 ;;
        --helper) SEND_DELETE_WINDOW=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        *) break ;;
    esac
done
cmake_options=("$@")
if [[ -z $source_dir || -z $scratch || -z $SEND_DELETE_WINDOW ]]; then
    echo "deb_test: need --source, --scratch and --helper" >&2
    exit 2
fi

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg >/dev/null 2>&1; then
    echo "SKIP: apt-get and dpkg are not there to install the package"
    exit 77
fi
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! sudo -n true 2>/dev/null; then
        echo "SKIP: installing the package needs root or password-less sudo"
        exit 77
    fi
    sudo=(sudo -n)
fi

fail() {
    echo "FAIL: $*"
    exit 1
}

# The package, made as `make deb` makes it.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "building the package in $scratch"
rm -f "$scratch"/ptpn98_*.deb
if ! { cmake -S "$source_dir" -B "$scratch" -DCMAKE_BUILD_TYPE=Release -DZ1O0_TESTS=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games "${cmake_options[@]}" &&
    cmake --build "$scratch" -j "$jobs" --target ptpn98 ptpn98-headless ptpn98-crashbox z1o0_errmsg &&
    (cd "$scratch" && cpack -G DEB); } >"$log" 2>&1; then
    tail -n 40 "$log"
    fail "the package was not built"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$scratch/CMakeCache.txt")
debs=("$scratch/ptpn98_${version}"-*"_$(dpkg --print-architecture).deb")
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { ls "$scratch"; fail "not one ptpn98_${version}-REVISION package in $scratch"; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Its files: the programs in /usr/games, the outside components in LIBDIR/ptpn98, the desktop
# entry, AppStream metadata and icons, the window's icon, the compressed manual pages, and the
# copyright file and changelog Debian asks for.
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
multiarch=$(gcc -print-multiarch 2>/dev/null || true)
libdir=/usr/lib${multiarch:+/$multiarch}
programs=(/usr/games/ptpn98 /usr/games/ptpn98-headless /usr/games/ptpn98-crashbox)
expected=("${programs[@]}"
          "$libdir/ptpn98/Z1O0ER50.DLL" "$libdir/ptpn98/Z1O0REF.HLP"
          /usr/share/applications/io.github.ptpn98.Ptpn98.desktop
          /usr/share/metainfo/io.github.ptpn98.Ptpn98.metainfo.xml
          /usr/share/ptpn98/icons/Z1o0dflt-16.png /usr/share/ptpn98/icons/Z1o0dflt-32.png
          /usr/share/man/man6/ptpn98.6.gz /usr/share/man/man1/ptpn98-headless.1.gz
          /usr/share/man/man1/ptpn98-crashbox.1.gz
          /usr/share/doc/ptpn98/copyright /usr/share/doc/ptpn98/changelog.Debian.gz)
for s in 16 32 48 64 128 256; do expected+=("/usr/share/icons/hicolor/${s}x${s}/apps/ptpn98.png"); done
for f in "${expected[@]}"; do
    grep -Fxq -- "$f" <<<"$contents" || { echo "$contents"; fail "the package has no $f"; }
done
grep -q '^/usr/bin/' <<<"$contents" && fail "the package has programs in /usr/bin, not /usr/games"
echo "package files: all ${#expected[@]} there"

# FIELD NAME...: the packages each relation field names. xfonts-base is an X font package,
# which Debian lets a package recommend but not depend on.
relations=(
    "Depends libqt6widgets6 libqt6gui6 libqt6core6 libfreetype6 libpng16-16 libsdl2-2.0-0 fonts-ipafont-mincho fonts-unifont"
    "Recommends xfonts-base"
)
for relation in "${relations[@]}"; do
    read -r field names <<<"$relation"
    value=$(dpkg-deb -f "$deb" "$field")
    echo "$field: $value"
    value_names=" $(sed 's/([^)]*)//g; s/,/ /g' <<<"$value" | tr -s ' ') "
    for p in $names; do
        [[ $value_names == *" $p "* ]] || fail "$field does not name $p"
    done
done
depends_names=" $(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/,/ /g' | tr -s ' ') "
[[ $depends_names != *" xfonts-base "* ]] || fail "Depends names the X font package xfonts-base"

# Debian's checker finds no error and no warning. The package's own overrides, each with its
# reason, are shown as O: lines; shown, they also count for the exit status 2, so the status
# tells only that lintian ran, and the E: and W: lines tell the rest.
command -v lintian >/dev/null 2>&1 || fail "lintian is not installed (scripts/install-deps --test installs it)"
lintian_status=0
lintian --fail-on error,warning --show-overrides "$deb" >"$log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$log"
[[ $lintian_status -eq 0 || $lintian_status -eq 2 ]] || fail "lintian did not run: status $lintian_status"
grep -q '^[EW]: ' "$log" && fail "lintian found errors or warnings in $(basename "$deb")"
echo "lintian: no error, no warning"

# Installs it, once no other test installs one: apt and dpkg take one install at a time, and
# this test leaves the machine as it found it.
exec 9>/tmp/ptpn98-package-test.lock
flock -w 900 9 || fail "another package test held the lock for 15 minutes"
if dpkg-query -W -f='${Status}' ptpn98 2>/dev/null | grep -q ' installed$'; then
    echo "SKIP: a ptpn98 package is installed already; the test does not replace it"
    exit 77
fi
for program in /usr/bin/ptpn98 "${programs[@]}"; do
    if [[ -e $program ]]; then
        echo "SKIP: $program is there already; the test does not replace it"
        exit 77
    fi
done

installed=0
remove_package() {
    if [[ $installed -eq 1 ]]; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq -o DPkg::Lock::Timeout=300 ptpn98 \
            </dev/null >"$log" 2>&1 || cat "$log"
        installed=0
    fi
}
trap 'remove_package; rm -f "$log"' EXIT

installed=1
if ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" \
    </dev/null >"$log" 2>&1; then
    cat "$log"
    fail "apt-get install $(basename "$deb") failed"
fi
for program in "${programs[@]}"; do
    [[ -x $program ]] || fail "$program was not installed"
done
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' ptpn98)"

# Every library the installed executables and the message library load comes from a package
# the package depends on.
for exe in "${programs[@]}" "$libdir/ptpn98/Z1O0ER50.DLL"; do
    paths=$(ldd "$exe")
    for soname in $(objdump -p "$exe" | awk '$1 == "NEEDED" {print $2}'); do
        # The dynamic loader itself has no "=>" line; it is libc6's.
        library=$(awk -v name="$soname" '$1 == name && $2 == "=>" {print $3}' <<<"$paths")
        [[ -n $library ]] || continue
        [[ $library == /* ]] || fail "$exe needs $soname, which is not found"
        owner=$({ dpkg -S "$library" || dpkg -S "$(readlink -f "$library")"; } 2>/dev/null | head -n 1)
        owner=${owner%%:*}
        [[ -n $owner ]] || fail "$exe needs $library, which no package holds"
        [[ $depends_names == *" $owner "* ]] || fail "$exe needs $library of $owner, which Depends does not name"
    done
done
echo "libraries: each one an executable needs is of a package that Depends names"

# The game's window, on a server started once the install is done.
# shellcheck source=tests/window/xvfb_lib.sh
source "$here/../window/xvfb_lib.sh"
begin_window_test
trap 'remove_package; stop_xvfb; rm -rf "$work"; rm -f "$log"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" Z1O0_REGISTRY="$work/registry"
mkdir -p "$HOME"
/usr/games/ptpn98 >"$work/stdout" 2>"$work/stderr" </dev/null &
pid=$!
show_output() {
    echo "--- standard output"
    cat "$work/stdout"
    echo "--- standard error"
    cat "$work/stderr"
}
window=$(wait_for_window ptpn98 10) || { show_output; fail "the installed game opened no window titled ptpn98"; }
echo "window $window on $DISPLAY"
# The window shows the runtime's icon, found in the installed data folder.
if command -v xprop >/dev/null 2>&1; then
    icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null)
    grep -q 'Icon (32 x 32)' <<<"$icon" || { show_output; fail "the window has no 32 by 32 icon"; }
    echo "window icon: 32 by 32 there"
fi
send_close "$window"
wait_for_exit "$pid" 10 || { show_output; fail "the installed game did not end after the close request"; }
[[ $EXIT_CODE -eq 0 ]] || { show_output; fail "the installed game ended with $EXIT_CODE, not 0"; }
echo "closed: exit code 0"

# A crash: the crash filter starts the box helper from the game's own folder, /usr/games, and
# the game dies of the signal once the box is closed.
ulimit -c 0
/usr/games/ptpn98 >"$work/stdout" 2>"$work/stderr" </dev/null &
pid=$!
wait_for_window ptpn98 10 >/dev/null || { show_output; fail "the installed game opened no window for the crash"; }
kill -SEGV "$pid"
box=""
for ((i = 0; i < 100; i++)); do
    box=$(xdotool search --onlyvisible --class ptpn98-crashbox 2>/dev/null | head -n 1)
    [[ -n $box ]] && break
    sleep 0.1
done
[[ -n $box ]] || { show_output; fail "no crash box appeared after SIGSEGV"; }
box_pid=$(xdotool getwindowpid "$box" 2>/dev/null)
box_exe=$(readlink "/proc/$box_pid/exe" 2>/dev/null)
[[ $box_exe == /usr/games/ptpn98-crashbox ]] || fail "the crash box is $box_exe, not /usr/games/ptpn98-crashbox"
echo "crash box: $box_exe"
xdotool key --window "$box" Return 2>/dev/null
xdotool keyup Return 2>/dev/null
wait_for_exit "$pid" 10 || { show_output; fail "the installed game did not end after its crash box closed"; }
[[ $EXIT_CODE -eq $((128 + 11)) ]] || { show_output; fail "the crashed game ended with $EXIT_CODE, not SIGSEGV"; }
echo "crashed: died of SIGSEGV after its box"

remove_package
for program in "${programs[@]}"; do
    [[ ! -e $program ]] || fail "$program is still there after apt-get remove"
done
echo "removed"
echo "PASS"
