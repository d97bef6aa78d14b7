#!/usr/bin/env bash
# A link clicked on a service's page in Chromium opens the installed client without a question when the
# administrator's policy (the installed example, AutoLaunchProtocolsFromOrigins) allows s-kyv: links from
# the page's origin: Chromium hands the link to xdg-open, which starts the client of the desktop entry;
# the client opens the page's request and ends with exit code 0 after Escape. The policy is written to
# Chromium's folder of managed policies (so the test runs only as root) and removed however it ends.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/browser_lib.sh"

browser_prepare chromium "$build"
browser_write_policy chromium-policy.json "/etc/chromium/policies/managed/orvalis-e2e-$$.json"
browser_start_chromium
browser_click_link
browser_wait_for_client "$link"
browser_cancel_client
echo "1 passed, 0 failed"
