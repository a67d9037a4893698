#!/usr/bin/env bash
# Checks the Debian packages tools/make-deb built (the newest out/zq770_*.deb
# and the zq770-sim package beside it): the programs, the translations where
# the application looks for them, the manual pages (complete, pointing to
# nothing outside the package), the API document, desktop entry, metadata,
# icons and udev rule, the rule applied at installation, the package
# relations the preview needs, and the simulator apart from the application.
# Skipped (77) when no package is built.
set -uo pipefail
root=${1:?usage: check-deb-contents.sh SOURCE_DIR}
deb=$(ls -t "$root"/out/zq770_*.deb 2>/dev/null | head -n1)
if [ -z "$deb" ]; then
  echo "no package in $root/out (tools/make-deb builds one): skipped"
  exit 77
fi
echo "checking $deb"
listing=$(dpkg-deb -c "$deb") || { echo "dpkg-deb cannot read $deb"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
sim_deb=${deb/\/zq770_/\/zq770-sim_}
sim_listing=""
if [ -f "$sim_deb" ]; then
  sim_listing=$(dpkg-deb -c "$sim_deb") || fail "dpkg-deb cannot read $sim_deb"
else
  fail "no simulator package $sim_deb beside $deb"
fi

# path, then the mode dpkg-deb lists (a program must be executable by all)
expect() {
  local path=$1 mode=${2:-} in=${3:-$listing}
  local line
  line=$(grep -E " \./${path#/}\$" <<<"$in" | head -n1)
  if [ -z "$line" ]; then
    fail "missing $path"
  elif [ -n "$mode" ] && [ "${line%% *}" != "$mode" ]; then
    fail "$path has mode ${line%% *}, expected $mode"
  fi
}
for program in zq770 zq770ctl; do
  expect /usr/bin/$program -rwxr-xr-x
  expect /usr/share/man/man1/$program.1.gz -rw-r--r--
done
# The simulator answers discovery like a processor: it has a package of its
# own, which the application's package neither holds nor pulls in.
grep -E 'zq770-sim' <<<"$listing" && fail "the application's package holds the simulator"
expect /usr/bin/zq770-sim -rwxr-xr-x "$sim_listing"
expect /usr/share/man/man1/zq770-sim.1.gz -rw-r--r-- "$sim_listing"
expect /usr/share/doc/zq770-sim/copyright "" "$sim_listing"
for field in Pre-Depends Depends Recommends Suggests Enhances; do
  grep -q 'zq770-sim' <<<"$(dpkg-deb -f "$deb" "$field")" && fail "$field names zq770-sim"
done
# The manual pages point to nothing outside the package (the API document is
# installed), and help2man made no item of a help line's continuation.
expect /usr/share/doc/zq770/api.md -rw-r--r--
pages=$(mktemp -d)
trap 'rm -rf "$pages"' EXIT
dpkg-deb -x "$deb" "$pages"
[ -f "$sim_deb" ] && dpkg-deb -x "$sim_deb" "$pages"
for page in "$pages"/usr/share/man/man1/*.1.gz; do
  text=$(zcat "$page")
  grep -n 'docs/' <<<"$text" && fail "$(basename "$page") points into the source tree"
  grep -nE '^\[\\-\\-' <<<"$text" && fail "$(basename "$page") has an item made of a continuation line"
done
grep -q 'ZQ_DEBUG' <(zcat "$pages"/usr/share/man/man1/zq770.1.gz) || fail "zq770(1) does not say how to ask for the debug output"
grep -q 'Request' <(zcat "$pages"/usr/share/man/man1/zq770ctl.1.gz) || fail "zq770ctl(1) does not describe the API"
# A keypad already plugged in gets the rule at installation.
postinst=$(dpkg-deb -I "$deb" postinst 2>/dev/null)
grep -q 'udevadm trigger' <<<"$postinst" || fail "the postinst does not apply the udev rule to a plugged keypad"
for language in English Chinese ChineseTrad; do
  expect /usr/share/zq770/Language/ORQ_ZQ700_$language.qm -rw-r--r--
done
app_id=org.zq770.zq770
expect /usr/share/applications/$app_id.desktop -rw-r--r--
expect /usr/share/metainfo/$app_id.metainfo.xml -rw-r--r--
expect /usr/share/icons/hicolor/scalable/apps/$app_id.svg -rw-r--r--
for size in 16 24 32 48 64 128 256; do
  expect /usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png -rw-r--r--
done
expect /usr/lib/udev/rules.d/70-zq770-keypad.rules -rw-r--r--
expect /usr/share/doc/zq770/copyright
# Nothing of the build or test tree, nothing set-uid, nothing owned by a user.
grep -E '/(tests?|bench|build)/|zq_bench|tst_' <<<"$listing" && fail "test or benchmark files in the package"
grep -E '^-..s|^-.....s' <<<"$listing" && fail "set-uid or set-gid files"
grep -vE ' root/root ' <<<"$listing" && fail "files not owned by root"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav \
  libqt5widgets5 libusb-1.0-0; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in $deb"
  exit 1
fi
echo "ok: $(wc -l <<<"$listing") entries"
