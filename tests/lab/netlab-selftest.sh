#!/usr/bin/env bash
# Self-test of tools/netlab: builds small labs, sends real traffic inside them
# and checks where it arrives, then checks that every way out tears them down.
# Usage: netlab-selftest.sh PATH_TO_NETLAB
# shellcheck disable=SC2016 # the single-quoted scripts expand in their own shells
set -uo pipefail

NETLAB=$(readlink -f "${1:?usage: netlab-selftest.sh PATH_TO_NETLAB}")
[[ $(id -u) == 0 ]] || {
    echo "skipped: network namespaces need root"
    exit 77
}

# /run/netns is shared by every process on the machine: the pid keeps
# concurrent runs of this test apart.
suffix=$(printf '%06d' $(($$ % 1000000)))
LAB=st$suffix       # the main lab
RUN_LAB=sr$suffix   # `run` with a failing command
KILL_LAB=sk$suffix  # `run` interrupted by SIGTERM
BAD_LAB=sb$suffix   # rejected invocations and the namespace guard
WORK=$(mktemp -d)
# A version manager's python3 shim costs most of a second per start.
PYTHON=python3
[[ ! -x /usr/bin/python3 ]] || PYTHON=/usr/bin/python3

cleanup() {
    local lab
    for lab in "$LAB" "$RUN_LAB" "$KILL_LAB" "$BAD_LAB"; do "$NETLAB" down "$lab" || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

passed=0
failed=0
check() { # DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok - $what"
    else
        failed=$((failed + 1))
        echo "not ok - $what"
    fi
}

fails() { ! "$@"; }

# A zombie waiting for a slow reaper is as gone as a reaped process.
gone() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 0
    [[ $state == [ZX]* ]]
}

lab_namespaces() {
    ip netns list | awk -v p="$1-" 'index($1, p) == 1 {print $1}'
}

no_namespaces_of() { [[ -z $(lab_namespaces "$1") ]]; }

# Without `ping` installed, an ICMP echo over a raw socket does the same job.
PY_PING='
import os, socket, struct, sys, time
dst, src = sys.argv[1], sys.argv[2]
s = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_ICMP)
if src != "-":
    s.bind((src, 0))
ident = os.getpid() & 0xFFFF
def checksum(b):
    total = sum(struct.unpack("!%dH" % (len(b) // 2), b))
    total = (total >> 16) + (total & 0xFFFF)
    return ~(total + (total >> 16)) & 0xFFFF
body = struct.pack("!BBHHH", 8, 0, 0, ident, 1) + b"netlab"
s.sendto(body[:2] + struct.pack("!H", checksum(body)) + body[4:], (dst, 0))
deadline = time.monotonic() + 1.0
while True:
    left = deadline - time.monotonic()
    if left <= 0:
        sys.exit(1)
    s.settimeout(left)
    try:
        data, peer = s.recvfrom(2048)
    except socket.timeout:
        sys.exit(1)
    hl = (data[0] & 15) * 4
    kind, _, _, got_ident, _ = struct.unpack("!BBHHH", data[hl:hl + 8])
    if kind == 0 and got_ident == ident and peer[0] == dst:
        sys.exit(0)
'

reaches() { # HOST SOURCE|- DESTINATION
    local host=$1 src=$2 dst=$3
    if command -v ping >/dev/null; then
        local bind=()
        [[ $src == - ]] || bind=(-I "$src")
        "$NETLAB" exec "$LAB" "$host" -- ping -c1 -W1 "${bind[@]}" "$dst" >/dev/null 2>&1
    else
        "$NETLAB" exec "$LAB" "$host" -- "$PYTHON" -c "$PY_PING" "$dst" "$src" 2>/dev/null
    fi
}

# Prints "TOKEN SOURCE" for every datagram on PORT, until STOP exists.
PY_LISTEN='
import os, socket, sys, time
port, ready, stop = int(sys.argv[1]), sys.argv[2], sys.argv[3]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("", port))
s.settimeout(0.05)
open(ready, "w").close()
give_up = time.monotonic() + 30
while not os.path.exists(stop) and time.monotonic() < give_up:
    try:
        data, peer = s.recvfrom(2048)
    except socket.timeout:
        continue
    print(data.decode(errors="replace"), peer[0], flush=True)
'

PY_BROADCAST='
import socket, sys
src, port, token = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode()
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
if src != "-":
    s.bind((src, 0))
s.sendto(token, ("255.255.255.255", port))
'

# Until PID has entered namespace NS (or a few seconds have passed).
wait_in_namespace() { # PID NS
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        [[ $(ip netns identify "$1" 2>/dev/null) != "$2" ]] || return 0
        sleep 0.05
    done
    return 1
}

wait_for_files() {
    local tries f
    for ((tries = 0; tries < 200; tries++)); do
        for f in "$@"; do [[ -e $f ]] || {
            sleep 0.05
            continue 2
        }; done
        return 0
    done
    return 1
}

# True when every host in HEARD got TOKEN exactly once, from FROM, and no
# host in DEAF got it.
heard_only() { # DIR TOKEN FROM "HEARD..." "DEAF..."
    local dir=$1 token=$2 from=$3 heard=$4 deaf=$5 host got ok=0
    for host in $heard; do
        got=$(grep "^$token " "$dir/$host.heard")
        [[ $got == "$token $from" ]] || {
            echo "# $host heard '${got//$'\n'/; }', want '$token $from'"
            ok=1
        }
    done
    for host in $deaf; do
        got=$(grep "^$token " "$dir/$host.heard") || continue
        echo "# $host heard '${got//$'\n'/; }'"
        ok=1
    done
    return "$ok"
}

# One round: a listener on each host in LISTENERS, then each case's sender
# sends a limited broadcast of its own token from SOURCE (- for an unbound
# socket), then every case is checked. A case is
# "SENDER SOURCE FROM HEARD DEAF": HEARD (comma-separated hosts) must receive
# it from address FROM, DEAF must not receive it.
round=0
broadcast_round() { # "LISTENERS..." CASE...
    local listeners=$1 host c n
    shift
    round=$((round + 1))
    local dir=$WORK/round$round port=$((47000 + round)) ready=() pids=()
    mkdir -p "$dir"
    for host in $listeners; do
        "$NETLAB" exec "$LAB" "$host" -- "$PYTHON" -c "$PY_LISTEN" "$port" "$dir/$host.ready" "$dir/stop" \
            >"$dir/$host.heard" &
        pids+=($!)
        ready+=("$dir/$host.ready")
    done
    wait_for_files "${ready[@]}" || echo "# listeners of round $round did not start"
    local sender src from heard deaf
    n=0
    for c; do
        n=$((n + 1))
        read -r sender src _ <<<"$c"
        "$NETLAB" exec "$LAB" "$sender" -- "$PYTHON" -c "$PY_BROADCAST" "$src" "$port" "r${round}c$n"
    done
    sleep 0.3
    touch "$dir/stop"
    wait "${pids[@]}"
    n=0
    for c; do
        n=$((n + 1))
        read -r sender src from heard deaf <<<"$c"
        check "broadcast from $sender bound to $src reaches $heard only" \
            heard_only "$dir" "r${round}c$n" "$from" "${heard//,/ }" "${deaf//,/ }"
    done
}

echo "# lab $LAB"
if ! "$NETLAB" up "$LAB" \
    --host pc:a=192.168.1.7/24,b=10.1.0.7/24 \
    --host ha:a=192.168.1.20/24 \
    --host hb:b=10.1.0.20/24 \
    --host sim:a=10.0.0.5/24 \
    --host bare:a=192.168.1.30/24:nodefault; then
    echo "not ok - up"
    exit 1
fi
check "up creates the hub and one namespace per host" \
    test "$(lab_namespaces "$LAB" | sort | tr '\n' ' ')" == "$LAB-bare $LAB-ha $LAB-hb $LAB-hub $LAB-pc $LAB-sim "
check "up refuses a lab that exists and leaves it alone" \
    bash -c '! "$1" up "$2" --host x:a=192.168.5.5/24 2>/dev/null && [[ -e /run/netns/$2-pc ]]' _ "$NETLAB" "$LAB"

# from  source      to            reachable  why
ping_cases=(
    "pc   -          192.168.1.20  yes  same segment"
    "pc   -          10.1.0.20     yes  second segment through the second interface"
    "pc   -          10.0.0.5      yes  processor outside the subnet, by the default route"
    "sim  -          192.168.1.7   yes  the processor answers back outside its subnet"
    "pc   10.1.0.7   10.0.0.5      no   bound to the second address it leaves by segment b"
    "ha   -          10.1.0.20     no   segments are separate"
    "bare -          192.168.1.7   yes  a host without a default route reaches its subnet"
    "bare -          10.0.0.5      no   and nothing outside it"
)
for c in "${ping_cases[@]}"; do
    read -r from src to want why <<<"$c"
    if [[ $want == yes ]]; then
        check "ping $from ($src) -> $to: $why" reaches "$from" "$src" "$to"
    else
        check "no ping $from ($src) -> $to: $why" fails reaches "$from" "$src" "$to"
    fi
done

broadcast_round "pc ha hb sim bare" \
    "pc   10.1.0.7       10.1.0.7       hb            ha,sim,bare" \
    "pc   192.168.1.7    192.168.1.7    ha,sim,bare   hb" \
    "pc   -              192.168.1.7    ha,sim,bare   hb" \
    "sim  10.0.0.5       10.0.0.5       pc,ha,bare    hb" \
    "bare 192.168.1.30   192.168.1.30   pc,ha,sim     hb"
# What a program on a network without a gateway runs into: with no route to
# 255.255.255.255, only a socket tied to an address or interface can broadcast.
check "a host without a default route cannot broadcast from an unbound socket" \
    fails "$NETLAB" exec "$LAB" bare -- "$PYTHON" -c "$PY_BROADCAST" - 47999 unbound 2>/dev/null

no_default_route() { # HOST
    [[ -z $("$NETLAB" exec "$LAB" "$1" -- ip route show default) &&
        -z $("$NETLAB" exec "$LAB" "$1" -- ip route show 255.255.255.255) &&
        $("$NETLAB" exec "$LAB" "$1" -- ip rule show | wc -l) == 3 ]]
}
check "a nodefault host has no default route, broadcast route or source rule" no_default_route bare
"$NETLAB" addr "$LAB" bare 0 192.168.1.31/24
"$NETLAB" ifdown "$LAB" bare a
"$NETLAB" ifup "$LAB" bare a
check "addr and ifup leave a nodefault host without them" no_default_route bare
check "addr and ifup give a nodefault host its subnet" reaches bare - 192.168.1.7

"$NETLAB" addr "$LAB" sim 0 10.0.0.9/24
check "addr renumbers: the new address answers" reaches pc - 10.0.0.9
check "addr renumbers: the old address is gone" \
    test "$("$NETLAB" exec "$LAB" sim -- ip -4 -o addr show dev eth0 | awk '{print $4}')" == 10.0.0.9/24
broadcast_round "pc hb" "sim  10.0.0.9  10.0.0.9  pc  hb"

"$NETLAB" ifdown "$LAB" ha a
check "ifdown cuts the host off" fails reaches pc - 192.168.1.20
"$NETLAB" ifup "$LAB" ha a
check "ifup restores the routes (off-subnet reply needs the default route)" reaches sim - 192.168.1.20
check "ifdown of a segment the host is not on fails" \
    fails "$NETLAB" ifdown "$LAB" ha b 2>/dev/null

"$NETLAB" exec "$LAB" sim -- sleep 30 &
stray=$!
wait_in_namespace "$stray" "$LAB-sim"
"$NETLAB" down "$LAB"
check "down removes every namespace of the lab" no_namespaces_of "$LAB"
check "down stops what still ran in the lab" gone "$stray"
wait "$stray" 2>/dev/null
check "down of a lab that is gone succeeds" "$NETLAB" down "$LAB"

out=$(echo piped | "$NETLAB" run "$RUN_LAB" --host x:a=192.168.9.1/24 -- sh -c '
    cat
    [ "$NETLAB" = "'"$RUN_LAB"'" ] || exit 3
    "$NETLAB_TOOL" exec "$NETLAB" x -- ip -4 -o addr show dev eth0 | grep -q " 192.168.9.1/24 brd 192.168.9.255 " || exit 4
    exit 7')
rc=$?
check "run gives its command stdin, NETLAB and NETLAB_TOOL, and returns its code" \
    test "$rc:$out" == "7:piped"
check "run tears down after its command fails" no_namespaces_of "$RUN_LAB"

"$NETLAB" run "$KILL_LAB" --host x:a=192.168.9.1/24 -- sh -c '
    "$NETLAB_TOOL" exec "$NETLAB" x -- sleep 30 &
    echo $! >"$1/inner"
    wait' _ "$WORK" &
runner=$!
# Signal only once the command's own process sits inside the lab.
wait_for_files "$WORK/inner"
sleep 0.1
wait_in_namespace "$(cat "$WORK/inner")" "$KILL_LAB-x"
kill -TERM "$runner"
wait "$runner"
rc=$?
check "SIGTERM to run exits 143" test "$rc" == 143
check "SIGTERM to run tears down" no_namespaces_of "$KILL_LAB"
check "SIGTERM to run stops the processes in the lab" \
    gone "$(cat "$WORK/inner")"

# Each is refused with exit code 2 before anything is created.
bad_invocations=(
    "up Bad1 --host pc:a=192.168.1.7/24"
    "up toolong12 --host pc:a=192.168.1.7/24"
    "up $BAD_LAB --host pc:a=300.1.1.1/24"
    "up $BAD_LAB --host pc:a=192.168.01.7/24"
    "up $BAD_LAB --host pc:a=192.168.1.7/33"
    "up $BAD_LAB --host hub:a=192.168.1.7/24"
    "up $BAD_LAB --host pc:a=192.168.1.7/24 --host pc:b=10.0.0.1/24"
    "up $BAD_LAB --host pc:a=192.168.1.7/24,a=192.168.2.7/24"
    "up $BAD_LAB --host pc:a=192.168.1.7/24 --host sim:a"
    "up $BAD_LAB --host pc:a=192.168.1.7/24:gateway"
    "run $BAD_LAB --host pc:a=192.168.1.7/24"
    "exec $BAD_LAB pc true"
    "down"
)
for c in "${bad_invocations[@]}"; do
    # shellcheck disable=SC2086 # each case is a word list on purpose
    "$NETLAB" $c >/dev/null 2>&1
    rc=$?
    check "refused ($rc): netlab $c" bash -c '[[ $1 == 2 ]] && [[ -z $(ip netns list | grep "^$2-") ]]' _ "$rc" "$BAD_LAB"
done
check "addr on a lab that is not up fails" \
    fails "$NETLAB" addr "$BAD_LAB" pc 0 192.168.1.8/24 2>/dev/null

# The guard, one check at a time: a namespace named like the lab's but being
# the caller's own must never be touched, even though its eth0 is a veth; a
# namespace holding a link that is neither veth nor bridge (whichever such
# kind this kernel offers stands for a real interface) must never be given an
# address. The caller here is a throwaway namespace.
guard_out=$(unshare --net bash -c '
    netlab=$1 lab=$2
    fake_nic() {
        ip "$@" link add eth0 type dummy 2>/dev/null || ip "$@" link add eth0 type ifb 2>/dev/null ||
            ip "$@" tuntap add eth0 mode tap
    }
    ip link set lo up
    ip link add eth0 type veth peer name eth0peer
    ip netns attach "$lab-self" $$
    ip netns add "$lab-odd"
    fake_nic -n "$lab-odd"
    "$netlab" addr "$lab" self 0 192.168.77.1/24 2>/dev/null && echo "self accepted"
    "$netlab" addr "$lab" odd 0 192.168.77.1/24 2>/dev/null && echo "odd accepted"
    "$netlab" ifdown "$lab" self a 2>/dev/null && echo "ifdown accepted"
    ip -4 -o addr show dev eth0
    ip -n "$lab-odd" -4 -o addr show dev eth0
    ip -n "$lab-odd" link del eth0
    "$netlab" down "$lab" 2>/dev/null
    ip link show dev eth0 >/dev/null || echo "caller lost eth0"
    echo done
' _ "$NETLAB" "$BAD_LAB" 2>&1)
check "refuses to address the caller's namespace or a non-veth link" test "$guard_out" == "done"
[[ $guard_out == "done" ]] || echo "# $guard_out"
check "down removes attached namespaces without harming the caller" no_namespaces_of "$BAD_LAB"

echo "$passed passed, $failed failed"
((failed == 0))
