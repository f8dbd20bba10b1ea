#!/usr/bin/env bash
# The Debian package: built by CPack from the build folder, it holds the stripped programs, the desktop
# files and the documentation Debian asks for, its dependencies were found by dpkg-shlibdeps, the
# debugging information is a package of its own, it recommends a CJK font, and lintian, pedantic,
# reports nothing that is not overridden with a reason.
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
    "./usr/share/mime/packages/$id.xml" ./usr/share/man/man1/quellora.1.gz ./usr/share/man/man1/quellora-cli.1.gz \
    "./usr/share/dbus-1/services/$id.service" ./usr/share/doc/quellora/copyright \
    ./usr/share/doc/quellora/changelog.gz; do
  grep -qx -- "$file" "$work/content.txt" || fail "not in the package: $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6dbus6 libqt6svg6 libc6; do
  grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = quellora ] || fail "package name"

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
for program in quellora quellora-cli; do
  file -L "$work/root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
ls "$work"/quellora-dbgsym_*.*deb > /dev/null 2>&1 || fail "no quellora-dbgsym package"
head -1 "$work/root/usr/share/doc/quellora/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || fail "copyright format"
grep -q '^License: MPL-1.1$' "$work/root/usr/share/doc/quellora/copyright" || fail "copyright licence"
zcat "$work/root/usr/share/doc/quellora/changelog.gz" | head -1 |
  grep -q "^quellora ($(dpkg-deb -f "$deb" Version))" || fail "changelog version"
man_page="$work/root/usr/share/man/man1/quellora.1.gz"
zcat -f "$man_page" | grep -q 'Viewer\.ini' || fail "the man page does not name Viewer.ini"

recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'fonts-wqy-microhei\|fonts-noto-cjk' <<< "$recommends" || fail "Recommends lacks a CJK font: $recommends"

if command -v lintian > /dev/null; then
  # Every tag, down to the pedantic ones, is fixed or overridden with its reason. A sanitizer
  # build is not hardened the release way, and its code lacks the fragment one override is for.
  allowed='^$'
  if grep -q '^QUELLORA_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
    allowed=' hardening-no-| mismatched-override spelling-error-in-binary Characte '
  fi
  lintian -I --pedantic --tag-display-limit 0 "$deb" 2> /dev/null | grep '^[EWIPX]: ' | grep -Ev -- "$allowed" > "$work/lintian.txt" || true
  if [ -s "$work/lintian.txt" ]; then
    fail "lintian:"
    cat "$work/lintian.txt"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "1 passed, 0 failed"
