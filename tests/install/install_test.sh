#!/usr/bin/env bash
# The installed tree finds its outside components with no registry written by hand: installs
# the build with `cmake --install` into a scratch prefix, puts the headless error demonstration
# beside the installed game and runs it from there with an empty registry; the report must show
# the message library's text and F1 must open the help file's topic. The same after the prefix
# has been moved. A registry value, when present, still wins; and without the installed
# components the report shows the number line alone, so nothing outside the prefix was used.
#
# install_test.sh --cmake CMAKE --build DIR --bindir BIN --component-dir DIR [--game NAME]
#                 --demo PROGRAM
#
# BIN and the component folder are the install's, relative to the prefix; NAME is the game's
# executable, expected in BIN.
set -uo pipefail

cmake=""
build=""
bindir=""
component_dir=""
game=""
demo=""
while [[ $# -gt 0 ]]; do
    case $1 in
        --cmake) cmake=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --bindir) bindir=$2; shift 2 ;;
        --component-dir) component_dir=$2; shift 2 ;;
        --game) game=$2; shift 2 ;;
        --demo) demo=$2; shift 2 ;;
        *) echo "install_test: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z $cmake || -z $build || -z $bindir || -z $component_dir || -z $demo ]]; then
    echo "install_test: need --cmake, --build, --bindir, --component-dir and --demo" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/out"
: >"$out"

fail() {
    echo "FAIL: $*"
    echo "--- last run's output"
    cat "$out"
    exit 1
}

# run_demo PREFIX [--zorix DIR]: the demonstration from PREFIX's bin folder, with a registry
# that starts empty.
run_demo() {
    local prefix=$1
    shift
    export Z1O0_REGISTRY="$work/registry"
    rm -f "$Z1O0_REGISTRY"
    local status=0
    (cd "$work" && "$prefix/$bindir/$(basename "$demo")" "$@") >"$out" 2>&1 || status=$?
    [[ $status -eq 0 ]] || fail "the demonstration in $prefix ended with status $status"
    grep -Fxq -- "text: HELLO FROM THE DEMO" "$out" || fail "no demonstration run in $prefix"
    grep -Fxq -- "text: Demo [40行]:エラー[5]" "$out" || fail "no number line in $prefix"
}

library_text="引数の値が正しくありません"
help_title="エラー 5：$library_text"

expect_components() {
    grep -Fxq -- "text: $library_text" "$out" || fail "$1: no text of the message library"
    grep -Fxq -- "box: $help_title" "$out" || fail "$1: F1 opened no help at error 5"
}

expect_number_alone() {
    grep -Fq -- "$library_text" "$out" && fail "$1: the message library's text was found"
    grep -q '^box: ' "$out" && fail "$1: a help box was shown"
    return 0
}

prefix="$work/prefix"
env -u DESTDIR "$cmake" --install "$build" --prefix "$prefix" >"$out" 2>&1 || fail "cmake --install failed"
for file in Z1O0ER50.DLL Z1O0REF.HLP; do
    [[ -f $prefix/$component_dir/$file ]] || fail "$file is not installed in $component_dir"
done
if [[ -n $game ]]; then
    [[ -x $prefix/$bindir/$game ]] || fail "the game $game is not installed in $bindir"
fi
# The demonstration stands where the installed game stands.
cp "$demo" "$prefix/$bindir/" || fail "cannot copy the demonstration into $bindir"

run_demo "$prefix"
expect_components "installed"

# A moved prefix still finds its own components.
moved="$work/moved/somewhere else"
mkdir -p "$(dirname "$moved")"
mv "$prefix" "$moved" || fail "cannot move the prefix"
run_demo "$moved"
expect_components "moved"

# A registry value wins over the installed components: here a folder whose help file has a
# topic of its own and that holds no message library.
other="$work/other"
mkdir -p "$other"
printf '#5\nOther help for five\n' >"$other/Z1O0REF.HLP"
run_demo "$moved" --zorix "$other/"
grep -Fq -- "$library_text" "$out" && fail "value naming another folder: the installed library was used"
grep -Fxq -- "box: Other help for five" "$out" || fail "value naming another folder: its help was not used"

# Without the installed components nothing else is found.
rm -f "$moved/$component_dir/Z1O0ER50.DLL" "$moved/$component_dir/Z1O0REF.HLP"
run_demo "$moved"
expect_number_alone "components removed"

echo "PASS"
