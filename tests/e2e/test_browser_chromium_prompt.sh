#!/usr/bin/env bash
# Without an administrator's policy Chromium asks before it hands a clicked s-kyv: link to the desktop
# ("Open Orvalis?", the page dimmed behind it, the focus on Cancel); the user accepts with Tab and Space,
# and the installed client opens the page's request and ends with exit code 0 after Escape.
set -euo pipefail
build="$1"
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/browser_lib.sh"

browser_prepare chromium "$build"
browser_start_chromium
browser_click_link
e2e_wait_until "Chromium's question (the page dimmed)" 30 browser_page_dimmed
xdotool windowfocus --sync "$BROWSER_WINDOW"
xdotool key Tab
browser_accept_question space
browser_wait_for_client "$link"
browser_cancel_client
echo "1 passed, 0 failed"
