#!/usr/bin/env bash
# Kerrow in a real window under a window manager: after a menu or a dialog
# closes every key reaches the window again (Right moves the board, Esc ends
# the program once nothing is open), the Find Net dialog and the loading
# window offer no minimise or maximise, and a GenCAD board named on the
# command line shows as the .krw made of it does.
#
# Usage: kerrow.sh KERROW KRWTOOL SAMPLES_DIR [CAD_BOARD]
source "$(dirname "$0")/lib.sh"
kerrow=$1 krwtool=$2 samples=$3 cad=${4:-}

e2e_start
board="$E2E_TMP/demo.krw"
cp "$samples/demo.krw" "$board"

e2e_note "keys after a menu and after a dialog"
e2e_run kerrow "$kerrow" "$board"
win=$(e2e_window 'Kerrow .*demo\.krw' 20) || e2e_fail "Kerrow did not show the board"
e2e_park_pointer
e2e_until 10 sh -c "xwininfo -id $win | grep -q 'Width: 1[0-9][0-9][0-9]'" ||
  e2e_fail "the window is not maximised"
read -r width height < <(e2e_size "$win")
# The picture between the tool bar and the status bar.
picture() { e2e_shot "$E2E_TMP/$1.png" "$win" 0 110 "$width" $((height - 150)); }
e2e_steady base picture || e2e_fail "the picture did not settle"

e2e_key Right
e2e_leaves moved base picture || e2e_fail "Right did not move the board"
e2e_steady moved picture || e2e_fail "the picture did not settle"
e2e_key Left
e2e_becomes back base picture || e2e_fail "Left did not undo Right"

# The Motion menu, opened with the mouse and closed with Esc.
e2e_click "$win" 147 10
e2e_park_pointer
e2e_leaves menu base picture || e2e_fail "the Motion menu did not open"
e2e_key Escape
e2e_becomes closed base picture || e2e_fail "Esc did not close the menu"
kill -0 "$E2E_APP" 2>/dev/null || e2e_fail "Esc that closed the menu also ended Kerrow"
e2e_key Right
e2e_becomes after_menu moved picture ||
  e2e_fail "Right after the menu did not move the board as before"
e2e_key Left
e2e_becomes back base picture || e2e_fail "Left after the menu did not undo Right"

# The Find Net dialog: no minimise or maximise; Esc closes it alone.
e2e_key e
dialog=$(e2e_window '^Find Net \(By Net Name\)$' 10) || e2e_fail "E did not open Find Net"
e2e_no_minimise_or_maximise "$dialog" "the Find Net dialog"
e2e_key Escape
e2e_until 5 sh -c "! xdotool search --onlyvisible --name '^Find Net' | grep -q ." ||
  e2e_fail "Esc did not close the Find Net dialog"
kill -0 "$E2E_APP" 2>/dev/null || e2e_fail "Esc that closed the dialog also ended Kerrow"
e2e_key Right
e2e_becomes after_dialog moved picture || e2e_fail "Right after the dialog did not move the board"

e2e_key Escape
e2e_gone "$E2E_APP" 5 || e2e_fail "Esc with nothing open did not end Kerrow"

e2e_note "the loading window of a board that arrives slowly"
# The board comes through a named pipe in two parts. The readers read in
# 64 KiB chunks, so the first part holds the outline header and more than a
# chunk of blank lines (which the readers skip): the outline reader finds its
# section, shows the loading window, and then waits for the second part.
"$krwtool" decode "$board" "$E2E_TMP/plain.txt" >/dev/null
{
  head -n 3 "$E2E_TMP/plain.txt"
  head -c 80000 /dev/zero | tr '\0' '\n'
  tail -n +4 "$E2E_TMP/plain.txt"
} >"$E2E_TMP/slow-plain.txt"
"$krwtool" encode "$E2E_TMP/slow-plain.txt" "$E2E_TMP/slow-full.krw" >/dev/null
head -c 75000 "$E2E_TMP/slow-full.krw" >"$E2E_TMP/part1"
tail -c +75001 "$E2E_TMP/slow-full.krw" >"$E2E_TMP/part2"
slow="$E2E_TMP/slow.krw"
mkfifo "$slow"

e2e_run kerrow_slow "$kerrow" "$slow"
logo=""
# Each opening of the file takes one writer. One that only checks the file
# can be read leaves the writer to a broken pipe; one that reads the whole
# file before any reader (the check that it is a board at all) is let through
# after a while without a loading window; the next try serves the reader.
for try in 1 2 3 4 5; do
  (cat "$E2E_TMP/part1" && e2e_until 20 test -e "$E2E_TMP/release.$try" && cat "$E2E_TMP/part2") \
    >"$slow" 2>/dev/null &
  writer=$!
  e2e_track "$writer"
  for ((n = 0; n < 100; n++)); do
    logo=$(xdotool search --onlyvisible --name '^Read (For|Nal|Pin) Data$' 2>/dev/null |
      head -n 1 || true)
    [ -n "$logo" ] && break 2
    kill -0 "$writer" 2>/dev/null || continue 2
    [ "$n" -eq 30 ] && touch "$E2E_TMP/release.$try"
    sleep 0.1
  done
  e2e_fail "no loading window while the board was read"
done
[ -n "$logo" ] || e2e_fail "no loading window while the board was read"
e2e_no_minimise_or_maximise "$logo" "the loading window"
# Later readers find the whole board as a plain file.
cp "$E2E_TMP/slow-full.krw" "$E2E_TMP/slow-file"
mv -f "$E2E_TMP/slow-file" "$slow"
touch "$E2E_TMP/release.$try"
e2e_until 10 sh -c "! xdotool search --onlyvisible --name '^Read (For|Nal|Pin) Data$' | grep -q ." ||
  e2e_fail "the loading window stayed"
e2e_key Escape
e2e_gone "$E2E_APP" 5 || e2e_fail "Kerrow did not end after the slow board"

if [ -n "$cad" ]; then
  e2e_note "a GenCAD board from the command line is placed as its .krw is"
  # The window maximises as the first board opens; a .krw board reads behind
  # loading windows, which let that happen before the board is placed.
  "$krwtool" import "$cad" -o "$E2E_TMP/cad.krw" >/dev/null
  cp "$cad" "$E2E_TMP/cad.cad"
  for kind in krw cad; do
    e2e_run "kerrow_$kind" "$kerrow" "$E2E_TMP/cad.$kind"
    win=$(e2e_window "Kerrow .*cad\\.$kind" 20) || e2e_fail "Kerrow did not show cad.$kind"
    e2e_park_pointer
    e2e_until 10 sh -c "xwininfo -id $win | grep -q 'Width: 1[0-9][0-9][0-9]'" ||
      e2e_fail "the window is not maximised for cad.$kind"
    read -r width height < <(e2e_size "$win")
    cadpicture() { e2e_shot "$E2E_TMP/$1.png" "$win" 0 110 "$width" $((height - 150)); }
    e2e_steady "opened_$kind" cadpicture || e2e_fail "the picture of cad.$kind did not settle"
    e2e_key Escape
    e2e_gone "$E2E_APP" 5 || e2e_fail "Esc did not end Kerrow showing cad.$kind"
  done
  e2e_same "$E2E_TMP/opened_krw.png" "$E2E_TMP/opened_cad.png" ||
    e2e_fail "the GenCAD board is not placed as its .krw board is"
fi
echo "PASS"
