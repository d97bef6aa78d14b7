#!/usr/bin/env bash
# Registration of a new key (name entered, new PIN typed twice, confirmed), then authentication with it
# (PIN typed, Enter), a wrong PIN (the title tells the remaining retries), and a cancelled request: the
# real client under Xvfb, typed into with xdotool, against the real stand-in engine. Every run ends with
# exit code 0; no PIN or data field value reaches the log or standard output.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
e2e_introduction_seen
data="$XDG_DATA_HOME/Morvane/Orvalis"
log="$data/kyv_app.log"
db="$data/kyv.db"
pin=24681357
wrong_pin=97531864

# New keys are PIN software keys only, so the registration always asks for a new PIN.
echo '{"policy": {"creatableTypes": [70000002]}}' >"$HOME/scenario.json"
export TARVOSSA_SIM_SCENARIO="$HOME/scenario.json"

e2e_start_x

# Runs the client with a request link; waits until the key's fields are on the screen, the first field
# to type into has the keyboard focus (the key's first field gets it half a second after they appear),
# and the window has the X keyboard focus. Keys typed before then would be lost.
start_request() {
    local use_case="$1"
    local link
    link=$("$build/tarvossa-sim" request --service nordbank --use-case "$use_case" --host localhost)
    mkdir -p "$data"
    E2E_LOG="$log" E2E_LOG_FROM=$(($(stat -c %s "$log" 2>/dev/null || echo 0) + 1))
    QT_QPA_PLATFORM=xcb "$build/orvalis" "$link" >>"$HOME/stdout.txt" 2>>"$HOME/stderr.txt" &
    client=$!
    E2E_PIDS+=($client) E2E_CLIENT=$client
    e2e_wait_for_log "The key's fields are ready" 30
    e2e_wait_for_log "Keyboard focus on the field: " 30
    e2e_focus_client
}

expect_exit_0() {
    e2e_wait_exit "$client" 30
    [ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }
}

activities() { sqlite3 "$db" 'SELECT COUNT(*) FROM activities'; }

# Types TEXT, or presses KEYS. The client takes the keys in order, so each one reaches the field that the
# keys before it left focused.

# Presses Return once the result screen takes input, which closes it.
close_result_screen() {
    e2e_wait_for_log "Shown and focused: resultNotificationScreen" 30
    xdotool key Return
}

# 1. Registration: account name and e-mail, then the key's name and its new PIN twice. The focus
#    order is the screen's reading order: account name, its info icon, e-mail, date of birth, the terms
#    link, key name, the key's row, PIN, its show/hide switch, PIN confirmation.
start_request register
e2e_type_text "erika.m"
e2e_press Tab Tab
e2e_type_text "erika@example.org"
e2e_press Tab
e2e_press Tab
e2e_press Tab
e2e_press ctrl+a
e2e_type_text "My laptop key"
e2e_press Tab Tab
e2e_type_text "$pin"
e2e_press Tab Tab
e2e_type_text "$pin"
xdotool key Return
close_result_screen
expect_exit_0
[ "$(sqlite3 "$db" 'SELECT tokenName FROM tokens')" = "My laptop key" ]
[ "$(sqlite3 "$db" 'SELECT accountId FROM users')" = "erika.m" ]
[ "$(activities)" = 1 ]

# 2. Authentication with that key: the PIN, then Enter.
start_request authenticate
e2e_type_text "$pin"
xdotool key Return
close_result_screen
expect_exit_0
[ "$(activities)" = 2 ]
[ "$(sqlite3 "$db" 'SELECT COUNT(*) FROM activities WHERE exitCode = 0')" = 2 ]

# The engine received the registration's entries and the PINs, masked in its journal.
grep '"call":"processRequest"' "$TARVOSSA_SIM_HOME/journal.jsonl" >"$HOME/process.jsonl"
[ "$(wc -l <"$HOME/process.jsonl")" = 2 ]
head -n 1 "$HOME/process.jsonl" | grep -q '"name":"accountId"[^}]*"value":"\*\*\*"'
if grep -q 'erika\.m' "$TARVOSSA_SIM_HOME/journal.jsonl"; then
    echo "the journal shows the typed account name"
    exit 1
fi
grep -q '"tokenName":"My laptop key"' "$HOME/process.jsonl"
[ "$(grep -c '"name":"pin"[^}]*"value":"\*\*\*"' "$HOME/process.jsonl")" = 2 ]

# 3. A wrong PIN: the failure dialog's title tells the two remaining tries.
start_request authenticate
e2e_type_text "$wrong_pin"
xdotool key Return
e2e_wait_for_log "Showing failure dialog: .*2" 30
e2e_wait_for_log "Shown and focused: kyvDialog" 30
xdotool key Return
expect_exit_0
[ "$(sqlite3 "$db" 'SELECT exitCode FROM activities ORDER BY activityDate DESC LIMIT 1')" = 640004 ]

# 4. Cancel: no activity is recorded.
before=$(activities)
start_request authenticate
xdotool key Escape
expect_exit_0
[ "$(activities)" = "$before" ]
grep -q '"call":"cancelRequest"' "$TARVOSSA_SIM_HOME/journal.jsonl"

# No PIN and no entered value in the log or on standard output.
for secret in "$pin" "$wrong_pin" "erika@example.org"; do
    if grep -q -- "$secret" "$log" "$HOME/stdout.txt" "$HOME/stderr.txt"; then
        echo "found a secret or a data field value in the output: $secret"
        exit 1
    fi
done
echo "1 passed, 0 failed"
