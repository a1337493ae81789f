#!/usr/bin/env bash
# KerrowR4 in a real window under a window manager: after a menu or a dialog
# closes, Esc reaches the window again and leaves pan mode; the search dialog
# offers no minimise or maximise.
#
# Usage: kerrowr4.sh KERROWR4 SAMPLES_DIR
source "$(dirname "$0")/lib.sh"
kerrowr4=$1 samples=$2

e2e_start
board="$E2E_TMP/demo.brd"
cp "$samples/demo.brd" "$board"

e2e_run kerrowr4 "$kerrowr4" "$board"
win=$(e2e_window 'KW7300 .*demo\.brd' 20) || e2e_fail "KerrowR4 did not show the board"
e2e_park_pointer
e2e_until 10 sh -c "xwininfo -id $win | grep -q 'Width: 1[0-9][0-9][0-9]'" ||
  e2e_fail "the window is not maximised"
read -r width height < <(e2e_size "$win")
# The paint box below the memo, above the status bar.
picture() { e2e_shot "$E2E_TMP/$1.png" "$win" 0 120 "$width" $((height - 160)); }
# The view as Home sets it (the board may have opened before the window
# took its final size).
e2e_key Home
e2e_park_pointer
e2e_steady base picture || e2e_fail "the picture did not settle"

# In pan mode a click left of the board moves the view there; out of it the
# click finds nothing to identify and the picture stays.
click_beside_board() {
  e2e_click "$win" 100 400
  e2e_park_pointer
}
e2e_key a
click_beside_board
e2e_leaves panned base picture || e2e_fail "a click in pan mode did not pan"
e2e_key Home
e2e_park_pointer
e2e_becomes home base picture || e2e_fail "Home did not restore the view"

e2e_note "Esc after a menu"
e2e_key a
e2e_click "$win" 59 10  # the View menu, opened with the mouse
e2e_park_pointer
e2e_key Escape  # closes the menu
e2e_key Escape  # leaves pan mode
click_beside_board
sleep 0.5  # a pan would show by now
e2e_steady after_menu picture && e2e_same "$E2E_TMP/base.png" "$E2E_TMP/after_menu.png" ||
  e2e_fail "Esc after the menu did not leave pan mode"

e2e_note "Esc after a dialog"
e2e_click "$win" 104 10  # the menu bar's Open search
dialog=$(e2e_window '^OPEN$' 10) || e2e_fail "the Open search did not open its dialog"
e2e_no_minimise_or_maximise "$dialog" "the search dialog"
e2e_key Escape
e2e_until 5 sh -c "! xdotool search --onlyvisible --name '^OPEN$' | grep -q ." ||
  e2e_fail "Esc did not close the search dialog"
e2e_key a Escape
click_beside_board
sleep 0.5
e2e_steady after_dialog picture && e2e_same "$E2E_TMP/base.png" "$E2E_TMP/after_dialog.png" ||
  e2e_fail "Esc after the dialog did not leave pan mode"
echo "PASS"
