#!/usr/bin/env bash
# The home window with the keyboard alone, on the real client under Xvfb against the real stand-in
# engine: after a demo registration of a PIN key, the client started without a link opens the drawer,
# the access keys, the key; renames it, changes its PIN (the old PIN is then refused and the new one
# taken by a demo authentication) and deletes it. A USB key whose PIN three wrong PINs blocked is reset
# with its PUK. No PIN or PUK reaches the log, standard output or the engine's journal.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
e2e_introduction_seen
data="$XDG_DATA_HOME/Morvane/Orvalis"
log="$data/kyv_app.log"
db="$data/kyv.db"
journal="$TARVOSSA_SIM_HOME/journal.jsonl"
pin=24681357
new_pin=86420135
usb_pin=123456
usb_puk=12345678
usb_new_pin=31415926

echo '{"policy": {"creatableTypes": [70000002]}}' >"$HOME/scenario.json"
export TARVOSSA_SIM_SCENARIO="$HOME/scenario.json"

e2e_start_x

token_name() { sqlite3 "$db" 'SELECT tokenName FROM tokens' 2>/dev/null; }
named() { [ "$(token_name)" = "$1" ]; }
no_tokens() { [ "$(sqlite3 "$db" 'SELECT COUNT(*) FROM tokens')" = 0 ]; }
engine_journal_has() { grep -q -- "$1" "$journal"; }


# A demo request: the key's fields ready and focused, then the keys typed.
start_request() {
    e2e_start_client "$build" "$("$build/tarvossa-sim" request --service nordbank --use-case "$1" --host localhost)"
    e2e_wait_for_log "Keyboard focus on the field: " 30
    e2e_focus_client
}

expect_exit_0() {
    e2e_wait_exit "$client" 30
    [ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }
}

# Opens the drawer on the shown page and goes down to the access keys.
open_access_keys() {
    e2e_mark
    e2e_press ctrl+m Down Return
    e2e_wait_for_log "Access keys shown: " 30
}

# From the access keys screen (focus in the search field): the first listed key.
open_first_key() {
    e2e_mark
    e2e_press Tab Return
    e2e_wait_for_log "Shown and focused: tokenScreen" 30
}

# 1. A demo registration of a PIN key.
start_request register
e2e_fill_registration "$pin"
e2e_press Return
expect_exit_0

# 2. Without a link: the home window. Drawer, access keys, the key.
e2e_start_client "$build"
e2e_wait_for_log "Start-up finished" 30
e2e_focus_client
open_access_keys
open_first_key

# 3. Rename: the dialog holds the name selected; the new one replaces it.
e2e_mark
e2e_press Return
e2e_wait_for_log "Shown and focused: changeTokenIdentifierDialog" 30
e2e_type_text "Work key"
e2e_press Return
e2e_wait_until "the new name in the database" 30 named "Work key"

# 4. Change the PIN: old PIN, new PIN twice, Enter; the confirmation closes with Enter. Each PIN entry
#    is followed by its show/hide switch.
e2e_mark
e2e_press Tab Return
e2e_wait_for_log "Key operation inputs shown" 30
e2e_type_text "$pin"
e2e_press Tab Tab
e2e_type_text "$new_pin"
e2e_press Tab Tab
e2e_type_text "$new_pin"
e2e_mark
e2e_press Return
e2e_wait_for_log "Shown and focused: kyvDialog" 30
e2e_mark
e2e_press Return
e2e_wait_for_log "Closed: tokenOperationScreen, back on: tokenScreen" 30
engine_journal_has '"call":"callOperation".*TO_CHANGEPIN.*"success":true'
[ "$(sqlite3 "$db" "SELECT COUNT(*) FROM activities WHERE useCase = 'TO_CHANGEPIN' AND exitCode = 0")" = 1 ]
e2e_stop_client

# 5. The old PIN is refused, the new one taken.
start_request authenticate
e2e_type_text "$pin"
e2e_mark
e2e_press Return
e2e_wait_for_log "Shown and focused: kyvDialog" 30
e2e_press Return
expect_exit_0
[ "$(sqlite3 "$db" 'SELECT exitCode FROM activities ORDER BY activityDate DESC LIMIT 1')" = 640004 ]
start_request authenticate
e2e_type_text "$new_pin"
e2e_mark
e2e_press Return
e2e_wait_for_log "Shown and focused: resultNotificationScreen" 30
e2e_press Return
expect_exit_0
[ "$(sqlite3 "$db" 'SELECT exitCode FROM activities ORDER BY activityDate DESC LIMIT 1')" = 0 ]

# 6. Delete: after the question (Tab to Confirm) the key is gone from the engine and the database, an
#    activity recorded, and the list is empty.
e2e_start_client "$build"
e2e_wait_for_log "Start-up finished" 30
e2e_focus_client
open_access_keys
open_first_key
e2e_mark
e2e_press Tab Tab Return
e2e_wait_for_log "Shown and focused: deleteTokenConfirmationDialog" 30
e2e_mark
e2e_press Tab Return
e2e_wait_for_log "Access keys shown: 0" 30
no_tokens
[ -z "$("$build/tarvossa-sim" tokens | grep 70000002 || true)" ]
[ "$(sqlite3 "$db" "SELECT COUNT(*) FROM activities WHERE useCase = 'deleteToken' AND exitCode = 0")" = 1 ]

# 7. A USB key: three wrong PINs block it, the PUK sets a new one. The list shows it alone.
"$build/tarvossa-sim" insert-usb --type 20000001 --reader "Desk Reader" >/dev/null
e2e_stop_client
e2e_start_client "$build"
e2e_wait_for_log "Start-up finished" 30
e2e_focus_client
open_access_keys
open_first_key
for attempt in 1 2 3; do
    e2e_mark
    e2e_press Tab Return
    e2e_wait_for_log "Key operation inputs shown" 30
    e2e_type_text "000000"
    e2e_press Tab Tab
    e2e_type_text "$usb_new_pin"
    e2e_press Tab Tab
    e2e_type_text "$usb_new_pin"
    e2e_mark
    e2e_press Return
    e2e_wait_for_log "Shown and focused: kyvDialog" 30
    e2e_press Return
    # The operation screen stays for another try; Escape leaves it.
    e2e_mark
    e2e_press Escape
    e2e_wait_for_log "Closed: tokenOperationScreen, back on: tokenScreen" 30
    # The focus is back on the button that opened it.
    e2e_press shift+Tab
done
e2e_mark
e2e_press Tab Tab Return
e2e_wait_for_log "Key operation inputs shown" 30
e2e_type_text "$usb_new_pin"
e2e_press Tab Tab
e2e_type_text "$usb_new_pin"
e2e_press Tab
e2e_type_text "$usb_puk"
e2e_mark
e2e_press Return
e2e_wait_for_log "Shown and focused: kyvDialog" 30
e2e_press Return
e2e_wait_until "the reset's activity" 30 \
    test "$(sqlite3 "$db" "SELECT COUNT(*) FROM activities WHERE useCase = 'TO_RESETPIN' AND exitCode = 0")" = 1
engine_journal_has '"call":"callOperation".*TO_RESETPIN.*"success":true'
e2e_stop_client

# No PIN or PUK anywhere; no data field value in the client's own output.
for secret in "$pin" "$new_pin" "$usb_new_pin" "$usb_puk"; do
    if grep -q -- "$secret" "$log" "$HOME/stdout.txt" "$HOME/stderr.txt" "$journal"; then
        echo "found a PIN or PUK in the output or the journal: $secret"
        exit 1
    fi
done
if grep -q -- "erika@example.org" "$log" "$HOME/stdout.txt" "$HOME/stderr.txt"; then
    echo "found a data field value in the output"
    exit 1
fi
echo "1 passed, 0 failed"
