#!/usr/bin/env bash
# The real executable's update window with a window manager: shown from the self-test window, it opens centred
# over it, held in front of it (WM_TRANSIENT_FOR names it) and modal. Runs inside a network namespace of its
# own, whose hosts file points the maker's web host at 127.0.0.1, where a listener that never answers holds
# port 80, so that the update window stays open, checking; "Cancel" then closes it and the self-test window.
# Usage: update_window_in_front.sh BINARY
set -euo pipefail
binary=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)

source "$here/network_namespace.bash"
enter_network_namespace "$0" "$binary"

source "$here/support.bash"
source "$here/window_relations.bash"
ip link set lo up

start_xvfb
start_window_manager
python3 "$here/../../bench/never_answering_host.py" 80 "$E2E_TMP/host-ready" &
E2E_PIDS+=($!)
wait_for_file "$E2E_TMP/host-ready" || fail "the never-answering host did not start"
start_app "$binary"

main=$(wait_for_window "Tarnwick")
xdotool windowactivate --sync "$main"
choose_menu_entry 135 1 "$main" # Check for Update > Check Now
selftest=$(wait_for_window "Self Test")
xdotool windowactivate --sync "$selftest"
xdotool key --clearmodifiers Return # "Check for Updates"
update=$(wait_for_window "Update")

[ "$(transient_for "$update")" = "$(hex_id "$selftest")" ] ||
    fail "the update window is not held in front of the self-test window (WM_TRANSIENT_FOR: $(transient_for "$update"))"
centred_over "$update" "$selftest" || fail "the update window is not centred over the self-test window"
xprop -id "$update" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the update window is not modal"

xdotool windowactivate --sync "$update"
xdotool key --clearmodifiers Escape # "Cancel"
wait_for_no_window "Self Test" || fail "the self-test window stayed open"
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+q
wait_for_exit "$E2E_APP"
[ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS; stderr: $(app_stderr)"
echo "the update window opens centred over the self-test window, modal and held in front of it"
