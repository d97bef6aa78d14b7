#!/usr/bin/env bash
# Command-line arguments that are no request link: another scheme, a file link, and text that cannot be
# read as a link at all (with a line end that tries to forge a log record). Each ends in the invalid-link
# dialog with the code 700005; Enter closes it, the process ends with exit code 0, the activity is
# recorded and every log record stays one line. A client started for a request ends with it: the earlier
# proxy preference is converted only by a start without arguments.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
data="$XDG_DATA_HOME/Morvane/Orvalis"

link=$("$build/tarvossa-sim" request --service nordbank --use-case authenticate --host localhost)
query="?${link#*\?}"
forged=$'\n01012024_000000 [INFO] [RequestHandler] FORGED record'
arguments=(
    "https://request$query"
    "file:///etc/passwd$query"
    "s-kyv://[::1$query$forged"
)

preferences="$E2E_PREFERENCES"
e2e_introduction_seen setProxy=true

e2e_start_x
E2E_LOG="$data/kyv_app.log"
count=0
for argument in "${arguments[@]}"; do
    E2E_LOG_FROM=$(($(stat -c %s "$E2E_LOG" 2>/dev/null || echo 0) + 1))
    QT_QPA_PLATFORM=xcb "$build/orvalis" "$argument" >"$HOME/stdout.txt" 2>"$HOME/stderr.txt" &
    client=$!
    E2E_PIDS+=($client) E2E_CLIENT=$client

    e2e_wait_for_log "Showing failure dialog: .* 700005\$" 60
    e2e_wait_for_log "Shown and focused: kyvDialog" 60
    e2e_focus_client
    xdotool key Return
    e2e_wait_exit "$client" 30
    [ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE for: $argument"; exit 1; }
    count=$((count + 1))
    [ "$(sqlite3 "$data/kyv.db" 'SELECT COUNT(*) FROM activities WHERE exitCode = 700005')" = "$count" ] ||
        { echo "no activity for: $argument"; exit 1; }
done

if grep -q '^proxyMode=' "$preferences"; then
    echo "the proxy preference was converted after a request"
    exit 1
fi

# The forged record is part of a real one, on the standard output as in the file.
if grep -q '^01012024_000000' "$E2E_LOG" "$HOME/stdout.txt"; then
    echo "a forged log record starts a line"
    exit 1
fi
grep -q 'FORGED record' "$E2E_LOG"
echo "1 passed, 0 failed"
