#!/usr/bin/env bash
# A link clicked on a service's page in Firefox opens the installed client without a question when the
# administrator's policy (the installed example, AutoLaunchProtocolsFromOrigins) allows s-kyv: links from
# the page's origin: Firefox hands the link to GIO, which starts the client of the desktop entry; the
# client opens the page's request and ends with exit code 0 after Escape. The policy is written to the
# distribution folder of Firefox's installation (so the test runs only as root) and removed however it
# ends.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/browser_lib.sh"

browser_prepare firefox-esr "$build"
browser_write_policy firefox-policies.json "$BROWSER_FIREFOX_DIR/distribution/policies.json"
browser_start_firefox
browser_click_link
browser_wait_for_client "$link"
browser_cancel_client
echo "1 passed, 0 failed"
