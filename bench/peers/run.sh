#!/usr/bin/env bash
# The same four loops in this runtime, Matrix Brandy and yabasic, run interleaved on this machine
# in one run, and a table of the medians in nanoseconds a pass with the ratio to the fastest peer.
#
#     bench/peers/run.sh [BUILD_DIR]        (make bench-peers builds BUILD_DIR's benchmarks first)
#
# Method. This machine's speed drifts (by up to twice from one minute to the next), so no single
# time means anything: every round runs each loop of ours and then of each peer before the next
# loop starts, the table gives the median of the rounds (5, or BENCH_PEERS_ROUNDS) and the ratio
# of the medians, and a second table the spread of the rounds.
#
# Like with like: both sides read the same clock, run each statement with the work an
# interpreter's loop does around it, and write each loop in their own fastest way; a path of
# ours that only one loop of the game takes is labelled as such.
# - Ours: the loop's Google Benchmark inside a running program (real time per iteration, or per
#   item where the benchmark counts items: the FOR/NEXT passes count their statements). Every
#   statement runs with its prologue, which looks for events and pumps every eleventh statement
#   (a pump presents what was drawn), as the compiled game runs them:
#   - empty FOR/NEXT, written out (game_delay_bench BM_ForNextWrittenOut): each NEXT a statement
#     and BASIC's NEXT, as any FOR/NEXT of a compiled program runs.
#   - empty FOR/NEXT, the game's delay loop (BM_DelayPass): the one loop the game writes with
#     nothing between FOR and NEXT, whose NEXTs run in one call (rt::empty_for_next) that keeps
#     the pump countdown in a register: a special path, in its own row beside the written-out
#     one. The peers run an empty FOR/NEXT one way, so both rows show their same figure.
#   - calibration pass (qt_calibration_bench BM_CalibrationPass): on the real window's backend
#     on Qt's offscreen platform, so that TIME$ reads the system clock as the peers' does and the
#     pump asks Qt as in the shipped game. (calibration_bench measures the same pass on the
#     headless backend's virtual clock, which costs nothing to read; it is not compared here.)
#   - LOCATE + PRINT (screen_bench BM_LocatePrintStatements) and the cell box
#     (BM_LineFilledBoxStatement): the line register, then each statement with its prologue, on
#     the headless backend: they draw into the window's picture and its pumps present it to no
#     display, as Brandy on SDL's dummy driver draws into its screen and shows it nowhere.
#     (screen_bench's BM_LocatePrintOneCharacter and BM_LineFilledBox16x18 are the same calls
#     without the prologue; they are not compared here.)
#   A loop whose benchmark is missing from the build shows "no benchmark".
# - The peers (loops.bbc, loops.yab) are timed from outside on the wall clock. Each loop runs
#   for 1 pass (twice, the lower time kept) and for N; (t(N) - t(1)) / (N - 1) is the cost of a
#   pass, with the start-up, the set-up of the screen or window and the end cancelled out. For
#   the LOCATE and LINE loops, which sit in a FOR/NEXT, the same round's empty FOR/NEXT
#   iteration is taken off, so that they count the statement with the interpreter's work for it
#   as ours count the statements with their prologue. The calibration pass loops back as the
#   game's does, so its loop-back is part of it everywhere. A run counts only when the program
#   wrote its result file saying it ran all N passes; otherwise its cell reads "failed" and the
#   script exits 1, as it does when one of our benchmark programs fails.
# - Brandy runs with SDL's dummy video driver (no window); yabasic's LOCATE needs a curses screen,
#   which it gets on a pseudo-terminal (script), and its filled box needs a graphics window,
#   which it gets on an X server without a screen (Xvfb). A peer or tool that is missing makes
#   its cells "n/a" with the reason below the table.
# - The ratio is the fastest peer's median over ours: above 1, ours is that many times faster.
# N is chosen for about half a second a run here; BENCH_PEERS_SCALE multiplies it.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir=${1:-$root/build}
bin=$build_dir/bin
rounds=${BENCH_PEERS_ROUNDS:-5}
scale=${BENCH_PEERS_SCALE:-1}

loops=(for delay calibration locate box)
declare -A label=(
    [for]="empty FOR/NEXT iteration, written out"
    [delay]="empty FOR/NEXT iteration, the game's delay loop (special path: its NEXTs in one call)"
    [calibration]="calibration pass (TIME\$ digit, compare, assign, count), real clock"
    [locate]="LOCATE 20,10 : PRINT \"X\"; as statements"
    [box]="LINE (x,y)-STEP(15,17),4,BF as a statement"
)
# Ours: the program and the benchmark of each loop.
declare -A ours=(
    [for]="game_delay_bench BM_ForNextWrittenOut"
    [delay]="game_delay_bench BM_DelayPass"
    [calibration]="qt_calibration_bench BM_CalibrationPass"
    [locate]="screen_bench BM_LocatePrintStatements"
    [box]="screen_bench BM_LineFilledBoxStatement"
)
# A loop of ours that the peers write no other way than another: their figures are that one's.
declare -A peer_loop=([delay]=for)
peer_key() { echo "${peer_loop[$1]:-$1}"; }
peers=(brandy yabasic)
# Passes a long run makes, for about half a second each here.
declare -A passes=(
    [brandy.for]=40000000 [brandy.calibration]=300000 [brandy.locate]=1500000 [brandy.box]=1000000
    [yabasic.for]=5000000 [yabasic.calibration]=300000 [yabasic.locate]=100000 [yabasic.box]=150000
)

tmp=$(mktemp -d)
XVFB_PID=""
cleanup() {
    [[ -n $XVFB_PID ]] && stop_xvfb
    rm -rf "$tmp"
}
trap cleanup EXIT
# The programs keep their registry and settings here, never in the user's home.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config Z1O0_REGISTRY=$tmp/registry
mkdir -p "$XDG_CONFIG_HOME"

# Why a peer's loop cannot run here; empty when it can.
declare -A unavailable=()
notes=()
if ! command -v brandy >/dev/null; then
    for l in "${loops[@]}"; do unavailable[brandy.$l]="not installed"; done
    notes+=("Brandy: not installed (scripts/install-deps --bench)")
fi
if ! command -v yabasic >/dev/null; then
    for l in "${loops[@]}"; do unavailable[yabasic.$l]="not installed"; done
    notes+=("yabasic: not installed (scripts/install-deps --bench)")
else
    if ! command -v script >/dev/null; then
        unavailable[yabasic.locate]="no pseudo-terminal"
        notes+=("yabasic LOCATE: it positions the cursor only on a curses screen, and script is missing")
    fi
    # shellcheck source=../../tests/window/xvfb_lib.sh
    source "$root/tests/window/xvfb_lib.sh"
    if ! start_xvfb; then
        unavailable[yabasic.box]="no X server"
        notes+=("yabasic LINE: it draws only in a graphics window, and no X server starts ($XVFB_ERROR)")
        XVFB_PID=""
    fi
fi

# Seconds on the wall clock since the epoch, to the microsecond.
now() { echo "$EPOCHREALTIME"; }

# One run of a peer's loop; prints its seconds, or nothing when the run did not finish its passes.
run_peer() {
    local peer=$1 loop=$2 n=$3 result=$tmp/result start end
    rm -f "$result"
    start=$(now)
    case $peer in
        brandy)
            SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 \
                brandy -quit "$here/loops.bbc" -- "$loop" "$n" "$result" </dev/null >/dev/null 2>&1
            ;;
        yabasic)
            if [[ $loop == locate ]]; then
                TERM=xterm timeout 300 script -qec \
                    "yabasic $(printf '%q' "$here/loops.yab") $loop $n $(printf '%q' "$result")" \
                    /dev/null </dev/null >/dev/null 2>&1
            else
                timeout 300 yabasic "$here/loops.yab" "$loop" "$n" "$result" </dev/null >/dev/null 2>&1
            fi
            ;;
    esac
    end=$(now)
    [[ -f $result ]] || return 0
    awk -v loop="$loop" -v n="$n" '$1 == loop && $2 + 0 == n && $3 + 0 == n { ok = 1 } END { exit !ok }' \
        "$result" || return 0
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}

# A peer's nanoseconds a pass: the long run less the one-pass run; nothing when either failed.
measure_peer() {
    local peer=$1 loop=$2 n t1 t1b tn
    n=$(awk -v n="${passes[$peer.$loop]}" -v s="$scale" 'BEGIN { printf "%d\n", n * s < 2 ? 2 : n * s }')
    # The one-pass run is the lower of two: a start-up that waited on the machine only adds.
    t1=$(run_peer "$peer" "$loop" 1)
    t1b=$(run_peer "$peer" "$loop" 1)
    tn=$(run_peer "$peer" "$loop" "$n")
    [[ -n $t1 && -n $t1b && -n $tn ]] || return 0
    t1=$(awk -v a="$t1" -v b="$t1b" 'BEGIN { print a < b ? a : b }')
    awk -v a="$t1" -v b="$tn" -v n="$n" 'BEGIN { printf "%.3f\n", (b - a) * 1e9 / (n - 1) }'
}

# One of our benchmark programs; those of the real window (qt_*) on Qt's offscreen platform.
run_ours() {
    local program=$1
    shift
    if [[ $program == qt_* ]]; then
        QT_QPA_PLATFORM=offscreen "$bin/$program" "$@"
    else
        "$bin/$program" "$@"
    fi
}

# Ours: nanoseconds an iteration (or an item) from the benchmark's CSV; nothing when it failed.
measure_ours() {
    local program=$1 name=$2
    if ! run_ours "$program" --benchmark_filter="^${name}\$" --benchmark_format=csv \
        >"$tmp/ours.csv" 2>"$tmp/ours.err"; then
        # A program that failed (one that ended early says so on stderr) gives no figure.
        tail -n 2 "$tmp/ours.err" | sed "s|^|bench-peers: $program: |" >&2
        return 0
    fi
    awk -F, -v name="\"$name\"" '
        $1 == "name" { for (i = 1; i <= NF; ++i) col[$i] = i; next }
        $1 == name && $col["error_occurred"] == "" {
            items = $col["items_per_second"]
            if (items != "") { printf "%.3f\n", 1e9 / items; exit }
            unit = $col["time_unit"]
            f = unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1
            printf "%.3f\n", $col["real_time"] * f
            exit
        }' "$tmp/ours.csv"
}

has_benchmark() {
    local program=$1 name=$2
    [[ -x $bin/$program ]] || return 1
    run_ours "$program" --benchmark_list_tests --benchmark_filter="^${name}\$" 2>/dev/null | grep -qx "$name"
}

declare -A samples=()  # "loop.who" -> space-separated figures, one a round
declare -A failed=()
for l in "${loops[@]}"; do
    read -r program name <<<"${ours[$l]}"
    has_benchmark "$program" "$name" || unavailable[ours.$l]="no benchmark"
done

for ((round = 1; round <= rounds; ++round)); do
    echo "bench-peers: round $round of $rounds" >&2
    declare -A empty_loop=()
    for l in "${loops[@]}"; do
        if [[ -z ${unavailable[ours.$l]:-} ]]; then
            read -r program name <<<"${ours[$l]}"
            v=$(measure_ours "$program" "$name")
            if [[ -n $v ]]; then samples[$l.ours]+="$v "; else failed[$l.ours]=1; fi
        fi
        # The peers' figures of a loop they write as another are that one's, taken there.
        [[ -z ${peer_loop[$l]:-} ]] || continue
        for p in "${peers[@]}"; do
            [[ -z ${unavailable[$p.$l]:-} ]] || continue
            v=$(measure_peer "$p" "$l")
            if [[ -z $v ]]; then
                failed[$l.$p]=1
                continue
            fi
            if [[ $l == for ]]; then
                empty_loop[$p]=$v
            elif [[ $l == locate || $l == box ]]; then
                if [[ -z ${empty_loop[$p]:-} ]]; then
                    failed[$l.$p]=1
                    continue
                fi
                v=$(awk -v a="$v" -v b="${empty_loop[$p]}" 'BEGIN { printf "%.3f\n", a - b }')
            fi
            samples[$l.$p]+="$v "
        done
    done
    unset empty_loop
done

median() {
    tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
show_ns() {
    awk -v v="$1" 'BEGIN { if (v >= 1000) printf "%.2f µs\n", v / 1000; else printf "%.1f ns\n", v }'
}
# The cell of one loop and one runner: its median, or why there is none.
cell() {
    local key=$1 who=$2
    [[ $who == ours ]] || key=$(peer_key "$key")
    if [[ -n ${unavailable[$who.$key]:-} ]]; then
        [[ $who == ours ]] && echo "${unavailable[$who.$key]}" || echo "n/a"
    elif [[ -n ${failed[$key.$who]:-} ]]; then
        echo "failed"
    else
        show_ns "$(median "${samples[$key.$who]:-}")"
    fi
}

echo
echo "| loop | ours (median) | Brandy | yabasic | ratio to the fastest peer |"
echo "|---|---|---|---|---|"
status=0
for l in "${loops[@]}"; do
    ours_ns=""
    if [[ -z ${unavailable[ours.$l]:-} && -z ${failed[$l.ours]:-} ]]; then ours_ns=$(median "${samples[$l.ours]:-}"); fi
    fastest=""
    pk=$(peer_key "$l")
    for p in "${peers[@]}"; do
        [[ -z ${unavailable[$p.$pk]:-} && -z ${failed[$pk.$p]:-} ]] || continue
        m=$(median "${samples[$pk.$p]:-}")
        if [[ -z $fastest ]] || awk -v a="$m" -v b="$fastest" 'BEGIN { exit !(a < b) }'; then fastest=$m; fi
    done
    ratio="—"
    if [[ -n $ours_ns && -n $fastest ]]; then
        ratio=$(awk -v p="$fastest" -v o="$ours_ns" 'BEGIN { printf "%.1f×\n", p / o }')
    fi
    echo "| ${label[$l]} | $(cell "$l" ours) | $(cell "$l" brandy) | $(cell "$l" yabasic) | $ratio |"
    [[ -z ${failed[$l.ours]:-} ]] || status=1
    for p in "${peers[@]}"; do [[ -z ${failed[$pk.$p]:-} ]] || status=1; done
done
echo
echo "Medians of $rounds interleaved rounds; the ratio is the fastest peer's time over ours."
echo "Ours run each statement with its prologue inside a running program; the calibration pass"
echo "reads the system clock (the real window's backend, offscreen); the peers write the empty"
echo "FOR/NEXT one way, so both of its rows show the same peer figures."
# The spread of the rounds, as this machine's speed drifts.
spread() {
    local key=$1 who=$2
    [[ $who == ours ]] || key=$(peer_key "$key")
    if [[ -n ${unavailable[$who.$key]:-} || -n ${failed[$key.$who]:-} || -z ${samples[$key.$who]:-} ]]; then
        echo "—"
        return
    fi
    local sorted
    sorted=$(tr ' ' '\n' <<<"${samples[$key.$who]}" | grep -v '^$' | sort -g)
    echo "$(show_ns "$(head -n 1 <<<"$sorted")") – $(show_ns "$(tail -n 1 <<<"$sorted")")"
}
echo
echo "| loop | ours (lowest–highest round) | Brandy | yabasic |"
echo "|---|---|---|---|"
for l in "${loops[@]}"; do
    echo "| ${label[$l]} | $(spread "$l" ours) | $(spread "$l" brandy) | $(spread "$l" yabasic) |"
done
for note in "${notes[@]}"; do echo "n/a: $note"; done
if [[ $status -ne 0 ]]; then
    echo "bench-peers: a run failed (a benchmark that ended early, or a peer that did not run all its passes)" >&2
fi
exit $status
