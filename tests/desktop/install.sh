#!/usr/bin/env bash
# cmake --install into a temporary prefix; the desktop entry, metainfo and MIME package pass the
# desktop's own validators, and the MIME database built from them types Pascal and form files.
# Usage: install.sh BUILD-DIR FIXTURES
set -euo pipefail
build=$(realpath "$1")
fixtures=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
id=io.github.quellora.Quellora
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" > /dev/null
for file in bin/quellora bin/quellora-cli "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" "share/mime/packages/$id.xml" \
    share/man/man1/quellora.1.gz share/man/man1/quellora-cli.1.gz "share/dbus-1/services/$id.service"; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
grep -qx "Exec=$prefix/bin/quellora" "$prefix/share/dbus-1/services/$id.service" || fail "bus service runs the wrong program"
grep -qx "Name=$id" "$prefix/share/dbus-1/services/$id.service" || fail "bus service has the wrong name"

desktop-file-validate "$prefix/share/applications/$id.desktop" | grep -v '^.*: hint: ' && fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > "$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "metainfo"; }
version=$("$prefix/bin/quellora-cli" --version | grep -o '[0-9][0-9.]*' | head -1)
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo has no release entry for version $version"
xmllint --noout "$prefix/share/mime/packages/$id.xml" || fail "MIME package is not well-formed XML"
man --warnings -l "$prefix/share/man/man1/quellora.1.gz" > /dev/null 2> "$work/man.txt" || true
[ -s "$work/man.txt" ] && { cat "$work/man.txt"; fail "man page warnings"; }

update-mime-database "$prefix/share/mime" 2> /dev/null || fail "update-mime-database"
samples="$work/samples"
mkdir -p "$samples"
printf 'unit A;\ninterface\nimplementation\nend.\n' > "$samples/Unit1.pas"
printf 'program P;\nbegin\nend.\n' > "$samples/Project1.dpr"
printf 'object Form1: TForm1\r\n  Left = 8\r\nend\r\n' > "$samples/Text.dfm"
cp "$fixtures/forms/AllValues.dfm" "$samples/Binary.dfm"
cp "$fixtures/forms/AllValues.dfm" "$samples/form.bin"
# The bare stream without the resource header is a binary form too.
tail -c +$(( $(grep -abo TPF0 "$samples/form.bin" | head -1 | cut -d: -f1) + 1 )) "$samples/form.bin" > "$samples/stream.bin"
expect() {
  local actual
  actual=$(env -i PATH="$PATH" HOME="$work" XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$prefix/share:/usr/share" \
    xdg-mime query filetype "$samples/$1")
  [ "$actual" = "$2" ] || fail "$1 is typed $actual, not $2"
}
expect Unit1.pas text/x-pascal
expect Project1.dpr text/x-pascal
expect Text.dfm text/x-delphi-form
expect Binary.dfm application/x-delphi-binary-form
expect form.bin application/x-delphi-binary-form
expect stream.bin application/x-delphi-binary-form

if [ "$failures" -ne 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "1 passed, 0 failed"
