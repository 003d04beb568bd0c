#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: started as an unprivileged user, reachable only on a
# Unix socket in DIR, removed again by "stop".
#   pg-test-cluster.sh start DIR PORT   |   pg-test-cluster.sh stop DIR
# Roles: "opd" (superuser, trusted on the socket) and "opd_pw" (password "right-password"), which
# lets tests see a refused password.
set -euo pipefail
action=$1
dir=$2
port=${3:-5433}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "PostgreSQL server programs are not installed (scripts/install-deps.sh installs them)." >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    local owner=postgres
    id -u "$owner" >/dev/null 2>&1 || owner=nobody
    runuser -u "$owner" -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "$action" in
start)
  stop_cluster
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    owner=postgres
    id -u "$owner" >/dev/null 2>&1 || owner=nobody
    chown "$owner" "$dir"
  fi
  chmod 755 "$dir"
  as_owner "$bindir/initdb" -D "$dir/data" -U opd --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  cat >"$dir/pg_hba.conf.new" <<HBA
local all opd trust
local all all scram-sha-256
HBA
  as_owner cp "$dir/pg_hba.conf.new" "$dir/data/pg_hba.conf"
  # Durability settings off: a test cluster lives for one run.
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -p $port -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  "$bindir/psql" -h "$dir" -p "$port" -U opd -d postgres -v ON_ERROR_STOP=1 -q \
    -c "CREATE ROLE opd_pw LOGIN PASSWORD 'right-password'" >/dev/null
  echo "PostgreSQL test cluster on socket $dir port $port"
  ;;
stop)
  stop_cluster
  ;;
*)
  echo "usage: $0 start|stop DIR [PORT]" >&2
  exit 2
  ;;
esac
