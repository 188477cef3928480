#!/usr/bin/env bash
# The install rules: `cmake --install` into a fresh prefix puts the executable under bin/, its desktop entry
# under share/applications/ and the icon that the entry names, an SVG image, where the hicolor theme finds it,
# and desktop-file-validate accepts the entry. Without desktop-file-validate (from desktop-file-utils) the
# entry is not validated and the test reports itself skipped.
# Usage: desktop_entry.sh BUILD_DIR [CMAKE]
set -euo pipefail
build=${1:?usage: desktop_entry.sh BUILD_DIR [CMAKE]}
cmake=${2:-cmake}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/tarnwick" ] || fail "no executable bin/tarnwick under the prefix"
entry="$prefix/share/applications/tarnwick.desktop"
[ -f "$entry" ] || fail "no desktop entry share/applications/tarnwick.desktop under the prefix"
grep -qx 'Name=Tarnwick' "$entry" || fail "the desktop entry is not named Tarnwick"
grep -qx 'Exec=tarnwick' "$entry" || fail "the desktop entry does not start tarnwick"
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$icon_name" ] || fail "the desktop entry names no icon"
[[ $icon_name != */* ]] || fail "the desktop entry names its icon by a path, not by a name the theme finds"
icon="$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg"
[ -f "$icon" ] || fail "no icon $icon_name under share/icons/hicolor/scalable/apps/"
python3 - "$icon" <<'PY' || fail "the icon $icon_name.svg is no SVG image"
import sys
import xml.etree.ElementTree as ElementTree
root = ElementTree.parse(sys.argv[1]).getroot()
if root.tag != "{http://www.w3.org/2000/svg}svg":
    sys.exit(f"the root element is {root.tag}")
box = [float(v) for v in root.get("viewBox", "").split()]
if len(box) != 4 or box[2] <= 0 or box[2] != box[3]:
    sys.exit(f"no square viewBox: {root.get('viewBox')}")
PY

if ! command -v desktop-file-validate >/dev/null; then
    echo "desktop-file-validate is missing (desktop-file-utils): the entry is not validated"
    exit 77
fi
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
echo "installed bin/tarnwick, its icon and a desktop entry that desktop-file-validate accepts"
