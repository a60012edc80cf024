#!/usr/bin/env bash
# The statement loops natively and in the page, side by side: bench/statement_loops.cpp built
# for the real window (run on Qt's offscreen platform without a display) and for the page (run
# in headless Chromium, index.html?program=loops), interleaved round by round. Prints a table of
# the medians of every pass time per loop and side, and the page's time over the native one.
# Then, when WEB_BUILD_DIR/site is there, the time to the first picture from the deploy folder
# on two emulated networks (first_picture.js).
#   run.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [ROUNDS]
set -euo pipefail

[[ $# -ge 2 ]] || { echo "usage: run.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [ROUNDS]" >&2; exit 2; }
native=$1/bin/statement_loops
web=$2
rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
drivers=$(cd "$here/../../tests/web" && pwd)/node_modules
chromium=$(command -v chromium || true)
[[ -x $native ]] || { echo "run.sh: no $native; build the statement_loops target" >&2; exit 1; }
[[ -f $web/z1o0-statement-loops.js ]] || { echo "run.sh: no page loops in $web; build z1o0-statement-loops" >&2; exit 1; }
[[ -n $chromium && -d $drivers/puppeteer-core ]] || { echo "run.sh: needs Chromium and tests/web's driver (scripts/install-deps --test)" >&2; exit 1; }

out=$(mktemp -d)
trap 'kill "${server:-}" 2>/dev/null || true; rm -rf "$out"' EXIT
# The programs keep their registry and settings here, never in the user's home.
export HOME=$out/home XDG_CONFIG_HOME=$out/home/.config Z1O0_REGISTRY=$out/registry
mkdir -p "$XDG_CONFIG_HOME"
# The build folder by the deploy folder's server, which isolates the page: the program runs in
# its worker, as it does for a player.
serve() {
    python3 "$here/../../scripts/serve-web" "$1" --port 0 >"$out/server.log" 2>&1 &
    server=$!
    url=
    for _ in $(seq 50); do
        url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$out/server.log" | head -n 1 || true)
        [[ -n $url ]] && break
        sleep 0.1
    done
    [[ -n $url ]] || { echo "run.sh: the page's server did not start" >&2; cat "$out/server.log" >&2; exit 1; }
}
serve "$web"

if [[ -z ${DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then export QT_QPA_PLATFORM=offscreen; fi
for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    "$native" 2>/dev/null | sed 's/^loop /native /' >>"$out/lines"
    NODE_PATH=$drivers node "$here/page_loops.js" "$chromium" "${url}index.html?program=loops" |
        sed 's/^loop /page /' >>"$out/lines"
done

python3 - "$out/lines" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    side, name, ns = line.split()
    times.setdefault(name, {}).setdefault(side, []).append(float(ns))
labels = {
    "for_next": "empty FOR/NEXT iteration, written out",
    "calibration": "calibration pass (TIME$ digit, compare, assign, count)",
    "locate_print": 'LOCATE 20,10 : PRINT "X"; as statements',
    "cell_box": "LINE (x,y)-STEP(15,17),4,BF as a statement",
}
print("| loop | native (median) | page (median) | page / native |")
print("|---|---|---|---|")
for name in ("for_next", "calibration", "locate_print", "cell_box"):
    if name not in times:
        continue
    n = statistics.median(times[name].get("native", [float("nan")]))
    p = statistics.median(times[name].get("page", [float("nan")]))
    print("| %s | %.1f ns | %.1f ns | %.1f× |" % (labels[name], n, p, p / n))
PY

if [[ -f $web/site/index.html ]]; then
    kill "$server" 2>/dev/null || true
    serve "$web/site"
    echo
    NODE_PATH=$drivers node "$here/first_picture.js" "$chromium" "${url}?start-time=12:00:00" 3 | grep '^median'
fi
