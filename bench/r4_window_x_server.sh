#!/usr/bin/env bash
# KerrowR4's first presses on a board of a million pins in real windows: a
# private X server (Xvfb, 1920 x 1080) with the openbox window manager, each
# key sent through the X server. Prints the medians over fresh processes
# against the goals, as bench_r4_window does on the offscreen platform.
#
#   bash bench/r4_window_x_server.sh [BUILD_DIR] [FILE.brd]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
bench="$build/bin/bench_r4_window"
[ -x "$bench" ] || { echo "no $bench: build the project first" >&2; exit 1; }
bench="$(cd "$(dirname "$bench")" && pwd)/$(basename "$bench")"
E2E_SCREEN=1920x1080x24
# shellcheck source=../tests/e2e/lib.sh
source "$here/../tests/e2e/lib.sh"
e2e_start
QT_QPA_PLATFORM=xcb "$bench" --x-server ${2:+"$2"}
