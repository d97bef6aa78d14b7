#!/usr/bin/env bash
# Text entered through the screen readers' interface, as on-screen keyboards, voice input and screen
# reader tools enter it: the real client under Xvfb with a demo sign-in, looked at and driven through
# AT-SPI alone (atspi_probe.py), with no key typed. The user name is inserted and the password set
# (EditableText's InsertText and SetTextContents), Confirm is pressed through its action: the engine
# receives the sign-in from the client's process and accepts it, and the client ends with exit code 0.
# The password is nowhere in the client's output.
set -euo pipefail
build="$1"
here="$(dirname "$0")"
source "$here/e2e_lib.sh"
probe() { /usr/bin/python3 "$here/atspi_probe.py" "$@"; }
# The demo service's account.
user=demo
password=demo1234

e2e_introduction_seen
e2e_start_x
e2e_start_accessibility

e2e_start_client "$build" "$("$build/tarvossa-sim" request --service nordbank --use-case authenticate --host localhost)"
e2e_wait_for_log "The key's fields are ready" 30
probe insert-text "User name" "$user"
probe set-text "Password" "$password"
e2e_mark
probe press "Confirm"
e2e_wait_for_log "Shown and focused: resultNotificationScreen" 30
probe press "Close"
e2e_wait_exit "$client" 30
[ "$E2E_EXIT_CODE" = 0 ] || { echo "exit code $E2E_EXIT_CODE"; exit 1; }

# The engine took the sign-in from the client's own process and accepted it.
/usr/bin/python3 - "$TARVOSSA_SIM_HOME/journal.jsonl" "$client" <<'PY'
import json
import sys

journal, pid = sys.argv[1], int(sys.argv[2])
calls = [json.loads(line) for line in open(journal, encoding="utf-8") if line.strip()]
done = [c for c in calls if c.get("call") == "processRequest" and c.get("pid") == pid]
if len(done) != 1 or done[0].get("success") is not True:
    sys.exit("expected one successful processRequest from process %d, got: %s"
             % (pid, [(c.get("success"), c.get("errorCode")) for c in done]))
print("processRequest from the client (%d): success" % pid)
PY

if grep -q -- "$password" "$E2E_CLIENT_LOG" "$HOME/stdout.txt" "$HOME/stderr.txt"; then
    echo "found the password in the output"
    exit 1
fi
echo "1 passed, 0 failed"
