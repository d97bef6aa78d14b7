#!/usr/bin/env bash
# The client on Wayland: Weston runs nested in Xvfb (its X11 back end, whose window takes the keys that
# xdotool sends, as a seat of the compositor) and the client talks to it with Qt's Wayland platform and
# no X display of its own. A demo sign-in at the bank (user name and password typed, Confirm pressed)
# ends in the engine's successful processRequest from the client's process and exit code 0; a wrong
# password ends in the failure dialog; the home window opens at its size, its drawer opens with Ctrl+M
# and leads to the access keys; the desktop portal's dark colour scheme makes its pages dark. The screen
# readers' interface sees the client there too.
set -euo pipefail
build="$1"
here="$(dirname "$0")"
source "$here/e2e_lib.sh"
probe() { /usr/bin/python3 "$here/atspi_probe.py" "$@"; }
journal="$TARVOSSA_SIM_HOME/journal.jsonl"

for program in weston Xvfb xdotool; do
    if ! command -v "$program" >/dev/null; then
        echo "SKIP: $program is not installed (scripts/setup installs it)"
        exit 0
    fi
done
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "SKIP: Qt's Wayland platform is not installed (qt6-wayland; scripts/setup installs it)"
    exit 0
fi

# The compositor's clients end before it: a client whose compositor went away first ends with Qt's
# "The Wayland connection broke" and leaves its engine session open.
compositor=""
wayland_exit() {
    local status=$?
    set +e
    if [ -n "${client:-}" ] && kill -0 "$client" 2>/dev/null; then
        e2e_kill "$client"
        e2e_wait_exit "$client" 30 || true
    fi
    (exit "$status")
    e2e_exit
}
trap wayland_exit EXIT

e2e_introduction_seen
e2e_start_x
e2e_start_accessibility

# Weston in a window of the X server, with a socket of the test's own in XDG_RUNTIME_DIR; it draws with
# its software renderer, which needs no graphics driver.
socket="wayland-orvalis-$$"
weston --backend=x11-backend.so --use-pixman --no-config --socket="$socket" --width=1024 --height=768 \
    --log="$HOME/weston.log" >/dev/null 2>&1 &
compositor=$!
E2E_PIDS+=($compositor) E2E_PARENTS+=($compositor)
weston_window() { xdotool search --classname '^weston-1$' 2>/dev/null | head -n 1; }
weston_up() { [ -S "$XDG_RUNTIME_DIR/$socket" ] && [ -n "$(weston_window)" ]; }
e2e_wait_until "Weston's socket and window" 30 weston_up

# Starts the client with the arguments ARG ... on Weston: the Wayland platform, no X display.
start_wayland_client() {
    e2e_mark
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$build/orvalis" "$@" \
        >>"$HOME/stdout.txt" 2>>"$HOME/stderr.txt" &
    client=$!
    E2E_PIDS+=($client) E2E_CLIENT=$client
}
# Keys go to Weston's window, and Weston hands them to the surface it activated (the client's).
focus_weston() { xdotool windowfocus --sync "$(weston_window)"; }
expect_exit_0() {
    e2e_wait_exit "$client" 30
    [ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }
}
# The engine's processRequest calls from process PID, as "True" or "False" a line.
process_requests() {
    /usr/bin/python3 -c '
import json, sys
for line in open(sys.argv[1]):
    entry = json.loads(line)
    if entry.get("call") == "processRequest" and entry.get("pid") == int(sys.argv[2]):
        print(entry.get("success"))' "$journal" "$1"
}
# The width and height of the client's window as the screen readers' interface reports it.
window_size() {
    /usr/bin/python3 -c '
import pyatspi
desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.name == "Orvalis" and app.childCount:
        extents = app.getChildAtIndex(0).queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        print(extents.width, extents.height)
        break'
}
# The number of pixels of the dark page colour on the X server's screen, which shows Weston's output.
dark_page_shown() {
    local count
    import -window root "$HOME/screen.png" 2>/dev/null || return 1
    count=$(convert "$HOME/screen.png" -fill black +opaque "#2F384E" -fill white -opaque "#2F384E" \
        -format "%[fx:round(mean*w*h)]" info: 2>/dev/null) || return 1
    [ "${count:-0}" -gt 200000 ]
}
sign_in() {
    local password="$1"
    start_wayland_client "$("$build/tarvossa-sim" request --service nordbank --use-case authenticate --host localhost)"
    e2e_wait_for_log "Shown and focused: transactionScreen" 30
    e2e_wait_for_log "Keyboard focus on the field: username" 30
    focus_weston
    e2e_type_text "demo"
    e2e_press Tab
    e2e_type_text "$password"
    e2e_mark
    e2e_press Return
}

# 1. The demo sign-in: user name and password, Confirm (Enter), the result screen, exit code 0.
sign_in "demo1234"
e2e_wait_for_log "Shown and focused: resultNotificationScreen" 30
[ "$(process_requests "$client")" = "True" ] || { echo "no successful processRequest from $client"; exit 1; }
e2e_press Return
expect_exit_0

# 2. A wrong password: the failure dialog; Enter closes it and the request ends with exit code 0.
sign_in "wrong-password"
e2e_wait_for_log "Shown and focused: kyvDialog" 30
[ "$(process_requests "$client")" = "False" ] || { echo "no failed processRequest from $client"; exit 1; }
probe alert "Wrong password or PIN" 640004
e2e_press Return
expect_exit_0

# 3. The home window and its drawer, which leads to the access keys; the desktop portal prefers dark.
/usr/bin/python3 "$here/color_scheme_portal.py" 1 "$HOME/portal-ready" >>"$HOME/portal.txt" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_until "the desktop portal" 30 test -e "$HOME/portal-ready"
start_wayland_client
e2e_wait_for_log "Start-up finished" 30
focus_weston
probe expect-focus "Open navigation menu"
# The window's content has its size on Wayland too (the title bar that Qt draws there is around it).
size=$(window_size)
[ "$size" = "550 700" ] || { echo "the home window is $size, not 550 700"; exit 1; }
probe check-tree
# The page is dark: most of the window's 550 x 700 shows the dark page colour (#2F384E), in the picture
# of the X server's screen, which shows Weston's output.
e2e_wait_until "the dark home page on the screen" 30 dark_page_shown
e2e_press ctrl+m
probe expect-focus "Home"
probe check-tree
e2e_mark
e2e_press Down Return
e2e_wait_for_log "Access keys shown: " 30
e2e_stop_client

if grep -q -- "demo1234\|wrong-password" "$E2E_CLIENT_LOG" "$HOME/stdout.txt" "$HOME/stderr.txt"; then
    echo "found a password in the output"
    exit 1
fi
echo "1 passed, 0 failed"
