#!/usr/bin/env bash
# quorvel-publish qti and moodle as a teacher runs them: what is written,
# what is left out and said on stderr, the exit statuses, and that the
# problem file is never overwritten. Needs xmllint and unzip.
# usage: publish_lms_cli_test.sh QUORVEL_PUBLISH
set -uo pipefail
publish=$1
# The command line's own texts in English, whatever the caller's locale.
export LC_ALL=C.UTF-8
unset LANGUAGE
here=$(cd "$(dirname "$0")" && pwd)
data=$here/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run NAME ARGS...: runs quorvel-publish, keeping status, stdout and stderr.
run() {
  local name=$1
  shift
  timeout 60 "$publish" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
status_is() { [[ $(cat "$work/$1.status") == "$2" ]] || fail "$1: status $(cat "$work/$1.status"), expected $2"; }
says() { grep -qF -- "$2" "$work/$1.err" || fail "$1: stderr lacks: $2 (it was: $(cat "$work/$1.err"))"; }
silent_about() { ! grep -q "^[^:]*:$2:" "$work/$1.err" || fail "$1: stderr names problem $2"; }

set_file=$data/export_set.qvl

# --- QTI: every problem that rebuilds goes out, ambiguous ones with all orders.
run qti qti "$set_file" -o "$work/set.zip"
status_is qti 1
# The check's own message for the problem, and that it is left out.
left_out() { grep -q -- "$2.* (not written)\$" "$work/$1.err" || fail "$1: no left-out line like: $2"; }
left_out qti "export_set.qvl:3: error: \[rebuild\] No order of the choices"
says qti "export_set.qvl:4: warning: [ambiguous] 2 orders are right; each is written as right"
says qti "export_set.qvl:5: warning: [ambiguous] 2 orders are right; each is written as right"
silent_about qti 1
grep -qF "5 problems written, 1 left out" "$work/qti.out" || fail "qti summary: $(cat "$work/qti.out")"

mkdir "$work/package"
unzip -q "$work/set.zip" -d "$work/package" || fail "the package is no zip"
(cd "$work/package" && find . -type f | sed 's|^\./||' | sort) >"$work/in_zip"
for file in $(cat "$work/in_zip"); do
  xmllint --noout "$work/package/$file" 2>"$work/lint" || fail "$file is not well-formed: $(cat "$work/lint")"
done
# The manifest names every file of the package but itself, and no other.
xmllint --xpath '//*[local-name()="file"]/@href' "$work/package/imsmanifest.xml" |
  sed 's/ *href="\([^"]*\)"/\1\n/g' | sed '/^$/d' | sort >"$work/in_manifest"
echo imsmanifest.xml >>"$work/in_manifest"
sort -o "$work/in_manifest" "$work/in_manifest"
diff -u "$work/in_manifest" "$work/in_zip" >"$work/manifest.diff" || fail "manifest and zip differ: $(cat "$work/manifest.diff")"
grep -qx "items/Q003.xml" "$work/in_zip" && fail "the problem with an error is in the package"
# The test holds the items in set order under the set's title.
refs=$(xmllint --xpath '//*[local-name()="qti-assessment-item-ref"]/@identifier' "$work/package/test.xml" | tr -d ' "\n' | sed 's/identifier=/ /g')
[[ "$refs" == " Q001 Q002 Q004 Q005 Q006" ]] || fail "test order: $refs"
title=$(xmllint --xpath 'string(/*/@title)' "$work/package/test.xml")
[[ "$title" == "英語並べ替え 第1回 / <A&B>" ]] || fail "test title: $title"

# --- Moodle: equal choices and ambiguity leave a problem out as well.
run moodle moodle "$set_file" -o "$work/set.xml"
status_is moodle 1
left_out moodle "export_set.qvl:3: error: \[rebuild\] No order of the choices"
says moodle "export_set.qvl:4: warning: [duplicate] Two choices read \"red and\"; Moodle takes no equal items (not written)"
says moodle "export_set.qvl:5: warning: [ambiguous] 2 orders are right; a Moodle ordering question holds only one right order (not written)"
silent_about moodle 6
xmllint --noout "$work/set.xml" || fail "the Moodle XML is not well-formed"
xmllint --noout --relaxng "$here/moodle_ordering.rng" "$work/set.xml" 2>"$work/rng" ||
  fail "the Moodle XML does not follow the ordering schema: $(cat "$work/rng")"
diff -u "$data/export_set.moodle.xml" "$work/set.xml" >"$work/golden.diff" ||
  fail "the Moodle XML differs from the golden file: $(head -40 "$work/golden.diff")"

# --- Moodle keeps one-extra-word problems, as drag-into-text questions whose
# gaps take the pieces in order, every choice a drag box; the names show the
# start of the Japanese sentence; every text has the instruction, and the
# lower-case first word its note.
run extra moodle "$data/extra_word_set.qvl" -o "$work/extra.xml"
status_is extra 0
xmllint --noout --relaxng "$here/moodle_ordering.rng" "$work/extra.xml" 2>"$work/rng" ||
  fail "extra.xml does not follow the schema: $(cat "$work/rng")"
q() { xmllint --xpath "$1" "$work/extra.xml"; }
[[ $(q 'string(//question[2]/@type)') == ddwtos ]] || fail "extra.xml: problem 1 is no ddwtos question"
[[ $(q 'string(//question[2]/name/text)') == "001 私は毎朝学校へ行きます。（1語…" ]] ||
  fail "extra.xml: name of problem 1: $(q 'string(//question[2]/name/text)')"
[[ $(q 'string(//question[2]/questiontext/text)') == *'<p lang="en">I [[2]] [[4]] [[1]].</p>'* ]] ||
  fail "extra.xml: gaps of problem 1: $(q 'string(//question[2]/questiontext/text)')"
[[ $(q 'count(//question[2]/dragbox)') == 4 ]] || fail "extra.xml: drag boxes of problem 1"
[[ $(q 'string(//question[4]/@type)') == ddwtos && $(q 'count(//question[4]/dragbox)') == 5 ]] ||
  fail "extra.xml: problem 3 is no ddwtos question of 5 boxes"
[[ $(q 'string(//question[3]/@type)') == ordering ]] || fail "extra.xml: problem 2 is no ordering question"
[[ $(q 'count(//question[contains(questiontext/text, "日本語に合うように、（　）内の語句を並べ替えなさい。")])') == 4 ]] ||
  fail "extra.xml: a question without the instruction"
[[ $(q 'count(//question[contains(questiontext/text, "文頭にくる語も小文字で示してあります。")])') == 1 ]] ||
  fail "extra.xml: the lower-case note is not on problem 2 alone"
[[ $(q 'count(//question[3][contains(questiontext/text, "文頭にくる語も小文字")])') == 1 ]] ||
  fail "extra.xml: the lower-case note is not on problem 2"

# --- A set where everything goes out: status 0, nothing on stderr; the
# default output is the problem file's name with the format's extension.
# The title and the first problem: 12 lines, cut by their line breaks (bytes,
# whatever the locale), never by a count of characters.
head -n 12 "$set_file" >"$work/one.qvl"
run one_qti qti "$work/one.qvl"
status_is one_qti 0
[[ -s "$work/one.zip" ]] || fail "no one.zip beside one.qvl"
[[ ! -s "$work/one_qti.err" ]] || fail "one_qti said: $(cat "$work/one_qti.err")"
run one_moodle moodle "$work/one.qvl"
status_is one_moodle 0
[[ -s "$work/one.xml" ]] || fail "no one.xml beside one.qvl"

# A title Moodle would file under no category of its own is renamed, with a
# note that does not change the status.
{ printf 'top\r\n'; tail -n +2 "$work/one.qvl"; } >"$work/top.qvl"
run top moodle "$work/top.qvl"
status_is top 0
says top "top.qvl:0: note: [category] Moodle makes no category of the title as it stands, so the category is named \"top (問題集)\""
grep -qF '<![CDATA[$course$/top/top (問題集)]]>' "$work/top.xml" || fail "top.xml: no category top (問題集)"

# --- Nothing written: the output would be the problem file (by name, by a
# relative path, by a link), no problem can go out, bad arguments, an
# output that cannot be created.
cp "$set_file" "$work/keep.qvl"
ln -s "$work/keep.qvl" "$work/link.xml"
run same_name moodle "$work/keep.qvl" -o "$work/keep.qvl"
run same_relative qti "$work/keep.qvl" -o "$work/../$(basename "$work")/keep.qvl"
run same_link moodle "$work/keep.qvl" -o "$work/link.xml"
for name in same_name same_relative same_link; do
  status_is $name 2
  says $name "is the problem file itself"
done
cmp -s "$set_file" "$work/keep.qvl" || fail "the problem file was changed"

awk 'NR == 1 || (NR >= 24 && NR <= 34)' "$set_file" >"$work/broken.qvl"
run nothing moodle "$work/broken.qvl" -o "$work/nothing.xml"
status_is nothing 2
says nothing "no problem to publish"
[[ ! -e "$work/nothing.xml" ]] || fail "a file was written with no problem in it"

run no_file qti
status_is no_file 2
run bad_option qti "$set_file" --zip
status_is bad_option 2
says bad_option "Unknown option 'zip'."
run missing qti "$work/missing.qvl" -o "$work/missing.zip"
status_is missing 2
run no_folder moodle "$set_file" -o "$work/no/such/folder/set.xml"
status_is no_folder 2
says no_folder "cannot create the file"

# Past the file-size limit the write fails with its reason, like a full
# disk, and leaves nothing behind; the program is not killed by SIGXFSZ.
(ulimit -f 1 && run too_large moodle "$set_file" -o "$work/too_large.xml")
status_is too_large 2
says too_large "File too large"
[[ ! -e $work/too_large.xml ]] || fail "too_large: a cut output was left"

# An existing output is replaced whole.
printf 'old' >"$work/old.xml"
run replace moodle "$set_file" -o "$work/old.xml"
status_is replace 1
cmp -s "$data/export_set.moodle.xml" "$work/old.xml" || fail "the old output was not replaced"

[[ $failures -eq 0 ]] && echo "publish_lms_cli_test: all passed"
exit $((failures > 0))
