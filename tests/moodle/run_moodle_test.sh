#!/usr/bin/env bash
# Imports the Moodle XML of each test set into a real Moodle with its own
# question-bank import (qformat_xml, as the import page runs it) and grades
# every imported question with Moodle's question engine: the answer order
# must score 1, a swapped, reversed and rotated order 0. Prints one summary
# line per set.
#
# With --scorm it instead makes a SCORM activity of a set's SCORM package,
# serves the site with PHP's web server on 127.0.0.1, attempts the activity
# as a student in headless chromium through Moodle's own SCORM player and
# reads the grade from Moodle's gradebook (needs node, tests/web's npm
# packages and Debian's chromium).
#
# usage: run_moodle_test.sh QUORVEL_PUBLISH [--scorm]
#   QUORVEL_MOODLE_TREE  a Moodle 4.4+ source tree (only read); unset: skipped
#   QUORVEL_MOODLE_WORK  folder for the site (database cluster, data, sets);
#                        kept and reused when given, else a temporary one
#   QUORVEL_MOODLE_PORT  PostgreSQL port on 127.0.0.1 (default 55432)
# Needs Debian's postgresql, php-cli, php-pgsql and the PHP extensions Moodle
# requires (php-xml php-mbstring php-curl php-zip php-gd php-intl): bash scripts/deps.sh moodle.
set -uo pipefail
publish=${1:?usage: run_moodle_test.sh QUORVEL_PUBLISH [--scorm]}
mode=${2:-}
tree=${QUORVEL_MOODLE_TREE:-}
if [[ -z "$tree" ]]; then
  echo "moodle test skipped: set QUORVEL_MOODLE_TREE to a Moodle 4.4+ source tree"
  exit 77
fi
[[ -f "$tree/version.php" && -f "$tree/question/format/xml/format.php" ]] ||
  { echo "moodle test: $tree is no Moodle source tree" >&2; exit 2; }
[[ -f "$tree/question/type/ordering/questiontype.php" ]] ||
  { echo "moodle test: $tree has no ordering question type (Moodle 4.4 or later needed)" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
publish=$(realpath "$publish")
tree=$(realpath "$tree")
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[[ -x "$pgbin/initdb" ]] || { echo "moodle test: PostgreSQL not installed (apt install postgresql)" >&2; exit 2; }
command -v php >/dev/null || { echo "moodle test: no php (apt install php-cli php-pgsql ...)" >&2; exit 2; }
php -r 'exit(extension_loaded("pgsql") ? 0 : 1);' ||
  { echo "moodle test: PHP lacks pgsql (apt install php-pgsql)" >&2; exit 2; }

if [[ -n "${QUORVEL_MOODLE_WORK:-}" ]]; then
  work=$QUORVEL_MOODLE_WORK
  mkdir -p "$work"
else
  work=$(mktemp -d)
fi
work=$(realpath "$work")
port=${QUORVEL_MOODLE_PORT:-55432}
export LC_ALL=C.UTF-8

# PostgreSQL refuses to run as root: then its cluster belongs to "postgres".
if [[ $(id -u) -eq 0 ]]; then
  dbuser=postgres
  as_db() { runuser -u postgres -- "$@"; }
else
  dbuser=$(id -un)
  as_db() { "$@"; }
fi
chmod 755 "$work"

stop_db() { as_db "$pgbin/pg_ctl" -D "$work/pg" -m fast stop >/dev/null 2>&1; }
if [[ -z "${QUORVEL_MOODLE_WORK:-}" ]]; then
  trap 'stop_db; rm -rf "$work"' EXIT
else
  trap 'stop_db' EXIT
fi

if [[ ! -d "$work/pg" ]]; then
  mkdir "$work/pg" && chown "$dbuser" "$work/pg"
  as_db "$pgbin/initdb" -D "$work/pg" -U "$dbuser" --auth=trust -E UTF8 --locale=C.UTF-8 >"$work/initdb.log" 2>&1 ||
    { echo "moodle test: initdb failed: $(tail -5 "$work/initdb.log")" >&2; exit 2; }
fi
as_db "$pgbin/pg_ctl" -D "$work/pg" -l "$work/pg/server.log" -w \
  -o "-c listen_addresses=127.0.0.1 -p $port -k $work/pg" start >/dev/null ||
  { echo "moodle test: PostgreSQL did not start: $(tail -5 "$work/pg/server.log")" >&2; exit 2; }

# Moodle's code reads config.php beside itself, so the site runs from a copy
# of the tree (hard links where the file system allows), leaving the tree as
# it was.
site=$work/moodle
if [[ ! -f "$site/version.php" ]]; then
  rm -rf "$site"
  cp -al "$tree" "$site" 2>/dev/null || { rm -rf "$site"; cp -a "$tree" "$site"; } ||
    { echo "moodle test: cannot copy $tree" >&2; exit 2; }
fi
rm -f "$site/config.php"
sed -e "s|@DBUSER@|$dbuser|" -e "s|@PORT@|$port|" -e "s|@DATA@|$work/data|" -e "s|@TREE@|$site|" \
  "$here/config.php.in" >"$site/config.php"
export QUORVEL_MOODLE_CONFIG=$site/config.php
moodle_php() { php -d max_input_vars=5000 -d memory_limit=1G "$@"; }

if [[ ! -f "$work/installed" ]]; then
  mkdir -p "$work/data"
  as_db "$pgbin/createdb" -h 127.0.0.1 -p "$port" -U "$dbuser" -E UTF8 moodle ||
    { echo "moodle test: createdb failed" >&2; exit 2; }
  echo "moodle test: installing $(sed -n "s/^\$release *= *'\(.*\)';.*/\1/p" "$tree/version.php") (a few minutes)"
  moodle_php "$here/moodle_site.php" >"$work/install.log" 2>&1 ||
    { echo "moodle test: install failed: $(tail -20 "$work/install.log")" >&2; exit 2; }
  touch "$work/installed"
fi

if [[ $mode == --scorm ]]; then
  command -v node >/dev/null || { echo "moodle scorm test: no node (scripts/deps.sh test)" >&2; exit 2; }
  scorm=$work/scorm
  rm -rf "$scorm" && mkdir "$scorm"
  python3 "$here/../publish/sample_sets.py" ordinary "$scorm/set.qvl" "$scorm/set.json" ||
    { echo "moodle scorm test: the set was not made" >&2; exit 2; }
  "$publish" scorm "$scorm/set.qvl" -o "$scorm/practice.zip" >"$scorm/publish.out" 2>&1 ||
    { echo "FAIL quorvel-publish scorm: $(cat "$scorm/publish.out")"; exit 1; }
  moodle_php "$here/scorm_activity.php" make "$scorm/practice.zip" >"$scorm/activity.json" 2>"$scorm/activity.err" ||
    { echo "FAIL the SCORM activity was not made: $(tail -20 "$scorm/activity.err")"; exit 1; }
  webport=${QUORVEL_MOODLE_WEB_PORT:-58080}
  export QUORVEL_MOODLE_WWWROOT=http://127.0.0.1:$webport
  php -d max_input_vars=5000 -d memory_limit=1G -S "127.0.0.1:$webport" -t "$site" >"$scorm/web.log" 2>&1 &
  webpid=$!
  trap 'kill $webpid 2>/dev/null; stop_db' EXIT
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$webport") 2>/dev/null && break
    sleep 0.2
  done
  node "$here/scorm_attempt.mjs" "$QUORVEL_MOODLE_WWWROOT" "$scorm/activity.json" "$scorm/set.json" \
    "$scorm/attempt.json" || { echo "FAIL the attempt in Moodle's player"; tail -5 "$scorm/web.log"; exit 1; }
  read -r course scormid user < <(python3 -c 'import json,sys; a=json.load(open(sys.argv[1])); print(a["course"], a["scorm"], a["user"])' "$scorm/activity.json")
  moodle_php "$here/scorm_activity.php" grade "$course" "$scormid" "$user" >"$scorm/grade.json" 2>"$scorm/grade.err" ||
    { echo "FAIL the gradebook was not read: $(tail -20 "$scorm/grade.err")"; exit 1; }
  python3 - "$scorm/attempt.json" "$scorm/grade.json" <<'PY'
import json, sys
attempt = json.load(open(sys.argv[1]))
grade = json.load(open(sys.argv[2]))
want = attempt["expected"]
got = (round(float(grade["grade"] or -1), 2), grade["status"], grade["interactions"])
if got != (round(want["grade"], 2), "completed", want["interactions"]):
    print(f"FAIL moodle scorm: gradebook {grade}, expected {want}")
    sys.exit(1)
print(f"moodle scorm test: {attempt['problems']} problems attempted in Moodle's SCORM player "
      f"({attempt['events']}); gradebook {grade['shown']} / {grade['grademax']:g}, "
      f"status {grade['status']}, {grade['interactions']} interactions recorded")
PY
  exit $?
fi

# The sets, exported as a teacher exports them, imported and graded one by one.
sets=$work/sets
rm -rf "$sets" && mkdir "$sets"
python3 "$here/moodle_sets.py" "$sets" || { echo "moodle test: the sets were not made" >&2; exit 2; }
failures=0
for qvl in "$sets"/*.qvl; do
  name=$(basename "$qvl" .qvl)
  "$publish" moodle "$qvl" -o "$sets/$name.xml" >"$sets/$name.out" 2>"$sets/$name.err"
  status=$?
  if [[ $status -gt 1 ]]; then
    echo "FAIL $name: quorvel-publish moodle exited $status: $(cat "$sets/$name.err")"
    failures=$((failures + 1))
    continue
  fi
  moodle_php "$here/import_and_grade.php" "$name" "$sets/$name.xml" "$sets/sets.json" 2>"$sets/$name.php.err" ||
    { failures=$((failures + 1)); sed -n '1,20s/^/  /p' "$sets/$name.php.err"; }
done
[[ $failures -eq 0 ]] && echo "moodle test: every set imported and graded right"
exit $((failures > 0))
