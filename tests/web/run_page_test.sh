#!/usr/bin/env bash
# The page's tests: builds the web build (once, then incrementally) into BUILD/web, runs the
# headless runner for the reference pictures and text, serves the page on 127.0.0.1 and drives
# it in headless Chromium (page_test.js; touch_test.js on a phone and on a laptop's screen;
# texts_pad_test.js, the page's texts in English and Japanese and a gamepad), then
# the deploy folder by its own server (site_page_test.js) and as a host without headers that
# gets a new version (site_host_test.js). Exit 77 (skipped) when Emscripten,
# Chromium, Node or the driver (scripts/install-deps --test) is missing. RARE_SYMBOL_PICTURE
# draws the desktop's picture of the page z1o0-rare-symbol.
#   run_page_test.sh SOURCE_DIR BUILD_DIR HEADLESS_RUNNER RARE_SYMBOL_PICTURE
set -uo pipefail

[[ $# -eq 4 ]] || { echo "usage: run_page_test.sh SOURCE_DIR BUILD_DIR HEADLESS_RUNNER RARE_SYMBOL_PICTURE" >&2; exit 2; }
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
runner=$3
rare_symbol_picture=$4
here=$source_dir/tests/web

skip() {
    echo "run_page_test: skipped: $*"
    exit 77
}
command -v emcmake >/dev/null || skip "no Emscripten (emcmake)"
chromium=$(command -v chromium || true)
[[ -n $chromium ]] || skip "no Chromium"
command -v node >/dev/null || skip "no Node"
[[ -d $here/node_modules/puppeteer-core ]] || skip "no puppeteer-core in tests/web (scripts/install-deps --test)"
/usr/bin/python3 -c "import fontTools.subset" 2>/dev/null || skip "no fontTools (python3-fonttools)"
command -v dpkg-source >/dev/null || skip "no dpkg-source (dpkg-dev)"

web=$build_dir/web
out=$build_dir/test-output/web
rm -rf "$out"
mkdir -p "$out/reference" "$out/page"
export NODE_PATH=/usr/share/nodejs

# The web build, as make web makes it.
bash "$source_dir/scripts/build-freetype-web" "$web" || { echo "run_page_test: FreeType for the page failed" >&2; exit 1; }
freetype=$web/freetype/install
if ! emcmake cmake -S "$source_dir" -B "$web" -DCMAKE_BUILD_TYPE=Release \
    -DFREETYPE_LIBRARY="$freetype/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$freetype/include/freetype2" \
    >"$out/configure.log" 2>&1; then
    cat "$out/configure.log" >&2
    exit 1
fi
if ! cmake --build "$web" -j "$(nproc 2>/dev/null || echo 2)" --target ptpn98 ptpn98-in-page ptpn98_site ptpn98-pace z1o0-demo z1o0-early-box z1o0-rare-symbol z1o0-rare-symbol-in-page >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log" >&2
    exit 1
fi

# The runner and the browser keep their files here, never in the user's home (the build above
# keeps the user's Emscripten cache).
export HOME=$out/home XDG_CONFIG_HOME=$out/home/.config XDG_CACHE_HOME=$out/home/.cache XDG_DATA_HOME=$out/home/.local/share
unset XDG_PICTURES_DIR
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"

# The same program state on the headless backend: the same start time gives the same seed.
start_time=12:00:00
cat >"$out/reference/script.txt" <<'SCRIPT'
0.5 snapshot title
idle
snapshot prompt
copy-text prompt
copy-picture prompt
key 6
idle
snapshot turned
close
SCRIPT
if ! "$runner" --start-time "$start_time" --snapshot-dir "$out/reference" --script "$out/reference/script.txt" \
    >"$out/reference/runner.log" 2>&1; then
    echo "run_page_test: the headless runner failed:" >&2
    cat "$out/reference/runner.log" >&2
    exit 1
fi
if ! "$rare_symbol_picture" "$out/reference/rare-symbol.png" >"$out/reference/rare-symbol.log" 2>&1; then
    echo "run_page_test: the rare symbol picture failed:" >&2
    cat "$out/reference/rare-symbol.log" >&2
    exit 1
fi

# serve NAME DIR [serve-web's flags]: DIR by the deploy folder's server on a free port of this
# machine only; sets served_url to its address. The servers end with the script.
servers=()
trap 'kill "${servers[@]}" 2>/dev/null; wait "${servers[@]}" 2>/dev/null' EXIT
serve() {
    local name=$1 dir=$2 log="$out/$1-server.log"
    shift 2
    python3 "$source_dir/scripts/serve-web" "$dir" --port 0 "$@" >"$log" 2>&1 &
    servers+=($!)
    served_url=
    for _ in $(seq 50); do
        served_url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$log" | head -n 1)
        [[ -n $served_url ]] && return 0
        sleep 0.1
    done
    echo "run_page_test: the $name server did not start" >&2
    cat "$log" >&2
    exit 1
}

# The build folder, isolated as the deploy folder's server isolates it: the page's program then
# runs in its worker, as a player's does.
serve page "$web"
port=$(echo "$served_url" | grep -o '[0-9]*/$' | tr -d /)

# What the player downloads: the page, the program and its preloaded files (fonts, help),
# then the fonts fetched after the first picture.
total=0
for f in index.html page.js page.css texts_ja.js texts.js gamepad.js ptpn98.js ptpn98.wasm ptpn98.data fonts/ipam.ttf fonts/unifont_jp.otf; do
    total=$((total + $(stat -c %s "$web/$f")))
done
echo "figure page_files_bytes $total"
echo "figure preloaded_data_bytes $(stat -c %s "$web/ptpn98.data")"
echo "figure font_files_bytes $(cat "$web"/fonts/*.pcf "$web"/fonts/*.otf "$web"/fonts/*.ttf | wc -c)"

node "$here/page_test.js" "$chromium" "http://127.0.0.1:$port/index.html?start-time=$start_time" \
    "$out/reference" "$out/page" "$web" "http://127.0.0.1:$port/index.html?program=pace" \
    "http://127.0.0.1:$port/index.html?program=demo" "http://127.0.0.1:$port/index.html?program=early-box" \
    "http://127.0.0.1:$port/index.html?program=rare-symbol" "http://127.0.0.1:$port/index.html?program=rare-symbol-in-page&in-page"
status=$?
node "$here/touch_test.js" "$chromium" "http://127.0.0.1:$port/index.html?start-time=$start_time" "$runner" "$out/touch" || status=1
node "$here/texts_pad_test.js" "$chromium" "http://127.0.0.1:$port/index.html?start-time=$start_time" "$out/reference" || status=1

# The deploy folder as a static host serves it, by its own server on another free port.
serve site "$web/site"
site_url=$served_url
# The first download (what the first picture needs) and the fonts after it, as the folder
# serves them.
first=0
for f in "$web"/site/index.html.br "$web"/site/page.*.js.br "$web"/site/page.*.css.br "$web"/site/texts*.js.br \
    "$web"/site/gamepad.*.js.br "$web"/site/ptpn98.*.br; do
    first=$((first + $(stat -c %s "$f")))
done
later=$(cat "$web"/site/ipam.*.ttf.br "$web"/site/unifont_jp.*.otf.br | wc -c)
echo "figure first_download_brotli_bytes $first"
echo "figure later_download_brotli_bytes $later"
echo "figure site_download_brotli_bytes $((first + later))"
node "$here/site_page_test.js" "$chromium" "${site_url}?start-time=$start_time" "$out/reference" || status=1

# The folder on a host that sets no headers, and a new version of it put there: a copy of the
# folder is served, and the new version is the same build with another page script.
cp -a "$web/site" "$out/host"
mkdir -p "$out/build-new"
for f in "$web"/*.html "$web"/*.js "$web"/*.wasm "$web"/*.data "$web"/*.css "$web"/fonts; do ln -s "$f" "$out/build-new/"; done
rm "$out/build-new/page.js"
{ cat "$web/page.js"; echo "// a new version"; } >"$out/build-new/page.js"
python3 "$source_dir/scripts/make-web-site" "$out/build-new" "$source_dir" "$out/site-new" || status=1
serve host "$out/host" --no-isolation
host_url=$served_url
node "$here/site_host_test.js" "$chromium" "${host_url}?start-time=$start_time" "$out/host" "$out/site-new" "$out/reference" || status=1
exit $status
