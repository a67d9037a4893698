#!/usr/bin/env bash
# Runs the package's postinst against a stand-in udevadm that records its
# arguments: with udev running, the rules are reloaded and a keypad already
# plugged in is re-announced with the rule's own subsystem and ids (so the
# user need not plug it out and in); in a chroot (no /run/udev) udevadm is
# not called; a failing udevadm never fails the installation. /run is a
# scratch tmpfs in a mount namespace of its own. Needs root (77 otherwise).
set -uo pipefail
root=${1:?usage: check-keypad-postinst.sh SOURCE_DIR}
postinst=$root/debian/zq770.postinst
rules=$root/res/linux/70-zq770-keypad.rules
if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
  echo "needs root and mount namespaces: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/udevadm" <<'FAKE'
#!/bin/sh
echo "$*" >>"$UDEVADM_RECORD"
exit "${UDEVADM_STATUS:-0}"
FAKE
chmod +x "$work/bin/udevadm"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME UDEV_RUNNING STATUS: the postinst's exit status; its udevadm calls in $work/NAME
run() {
  local name=$1 udev=$2 status=$3
  : >"$work/$name"
  unshare --mount -- env PATH="$work/bin:$PATH" UDEVADM_RECORD="$work/$name" UDEVADM_STATUS="$status" \
    sh -c 'mount -t tmpfs tmpfs /run && { [ "$1" = 0 ] || mkdir /run/udev; } && sh "$2" configure' \
    _ "$udev" "$postinst" >"$work/$name.out" 2>&1
}

value() { sed -n "s/.*$1==\"\\([^\"]*\\)\".*/\\1/p" "$rules" | head -n1; }
subsystem=$(value 'SUBSYSTEM')
vendor=$(value 'ATTR{idVendor}')
product=$(value 'ATTR{idProduct}')
[ -n "$subsystem" ] && [ -n "$vendor" ] && [ -n "$product" ] || fail "cannot read the ids from $rules"

run running 1 0 || fail "postinst failed with udev running: $(cat "$work/running.out")"
calls=$(cat "$work/running")
echo "udev running: udevadm $(tr '\n' ';' <<<"$calls")"
[ "$(head -n1 <<<"$calls")" = "control --reload-rules" ] || fail "the rules are not reloaded first"
trigger=$(grep '^trigger ' <<<"$calls")
[ -n "$trigger" ] || fail "no udevadm trigger"
for wanted in "--subsystem-match=$subsystem" "--attr-match=idVendor=$vendor" "--attr-match=idProduct=$product"; do
  grep -qE -- "(^| )$wanted( |$)" <<<"$trigger" || fail "the trigger lacks $wanted: $trigger"
done
# The rule is for devices added or changed; a trigger of another action (remove) would take access away.
grep -qE -- '--action=(change|add)( |$)' <<<"$trigger" || fail "the trigger's action is not one the rule matches"

run chroot 0 0 || fail "postinst failed without udev: $(cat "$work/chroot.out")"
[ -s "$work/chroot" ] && fail "udevadm called without udev running: $(cat "$work/chroot")"

run failing 1 1 || fail "a failing udevadm failed the installation: $(cat "$work/failing.out")"

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in $postinst"
  exit 1
fi
echo "ok"
