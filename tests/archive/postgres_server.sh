#!/usr/bin/env bash
# Starts or stops the private PostgreSQL servers the archive tests run against:
#   postgres_server.sh start|stop FOLDER [durable]
# The main server listens only on a Unix socket in FOLDER; it trusts its user "valta9" (the
# owner) and the login roles "engineer" and "viewer", members of the groups valta9_engineers and
# valta9_viewers that packaging/postgresql/roles.sql grants to. Two more servers listen on
# 127.0.0.1: one without TLS at the port written to FOLDER/plain_port, one that accepts only TLS
# at the port in FOLDER/tls_port, with a certificate for "localhost" signed by a certificate
# authority made here (FOLDER/tls/root.crt). stop removes the folder. Tests skip the flushes to
# disk; "durable" keeps them, for a benchmark whose figures should be those of a real server.
# initdb refuses to run as root, so under root (as in CI) the servers run as Debian's "postgres"
# user. Every wait is bounded. VALTA9_PG_OPTIONS adds server options to the main server (a
# benchmark's plan logging).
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
    for data in "$dir/data" "$dir/plain/data" "$dir/tls/data"; do
        if [ -f "$data/postmaster.pid" ]; then
            as_server "$bin/pg_ctl" -D "$data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
        fi
    done
    rm -rf "$dir"
}

# Starts the server of DATA on a free port from a range of its own, trying the next one when
# another program holds it; the port goes to PORTFILE.
start_on_free_port() {
    local data="$1" log="$2" portfile="$3"
    shift 3
    local base=$((20000 + $(printf '%s' "$dir$data" | cksum | cut -d' ' -f1) % 20000))
    for try in 0 1 2 3 4 5 6 7 8 9; do
        local port=$((base + try * 7))
        if as_server "$bin/pg_ctl" -D "$data" -l "$log" -w -t 60 \
            -o "-p $port $*" start >/dev/null 2>&1; then
            echo "$port" >"$portfile"
            return 0
        fi
    done
    cat "$log" >&2
    return 1
}

make_certificates() {
    local tls="$1"
    openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=valta9 test CA" \
        -keyout "$tls/root.key" -out "$tls/root.crt" >/dev/null 2>&1
    openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
        -keyout "$tls/server.key" -out "$tls/server.csr" >/dev/null 2>&1
    printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$tls/san.ext"
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/root.crt" -CAkey "$tls/root.key" \
        -CAcreateserial -days 30 -extfile "$tls/san.ext" -out "$tls/server.crt" >/dev/null 2>&1
    chmod 600 "$tls/server.key"
}

init() {
    as_server "$bin/initdb" -D "$1" -U valta9 -A trust -E UTF8 --locale=C --no-sync \
        >"$1.initdb.log" 2>&1 || { cat "$1.initdb.log" >&2; exit 1; }
}

case "$action" in
start)
    stop
    mkdir -p "$dir/tls" "$dir/plain"
    chmod 755 "$dir"
    make_certificates "$dir/tls"
    if [ "$(id -u)" -eq 0 ]; then
        chown -R postgres: "$dir"
    fi
    init "$dir/data"
    as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=$fsync -c max_connections=80 ${VALTA9_PG_OPTIONS:-}" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    as_server "$bin/createdb" -h "$dir" -U valta9 valta9
    as_server "$bin/psql" -q -h "$dir" -U valta9 -d valta9 -v ON_ERROR_STOP=1 <<'SQL'
CREATE ROLE valta9_engineers NOLOGIN;
CREATE ROLE valta9_viewers NOLOGIN;
CREATE ROLE engineer LOGIN IN ROLE valta9_engineers;
CREATE ROLE viewer LOGIN IN ROLE valta9_viewers;
SQL

    # A server on TCP that has no TLS at all.
    init "$dir/plain/data"
    echo "host all all 127.0.0.1/32 trust" >>"$dir/plain/data/pg_hba.conf"
    start_on_free_port "$dir/plain/data" "$dir/plain/server.log" "$dir/plain_port" \
        "-c listen_addresses=127.0.0.1 -c unix_socket_directories=$dir/plain -c fsync=off"

    # The TLS server: only encrypted connections on TCP.
    init "$dir/tls/data"
    cat >"$dir/tls/data/pg_hba.conf" <<HBA
local all all trust
hostssl all all 127.0.0.1/32 trust
hostnossl all all 127.0.0.1/32 reject
HBA
    start_on_free_port "$dir/tls/data" "$dir/tls/server.log" "$dir/tls_port" \
        "-c listen_addresses=127.0.0.1 -c unix_socket_directories=$dir/tls -c fsync=off" \
        "-c ssl=on -c ssl_cert_file=$dir/tls/server.crt -c ssl_key_file=$dir/tls/server.key"
    as_server "$bin/createdb" -h "$dir/tls" -p "$(cat "$dir/tls_port")" -U valta9 valta9
    as_server "$bin/createdb" -h "$dir/plain" -p "$(cat "$dir/plain_port")" -U valta9 valta9
    echo "PostgreSQL is listening in $dir (TCP $(cat "$dir/plain_port"), TLS $(cat "$dir/tls_port"))"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop FOLDER [durable]" >&2
    exit 2
    ;;
esac
