#!/usr/bin/env bash
# Runs a test program with two folders that fail as real media do: a small
# tmpfs that the test fills up (ZQ_FULL_DIR) and a folder mounted read-only
# (ZQ_READONLY_DIR, with a project already in it: ZQ_READONLY_PROJECT). The
# mounts live in a mount namespace of their own and go with it. Without the
# rights to make one the test is skipped (exit 77).
set -euo pipefail

if [ "${1:-}" = "--inner" ]; then
  shift
  work=$(mktemp -d)
  trap 'umount -l "$work/full" "$work/readonly" 2>/dev/null || true; rm -rf "$work"' EXIT
  mkdir -p "$work/full" "$work/readonly"
  mount -t tmpfs -o size=1m tmpfs "$work/full"
  mount --bind "$work/readonly" "$work/readonly"
  "$@" --write-project "$work/readonly/show.OPrj" >/dev/null
  mount -o remount,bind,ro "$work/readonly"
  export ZQ_FULL_DIR=$work/full ZQ_READONLY_DIR=$work/readonly ZQ_READONLY_PROJECT=$work/readonly/show.OPrj
  "$@"
  exit $?
fi

if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
  echo "skipped: no mount namespace (needs root)" >&2
  exit 77
fi
exec unshare --mount --propagation private -- "$0" --inner "$@"
