#!/usr/bin/env bash
# Runs a command inside a private headless desktop session:
# Xvfb, openbox, picom, a session bus, trayer and dunst, each waited for by asking
# the X server or the bus, and stopped in reverse order when the command ends.
#   scripts/session.sh [--no-compositor] [--no-tray] [--xserver-tunables] [--monitors LAYOUT]
#                      [--scale N [--xsettings]] -- command [args...]
# The command sees DISPLAY, DBUS_SESSION_BUS_ADDRESS, ZYN_SESSION_LOG (the stack's log),
# ZYN_XSERVER_PID and ZYN_XSERVER_SETTING (how the X server was started), and
# ZYN_SESSION_SCALE (the desktop's scale, 1 unless --scale).
#
# The X server runs as users run theirs, with glibc's default allocator.
# --xserver-tunables starts it with malloc tunables that keep the memory it frees
# (by default glibc hands large freed blocks back to the system, and the server
# then faults a window's full-screen pixmap in again on a later map);
# ZYN_XSERVER_TUNABLES=<tunables> starts it with those instead.
#
# --monitors LAYOUT runs Xorg with the dummy video driver instead of Xvfb (as root;
# scripts/xorg-dummy.sh), its outputs laid out as several monitors, e.g.
# "1920x1080+0+0,1920x1080+1920+0*" (scripts/monitors.sh; "*" marks the primary).
#
# --scale N runs a desktop scaled N times, as a HiDPI laptop's at N x 100 %: Xvfb at
# N times 1920x1080, and the toolkit told the scale by GDK_SCALE=N; with --xsettings
# the toolkit reads it from the desktop's settings instead (xsettingsd with
# Gdk/WindowScalingFactor N, as GNOME, Cinnamon and MATE set it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYN_BUILD_DIR:-$root/build}
xwait="$build/bin/zyn-xwait"
compositor=1; tray=1; monitors=; scale=1; xsettings=0
tunables=${ZYN_XSERVER_TUNABLES:-}
while [ $# -gt 0 ]; do
  case "$1" in
    --no-compositor) compositor=0; shift ;;
    --no-tray) tray=0; shift ;;
    --xserver-tunables) tunables=glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=1073741824; shift ;;
    --monitors) monitors=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --xsettings) xsettings=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--no-compositor] [--no-tray] [--xserver-tunables] [--monitors LAYOUT] [--scale N [--xsettings]] -- command..." >&2; exit 2; }
[[ "$scale" =~ ^[1-9]$ ]] || { echo "session: --scale takes a whole number from 1 to 9" >&2; exit 2; }
[ -x "$xwait" ] || { echo "session: $xwait is missing; build first" >&2; exit 2; }

work=$(mktemp -d /tmp/zyn-session.XXXXXX)
log="$work/session.log"
pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for ((i=${#pids[@]}-1; i>=0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server writes its display number on the fd once it is ready; never assume :0 is free.
exec 3> "$work/display"
if [ -n "$monitors" ]; then
  xserver=("$root/scripts/xorg-dummy.sh" "$work" -displayfd 3)
else
  xserver=(Xvfb -displayfd 3 -screen 0 "$((1920 * scale))x$((1080 * scale))x24" -nolisten tcp -ac +extension XTEST +extension XInputExtension)
fi
if [ -n "$tunables" ]; then
  GLIBC_TUNABLES=$tunables "${xserver[@]}" >>"$log" 2>&1 &
  export ZYN_XSERVER_SETTING="malloc tunables $tunables"
else
  env -u GLIBC_TUNABLES "${xserver[@]}" >>"$log" 2>&1 &
  export ZYN_XSERVER_SETTING=defaults
fi
pids+=($!)
export ZYN_XSERVER_PID=$! # the benches read the server's own costs from /proc
exec 3>&-
for _ in $(seq 1 500); do
  [ -s "$work/display" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$log" "$work/Xorg.log" >&2 2>/dev/null; echo "session: ${xserver[0]} died" >&2; exit 1; }
  sleep 0.01
done
[ -s "$work/display" ] || { echo "session: ${xserver[0]} did not report a display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
[ -z "$monitors" ] || "$root/scripts/monitors.sh" "$monitors"
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 ZYN_SESSION_SCALE=$scale
unset WAYLAND_DISPLAY GDK_SCALE GDK_DPI_SCALE
if [ "$scale" != 1 ] && [ "$xsettings" = 1 ]; then
  # What a desktop's settings daemon publishes at that scale: the window
  # scale, and the font resolution both scaled and not (1024ths of a dot per inch).
  printf 'Gdk/WindowScalingFactor %d\nGdk/UnscaledDPI %d\nXft/DPI %d\n' \
    "$scale" $((96 * 1024)) $((96 * 1024 * scale)) > "$work/xsettingsd.conf"
  xsettingsd --config "$work/xsettingsd.conf" >>"$log" 2>&1 &
  pids+=($!)
  "$xwait" selection _XSETTINGS_S0 10000
elif [ "$scale" != 1 ]; then
  export GDK_SCALE=$scale
fi

openbox --sm-disable >>"$log" 2>&1 &
pids+=($!)
"$xwait" rootprop _NET_SUPPORTING_WM_CHECK 10000

if [ "$compositor" = 1 ]; then
  picom --backend xrender --config /dev/null >>"$log" 2>&1 &
  pids+=($!)
  "$xwait" selection _NET_WM_CM_S0 10000
fi

bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile)
export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
pids+=("$(echo "$bus" | sed -n 2p)")

if [ "$tray" = 1 ]; then
  trayer --edge bottom --align right --widthtype request --height 24 --transparent false >>"$log" 2>&1 &
  pids+=($!)
  "$xwait" selection _NET_SYSTEM_TRAY_S0 10000
fi

dunst >>"$log" 2>&1 &
pids+=($!)
for _ in $(seq 1 500); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.01
done

export ZYN_SESSION_LOG="$log"
set +e
"$@"
rc=$?
set -e
exit $rc
