#!/usr/bin/env bash
# The Debian package as a user gets it: builds the source for /usr in a scratch build, makes the
# package with `cpack -G DEB`, checks its files and its dependencies, installs it with
# `apt-get install ./ptpn98_VERSION_ARCH.deb`, starts the installed game on a private Xvfb,
# checks its window and its icon, closes it and expects exit code 0, and removes the package
# again (also when a step fails).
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
        -DCMAKE_INSTALL_PREFIX=/usr "${cmake_options[@]}" &&
    cmake --build "$scratch" -j "$jobs" --target ptpn98 ptpn98-headless ptpn98-crashbox z1o0_errmsg &&
    (cd "$scratch" && cpack -G DEB); } >"$log" 2>&1; then
    tail -n 40 "$log"
    fail "the package was not built"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$scratch/CMakeCache.txt")
deb=$scratch/ptpn98_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { ls "$scratch"; fail "no $(basename "$deb") in $scratch"; }
echo "package: $(basename "$deb")"

# Its files: the executables, the outside components in LIBDIR/ptpn98, the desktop entry and
# icons, the window's icon and the manual pages.
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
multiarch=$(gcc -print-multiarch 2>/dev/null || true)
libdir=/usr/lib${multiarch:+/$multiarch}
expected=(/usr/bin/ptpn98 /usr/bin/ptpn98-headless /usr/bin/ptpn98-crashbox
          "$libdir/ptpn98/Z1O0ER50.DLL" "$libdir/ptpn98/Z1O0REF.HLP"
          /usr/share/applications/ptpn98.desktop
          /usr/share/ptpn98/icons/Z1o0dflt-16.png /usr/share/ptpn98/icons/Z1o0dflt-32.png
          /usr/share/man/man6/ptpn98.6 /usr/share/man/man1/ptpn98-headless.1)
for s in 16 32 48 64 128 256; do expected+=("/usr/share/icons/hicolor/${s}x${s}/apps/ptpn98.png"); done
for f in "${expected[@]}"; do
    grep -Fxq -- "$f" <<<"$contents" || { echo "$contents"; fail "the package has no $f"; }
done
echo "package files: all ${#expected[@]} there"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_names=" $(sed 's/([^)]*)//g; s/,/ /g' <<<"$depends" | tr -s ' ') "
for p in libqt6widgets6 libqt6gui6 libqt6core6 libfreetype6 libpng16-16 xfonts-base fonts-ipafont-mincho fonts-unifont; do
    [[ $depends_names == *" $p "* ]] || fail "Depends does not name $p"
done

# Installs it, once no other test installs one: apt and dpkg take one install at a time, and
# this test leaves the machine as it found it.
exec 9>/tmp/ptpn98-package-test.lock
flock -w 900 9 || fail "another package test held the lock for 15 minutes"
if dpkg-query -W -f='${Status}' ptpn98 2>/dev/null | grep -q ' installed$'; then
    echo "SKIP: a ptpn98 package is installed already; the test does not replace it"
    exit 77
fi
if [[ -e /usr/bin/ptpn98 ]]; then
    echo "SKIP: /usr/bin/ptpn98 is there already; the test does not replace it"
    exit 77
fi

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
[[ -x /usr/bin/ptpn98 ]] || fail "/usr/bin/ptpn98 was not installed"
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' ptpn98)"

# Every library the installed executables load comes from a package the package depends on.
for exe in /usr/bin/ptpn98 /usr/bin/ptpn98-headless /usr/bin/ptpn98-crashbox; do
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
/usr/bin/ptpn98 >"$work/stdout" 2>"$work/stderr" </dev/null &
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

remove_package
[[ ! -e /usr/bin/ptpn98 ]] || fail "/usr/bin/ptpn98 is still there after apt-get remove"
echo "removed"
echo "PASS"
