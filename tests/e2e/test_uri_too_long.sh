#!/usr/bin/env bash
# A request link longer than 2083 characters: the client shows the error dialog ending in the code
# 700007, Enter closes it, the process ends with exit code 0 and the activity is recorded.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
e2e_introduction_seen
data="$XDG_DATA_HOME/Morvane/Orvalis"

link=$("$build/tarvossa-sim" request --service nordbank --use-case authenticate --host localhost)
link="$link&pad=$(head -c 2100 /dev/zero | tr '\0' 'x')"
[ "${#link}" -gt 2083 ]

e2e_start_x
QT_QPA_PLATFORM=xcb "$build/orvalis" "$link" >"$HOME/stdout.txt" 2>"$HOME/stderr.txt" &
client=$!
E2E_PIDS+=($client) E2E_CLIENT=$client E2E_LOG="$data/kyv_app.log"

e2e_wait_for_log "Showing failure dialog: .* 700007\$"
e2e_focus_client
xdotool key Return

e2e_wait_exit "$client" 20
[ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }
[ "$(sqlite3 "$data/kyv.db" 'SELECT COUNT(*) FROM activities')" = 1 ]
[ "$(sqlite3 "$data/kyv.db" 'SELECT exitCode FROM activities')" = 700007 ]
echo "1 passed, 0 failed"
