#!/usr/bin/env bash
# git diff and git log -p show a binary form file as text through quellora-cli form2text --textconv,
# and a damaged form beside it does not break the diff.
# Usage: git-textconv.sh QUELLORA-CLI FIXTURES
set -euo pipefail
cli=$(realpath "$1")
fixtures=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work" GIT_CONFIG_NOSYSTEM=1 GIT_PAGER=cat PAGER=cat
git init -q repo && cd repo
git config user.email test@example.invalid && git config user.name Test
echo '*.dfm diff=dfm' > .gitattributes
git config diff.dfm.textconv "$cli form2text --textconv"

form=AllValues.dfm
cp "$fixtures/forms/$form" "$form"
# A damaged form: the same stream cut off in the middle.
head -c 200 "$form" > Damaged.dfm
git add . && git commit -qm first
# The second version: one caption changed inside the binary stream, same length.
grep -qa $'\x05Form1' "$form" || { echo "FAIL: fixture changed"; exit 1; }
perl -0777 -pi -e 's/\x05Form1/\x05Frm\xe41/' "$form"
head -c 150 "$form" > Damaged.dfm
git commit -qam second

fail() { echo "FAIL: $*"; echo "--- output:"; cat out.txt; exit 1; }
git diff HEAD~1 HEAD -- "$form" > out.txt
grep -q '^-object Form1: ' out.txt || fail "diff lacks the old object line"
grep -q '^+object Frmä1: ' out.txt || fail "diff lacks the new object line in UTF-8"
grep -q 'Binary files' out.txt && fail "diff treats the form as binary"
git log -p --format=%s -- "$form" > out.txt
grep -q '^+object Frmä1: ' out.txt || fail "log -p lacks the converted text"

# Both forms in one diff: the good one as before, the damaged one as far as it converts.
git diff HEAD~1 HEAD > out.txt || fail "git diff failed with a damaged form"
grep -q '^+object Frmä1: ' out.txt || fail "the damaged form hid the good one's diff"
grep -q '^ { Quellora: Formular nicht lesbar: Stream-Lesefehler }$' out.txt ||
  grep -q '^[-+]{ Quellora: Formular nicht lesbar: Stream-Lesefehler }$' out.txt ||
  fail "the damaged form's diff lacks the line that says it stopped"
grep -q 'Damaged.dfm' out.txt || fail "the damaged form is missing from the diff"
echo "2 passed, 0 failed"
