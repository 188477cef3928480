#!/usr/bin/env bash
# The real executable's small windows with a window manager: the about and self-test windows, chosen from the
# main window's menu, open centred over the main window and held in front of it (WM_TRANSIENT_FOR names it),
# and the about window stays in front when the main window is clicked. The main window carries the program's
# icon. Ctrl+Q in the main window then quits with both open, with status 0.
source "$(dirname "$0")/support.bash"
source "$(dirname "$0")/window_relations.bash"
binary=$1

start_xvfb
start_window_manager
launch_main_window "$binary"
main=$window

# The icon: the window manager shows one 48 pixels wide of its own on a window that has none.
xprop -id "$main" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON | python3 -c '
import sys
_, _, values = sys.stdin.read().partition("=")
cardinals = [int(v) for v in values.split(",") if v.strip()]
icons = {}
while len(cardinals) >= 2:
    width, height = cardinals[0], cardinals[1]
    icons[(width, height)] = cardinals[2:2 + width * height]
    cardinals = cardinals[2 + width * height:]
small = icons.get((16, 16))
if small is None:
    sys.exit(f"no icon 16 pixels wide: {sorted(icons)}")
def rgb(x, y):
    pixel = small[y * 16 + x]
    return (pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255
red, green, blue = rgb(7, 2)  # the lit cell of 2
if not (red > 200 and green > 120 and blue < 120):
    sys.exit(f"the cell of 2 is not lit: {red, green, blue}")
red, green, blue = rgb(2, 2)  # the cell of 1, on the blue tile
if not blue > red:
    sys.exit(f"the cell of 1 is not on the blue tile: {red, green, blue}")
' || fail "the main window does not carry the program's icon"

# "About Velk": held in front of the main window, centred over it.
choose_menu_entry 135 2 "$main" # Check for Update > About Velk
about=$(wait_for_window "About...")
[ "$(transient_for "$about")" = "$(hex_id "$main")" ] ||
    fail "the about window is not held in front of the main window (WM_TRANSIENT_FOR: $(transient_for "$about"))"
centred_over "$about" "$main" || fail "the about window is not centred over the main window"

# A click on the main window makes it active and leaves the about window in front of it.
click_at "$origin" 40 490 # the list's empty bottom left corner, beside the about window
wait_for_active "$main" || fail "the click did not make the main window active"
above "$about" "$main" || fail "the about window fell behind the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"

# "Check Now": likewise.
xdotool windowactivate --sync "$main"
choose_menu_entry 135 1 "$main" # Check for Update > Check Now
selftest=$(wait_for_window "Self Test")
[ "$(transient_for "$selftest")" = "$(hex_id "$main")" ] ||
    fail "the self-test window is not held in front of the main window (WM_TRANSIENT_FOR: $(transient_for "$selftest"))"
centred_over "$selftest" "$main" || fail "the self-test window is not centred over the main window"

# Quitting from the main window, with the windows in front of it open, ends cleanly.
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+q
wait_for_exit "$E2E_APP"
[ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
echo "the about and self-test windows open centred over the main window and stay in front of it"
