# Shared by the real-window tests: a private X server without a screen, and the ways to drive
# a program's window on it. Source it from bash. There is no window manager on that server (unless
# start_openbox starts one), so windows get no frame and nothing closes them but the client
# message that a manager sends.

# Starts Xvfb on a display number that the server picks itself (-displayfd without a number:
# the first free one, so servers started side by side never meet on one) and waits until the
# display answers a client; sets DISPLAY and XVFB_PID. Returns 1 (with XVFB_ERROR) when no
# server can be started. -noreset: a server whose last client leaves resets and meanwhile
# refuses connections, and the tests' own clients (xdotool, xdpyinfo) come and go. The screen is
# 1024x768, or the WxHxDEPTH that XVFB_SCREEN names.
start_xvfb() {
    XVFB_ERROR=""
    local tool
    for tool in Xvfb xdpyinfo; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            XVFB_ERROR="$tool is not installed"
            return 1
        fi
    done
    local number_file log number="" i
    number_file=$(mktemp)
    log=$(mktemp)
    # The server writes its number to the descriptor once it accepts clients.
    Xvfb -displayfd 3 -noreset -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
    XVFB_PID=$!
    for ((i = 0; i < 300; i++)); do
        number=$(<"$number_file")
        [[ -n $number ]] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    if [[ ! $number =~ ^[0-9]+$ ]]; then
        if kill -0 "$XVFB_PID" 2>/dev/null; then
            XVFB_ERROR="Xvfb told no display number within 15 s"
        else
            XVFB_ERROR="Xvfb ended before it took a display: $(xvfb_fatal_error "$log")"
        fi
        stop_xvfb
        rm -f "$number_file" "$log"
        return 1
    fi
    for ((i = 0; i < 150; i++)); do
        if xdpyinfo -display ":$number" >/dev/null 2>&1; then
            rm -f "$number_file" "$log"
            export DISPLAY=":$number"
            # Qt takes the X server given here, nothing else.
            unset WAYLAND_DISPLAY QT_QPA_PLATFORM
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$XVFB_PID" 2>/dev/null; then
        XVFB_ERROR="display :$number of Xvfb did not answer xdpyinfo within 15 s"
    else
        XVFB_ERROR="Xvfb on display :$number ended: $(xvfb_fatal_error "$log")"
    fi
    stop_xvfb
    rm -f "$number_file" "$log"
    return 1
}

# xvfb_fatal_error LOG: the reason the server gave for ending (the line after "Fatal server
# error"), else the log's last line that says something.
xvfb_fatal_error() {
    local reason
    reason=$(sed -n '/Fatal server error/{n;s/^(EE) *//;p;q}' "$1")
    [[ -n $reason ]] || reason=$(grep -v '^(EE) *$' "$1" | tail -n 1)
    echo "${reason:-no message}"
}

# begin_window_test: starts the private X server (or exits 77, skipped, when there is none),
# makes the scratch folder WORK (removed at exit with the server) and the environment a Qt
# program needs there. Leaks inside Qt and fontconfig are not the program's; the sanitizer build
# reports the rest.
begin_window_test() {
    if ! start_xvfb; then
        echo "SKIP: no X server for the window test: $XVFB_ERROR"
        exit 77
    fi
    work=$(mktemp -d)
    trap 'stop_xvfb; rm -rf "$work"' EXIT
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
}

# fail_with_output MESSAGE: ends a window test with MESSAGE and what the program wrote to
# $work/stdout and $work/stderr.
fail_with_output() {
    echo "FAIL: $*"
    echo "--- standard output"
    cat "$work/stdout"
    echo "--- standard error"
    cat "$work/stderr"
    exit 1
}

stop_xvfb() {
    if [[ -n ${XVFB_PID:-} ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}

# wait_for_window TITLE SECONDS: prints the id of the visible window with exactly that title.
wait_for_window() {
    local title=$1 seconds=$2 id i
    for ((i = 0; i < seconds * 10; i++)); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
        if [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# wait_for_line FILE LINE SECONDS: waits until FILE holds LINE as a whole line.
wait_for_line() {
    local file=$1 line=$2 seconds=$3 i
    for ((i = 0; i < seconds * 10; i++)); do
        grep -Fxq -- "$line" "$file" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# wait_for_exit PID SECONDS: sets EXIT_CODE to the process's status; returns 1 (and kills the
# process) when it is still running after SECONDS.
wait_for_exit() {
    local pid=$1 seconds=$2 i
    for ((i = 0; i < seconds * 10; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            EXIT_CODE=0
            wait "$pid" || EXIT_CODE=$?
            return 0
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
}

# send_close WINDOW: the window manager's close request (WM_DELETE_WINDOW), sent by the helper
# program that SEND_DELETE_WINDOW names.
send_close() {
    "$SEND_DELETE_WINDOW" "$1"
}

# start_openbox: runs the openbox window manager on the private X server (after
# begin_window_test), with the system's configuration only and its cache in WORK, so that a
# user's own settings change nothing and nothing is left behind; sets OPENBOX_PID and stops the
# manager at exit before the server. Exits 77 (skipped) when openbox or wmctrl is not installed;
# returns 1 when the manager does not answer as Openbox within 10 seconds.
start_openbox() {
    local tool
    for tool in openbox wmctrl; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    mkdir -p "$work/openbox/config" "$work/openbox/cache"
    XDG_CONFIG_HOME="$work/openbox/config" XDG_CACHE_HOME="$work/openbox/cache" \
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    trap 'stop_openbox; stop_xvfb; rm -rf "$work"' EXIT
    local i
    for ((i = 0; i < 100; i++)); do
        # The manager names itself on its check window once it manages the screen.
        wmctrl -m 2>/dev/null | grep -qx "Name: Openbox" && return 0
        kill -0 "$OPENBOX_PID" 2>/dev/null || break
        sleep 0.1
    done
    return 1
}

stop_openbox() {
    if [[ -n ${OPENBOX_PID:-} ]]; then
        kill "$OPENBOX_PID" 2>/dev/null || true
        wait "$OPENBOX_PID" 2>/dev/null || true
        OPENBOX_PID=""
    fi
}

# wait_for_shot FOLDER: prints the one screenshot (PNG) in FOLDER once it is there (3 seconds).
wait_for_shot() {
    local i files
    for ((i = 0; i < 30; i++)); do
        files=("$1"/*.png)
        if [[ -e ${files[0]} ]]; then
            echo "${files[0]}"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# wait_for_title WINDOW TEXT SECONDS: waits until the window's title holds TEXT.
wait_for_title() {
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        xdotool getwindowname "$1" 2>/dev/null | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

# wait_for_title_without WINDOW TEXT SECONDS: waits until the window's title no longer holds TEXT.
wait_for_title_without() {
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        xdotool getwindowname "$1" 2>/dev/null | grep -qF -- "$2" || return 0
        sleep 0.1
    done
    return 1
}

# wait_for_popup WINDOW SECONDS: prints the id of a popup of the program that owns WINDOW (a
# visible override-redirect window of its class, such as its open window menu) once there is
# one. Keys typed while it is up go to it.
wait_for_popup() {
    local class id i
    class=$(xprop -id "$1" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS([A-Z_]*) = "\([^"]*\)".*/\1/p')
    [[ -n $class ]] || return 1
    for ((i = 0; i < $2 * 10; i++)); do
        for id in $(xdotool search --onlyvisible --classname "^${class}\$" 2>/dev/null); do
            [[ $id == "$1" ]] && continue
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}
