# Shared steps of the real-window tests: a private X server (Xvfb) with the
# openbox window manager, keys and clicks through xdotool, window properties
# through xprop, pictures through ImageMagick. Sourced by the test scripts.
#
# Every wait has a time limit, and whatever a script started is ended when it
# exits, however it exits.
set -euo pipefail

E2E_SKIP=77  # CTest's SKIP_RETURN_CODE: tools missing
E2E_PIDS=()
E2E_TMP=""

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_TMP" ] && [ -n "${DISPLAY:-}" ]; then
    import -display "$DISPLAY" -window root "$E2E_TMP/failure.png" 2>/dev/null &&
      echo "(screen at the failure: $E2E_TMP/failure.png, kept)" >&2 && E2E_KEEP=1
  fi
  exit 1
}

e2e_note() { echo "-- $*"; }

e2e_cleanup() {
  local i
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${E2E_PIDS[$i]}" 2>/dev/null || true
  done
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    wait "${E2E_PIDS[$i]}" 2>/dev/null || true
  done
  if [ -n "$E2E_TMP" ] && [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_TMP"; fi
}

# e2e_track PID: ended at exit (in reverse order of starting).
e2e_track() { E2E_PIDS+=("$1"); }

# e2e_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds;
# false when the time runs out.
e2e_until() {
  local limit=$(($1 * 10)) n=0
  shift
  until "$@" >/dev/null 2>&1; do
    n=$((n + 1))
    [ "$n" -ge "$limit" ] && return 1
    sleep 0.1
  done
}

# Starts Xvfb on the first free display and openbox on it; exports DISPLAY
# and a private home, so nothing of the user's settings is read or written.
e2e_start() {
  local tool
  for tool in Xvfb openbox xdotool xprop xwininfo import compare; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool not installed (scripts/setup installs it)"
      exit "$E2E_SKIP"
    fi
  done
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kerrow-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 1' INT TERM HUP

  export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config"
  export XDG_CACHE_HOME="$E2E_TMP/home/.cache" XDG_RUNTIME_DIR="$E2E_TMP/run"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY

  # -displayfd: Xvfb picks a free display and writes its number once ready,
  # so several tests can run side by side. Two servers started at the same
  # moment can both be told the same free display, and the loser then goes
  # away: a server that does not answer, or whose window manager cannot
  # reach it, is started again on another display.
  local attempt xvfb
  for attempt in 1 2 3; do
    : >"$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x800x24}" -nolisten tcp 3>"$E2E_TMP/display" \
      >"$E2E_TMP/xvfb.log" 2>&1 &
    xvfb=$!
    e2e_track "$xvfb"
    e2e_until 10 grep -q '[0-9]' "$E2E_TMP/display" || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(tr -dc 0-9 <"$E2E_TMP/display")"
    # The display must be this server's: a loser's number names the
    # winner's display, which answers too.
    if e2e_until 5 xwininfo -root && kill -0 "$xvfb" 2>/dev/null; then
      openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
      e2e_track $!
      if e2e_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' &&
        kill -0 "$xvfb" 2>/dev/null; then
        return 0
      fi
    fi
    e2e_note "the X server on $DISPLAY did not answer (attempt $attempt); starting another"
    kill "$xvfb" 2>/dev/null || true
  done
  e2e_fail "openbox did not take the screen"
}

# e2e_run NAME COMMAND...: starts the program under test (its output in
# $E2E_TMP/NAME.log); its process id in E2E_APP.
e2e_run() {
  local name=$1
  shift
  "$@" >"$E2E_TMP/$name.log" 2>&1 &
  E2E_APP=$!
  e2e_track "$E2E_APP"
}

# e2e_window REGEX [SECONDS]: the id of the visible window whose name
# matches, once there is one.
e2e_window() {
  local regex=$1 limit=${2:-10} id n=0
  while [ "$n" -lt $((limit * 10)) ]; do
    id=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    n=$((n + 1))
    sleep 0.1
  done
  return 1
}

# e2e_key KEY...: each key pressed and let go as a person would, with a
# short pause after it.
e2e_key() {
  local key
  for key in "$@"; do
    xdotool keydown "$key"
    sleep 0.05
    xdotool keyup "$key"
    sleep 0.3
  done
}

# e2e_click WINDOW X Y: one left click at a point of the window's client area.
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}

# e2e_park_pointer: the pointer out of the way (bottom right of the screen),
# so no hover highlight or tool tip shows in a picture.
e2e_park_pointer() {
  xdotool mousemove 1279 799
  sleep 0.2
}

# e2e_size WINDOW: "WIDTH HEIGHT" of the window's client area.
e2e_size() {
  xwininfo -id "$1" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}'
}

# e2e_shot FILE WINDOW X Y W H: a rectangle of a window's client area.
e2e_shot() {
  local file=$1 window=$2
  import -window "$window" -crop "${5}x${6}+${3}+${4}" +repage "$file"
}

# e2e_same A B: the two pictures are equal pixel for pixel.
e2e_same() {
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [ "$differ" = "0" ]
}

# The picture steps below take a shooter: a command that, given a name,
# saves a picture as $E2E_TMP/NAME.png. Programs repaint in their own time,
# so each step takes pictures until what it waits for shows (5 s at most).

# e2e_steady NAME SHOOTER...: a picture once two in a row are equal.
e2e_steady() {
  local name=$1 n
  shift
  "$@" "$name"
  for ((n = 0; n < 50; n++)); do
    sleep 0.1
    cp "$E2E_TMP/$name.png" "$E2E_TMP/$name.prev.png"
    "$@" "$name"
    e2e_same "$E2E_TMP/$name.prev.png" "$E2E_TMP/$name.png" && return 0
  done
  return 1
}

# e2e_becomes NAME REF SHOOTER...: true once the picture equals REF.
e2e_becomes() {
  local name=$1 ref=$2 n
  shift 2
  for ((n = 0; n < 50; n++)); do
    "$@" "$name"
    e2e_same "$E2E_TMP/$ref.png" "$E2E_TMP/$name.png" && return 0
    sleep 0.1
  done
  return 1
}

# e2e_leaves NAME REF SHOOTER...: true once the picture differs from REF.
e2e_leaves() {
  local name=$1 ref=$2 n
  shift 2
  for ((n = 0; n < 50; n++)); do
    "$@" "$name"
    e2e_same "$E2E_TMP/$ref.png" "$E2E_TMP/$name.png" || return 0
    sleep 0.1
  done
  return 1
}

# e2e_allowed WINDOW: the actions the window manager offers for a window.
e2e_allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }

# e2e_no_minimise_or_maximise WINDOW WHAT: fails when the window manager
# offers to minimise or maximise the window.
e2e_no_minimise_or_maximise() {
  local actions
  actions=$(e2e_allowed "$1")
  case "$actions" in
    *_NET_WM_ACTION_MOVE*) ;;
    *) e2e_fail "$2: no actions read back ($actions)" ;;
  esac
  case "$actions" in
    *MINIMIZE* | *MAXIMIZE*) e2e_fail "$2 can be minimised or maximised: $actions" ;;
  esac
  e2e_note "$2 offers no minimise or maximise"
}

# e2e_gone PID SECONDS: the process has ended within the time.
e2e_gone() {
  local n=0
  while kill -0 "$1" 2>/dev/null; do
    n=$((n + 1))
    [ "$n" -ge $(($2 * 10)) ] && return 1
    sleep 0.1
  done
}
