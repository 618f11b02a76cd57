#!/usr/bin/env bash
# Lays the outputs of the X server of scripts/xorg-dummy.sh out as monitors:
#   DISPLAY=:N scripts/monitors.sh LAYOUT
# LAYOUT is the monitors separated by commas, each WIDTHxHEIGHT+X+Y, the
# primary marked with a trailing "*" (none marked: RandR marks no primary),
# e.g. "1920x1080+0+0*,1280x1024+1920+0". The first monitor is output DUMMY0,
# the next DUMMY1 and so on; the other outputs are switched off. When it
# returns, the server has the new layout.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 LAYOUT" >&2; exit 2; }
outputs=($(xrandr | awk '/^DUMMY[0-9]+ /{print $1}'))
[ ${#outputs[@]} -gt 0 ] || { echo "monitors: no DUMMY outputs on $DISPLAY" >&2; exit 1; }
args=()
marked=0
i=0
IFS=, read -r -a monitors <<< "$1"
for m in "${monitors[@]}"; do
  primary=0
  [[ $m == *'*' ]] && { primary=1; m=${m%\*}; }
  [[ $m =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "monitors: bad monitor \"$m\"" >&2; exit 2; }
  [ $i -lt ${#outputs[@]} ] || { echo "monitors: more monitors than outputs" >&2; exit 2; }
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  # A mode of that size, made once (a second --newmode or --addmode of it is refused: no matter).
  mode="zyn${w}x${h}" htotal=$((w + 160)) vtotal=$((h + 40))
  clock=$(awk "BEGIN { printf \"%.2f\", $htotal * $vtotal * 30 / 1000000 }")
  xrandr --newmode "$mode" "$clock" "$w" $((w + 48)) $((w + 80)) "$htotal" "$h" $((h + 3)) $((h + 8)) "$vtotal" 2>/dev/null || true
  xrandr --addmode "${outputs[i]}" "$mode" 2>/dev/null || true
  args+=(--output "${outputs[i]}" --mode "$mode" --pos "${x}x${y}")
  [ $primary = 1 ] && { args+=(--primary); marked=1; }
  i=$((i + 1))
done
for ((; i < ${#outputs[@]}; i++)); do args+=(--output "${outputs[i]}" --off); done
[ $marked = 1 ] || args+=(--noprimary)
xrandr "${args[@]}"
# A probe: the driver says again which outputs are connected (an output with its
# first mode is), as a monitor plugged in makes it say; clients read only what
# the last probe found.
xrandr >/dev/null
