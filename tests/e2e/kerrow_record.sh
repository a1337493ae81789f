#!/usr/bin/env bash
# The repair record in a real window: a board's serial typed as a scanner
# types it (characters, then Enter) into the repair panel, three items done
# with three action codes by their keys, the window closed; opened again,
# the same serial typed, the history lists the three.
#
# Usage: kerrow_record.sh KERROW SAMPLES_DIR
source "$(dirname "$0")/lib.sh"
kerrow=$1 samples=$2

e2e_start
command -v sqlite3 >/dev/null 2>&1 || { echo "SKIP: sqlite3 not installed"; exit "$E2E_SKIP"; }
board="$E2E_TMP/demo.krw"
cp "$samples/demo.krw" "$board"
printf 'OPEN U1.4\nR3 value low\nC7 missing\n' >"$E2E_TMP/report.txt"
record="$HOME/.local/share/Kerrow/Kerrow/repair-record.sqlite"
serial=SN-E2E-0042

# The window with the list: the serial field is the panel's first row.
open_window() {
  e2e_run "kerrow_$1" "$kerrow" "$board" --repair-list "$E2E_TMP/report.txt"
  win=$(e2e_window 'Kerrow .*demo\.krw' 20) || e2e_fail "Kerrow did not show the board ($1)"
  e2e_until 10 sh -c "xwininfo -id $win | grep -q 'Width: 1[0-9][0-9][0-9]'" ||
    e2e_fail "the window is not maximised ($1)"
  read -r width height < <(e2e_size "$win")
  e2e_park_pointer
  sleep 1
}
type_serial() {
  e2e_click "$win" $((width - 190)) 52
  xdotool type --delay 80 "$serial"
  e2e_key Return
}
history_shot() { e2e_shot "$E2E_TMP/$1.png" "$win" $((width - 420)) $((height - 160)) 418 150; }

e2e_note "serial typed, three items done with three actions"
open_window first
type_serial
e2e_key F3 ctrl+1 F3 ctrl+2 F3 ctrl+4
e2e_until 10 sh -c "[ \"\$(sqlite3 '$record' \"SELECT COUNT(*) FROM repair_records WHERE serial = '$serial'\")\" = 3 ]" ||
  e2e_fail "three records of $serial were not stored ($(sqlite3 "$record" 'SELECT serial, item_text, action FROM repair_records' 2>&1 | tr '\n' ' '))"
actions=$(sqlite3 "$record" "SELECT item_text || '=' || action FROM repair_records ORDER BY recorded_at" | tr '\n' ' ')
[ "$actions" = "OPEN U1.4=REPLACED R3 value low=RESOLDERED C7 missing=NO_DEFECT_FOUND " ] ||
  e2e_fail "the records are not the items with their actions: $actions"
history_shot history_first
e2e_key alt+F4
e2e_gone "$E2E_APP" 10 || e2e_fail "Kerrow did not close"

e2e_note "opened again: the serial's history"
open_window second
history_shot history_empty
type_serial
e2e_leaves history_again history_empty history_shot || e2e_fail "no history shown for $serial"
e2e_steady history_again history_shot || e2e_fail "the history did not settle"
e2e_same "$E2E_TMP/history_first.png" "$E2E_TMP/history_again.png" ||
  e2e_fail "the history after opening again differs from the one before closing"
echo "PASS"
