#!/usr/bin/env bash
# A throwaway PostgreSQL for the store's tests: a cluster made by initdb in a
# temporary folder, run as an unprivileged user (nobody, when started as
# root: PostgreSQL refuses root), on 127.0.0.1 at a free port and on a
# socket in that folder, with trust for local connections only.
#   postgres_cluster.sh start STATE   makes and starts it; STATE/url then holds
#                                     postgresql://... for the tests
#   postgres_cluster.sh stop STATE    stops it and removes its folder
#   postgres_cluster.sh halt|resume STATE   stops and starts it again (faults)
set -euo pipefail
what="$1"
state="$2"
bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -x "$bindir/initdb" ] || { echo "postgres_cluster: no initdb (apt package postgresql; scripts/setup installs it)" >&2; exit 1; }

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$what" in
start)
    mkdir -p "$state"
    dir="$(mktemp -d /tmp/whirligo-pg-XXXXXX)"
    if [ "$(id -u)" -eq 0 ]; then chown nobody "$dir"; fi
    echo "$dir" >"$state/dir"
    as_owner "$bindir/initdb" -D "$dir/data" -A trust -U whirligo --no-sync >"$state/initdb.log" 2>&1 ||
        { cat "$state/initdb.log" >&2; exit 1; }
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        port=$((20000 + RANDOM % 30000))
        if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 60 \
            -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=200" start \
            >"$state/start.log" 2>&1; then
            echo "$port" >"$state/port"
            as_owner "$bindir/createdb" -h 127.0.0.1 -p "$port" -U whirligo whirligo_test
            echo "postgresql://whirligo@127.0.0.1:$port/whirligo_test" >"$state/url"
            echo "postgres_cluster: up at 127.0.0.1:$port ($dir)"
            exit 0
        fi
    done
    cat "$state/start.log" "$dir/log" >&2 || true
    exit 1
    ;;
halt)
    as_owner "$bindir/pg_ctl" -D "$(cat "$state/dir")/data" -m fast -w stop >/dev/null
    ;;
resume)
    dir="$(cat "$state/dir")"
    port="$(cat "$state/port")"
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=200" start >/dev/null
    ;;
stop)
    if [ -f "$state/dir" ]; then
        dir="$(cat "$state/dir")"
        as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
        rm -rf "$dir"
        rm -f "$state/dir" "$state/url" "$state/port"
    fi
    ;;
*)
    echo "usage: postgres_cluster.sh start|stop|halt|resume STATE" >&2
    exit 2
    ;;
esac
