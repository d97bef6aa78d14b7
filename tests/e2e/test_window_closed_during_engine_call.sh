#!/usr/bin/env bash
# The window is closed while an engine call does not answer (the stand-in holds initRequest for a minute,
# far longer than the client waits for its engine calls at exit): the client still ends with exit code 0,
# without waiting for the call, and its log names the call left running (by its name only) and tries no
# closing of the engine, which the stuck call keeps from taking one.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
e2e_introduction_seen
journal="$TARVOSSA_SIM_HOME/journal.jsonl"

echo '{"policy": {"latencyMillis": {"initRequest": 60000}}}' >"$HOME/scenario.json"
export TARVOSSA_SIM_SCENARIO="$HOME/scenario.json"

e2e_start_x
link=$("$build/tarvossa-sim" request --service nordbank --use-case authenticate --host localhost)
e2e_start_client "$build" "$link"
# Logged right before the call goes to its worker.
e2e_wait_for_log "\[KyvSdk\] Proxy configuration for initRequest: " 60
e2e_close_window
# Generous, and still short of the engine's minute.
e2e_wait_exit "$client" 45
[ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }
# The client left its engine open: the engine, busy with the call, could not be asked to close.
E2E_KILLED+=("$client")

# The engine journals a call when it answers: the client ended while initRequest was still in the engine.
if grep -q '"call": *"initRequest"' "$journal"; then
    echo "the client waited for the engine call to end"
    exit 1
fi
new_log() { tail -c "+$E2E_LOG_FROM" "$E2E_LOG"; }
new_log | grep -E "^[0-9]{8}_[0-9]{6} \[ERROR\] \[LibraryEngineTransport\] Ending with engine calls still running after waiting [0-9]+ ms: initRequest$" ||
    { echo "no record of the call left running"; e2e_report; exit 1; }
if new_log | grep -q "Closing the engine left open"; then
    echo "the client tried to close the engine behind the stuck call"
    exit 1
fi
# The call's argument (the request's parameter) is in no record about the exit.
param="${link#*p=}"
if new_log | grep "LibraryEngineTransport" | grep -qF -- "$param"; then
    echo "the record of the call left running holds its argument"
    exit 1
fi
echo "1 passed, 0 failed"
