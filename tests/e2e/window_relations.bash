# Shared by the end-to-end scripts that check how windows stand to each other: which window one is held in
# front of, where it is centred, and the stacking order.
# shellcheck shell=bash

# Window id $1 as xprop writes it.
hex_id() {
    printf '0x%x' "$1"
}

# The window that window $1 is transient for (WM_TRANSIENT_FOR), as xprop writes it; nothing if none.
transient_for() {
    xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | awk '/window id #/ {print $NF}'
}

# Whether the centres of the client areas of windows $1 and $2 lie within a pixel of each other.
centred_over() {
    local doubled_centre='/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2}
        /Height:/ {h=$2} END {print 2 * x + w, 2 * y + h}'
    local a b
    a=$(xwininfo -id "$1" | awk "$doubled_centre")
    b=$(xwininfo -id "$2" | awk "$doubled_centre")
    awk -v a="$a" -v b="$b" 'BEGIN {
        split(a, p, " "); split(b, q, " "); dx = p[1] - q[1]; dy = p[2] - q[2]
        exit !(dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2) }'
}

# Waits up to $2 seconds (30) until the window manager names window $1 the active one.
wait_for_active() {
    local window=$1 seconds=${2:-30}
    for _ in $(seq $((seconds * 20))); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && return 0
        check_alive
        sleep 0.05
    done
    return 1
}

# Whether window $1 stands above window $2 in the window manager's stacking order.
above() {
    xprop -root _NET_CLIENT_LIST_STACKING | awk -v upper="$(hex_id "$1")" -v lower="$(hex_id "$2")" '
        {for (i = 1; i <= NF; i++) {id = $i; sub(",", "", id); if (id == upper) u = i; if (id == lower) l = i}}
        END {exit !(u && l && u > l)}'
}
