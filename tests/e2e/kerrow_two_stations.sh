#!/usr/bin/env bash
# Two repair stations on one line server, in real windows: two Kerrow
# windows, each with a data and a settings folder of its own (as two
# machines have), record into a local PostgreSQL server; the server is
# stopped and started again while they record. Every record must reach the
# server exactly once: the rows are counted there and in each station's file.
# A script to run and read, not a ctest (it takes about a minute).
#
# Usage: kerrow_two_stations.sh KERROW SAMPLES_DIR [RECORDS_PER_BURST]
source "$(dirname "$0")/lib.sh"
kerrow=$1 samples=$2 burst=${3:-8}
pg="$(cd "$(dirname "$0")/../record" && pwd)/pg_server.sh"

e2e_start
state="$E2E_TMP/pg.state"
bash "$pg" setup "$state" || e2e_fail "no PostgreSQL server"
trap 'bash "$pg" teardown "$state"; e2e_cleanup' EXIT
socket=$(cat "$state")
sql() { psql -X -q -t -A -h "$socket" -U kerrow -d "$1" -c "$2"; }
sql postgres "CREATE DATABASE line" >/dev/null || e2e_fail "no database made"

board="$E2E_TMP/demo.krw"
cp "$samples/demo.krw" "$board"
printf 'OPEN U1.4\nR3 value low\nC7 missing\n' >"$E2E_TMP/report.txt"

declare -A win
start_station() {
  local name=$1 home="$E2E_TMP/$1"
  mkdir -p "$home/config/Kerrow" "$home/data"
  printf '[RecordServer]\nHost=%s\nDatabase=line\nUser=kerrow\n' "$socket" \
    >"$home/config/Kerrow/Kerrow.ini"
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    e2e_run "kerrow_$name" "$kerrow" "$board" --repair-list "$E2E_TMP/report.txt" --serial "SN-$name"
  local id n=0
  while [ "$n" -lt 200 ]; do
    for id in $(xdotool search --onlyvisible --name 'Kerrow .*demo\.krw' 2>/dev/null); do
      case " ${win[*]:-} " in *" $id "*) ;; *) win[$name]=$id; break 2 ;; esac
    done
    n=$((n + 1))
    sleep 0.1
  done
  [ -n "${win[$name]:-}" ] || e2e_fail "station $name did not show the board"
  sleep 1.5
}
# RECORDS done as REPLACED on the first item by station NAME's window.
record_burst() {
  local name=$1 count=$2 i
  xdotool windowactivate --sync "${win[$name]}"
  sleep 0.3
  e2e_key F3
  for ((i = 0; i < count; i++)); do e2e_key ctrl+1; done
}
local_rows() { sqlite3 "$E2E_TMP/$1/data/Kerrow/Kerrow/repair-record.sqlite" "$2"; }

e2e_note "two stations, server up"
start_station A
start_station B
record_burst A "$burst"
record_burst B "$burst"

e2e_note "server stopped while both record"
bash "$pg" stop "$state" fast
record_burst A "$burst"
record_burst B "$burst"
e2e_note "waiting on station A: $(local_rows A 'SELECT COUNT(*) FROM record_outbox'), B: $(local_rows B 'SELECT COUNT(*) FROM record_outbox')"
import -window root "$E2E_TMP/server-away.png"

e2e_note "server started again; more records"
bash "$pg" start "$state"
record_burst A "$burst"
record_burst B "$burst"

expected=$((3 * burst))
for name in A B; do
  [ "$(local_rows $name 'SELECT COUNT(*) FROM repair_records')" = "$expected" ] ||
    e2e_fail "station $name stored $(local_rows $name 'SELECT COUNT(*) FROM repair_records') records, not $expected"
done
e2e_until 60 sh -c "[ \"\$(psql -X -q -t -A -h '$socket' -U kerrow -d line -c 'SELECT COUNT(*) FROM repair_records')\" = $((2 * expected)) ]" ||
  e2e_fail "the server holds $(sql line 'SELECT COUNT(*) FROM repair_records') records, not $((2 * expected))"
e2e_until 30 sh -c "[ \"\$(sqlite3 '$E2E_TMP/A/data/Kerrow/Kerrow/repair-record.sqlite' 'SELECT COUNT(*) FROM record_outbox')\$(sqlite3 '$E2E_TMP/B/data/Kerrow/Kerrow/repair-record.sqlite' 'SELECT COUNT(*) FROM record_outbox')\" = 00 ]" ||
  e2e_fail "records still wait in a station's outbox"
e2e_note "server rows per serial (rows, distinct ids):"
sql line "SELECT serial, COUNT(*), COUNT(DISTINCT record_id) FROM repair_records GROUP BY serial ORDER BY serial"
doubled=$(sql line "SELECT COUNT(*) - COUNT(DISTINCT record_id) FROM repair_records")
[ "$doubled" = 0 ] || e2e_fail "$doubled records doubled on the server"
sql line "SELECT serial, COUNT(*) FROM repair_records GROUP BY serial" | grep -qx "SN-A|$expected" ||
  e2e_fail "station A's records on the server are not $expected"
sql line "SELECT serial, COUNT(*) FROM repair_records GROUP BY serial" | grep -qx "SN-B|$expected" ||
  e2e_fail "station B's records on the server are not $expected"
counted=$(sql line "SELECT count FROM failure_counts WHERE kind = 'record'")
[ "$counted" = $((2 * expected)) ] || e2e_fail "the failure counts hold $counted records"
import -window root "$E2E_TMP/after.png"
[ -n "${KEEP_SHOTS:-}" ] && cp "$E2E_TMP/server-away.png" "$E2E_TMP/after.png" "$KEEP_SHOTS/"
echo "PASS: $((2 * expected)) records on the server, none lost or doubled"
