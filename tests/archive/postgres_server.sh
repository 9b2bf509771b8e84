#!/usr/bin/env bash
# Starts or stops the private PostgreSQL server the archive tests run against:
#   postgres_server.sh start|stop FOLDER [durable]
# The server listens only on a Unix socket in FOLDER, trusts its one user "valta9" and keeps its
# data there; stop removes the folder. Tests skip the flushes to disk; "durable" keeps them, for
# a benchmark whose figures should be those of a real server. initdb refuses to run as root, so under root (as in CI)
# the server runs as Debian's "postgres" user. Every wait is bounded.
set -euo pipefail
action="$1"
dir="$2"
fsync="off"
if [ "${3:-}" = "durable" ]; then
    fsync="on"
fi
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$bin" ]; then
    echo "PostgreSQL is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi

as_server() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

case "$action" in
start)
    stop
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$dir"
    fi
    as_server "$bin/initdb" -D "$dir/data" -U valta9 -A trust -E UTF8 --locale=C --no-sync \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=$fsync -c max_connections=60" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    as_server "$bin/createdb" -h "$dir" -U valta9 valta9
    echo "PostgreSQL is listening in $dir"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop FOLDER" >&2
    exit 2
    ;;
esac
