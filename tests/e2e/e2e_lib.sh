# Shared steps of the end-to-end tests: a private X server, the client under it, and waiting.
# Sourced by tests/e2e/test_*.sh; every process started here is ended by its process id.

E2E_PIDS=()
# Processes whose children are ended with them (the accessibility bus launcher starts its bus).
E2E_PARENTS=()
# The client's preferences and log in the test's home.
E2E_PREFERENCES="$XDG_CONFIG_HOME/Morvane/Orvalis.conf"
E2E_CLIENT_LOG="$XDG_DATA_HOME/Morvane/Orvalis/kyv_app.log"
# The process ids of PID's children, their children and so on.
e2e_descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        echo "$child"
        e2e_descendants "$child"
    done
}
# Files and folders outside the test's home that a test made (an administrator's policy, a short temporary
# folder): removed however it ends.
E2E_REMOVE=()
# Whether any of the processes PID ... still runs.
e2e_any_runs() {
    local pid
    for pid in "$@"; do
        if kill -0 "$pid" 2>/dev/null; then return 0; fi
    done
    return 1
}
# Processes whose end the cleanup awaits, with their descendants (a browser, which writes its profile in
# the test's home until it has ended): after 20 s they are killed.
E2E_AWAIT=()
e2e_cleanup() {
    local pid file children=() awaited=()
    for pid in "${E2E_PARENTS[@]}"; do children+=($(e2e_descendants "$pid")); done
    for pid in "${E2E_AWAIT[@]}"; do awaited+=("$pid" $(e2e_descendants "$pid")); done
    for pid in "${E2E_PIDS[@]}" "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
    for _ in $(seq 1 200); do
        e2e_any_runs "${awaited[@]}" || break
        sleep 0.1
    done
    for pid in "${awaited[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for file in "${E2E_REMOVE[@]}"; do rm -rf "$file"; done
}
# Clients that the test ended on purpose (e2e_kill): they may leave their last engine session open.
E2E_KILLED=()
# Every process that opened the engine closed it (tests/e2e/journal_check.py).
e2e_check_journal() {
    local pid killed=()
    for pid in "${E2E_KILLED[@]}"; do killed+=(--killed "$pid"); done
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/journal_check.py" "$TARVOSSA_SIM_HOME/journal.jsonl" \
        "${killed[@]}"
}
# At the end of a test that passed so far, the journal check decides; then the processes are ended.
e2e_exit() {
    local status=$?
    if [ "$status" = 0 ] && ! e2e_check_journal; then
        echo "a client left the engine open (above); the test fails" >&2
        status=1
    fi
    e2e_cleanup
    exit "$status"
}
trap e2e_exit EXIT
# Ended by a signal (CTest's timeout, Ctrl+C), the test still cleans up on its way out.
trap 'exit 143' TERM HUP
trap 'exit 130' INT

# Installs the build folder BUILD below the test's home (DESTDIR E2E_ROOT, prefix /usr) and points the
# desktop there: the desktop's folders are the scratch installation and the test's home, the desktop
# environment is the generic one, whose xdg-open looks the handler up in the desktop database and runs the
# entry's Exec line, and the installed programs come first on the PATH. Checks that the desktop database
# names the client's entry as the handler of s-kyv: links; sets installed_client and installed_engine.
E2E_ROOT="$HOME/root"
E2E_DESKTOP_ID="example.morvane.Orvalis.desktop"
e2e_install_client() {
    local file handler
    DESTDIR="$E2E_ROOT" cmake --install "$1" --prefix /usr >"$HOME/install.txt"
    installed_client="$E2E_ROOT/usr/bin/orvalis"
    # The engine's private folder: lib/<multiarch>/orvalis, or lib/orvalis where there is no multiarch name.
    installed_engine=$(find "$E2E_ROOT/usr/lib" -path '*/orvalis/libtarvossa_capi.so')
    for file in "$installed_client" "$E2E_ROOT/usr/bin/tarvossa-sim" "$installed_engine" \
        "$E2E_ROOT/usr/share/applications/$E2E_DESKTOP_ID"; do
        [ -f "$file" ] || { echo "not installed: $file" >&2; return 1; }
    done
    export XDG_DATA_DIRS="$E2E_ROOT/usr/share" XDG_CONFIG_DIRS="$HOME/xdg-config-dirs"
    export PATH="$E2E_ROOT/usr/bin:$PATH" XDG_CURRENT_DESKTOP=X-Generic
    unset DE KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID DESKTOP_SESSION BROWSER
    mkdir -p "$XDG_CONFIG_DIRS"
    update-desktop-database "$E2E_ROOT/usr/share/applications"
    handler=$(xdg-mime query default x-scheme-handler/s-kyv)
    [ "$handler" = "$E2E_DESKTOP_ID" ] || { echo "the handler of s-kyv: links is '$handler'" >&2; return 1; }
}

# Starts Xvfb on a free display and exports DISPLAY. Xvfb picks the display itself (-displayfd), so that
# tests running side by side never share one.
e2e_start_x() {
    local file="$HOME/xvfb-display" n=""
    rm -f "$file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 1 100); do
        n=$(head -n 1 "$file" 2>/dev/null || true)
        [ -n "$n" ] && break
        sleep 0.1
    done
    [ -n "$n" ] || { echo "could not start Xvfb" >&2; return 1; }
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "could not reach Xvfb on $DISPLAY" >&2
    return 1
}

# Starts a session bus of the test's own and the accessibility bus on it (at-spi2-core), and makes the
# clients started after it talk to screen readers (Qt's bridge is otherwise on only while a screen reader
# runs). Exports DBUS_SESSION_BUS_ADDRESS and QT_LINUX_ACCESSIBILITY_ALWAYS_ON.
e2e_start_accessibility() {
    local out
    export XDG_RUNTIME_DIR="$HOME/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    out=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)
    export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$out")"
    E2E_PIDS+=("$(sed -n 2p <<<"$out")")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    E2E_PIDS+=($!) E2E_PARENTS+=($!)
    # Asking whether the launcher owns its name, rather than calling it: a call before the launcher has
    # taken the name would have the bus start a second launcher.
    a11y_bus_up() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
    }
    e2e_wait_until "the accessibility bus" 20 a11y_bus_up
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# What a failed wait prints, so that the failure can be read from the test's output alone: the last
# lines of the client's log since the request began (E2E_LOG from byte E2E_LOG_FROM, which a test that
# runs several requests sets where each one's lines begin),
# whether the client (E2E_CLIENT) still runs and what its threads are doing, and which window has the
# keyboard focus. The log holds no secret: every test checks that.
E2E_LOG="" E2E_LOG_FROM=1 E2E_CLIENT=""
e2e_report() {
    local task
    if [ -n "$E2E_LOG" ]; then
        echo "--- the client's log since the request began (last 40 lines):" >&2
        tail -c "+$E2E_LOG_FROM" "$E2E_LOG" 2>/dev/null | tail -n 40 | cut -c1-300 >&2
    fi
    if [ -n "$E2E_CLIENT" ] && kill -0 "$E2E_CLIENT" 2>/dev/null; then
        echo "--- client $E2E_CLIENT runs; its threads (name, state, kernel wait):" >&2
        for task in /proc/"$E2E_CLIENT"/task/*; do
            echo "  $(cut -d' ' -f2-3 "$task/stat" 2>/dev/null) $(cat "$task/wchan" 2>/dev/null)" >&2
        done
    elif [ -n "$E2E_CLIENT" ]; then
        echo "--- client $E2E_CLIENT has ended" >&2
    fi
    echo "--- keyboard focus: window $(xdotool getwindowfocus 2>/dev/null || echo none);" \
        "client windows: $(xdotool search --onlyvisible --name '^Orvalis$' 2>/dev/null | tr '\n' ' ')" >&2
}

# Waits until PATTERN occurs in the client's log (E2E_LOG) from byte E2E_LOG_FROM on, at most SECONDS.
e2e_wait_for_log() {
    local pattern="$1" seconds="${2:-20}"
    for _ in $(seq 1 $((seconds * 10))); do
        if grep -q -- "$pattern" <(tail -c "+$E2E_LOG_FROM" "$E2E_LOG" 2>/dev/null); then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for '$pattern' in $E2E_LOG" >&2
    e2e_report
    return 1
}

# Waits until COMMAND [ARG ...] succeeds, at most SECONDS; WHAT names it in the report of a failed wait.
e2e_wait_until() {
    local what="$1" seconds="$2"
    shift 2
    for _ in $(seq 1 $((seconds * 10))); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for $what" >&2
    e2e_report
    return 1
}

# Waits for process PID (a child of this shell) to end, at most SECONDS; sets E2E_EXIT_CODE.
e2e_wait_exit() {
    local pid="$1" seconds="${2:-20}"
    for _ in $(seq 1 $((seconds * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            E2E_EXIT_CODE=0
            wait "$pid" || E2E_EXIT_CODE=$?
            return 0
        fi
        sleep 0.1
    done
    echo "process $pid did not end" >&2
    e2e_report
    return 1
}

# The client's window id, once it is mapped.
e2e_window() {
    timeout 60 xdotool search --sync --onlyvisible --name "^Orvalis$" | head -n 1
}

# Gives the client's window the keyboard focus (there is no window manager to do it).
e2e_focus_client() {
    local window
    window=$(e2e_window)
    [ -n "$window" ] || { echo "no client window" >&2; return 1; }
    # The X server orders the client's focus-in before the keys sent after it.
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# Closes the client's window as the user does with its close button: the window gets WM_DELETE_WINDOW,
# which a window manager would send (there is none).
e2e_close_window() {
    local window
    window=$(e2e_window)
    [ -n "$window" ] || { echo "no client window" >&2; return 1; }
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/x11_window.py" close "$window"
}

# Writes the preferences of a client whose introduction of the first use was seen, with any further
# preferences given as KEY=VALUE, so that the client goes straight to what the test checks. The first
# use itself is tested in test_first_use.sh.
e2e_introduction_seen() {
    mkdir -p "$(dirname "$E2E_PREFERENCES")"
    { printf '[General]\nfirstUsage=false\n'; for setting in "$@"; do printf '%s\n' "$setting"; done; } \
        >"$E2E_PREFERENCES"
}

# Marks the end of the client's log: the next wait looks only at what comes after it.
e2e_mark() {
    mkdir -p "$(dirname "$E2E_CLIENT_LOG")"
    E2E_LOG="$E2E_CLIENT_LOG" E2E_LOG_FROM=$(($(stat -c %s "$E2E_CLIENT_LOG" 2>/dev/null || echo 0) + 1))
}

# Starts the client of the build folder BUILD with the arguments ARG ... under the X server, its
# output appended to files in the test's home, after marking the log; sets `client` to its process id.
e2e_start_client() {
    local build="$1"
    shift
    e2e_mark
    QT_QPA_PLATFORM=xcb "$build/orvalis" "$@" >>"$HOME/stdout.txt" 2>>"$HOME/stderr.txt" &
    client=$!
    E2E_PIDS+=($client) E2E_CLIENT=$client
}

# Types TEXT into the window with the keyboard focus, key by key.
e2e_type_text() { xdotool type --delay 30 "$1"; }
# Presses the keys KEY ... one after the other.
e2e_press() { xdotool key "$@"; }

# Ends the process PID on purpose (by its process id); the journal check forgives it its last open session.
e2e_kill() {
    E2E_KILLED+=("$1")
    kill "$1" 2>/dev/null || true
}

# Ends the client started last (by its process id) and waits until it has ended.
e2e_stop_client() {
    e2e_kill "$client"
    e2e_wait_exit "$client" 30
}

# Fills in the demo registration of a PIN key once its first field has the keyboard focus: account name
# and e-mail, the key's name and its new PIN PIN twice. The focus order is the screen's reading order:
# account name, its info icon, e-mail, date of birth, the terms link, key name, the key's row, PIN, its
# show/hide switch, PIN confirmation. Return sends it, and the result screen is shown.
e2e_fill_registration() {
    local pin="$1"
    e2e_type_text "erika.m"
    e2e_press Tab Tab
    e2e_type_text "erika@example.org"
    e2e_press Tab Tab Tab ctrl+a
    e2e_type_text "My laptop key"
    e2e_press Tab Tab
    e2e_type_text "$pin"
    e2e_press Tab Tab
    e2e_type_text "$pin"
    e2e_mark
    e2e_press Return
    e2e_wait_for_log "Shown and focused: resultNotificationScreen" 30
}
