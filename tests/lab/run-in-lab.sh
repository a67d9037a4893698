#!/usr/bin/env bash
# Runs a test program in the "pc" host of a lab of its own:
#   run-in-lab.sh NETLAB PREFIX HOST_SPEC... -- PROGRAM [ARGS...]
# The lab is named PREFIX plus this shell's pid, so concurrent tests never
# share one; it is torn down whatever the program does.
set -euo pipefail
netlab=$1 prefix=$2
shift 2
hosts=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  hosts+=(--host "$1")
  shift
done
[ "${1:-}" = "--" ] || { echo "usage: run-in-lab.sh NETLAB PREFIX HOST... -- PROGRAM" >&2; exit 2; }
shift
if [ "$(id -u)" -ne 0 ]; then
  echo "lab tests need root" >&2
  exit 77
fi
lab="${prefix}$(printf '%05d' $(($$ % 100000)))"
exec "$netlab" run "$lab" "${hosts[@]}" -- ip netns exec "$lab-pc" "$@"
