#!/usr/bin/env bash
# A throw-away PostgreSQL server for the record tests: a fresh cluster in a
# temporary folder, reached only through a socket in that folder (no TCP
# port, so parallel runs never meet). PostgreSQL refuses to run as root: as
# root it runs as the postgres system user.
#   pg_server.sh setup STATEFILE    make and start one; its folder goes in STATEFILE
#   pg_server.sh stop STATEFILE [fast|immediate]
#   pg_server.sh start STATEFILE
#   pg_server.sh teardown STATEFILE  stop it and remove its folder
set -euo pipefail
command=$1
state=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
  echo "pg_server: no PostgreSQL server installed (run scripts/setup)" >&2
  exit 1
fi
as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
start() {
  as_postgres "$bin/pg_ctl" -D "$1/data" -w -t 30 -l "$1/log" \
    -o "-k $1 -c listen_addresses='' -c fsync=off -c max_connections=40" start >/dev/null
}
case "$command" in
  setup)
    if [ -f "$state" ]; then "$0" teardown "$state" || true; fi
    dir=$(mktemp -d /tmp/kerrow-pg.XXXXXX)
    echo "$dir" >"$state"
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir"; fi
    as_postgres "$bin/initdb" -D "$dir/data" -A trust -U kerrow >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    start "$dir"
    ;;
  start)
    start "$(cat "$state")"
    ;;
  stop)
    as_postgres "$bin/pg_ctl" -D "$(cat "$state")/data" -m "${3:-fast}" -w stop >/dev/null
    ;;
  teardown)
    [ -f "$state" ] || exit 0
    dir=$(cat "$state")
    as_postgres "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir" "$state"
    ;;
  *)
    echo "pg_server: unknown command $command" >&2
    exit 2
    ;;
esac
