#!/usr/bin/env bash
# The client as a screen reader meets it: the real client under Xvfb with a session bus and an
# accessibility bus of the test's own, looked at through AT-SPI by atspi_probe.py and typed into with
# xdotool. On the transaction screen of a demo registration, the key choice, the result screen, a failure
# dialog, the home window with its drawer, the access keys and the settings pages, every object that
# takes the focus has a name and a role; Tab walks the transaction screen in reading order; a defective
# field says "Invalid Input!" in its description until it is corrected; choosing another key puts the
# focus into its first field; the failure dialog is announced as an alert with its title and message and
# takes the focus; no entered password is readable.
set -euo pipefail
build="$1"
here="$(dirname "$0")"
source "$here/e2e_lib.sh"
probe() { /usr/bin/python3 "$here/atspi_probe.py" "$@"; }
password='Tarvossa-2024!'

expect_exit_0() {
    e2e_wait_exit "$client" 30
    [ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }
}

e2e_introduction_seen
e2e_start_x
e2e_start_accessibility

# 1. A demo registration at the bank: the transaction screen.
e2e_start_client "$build" "$("$build/tarvossa-sim" request --service nordbank --use-case register --host localhost)"
e2e_wait_for_log "The key's fields are ready" 30
e2e_wait_for_log "Keyboard focus on the field: " 30
e2e_focus_client
probe check-tree
# As a screen reader speaks the focus while Tab goes round: the account name and its info icon, the
# e-mail, the date of birth, the terms link, the key's name, the key's row, the new PIN, its show/hide
# switch and its confirmation, Cancel, Confirm, and the account name again.
probe reading-order "Account name" "More information" "E-mail address" "Date of birth" "Terms of use" \
    "Enter access key identifier" "New access key" "PIN" "Show input" "PIN confirm" "Cancel" "Confirm" \
    "Account name"
# Confirm while fields are empty: the first defective field gets the focus and tells why.
probe tab-to "Confirm"
e2e_press Return
probe described "Account name" "Invalid Input!"
e2e_type_text "erika.m"
probe described "Account name" ""
probe tab-to "E-mail address"
e2e_type_text "erika@example.org"

# 2. The key choice, opened from the key's row with Enter; another key is chosen with Enter.
probe tab-to "New access key"
e2e_mark
e2e_press Return
e2e_wait_for_log "Shown and focused: tokenChoiceScreen" 30
probe check-tree
probe tab-to "Soft-Token, Password secured"
e2e_press Return
# Typing goes on in the chosen key's first field.
probe expect-focus "Password"
e2e_type_text "$password"
probe tab-to "Password confirm"
e2e_type_text "$password"
probe no-text "$password"

# 3. The result screen.
e2e_mark
e2e_press Return
e2e_wait_for_log "Shown and focused: resultNotificationScreen" 30
probe check-tree
e2e_press Return
expect_exit_0

# 4. A failure dialog: an alert, announced with its title and message as it shows, holding the focus.
probe listen-alert "$HOME/alert.txt" >"$HOME/listener.txt" 2>&1 &
E2E_PIDS+=($!)
listener=$!
e2e_wait_until "the alert listener" 30 grep -q listening "$HOME/listener.txt"
e2e_start_client "$build" "https://www.nordbank.example/login"
e2e_wait_for_log "Shown and focused: kyvDialog" 30
e2e_focus_client
probe alert "Invalid QR code" 700005
e2e_wait_until "the announced alert" 30 test -s "$HOME/alert.txt"
[ "$(sed -n 1p "$HOME/alert.txt")" = "Invalid QR code" ] || { cat "$HOME/alert.txt"; exit 1; }
sed -n 2p "$HOME/alert.txt" | grep -q ' 700005$' || { cat "$HOME/alert.txt"; exit 1; }
wait "$listener"
probe check-tree
e2e_press Return
expect_exit_0

# 5. The home window, its drawer, the access keys (the key of step 2), the settings and their pages.
e2e_start_client "$build"
e2e_wait_for_log "Start-up finished" 30
e2e_focus_client
probe expect-focus "Open navigation menu"
probe check-tree
e2e_press ctrl+m
probe expect-focus "Home"
probe check-tree
e2e_mark
e2e_press Down Return
e2e_wait_for_log "Access keys shown: 1" 30
probe check-tree
e2e_press ctrl+m
probe expect-focus "Home"
e2e_mark
e2e_press Down Down Down Return
e2e_wait_for_log "Shown and focused: settingsScreen" 30
probe check-tree
for page in Proxy Advanced Support Information; do
    probe tab-to "$page"
    e2e_press Return
    probe wait-for panel "$page"
    probe check-tree
    e2e_mark
    e2e_press Escape
    e2e_wait_for_log "back on: settingsScreen" 30
    probe expect-focus "$page"
done
e2e_stop_client

# The password typed in step 2 is nowhere in the client's output.
if grep -q -- "$password" "$E2E_CLIENT_LOG" "$HOME/stdout.txt" "$HOME/stderr.txt"; then
    echo "found the password in the output"
    exit 1
fi
echo "1 passed, 0 failed"
