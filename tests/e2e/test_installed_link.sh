#!/usr/bin/env bash
# A link clicked in a browser reaches the installed client: the build is installed below a scratch folder
# (DESTDIR, prefix /usr), the desktop's folders point there, and after the desktop database is updated
# xdg-mime names the client's desktop entry as the handler of s-kyv: links. xdg-open on a demo link of
# the installed stand-in engine then starts the installed client, which opens the request with the
# installed engine library and shows the transaction screen; Escape cancels, and the client (and with it
# xdg-open) ends with exit code 0. Nothing is installed outside the test's home.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
journal="$TARVOSSA_SIM_HOME/journal.jsonl"

e2e_install_client "$build"
# The installed files point into no build folder: no RPATH at all.
for file in "$installed_client" "$E2E_ROOT/usr/bin/tarvossa-sim" "$installed_engine"; do
    if readelf -d "$file" | grep -q -E '\((RPATH|RUNPATH)\)'; then
        echo "$file has an RPATH: $(readelf -d "$file" | grep -E 'RPATH|RUNPATH')"
        exit 1
    fi
done

e2e_introduction_seen
e2e_start_x
link=$(tarvossa-sim request --service nordbank --use-case register --host localhost)
e2e_mark
QT_QPA_PLATFORM=xcb xdg-open "$link" >>"$HOME/stdout.txt" 2>>"$HOME/stderr.txt" &
opener=$!
E2E_PIDS+=($opener)
e2e_wait_for_log "The key's fields are ready" 60
grep -q '"call":"getTokenDataFields"' "$journal" || { echo "the engine was not asked for the key's fields"; exit 1; }

# The client that xdg-open started is the installed one, and so is the engine library it opened.
window=$(e2e_window)
client=$(xdotool getwindowpid "$window")
E2E_PIDS+=($client) E2E_CLIENT=$client
[ "$(readlink "/proc/$client/exe")" = "$installed_client" ] ||
    { echo "xdg-open started $(readlink "/proc/$client/exe")"; exit 1; }
grep -q -F "$installed_engine" "/proc/$client/maps" || { echo "the installed engine library is not loaded"; exit 1; }

e2e_wait_for_log "Keyboard focus on the field: " 30
e2e_focus_client
xdotool key Escape
e2e_wait_exit "$opener" 30
[ "$E2E_EXIT_CODE" = 0 ] || { echo "xdg-open (and the client) ended with exit code $E2E_EXIT_CODE"; exit 1; }
grep -q '"call":"cancelRequest"' "$journal"
echo "1 passed, 0 failed"
