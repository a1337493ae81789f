#!/usr/bin/env bash
# KerrowR4's repair list in a real window: a failure report given on the
# command line opens its panel, F3 shows an item (the picture changes and
# the locator fades away again), Ctrl+K ticks it done in the file beside the
# report, and Esc with the list loaded leaves the window open.
#
# Usage: kerrowr4_repair.sh KERROWR4 SAMPLES_DIR
source "$(dirname "$0")/lib.sh"
kerrowr4=$1 samples=$2

e2e_start
board="$E2E_TMP/demo.brd"
cp "$samples/demo.brd" "$board"
report="$E2E_TMP/ict.txt"
printf 'FAIL 1: U1.3 open\nFAIL 2: r2 missing\nFAIL 3: net gnd shorted to VCC\nFAIL 4: #5 no contact\n' \
  >"$report"

e2e_run kerrowr4 "$kerrowr4" "$board" --repair-list "$report"
win=$(e2e_window 'KW7300 .*demo\.brd' 20) || e2e_fail "KerrowR4 did not show the board"
e2e_park_pointer
read -r width height < <(e2e_size "$win")
# The paint box's left part, which the panel never covers.
picture() { e2e_shot "$E2E_TMP/$1.png" "$win" 0 120 $((width / 2)) $((height - 160)); }
e2e_steady base picture || e2e_fail "the picture did not settle"

e2e_note "F3 shows the first item"
e2e_key F3
e2e_park_pointer
e2e_leaves item1 base picture || e2e_fail "F3 did not show the first item"
sleep 2  # the locator has faded by now
e2e_steady item1_still picture || e2e_fail "the item's picture did not settle"

e2e_note "Ctrl+K ticks it done"
xdotool keydown ctrl
sleep 0.05
e2e_key k
xdotool keyup ctrl
e2e_until 5 grep -q '^done 1$' "$report.krwdone" || e2e_fail "the done tick was not saved"

e2e_note "Esc keeps the window"
e2e_key Escape
sleep 0.5
xdotool search --onlyvisible --name 'KW7300 .*demo\.brd' >/dev/null || e2e_fail "Esc closed KerrowR4"
echo "PASS"
