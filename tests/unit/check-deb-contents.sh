#!/usr/bin/env bash
# Checks the Debian package tools/make-deb built (the newest out/zq770_*.deb):
# the three programs, the translations where the application looks for them,
# the manual pages, desktop entry, metadata, icons and udev rule, and the
# package relations the preview needs. Skipped (77) when no package is built.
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

# path, then the mode dpkg-deb lists (a program must be executable by all)
expect() {
  local path=$1 mode=${2:-}
  local line
  line=$(grep -E " \./${path#/}\$" <<<"$listing" | head -n1)
  if [ -z "$line" ]; then
    fail "missing $path"
  elif [ -n "$mode" ] && [ "${line%% *}" != "$mode" ]; then
    fail "$path has mode ${line%% *}, expected $mode"
  fi
}
for program in zq770 zq770ctl zq770-sim; do
  expect /usr/bin/$program -rwxr-xr-x
  expect /usr/share/man/man1/$program.1.gz -rw-r--r--
done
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
