#!/usr/bin/env bash
# A request link opened while another program's window is in front: the client's window comes to the
# front and takes the keyboard focus, in its first field. Under Xvfb with a real window manager
# (openbox, which keeps the active window in the root's _NET_ACTIVE_WINDOW and lets a new window take
# the focus only when its user time is later than the user's last action elsewhere): another window is
# active and was clicked into, the client starts with a demo sign-in, then _NET_ACTIVE_WINDOW is the
# client's window, X's keyboard focus is in it, and the screen readers' interface (AT-SPI) shows the
# focus in the first field.
set -euo pipefail
build="$1"
here="$(dirname "$0")"
source "$here/e2e_lib.sh"
probe() { /usr/bin/python3 "$here/atspi_probe.py" "$@"; }
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed (scripts/setup installs it)"; exit 0; }

# The active window (an X window id as a number), or nothing.
active_window() {
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p')
    [ -n "$id" ] && echo $((id))
}
is_active() { [ "$(active_window)" = "$1" ]; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

e2e_introduction_seen
e2e_start_x
e2e_start_accessibility
openbox --sm-disable >"$HOME/openbox.txt" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_until "the window manager" 30 wm_running

# Another program's window, in front, and the user's last click went into it.
xmessage -name other-program "Another program" >/dev/null 2>&1 &
E2E_PIDS+=($!)
other=$(timeout 30 xdotool search --sync --onlyvisible --classname '^other-program$' | head -n 1)
[ -n "$other" ] || { echo "the other window did not show"; exit 1; }
xdotool windowactivate --sync "$other"
e2e_wait_until "the other window to be active" 30 is_active "$other"
xdotool mousemove --window "$other" --sync 10 8 click 1
is_active "$other" || { echo "the other window lost the focus to the click"; exit 1; }

e2e_start_client "$build" "$("$build/tarvossa-sim" request --service nordbank --use-case authenticate --host localhost)"
e2e_wait_for_log "Keyboard focus on the field: username" 30
window=$(e2e_window)
[ -n "$window" ] || { echo "no client window"; exit 1; }
e2e_wait_until "the client's window to be active" 30 is_active "$window"
focus=$(xdotool getwindowfocus)
[ "$focus" = "$window" ] || { echo "X's keyboard focus is on window $focus, not the client's $window"; exit 1; }
probe expect-focus "User name"
echo "the client's window $window is active, the focus in its first field"

e2e_press Escape
e2e_wait_exit "$client" 30
[ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }
echo "1 passed, 0 failed"
