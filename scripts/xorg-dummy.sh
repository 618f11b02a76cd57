#!/usr/bin/env bash
# Starts Xorg with the dummy video driver (package xserver-xorg-video-dummy), an
# X server whose RandR outputs become several monitors (scripts/monitors.sh):
#   scripts/xorg-dummy.sh WORKDIR [Xorg options...]   e.g. -displayfd 3
# Its configuration is scripts/xorg-dummy.conf (and no other), its log
# WORKDIR/Xorg.log. It runs as root: Xorg takes a configuration file from
# anywhere only then. It never resets, never switches or takes a virtual terminal.
set -euo pipefail
conf=$(cd "$(dirname "$0")" && pwd)/xorg-dummy.conf
work=$1; shift
mkdir -p "$work/xorg.conf.d"
exec Xorg -config "$conf" -configdir "$work/xorg.conf.d" -logfile "$work/Xorg.log" \
  -noreset -novtswitch -sharevts -nolisten tcp "$@"
