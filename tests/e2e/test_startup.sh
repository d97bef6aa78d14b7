#!/usr/bin/env bash
# The client starts without arguments, writes its start-up information to the log in its data
# directory, and keeps running until it is closed.
set -euo pipefail
build="$1"
log="$XDG_DATA_HOME/Morvane/Orvalis/kyv_app.log"

QT_QPA_PLATFORM=offscreen "$build/orvalis" >"$HOME/stdout.txt" 2>"$HOME/stderr.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 600); do
    grep -q "\[DEBUG\] \[InformationLogger\] Orvalis: Version " "$log" 2>/dev/null && break
    sleep 0.1
done
grep -E "^[0-9]{8}_[0-9]{6} \[DEBUG\] \[InformationLogger\] Orvalis: Version [0-9.]+, Build Number [0-9]+, Build Time .+$" "$log"
grep -E "^[0-9]{8}_[0-9]{6} \[DEBUG\] \[InformationLogger\] Linux: " "$log"
# The same records went to standard output.
grep -q "\[InformationLogger\] Orvalis: Version" "$HOME/stdout.txt"

sleep 1
kill -0 "$pid" || { echo "the client stopped by itself"; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true
trap - EXIT
echo "1 passed, 0 failed"
