# The steps of the browser tests: a service's page on localhost with a request link, a real browser under
# Xvfb with a fresh profile, a click into the page, and the installed client that the desktop's opener
# starts for the link. Sourced after e2e_lib.sh; every process started here is ended by its process id.

BROWSER_DIR="$(dirname "${BASH_SOURCE[0]}")"
BROWSER_EXAMPLES="$BROWSER_DIR/../../packaging/browsers"
# What a test that cannot run here exits with (CTest reports it as skipped).
BROWSER_SKIP=77

# Skips the test with REASON.
browser_skip() {
    echo "SKIPPED: $1"
    exit "$BROWSER_SKIP"
}

# Skips the test unless PROGRAM is installed.
browser_require() {
    command -v "$1" >/dev/null || browser_skip "$1 is not installed (scripts/setup installs it)"
}

# Serves the service's page on localhost: the link LINK as a normal link over the whole page, so that a
# click anywhere into the page is a click on it. The page's title says what happened: "ready" once it is
# loaded, "clicked" once the link was clicked. Sets BROWSER_ORIGIN and BROWSER_URL.
browser_serve_page() {
    local link="$1" port=""
    mkdir -p "$HOME/www"
    cat >"$HOME/www/index.html" <<EOF
<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>loading</title>
<style>
html, body { margin: 0; height: 100%; background: #ffffff; }
a { display: block; position: fixed; inset: 0; font: 32px sans-serif; }
</style></head>
<body><a href="$link" onclick="document.title = 'clicked'">Sign in with Orvalis</a>
<script>window.addEventListener("load", () => { document.title = "ready"; });</script>
</body></html>
EOF
    /usr/bin/python3 "$BROWSER_DIR/page_server.py" "$HOME/www" "$HOME/page-port" 2>>"$HOME/page-server.txt" &
    E2E_PIDS+=($!)
    page_port_written() { port=$(cat "$HOME/page-port" 2>/dev/null) && [ -n "$port" ]; }
    e2e_wait_until "the page's server" 20 page_port_written
    BROWSER_ORIGIN="http://localhost:$port"
    BROWSER_URL="$BROWSER_ORIGIN/index.html"
}

# Writes the installed example policy EXAMPLE (a file of packaging/browsers) to TARGET with the page's
# origin filled in; the file is removed however the test ends. Only root may write there: otherwise, and
# where an administrator's file is in the way, the test is skipped.
browser_write_policy() {
    local example="$1" target="$2"
    [ "$(id -u)" = 0 ] || browser_skip "an administrator's policy ($target) can be written only by root"
    [ ! -e "$target" ] || browser_skip "$target exists already (an administrator's own policy)"
    mkdir -p "$(dirname "$target")"
    E2E_REMOVE+=("$target")
    sed "s|https://service.example|$BROWSER_ORIGIN|" "$BROWSER_EXAMPLES/$example" >"$target"
    grep -q -F "\"$BROWSER_ORIGIN\"" "$target" || { echo "the example $example names no origin" >&2; return 1; }
}

# The window of the browser whose page's title begins with TITLE, once it is there (at most SECONDS).
browser_window_titled() {
    local title="$1" seconds="$2" window=""
    find_window() { window=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
    if ! e2e_wait_until "the browser's window with the page's title '$title'" "$seconds" find_window >&2; then
        echo "--- the browser's output (last 20 lines):" >&2
        tail -n 20 "$HOME/browser-stderr.txt" | cut -c1-300 >&2
        return 1
    fi
    echo "$window"
}

# Starts the browser command COMMAND [ARG ...] (its output appended to files in the test's home) and waits
# until it shows the page, loaded; sets BROWSER_PID and BROWSER_WINDOW. Its own processes end with it, and
# the test's end awaits them.
browser_start() {
    "$@" >>"$HOME/browser-stdout.txt" 2>>"$HOME/browser-stderr.txt" &
    BROWSER_PID=$!
    E2E_PIDS+=($BROWSER_PID) E2E_PARENTS+=($BROWSER_PID) E2E_AWAIT+=($BROWSER_PID)
    BROWSER_WINDOW=$(browser_window_titled ready 90)
}

# A point inside the page, measured on the browser's window: the middle of its width, three quarters down
# (below the toolbars and any bar above the page). Sets BROWSER_X and BROWSER_Y.
browser_measure_page() {
    local WIDTH HEIGHT X Y
    eval "$(xdotool getwindowgeometry --shell "$BROWSER_WINDOW")"
    BROWSER_X=$((X + WIDTH / 2)) BROWSER_Y=$((Y + HEIGHT * 3 / 4))
}

# Clicks into the page like a user: the pointer moves there and the first button is pressed and let go.
# A click that comes before the page takes input is lost; the page's title shows the click that reached
# it, so the click is repeated until one did.
browser_click_link() {
    local attempt
    browser_measure_page
    for attempt in 1 2 3 4 5; do
        xdotool mousemove "$BROWSER_X" "$BROWSER_Y" click 1
        if timeout 10 xdotool search --sync --onlyvisible --name '^clicked' >/dev/null 2>&1; then return 0; fi
    done
    echo "the page saw none of $attempt clicks" >&2
    return 1
}

# The colour of the screen's pixel at X Y (#RRGGBB).
browser_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o -m 1 '#[0-9A-Fa-f]\{6\}'
}

# Whether the page is dimmed, as a browser dims it behind its question (the page itself is white).
browser_page_dimmed() {
    local colour
    colour=$(browser_pixel "$BROWSER_X" "$BROWSER_Y") && [ -n "$colour" ] && [ "${colour^^}" != "#FFFFFF" ]
}

# Presses KEY on the browser's question, whose button that accepts has the focus, until the question is
# gone: a key that comes before the question takes input is lost, and the page stays dimmed.
browser_accept_question() {
    local key="$1" attempt
    for attempt in 1 2 3 4 5; do
        xdotool key "$key"
        question_gone() { ! browser_page_dimmed; }
        if e2e_wait_until "the browser's question to close" 5 question_gone 2>/dev/null; then return 0; fi
    done
    echo "the browser's question stayed after $attempt presses of $key" >&2
    return 1
}

# The middle of the last button of the question a browser shows over the dimmed page, measured on the
# screen as the user sees it: going up from the page's point BROWSER_X BROWSER_Y, past the dimmed page and
# the question's shadow, to the question's white box; its buttons are its last row, and the last of them,
# at its right, accepts.
# Prints "X Y"; fails while no question is there.
browser_question_button() {
    local WIDTH HEIGHT X Y
    eval "$(xdotool getwindowgeometry --shell "$BROWSER_WINDOW")"
    import -window root -depth 8 rgb:- 2>/dev/null | /usr/bin/python3 -c '
import sys
data = sys.stdin.buffer.read()
width, x, page_y, top = (int(v) for v in sys.argv[1:])
def pixel(px, py):
    i = 3 * (py * width + px)
    return data[i:i + 3]
white = b"\xff\xff\xff"
# Up from the dimmed page, past the shadow of the question, to its last white row.
y = page_y
while y > top and pixel(x, y) != white:
    y -= 1
if y <= top + 40:
    sys.exit(1)
bottom = y
# Along a white row below the buttons, to the right edge of the question.
right, edge_row = x, bottom - 8
while right + 1 < width and pixel(right + 1, edge_row) == white:
    right += 1
if right - x < 60:
    sys.exit(1)
row = bottom - 32
print(right - 40, row)
' "$(xdotool getdisplaygeometry | cut -d" " -f1)" "$BROWSER_X" "$BROWSER_Y" "$Y"
}

# Clicks the button of the browser's question that accepts, with the pointer, until the question is gone
# or the client has opened the request of LINK (its window may then cover the page).
browser_click_question_button() {
    local param="${1#*\?p=}" attempt point
    for attempt in 1 2 3 4 5; do
        measured() { point=$(browser_question_button); }
        e2e_wait_until "the browser's question box" 20 measured
        xdotool mousemove ${point% *} ${point#* } click 1
        answered() { ! browser_page_dimmed || browser_request_opener "$param" >/dev/null; }
        if e2e_wait_until "the browser's question to close" 5 answered 2>/dev/null; then return 0; fi
    done
    echo "the browser's question stayed after $attempt clicks" >&2
    return 1
}

# The process that opened the request of the page: the engine journal's initRequest whose parameter is
# the link's p. Prints its process id once it is there.
browser_request_opener() {
    /usr/bin/python3 - "$TARVOSSA_SIM_HOME/journal.jsonl" "$1" <<'EOF'
import json, sys
journal, param = sys.argv[1], sys.argv[2]
try:
    lines = open(journal, encoding="utf-8").read().splitlines()
except FileNotFoundError:
    sys.exit(1)
for line in lines:
    entry = json.loads(line)
    if entry.get("call") == "initRequest" and (entry.get("args") or {}).get("param") == param:
        print(entry["pid"])
        sys.exit(0)
sys.exit(1)
EOF
}

# Waits until the installed client has opened the request of LINK and shows its screen: the journal shows
# initRequest with the link's p from a process whose executable is the installed client, and the client
# shows the key's fields with the keyboard focus in the first one. Sets client (and E2E_CLIENT).
browser_wait_for_client() {
    local link="$1" param exe
    param="${link#*\?p=}"
    client=""
    request_opened() { client=$(browser_request_opener "$param"); }
    e2e_wait_until "initRequest with the page's p in the engine journal" 60 request_opened
    E2E_PIDS+=($client) E2E_CLIENT=$client
    exe=$(readlink "/proc/$client/exe" || true)
    [ "$exe" = "$installed_client" ] ||
        { echo "the request was opened by $client ($exe), not by the installed client" >&2; return 1; }
    grep -q -F "$installed_engine" "/proc/$client/maps" ||
        { echo "the installed engine library is not loaded" >&2; return 1; }
    e2e_wait_for_log "The key's fields are ready" 60
    e2e_wait_for_log "Keyboard focus on the field: " 30
}

# Escape on the client's screen cancels the request; the client ends with exit code 0. The browser's opener
# is the client's parent, not the test, so the exit code is read by tracing the client from here on.
browser_cancel_client() {
    local trace="$HOME/client-exit.txt"
    strace -e trace=none -e signal=none -p "$client" -o "$trace" 2>"$HOME/strace.txt" &
    E2E_PIDS+=($!)
    attached() { grep -q "attached" "$HOME/strace.txt"; }
    e2e_wait_until "the trace of the client" 20 attached
    e2e_focus_client
    xdotool key Escape
    client_ended() { ! kill -0 "$client" 2>/dev/null; }
    e2e_wait_until "the client's end" 30 client_ended
    exited() { grep -q '+++ exited with' "$trace"; }
    e2e_wait_until "the client's exit code in its trace" 20 exited
    grep -q '+++ exited with 0 +++' "$trace" || { echo "the client ended: $(grep '+++' "$trace")" >&2; return 1; }
    grep -q '"call":"cancelRequest"' "$TARVOSSA_SIM_HOME/journal.jsonl" ||
        { echo "the request was not cancelled" >&2; return 1; }
}

# Chromium with a fresh profile in the test's home, its window filling the screen. The keyring of the
# test's session bus is not asked for (it would ask for a new password); the sandbox needs a user other
# than root. Its socket of the single instance lies in the temporary folder, whose path must fit a socket
# address (108 bytes): a short one of its own.
browser_start_chromium() {
    local tmp
    tmp=$(mktemp -d /tmp/orvalis-e2e.XXXXXX)
    E2E_REMOVE+=("$tmp")
    local flags=(--user-data-dir="$HOME/chromium" --password-store=basic --no-first-run
        --no-default-browser-check --disable-background-networking --disable-component-update --disable-sync
        --window-position=0,0 --window-size=1024,768)
    [ "$(id -u)" != 0 ] || flags+=(--no-sandbox)
    TMPDIR="$tmp" browser_start chromium "${flags[@]}" "$BROWSER_URL"
}

# Firefox's installation, whose distribution folder holds an administrator's policies.json.
BROWSER_FIREFOX_DIR=/usr/lib/firefox-esr

# Firefox with a fresh profile in the test's home, its window filling the screen. The profile's
# preferences keep the first run's pages, the data-reporting bar (it would move the page) and the default
# browser check away, and take away the delay of its questions' buttons (a second after the question
# shows, which the test could not see pass).
browser_start_firefox() {
    mkdir -p "$HOME/firefox"
    cat >"$HOME/firefox/user.js" <<'EOF2'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.dataSubmissionPolicyBypassNotification", true);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("app.update.enabled", false);
user_pref("security.dialog_enable_delay", 0);
EOF2
    browser_start firefox-esr --profile "$HOME/firefox" --no-remote --new-instance --window-size 1024,768 \
        "$BROWSER_URL"
}

# A session bus of the test's own for the browser and the client: what it starts on a program's request
# (Chromium asks for the accessibility bus) is its child, and ends with it.
browser_start_session_bus() {
    local out
    out=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$out")"
    E2E_PIDS+=("$(sed -n 2p <<<"$out")") E2E_PARENTS+=("$(sed -n 2p <<<"$out")")
}

# The common start of every browser test: the installed client, the X server, a session bus, and the
# page with a demo link of the installed stand-in engine. Sets link.
browser_prepare() {
    browser_require "$1"
    browser_require strace
    e2e_install_client "$2"
    # The client that the browser's opener starts inherits the browser's environment.
    export QT_QPA_PLATFORM=xcb
    e2e_introduction_seen
    e2e_start_x
    browser_start_session_bus
    link=$(tarvossa-sim request --service nordbank --use-case register --host localhost)
    browser_serve_page "$link"
    e2e_mark
}
