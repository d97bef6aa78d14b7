#!/usr/bin/env bash
# The settings, the activity history and the support with the keyboard alone, on the real client under
# Xvfb against the real stand-in engine and the real keyring: a manual proxy with authentication is set
# in the settings; the following demo request hands the engine that proxy (the journal masks its
# password), the preferences file holds no password while the keyring does; the activity history lists
# the request under today; the support exports the logs to a zip that holds the client's log and the
# engine's log and no secret.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
data="$XDG_DATA_HOME/Morvane/Orvalis"
journal="$TARVOSSA_SIM_HOME/journal.jsonl"
pin=24681357
proxy_password='Pr0xy-Secr3t'
zip="$HOME/Documents/OrvalisLog.zip"

echo '{"policy": {"creatableTypes": [70000002]}}' >"$HOME/scenario.json"
export TARVOSSA_SIM_SCENARIO="$HOME/scenario.json"
mkdir -p "$HOME/Documents"

# Waits for a shown route, after marking the log: "step KEYS... -- ROUTE".
step() {
    local keys=() arg
    for arg in "$@"; do
        [ "$arg" = "--" ] && break
        keys+=("$arg")
    done
    e2e_mark
    e2e_press "${keys[@]}"
    e2e_wait_for_log "Shown and focused: ${*: -1}" 30
}

e2e_start_x
e2e_introduction_seen

# 1. The home window: drawer, settings, proxy. The switch turns the proxy on; once the form has read
#    the stored values it takes address, port, bypass list and, with authentication on, the account.
e2e_start_client "$build"
e2e_wait_for_log "Start-up finished" 30
e2e_focus_client
step ctrl+m Down Down Down Return -- settingsScreen
step Return -- proxyScreen
e2e_mark
e2e_press space
e2e_wait_for_log "Manual proxy form ready" 30
e2e_press Tab
e2e_type_text "http://proxy.example"
e2e_press Tab
e2e_type_text " 3128 "
e2e_press Tab
e2e_type_text "localhost"
e2e_press Tab space Tab
e2e_type_text "erika"
e2e_press Tab
e2e_type_text "$proxy_password"
e2e_wait_until "the stored proxy" 30 grep -q '^proxyUsername=erika$' "$E2E_PREFERENCES"
# Each keystroke writes the password to the keyring; the client is stopped below by a signal, which
# skips the wait for writes under way that a normal close has.
password_stored() { [ "$(secret-tool lookup user proxyPassword)" = "$proxy_password" ]; }
e2e_wait_until "the stored proxy password" 30 password_stored
e2e_mark
e2e_press Escape
e2e_wait_for_log "Closed: proxyScreen, back on: settingsScreen" 30
e2e_stop_client
if grep -q -- "$proxy_password" "$E2E_PREFERENCES"; then
    echo "the proxy password is in the preferences file"
    exit 1
fi
password_stored || {
    echo "the keyring does not hold the proxy password"
    exit 1
}

# 2. A demo registration: the engine gets the proxy, its password masked in the journal.
e2e_start_client "$build" "$("$build/tarvossa-sim" request --service nordbank --use-case register --host localhost)"
e2e_wait_for_log "Keyboard focus on the field: " 30
e2e_focus_client
e2e_fill_registration "$pin"
e2e_press Return
e2e_wait_exit "$client" 30
[ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }
grep -q '"call":"initRequest".*"proxy":"\*\*\*@http://proxy.example:3128"' "$journal" || {
    echo "the engine did not get the proxy:"
    grep '"call":"initRequest"' "$journal" | cut -c1-400
    exit 1
}

# 3. The activity history lists the registration under today.
e2e_start_client "$build"
e2e_wait_for_log "Start-up finished" 30
e2e_focus_client
step ctrl+m Down Down Return -- activityHistoryScreen
e2e_wait_for_log "Activity history shown: 1 entries, days: $(date +%d.%m.%Y)\$" 30
[ "$(sqlite3 "$data/kyv.db" "SELECT COUNT(*) FROM activities WHERE useCase = 'register' AND exitCode = 0")" = 1 ]

# 4. Support: the installation page (the last row, after one row per service) writes the mail's logs;
#    the mail dialog's export link saves them as a zip through the save dialog.
step ctrl+m Down Down Down Return -- settingsScreen
e2e_mark
e2e_press Tab Tab Return
e2e_wait_for_log "Support services listed: " 30
services=$(tail -c "+$E2E_LOG_FROM" "$E2E_CLIENT_LOG" | sed -n 's/.*Support services listed: \([0-9]*\)$/\1/p' |
    tail -n 1)
tabs=()
for _ in $(seq 1 "$services"); do tabs+=(Tab); done
step "${tabs[@]}" Return -- serviceSupportScreen
step Return -- supportMailDialog
# The save dialog is a window of its own, titled like the client's, beside the main window.
client_windows() { xdotool search --onlyvisible --name "^Orvalis$" 2>/dev/null || true; }
main_window=$(e2e_window)
e2e_press Return
save_dialog_shown() { [ -n "$(client_windows | grep -vx "$main_window")" ]; }
e2e_wait_until "the save dialog" 30 save_dialog_shown
dialog=$(client_windows | grep -vx "$main_window" | head -n 1)
xdotool windowfocus --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
step Return -- exportedSuccessfullyDialog
e2e_wait_until "the zip file" 30 test -s "$zip"
e2e_stop_client

listing=$(unzip -Z1 "$zip")
[ "$listing" = "$(printf 'kyv_app.log\nkyv_sdk.log')" ] || { echo "the zip holds: $listing"; exit 1; }
unzip -p "$zip" kyv_app.log | grep -q "Shown and focused: activityHistoryScreen"
# No PIN, proxy password or data field value anywhere: not in the client's own output, not in the zip,
# not in the engine's journal (which masks them).
for secret in "$pin" "$proxy_password" "erika@example.org"; do
    places=("$E2E_CLIENT_LOG" "$HOME/stdout.txt" "$HOME/stderr.txt" "$journal")
    if unzip -p "$zip" | grep -q -- "$secret" || grep -q -- "$secret" "${places[@]}"; then
        echo "found a secret in the zip, the output or the journal: $secret"
        exit 1
    fi
done
echo "1 passed, 0 failed"
