#!/usr/bin/env bash
# The Debian package: built by CPack from the build folder, it holds the programs and the desktop files,
# and its dependencies were found by dpkg-shlibdeps.
# Usage: package.sh BUILD-DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=io.github.quellora.Quellora
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.txt" 2>&1) || { cat "$work/cpack.txt"; exit 1; }
deb=$(ls "$work"/quellora_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/content.txt"
for file in ./usr/bin/quellora ./usr/bin/quellora-cli "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    "./usr/share/mime/packages/$id.xml" ./usr/share/man/man1/quellora.1 ./usr/share/man/man1/quellora-cli.1 \
    "./usr/share/dbus-1/services/$id.service"; do
  grep -qx -- "$file" "$work/content.txt" || fail "not in the package: $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6dbus6 libqt6svg6 libc6; do
  grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = quellora ] || fail "package name"

if [ "$failures" -ne 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "1 passed, 0 failed"
