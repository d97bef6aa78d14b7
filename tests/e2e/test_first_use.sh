#!/usr/bin/env bash
# The first use on a desktop, on the real client under Xvfb: started with a request link on a fresh
# installation, the client shows the introduction first and handles the request only after it; the
# arrow keys and Escape turn its pages, Enter on the last page's Finish closes it; "firstUsage" is then
# stored false and "wasDeviceSecuredLastTime" true. A second start shows no introduction.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
journal="$TARVOSSA_SIM_HOME/journal.jsonl"

# New keys are PIN software keys only, so the registration asks for a name and a new PIN.
echo '{"policy": {"creatableTypes": [70000002]}}' >"$HOME/scenario.json"
export TARVOSSA_SIM_SCENARIO="$HOME/scenario.json"

since_mark() { tail -c "+$E2E_LOG_FROM" "$E2E_CLIENT_LOG"; }
page() {
    e2e_mark
    xdotool key "$1"
    e2e_wait_for_log "\[IntroductionScreen\] Introduction on page $2\$" 30
}

e2e_start_x
[ ! -e "$E2E_PREFERENCES" ]

# 1. A fresh installation started with a request link: the introduction comes first, the request waits.
link=$("$build/tarvossa-sim" request --service nordbank --use-case register --host localhost)
e2e_start_client "$build" "$link"
e2e_wait_for_log "Shown and focused: introductionScreen" 60
if grep -q '"call":"initRequest"' "$journal" 2>/dev/null; then
    echo "the request was opened before the introduction was closed"
    exit 1
fi
e2e_focus_client
page Right 2
# The back action turns back a page; the introduction stays open.
page Escape 1
page Right 2
page Right 3
e2e_mark
# The keyboard focus stays on the right-hand button, which reads "Finish" on the last page.
xdotool key Return
e2e_wait_for_log "Keyboard focus on the field: " 60
grep -q '^firstUsage=false$' "$E2E_PREFERENCES"
grep -q '^wasDeviceSecuredLastTime=true$' "$E2E_PREFERENCES"
grep -q '"call":"initRequest"' "$journal"
e2e_focus_client
xdotool key Escape
e2e_wait_exit "$client" 30
[ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }

# 2. The second start shows the home window without the introduction.
e2e_start_client "$build"
e2e_wait_for_log "Start-up finished" 60
if since_mark | grep -q "introductionScreen"; then
    echo "the introduction was shown again"
    exit 1
fi
grep -q '^firstUsage=false$' "$E2E_PREFERENCES"
e2e_stop_client
echo "1 passed, 0 failed"
