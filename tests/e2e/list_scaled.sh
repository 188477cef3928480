#!/usr/bin/env bash
# The list at 150 %: on the real window with QT_SCALE_FACTOR=1.5, all four sides of the list's frame show, each
# as many pixels wide as the others, and so do the two lines between its columns once a search has listed
# rows. Set TARNWICK_E2E_SHOTS to a folder to keep the grabs.
source "$(dirname "$0")/support.bash"
binary=$1
probe=$3
export QT_SCALE_FACTOR=1.5

# Window coordinates of the content area's point ($1, $2), rounded down.
scaled() {
    echo $(($1 * 3 / 2)) $(($2 * 3 / 2 + menu_height))
}

start_xvfb
launch_main_window "$binary"
menu_height=$(($(xwininfo -id "$window" | awk '/Height:/{print $2}') - 530 * 3 / 2))
origin=$(content_origin "$window" $((530 * 3 / 2)))

# The list spans content x 20 to 495 and y 34 to 501: the frame is looked for inside a rectangle two pixels
# larger on each side.
read -r left top < <(scaled 20 34)
read -r right bottom < <(scaled 495 501)
shot="$E2E_TMP/list-frame.png"
sides=$("$probe" frame "$window" "$shot" "$((left - 2)),$((top - 2)),$((right - left + 5)),$((bottom - top + 5))")
[ -z "${TARNWICK_E2E_SHOTS:-}" ] || cp "$shot" "$TARNWICK_E2E_SHOTS/"
read -r -a widths <<<"$sides"
for width in "${widths[@]}"; do
    [ "$width" -gt 0 ] && [ "$width" -eq "${widths[0]}" ] ||
        fail "the frame's sides (top, bottom, left, right) are $sides pixels wide"
done

# Five primes: a click in "# Primes:", the count, "Start", then the list is copied until it holds them.
click_at "$origin" $((630 * 3 / 2)) $((384 * 3 / 2))
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 5
click_at "$origin" $((549 * 3 / 2)) $((466 * 3 / 2))
copied="" deadline=$((SECONDS + 60))
while [ "$(printf '%s\n' "$copied" | tail -n 1 | cut -f 1)" != 5 ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
    click_at "$origin" $((250 * 3 / 2)) $((40 * 3 / 2)) # the first row
    xdotool key --clearmodifiers ctrl+a ctrl+c
    copied=$(xclip -selection clipboard -o 2>/dev/null || true)
done
[ "$(printf '%s\n' "$copied" | wc -l)" -eq 5 ] || fail "the list holds:
$copied"

# The lines between the columns, across the five rows (16 pixels high at 100 %), left of the scroll bar's place.
read -r band_left band_top < <(scaled 22 37)
shot="$E2E_TMP/list-lines.png"
xs=$("$probe" lines "$window" "$shot" "$band_left,$band_top,$((450 * 3 / 2)),$((70 * 3 / 2))") ||
    fail "no column line in the list"
[ -z "${TARNWICK_E2E_SHOTS:-}" ] || cp "$shot" "$TARNWICK_E2E_SHOTS/"
# Adjacent pixel columns make one line.
runs=$(awk '{ for (i = 1; i <= NF; i++) { if (i > 1 && $i == $(i - 1) + 1) w++; else { if (i > 1) printf "%d ", w; w = 1 } } printf "%d\n", w }' <<<"$xs")
read -r -a line_widths <<<"$runs"
[ "${#line_widths[@]}" -eq 2 ] && [ "${line_widths[0]}" -eq "${line_widths[1]}" ] ||
    fail "the column lines at x $xs are $runs pixels wide"

xdotool key --clearmodifiers ctrl+q
wait_for_exit "$E2E_APP"
[ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS; stderr: $(app_stderr)"
echo "at 150 % the frame's sides are $sides pixels wide and the column lines $runs"
