#!/usr/bin/env bash
# Twenty clients started at once on one profile, each with a request that the engine refuses with its
# own error code: every client records its activity, also when several finish in the same millisecond,
# and every failure dialog shows the code of its own request.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
e2e_introduction_seen
data="$XDG_DATA_HOME/Morvane/Orvalis"
log="$data/kyv_app.log"
db="$data/kyv.db"
clients=20
first_code=611100

# One transaction per client, each refused at initRequest with its own code.
{
    echo '{"transactions": ['
    for n in $(seq 0 $((clients - 1))); do
        [ "$n" = 0 ] || echo ','
        echo "{\"service\": \"nordbank\", \"name\": \"t$n\", \"useCase\": \"authenticate\", \"dataFields\": []}"
    done
    echo '], "errors": ['
    for n in $(seq 0 $((clients - 1))); do
        [ "$n" = 0 ] || echo ','
        echo "{\"at\": \"initRequest\", \"transaction\": \"t$n\", \"code\": $((first_code + n))}"
    done
    echo ']}'
} >"$HOME/scenario.json"
export TARVOSSA_SIM_SCENARIO="$HOME/scenario.json"

links=()
for n in $(seq 0 $((clients - 1))); do
    links+=("$("$build/tarvossa-sim" request --service nordbank --transaction "t$n" --host localhost)")
done

e2e_start_x
mkdir -p "$data"
E2E_LOG="$log"
clients_pids=()
for n in $(seq 0 $((clients - 1))); do
    QT_QPA_PLATFORM=xcb "$build/orvalis" "${links[$n]}" >>"$HOME/stdout.txt" 2>>"$HOME/stderr.txt" &
    clients_pids+=($!)
    E2E_PIDS+=($!)
done

# Each client records its activity before it shows its dialog.
dialogs() {
    local n
    n=$(grep -c "Showing failure dialog: " "$log" 2>/dev/null) || true
    echo "${n:-0}"
}
for _ in $(seq 1 6000); do
    [ "$(dialogs)" -ge "$clients" ] && break
    sleep 0.1
done
[ "$(dialogs)" = "$clients" ] || {
    echo "$(dialogs) of $clients failure dialogs shown" >&2
    e2e_report
    exit 1
}

expected=$(seq "$first_code" $((first_code + clients - 1)))
shown=$(grep "Showing failure dialog: " "$log" | awk '{print $NF}' | sort)
[ "$shown" = "$expected" ] || {
    echo "the dialogs show other codes:" $shown >&2
    exit 1
}
recorded=$(sqlite3 "$db" 'SELECT exitCode FROM activities ORDER BY exitCode')
[ "$recorded" = "$expected" ] || {
    echo "recorded codes:" $recorded >&2
    grep "Could not record the activity" "$log" >&2 || true
    exit 1
}
[ "$(sqlite3 "$db" 'SELECT COUNT(DISTINCT activityDate) FROM activities')" = "$clients" ]
if grep -q "Could not record the activity" "$log"; then
    echo "an activity could not be recorded" >&2
    exit 1
fi

for pid in "${clients_pids[@]}"; do
    e2e_kill "$pid"
done
for pid in "${clients_pids[@]}"; do
    e2e_wait_exit "$pid" 60
done
echo "1 passed, 0 failed"
