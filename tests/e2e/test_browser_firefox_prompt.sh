#!/usr/bin/env bash
# Without an administrator's policy Firefox asks inside the tab before it hands a clicked s-kyv: link to
# the desktop ("Allow this site to open the s-kyv link with Orvalis?", the page dimmed behind it); the user
# clicks "Open Link", the last of its buttons, and the installed client opens the page's request and ends
# with exit code 0 after Escape.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/browser_lib.sh"

browser_prepare firefox-esr "$build"
[ ! -e "$BROWSER_FIREFOX_DIR/distribution/policies.json" ] ||
    browser_skip "$BROWSER_FIREFOX_DIR/distribution/policies.json (an administrator's policy) may answer Firefox's question"
browser_start_firefox
browser_click_link
e2e_wait_until "Firefox's question (the page dimmed)" 30 browser_page_dimmed
browser_click_question_button "$link"
browser_wait_for_client "$link"
browser_cancel_client
echo "1 passed, 0 failed"
