#!/usr/bin/env bash
# View > Failure Map in a real window: a made-up history of the sample
# board's design in the station's record file, the item chosen from the
# View menu with the mouse; the picture carries the scale's colours and the
# Pareto list shows beside it; chosen again, the picture is the one from
# before. With OUT.png the window with the map is saved there (the README's
# picture).
#
# Usage: kerrow_failure_map.sh KERROW RECORD_HISTORY SAMPLES_DIR [OUT.png]
source "$(dirname "$0")/lib.sh"
kerrow=$1 history=$2 samples=$3 out=${4:-}

e2e_start
board="$E2E_TMP/demo.krw"
cp "$samples/demo.krw" "$board"
"$history" --local "$HOME/.local/share/Kerrow/Kerrow/repair-record.sqlite" --board "$board" \
  --count 400 >/dev/null || e2e_fail "no history made"

e2e_run kerrow "$kerrow" "$board"
win=$(e2e_window 'Kerrow .*demo\.krw' 20) || e2e_fail "Kerrow did not show the board"
e2e_until 10 sh -c "xwininfo -id $win | grep -q 'Width: 1[0-9][0-9][0-9]'" ||
  e2e_fail "the window is not maximised"
read -r width height < <(e2e_size "$win")
e2e_park_pointer
whole() { import -window "$win" "$E2E_TMP/$1.png"; }
# The picture between the tool bar and the status bar.
picture() { e2e_shot "$E2E_TMP/$1.png" "$win" 0 110 "$width" $((height - 150)); }
e2e_steady before picture || e2e_fail "the window did not settle"

# View, then its last item, Failure Map (Up from no item is the last one).
failure_map_item() {
  e2e_click "$win" 59 8
  e2e_park_pointer
  e2e_key Up Return
}
failure_map_item
e2e_leaves map_picture before picture || e2e_fail "Failure Map changed nothing"
e2e_steady map whole || e2e_fail "the map did not settle"
# The top step's pale yellow (the commonest part) and the first step's violet.
for colour in '#FDF2AE' '#7A6381'; do
  n=$(/usr/bin/convert "$E2E_TMP/map.png" -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -format '%[fx:int(mean*w*h)]' info:)
  [ "$n" -gt 20 ] || e2e_fail "the map shows no $colour ($n pixels)"
done
[ -n "$out" ] && cp "$E2E_TMP/map.png" "$out"

failure_map_item
e2e_becomes after before picture || e2e_fail "the picture did not come back with the map off"
echo "PASS"
