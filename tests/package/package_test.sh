#!/usr/bin/env bash
# The Debian package as a user gets it: built with cpack from the build tree
# into a scratch folder, its control data and contents read with dpkg-deb,
# unpacked with dpkg -x into a scratch root, its programs run from there (the
# editor's window under Xvfb), its desktop entries, AppStream data, manual
# pages and file type checked with the tools that read them, and the whole
# package checked by lintian (an error fails the test).
# Usage: package_test.sh CPACK BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
cpack=$1
build_dir=$2
source_dir=$3
version=$4
export LC_ALL=C.UTF-8

missing=()
for tool in "$cpack" dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli \
  update-mime-database file man gzip Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "SKIP: the package test needs ${missing[*]} (bash scripts/deps.sh test installs them)"
  exit 77
fi

source "$source_dir/tests/xvfb/xvfb_session.sh"
scratch=$(mktemp -d)
# cpack installs through the build's own install script, which leaves its
# list of installed files in the build folder: put that back as it was.
manifest=$build_dir/install_manifest.txt
[[ -e "$manifest" ]] && cp -p "$manifest" "$scratch/manifest.saved"
finish() {
  if [[ -e "$scratch/manifest.saved" ]]; then
    cp -p "$scratch/manifest.saved" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$scratch"
  stop_session
}
trap finish EXIT

echo "== cpack"
"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$scratch/out/quorvel_${version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || { ls "$scratch/out" >&2; fail "no $(basename "$deb")"; }

echo "== control data"
field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == quorvel ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ "$(field Section)" == education ]] || fail "Section is '$(field Section)'"
[[ "$(field Priority)" == optional ]] || fail "Priority is '$(field Priority)'"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
depends=$(field Depends)
# The libraries as dpkg-shlibdeps finds them, and what Qt loads at run time.
for wanted in 'libqt6widgets6 (>=' 'libqt6printsupport6 (>=' 'libzip4 (>=' 'libc6 (>=' \
  'qt6-qpa-plugins' 'fonts-vlgothic | fonts-ipafont-gothic'; do
  [[ "$depends" == *"$wanted"* ]] || fail "Depends lacks '$wanted': $depends"
done
# A field is read whole and cut here: under pipefail a reader that stops
# early (head, grep -q) breaks the writer's pipe and fails the check at random.
description=$(field Description)
synopsis=${description%%$'\n'*}
[[ "$synopsis" == "editor for English word-order problem files" ]] ||
  fail "Description synopsis is '$synopsis'"

echo "== contents"
dpkg-deb --contents "$deb" >"$scratch/contents"
# One line per file the package must hold: its mode and path.
expected=(
  "-rwxr-xr-x ./usr/bin/quorvel"
  "-rwxr-xr-x ./usr/bin/quorvel-publish"
  "-rw-r--r-- ./usr/share/applications/quorvel.desktop"
  "-rw-r--r-- ./usr/share/applications/quorvel-publish.desktop"
  "-rw-r--r-- ./usr/share/mime/packages/quorvel-problem-file.xml"
  "-rw-r--r-- ./usr/share/metainfo/org.quorvel.quorvel.metainfo.xml"
  "-rw-r--r-- ./usr/share/man/man1/quorvel.1.gz"
  "-rw-r--r-- ./usr/share/man/man1/quorvel-publish.1.gz"
  "-rw-r--r-- ./usr/share/doc/quorvel/copyright"
  "-rw-r--r-- ./usr/share/doc/quorvel/changelog.Debian.gz"
  "-rw-r--r-- ./usr/share/pixmaps/quorvel.xpm"
  "-rw-r--r-- ./usr/share/lintian/overrides/quorvel"
)
icon_sizes=(16 22 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
  expected+=("-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png")
done
# The teacher's guide and, beside it, every picture it shows.
expected+=("-rw-r--r-- ./usr/share/doc/quorvel/guide-ja.md")
guide=$(<"$source_dir/docs/guide-ja.md")
declare -A shown=()
while [[ "$guide" =~ \]\(([^\)]+\.png)\) ]]; do
  shown[${BASH_REMATCH[1]}]=1
  guide=${guide#*"${BASH_REMATCH[0]}"}
done
((${#shown[@]} > 0)) || fail "the guide shows no picture"
for picture in "${!shown[@]}"; do
  expected+=("-rw-r--r-- ./usr/share/doc/quorvel/$picture")
done
for entry in "${expected[@]}"; do
  awk -v mode="${entry%% *}" -v path="${entry#* }" '$1 == mode && $6 == path { found = 1 }
    END { exit !found }' "$scratch/contents" || fail "the package lacks $entry"
done
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$scratch/contents" ||
  fail "files not owned by root"
# Nothing but these files and the folders that hold them.
files=$(awk '$1 !~ /^d/' "$scratch/contents" | wc -l)
[[ "$files" == "${#expected[@]}" ]] || { cat "$scratch/contents" >&2; fail "$files files, not ${#expected[@]}"; }

echo "== unpacked into a scratch root"
root=$scratch/root
dpkg -x "$deb" "$root"
for program in quorvel quorvel-publish; do
  [[ "$(file -b "$root/usr/bin/$program")" == ELF*", stripped" ]] || fail "$program is not stripped"
done
[[ "$("$root/usr/bin/quorvel-publish" --version)" == "quorvel-publish ${version%.*-*}" ]] ||
  fail "quorvel-publish --version says '$("$root/usr/bin/quorvel-publish" --version)'"
[[ "$("$root/usr/bin/quorvel-publish" --help)" == "Usage: quorvel-publish "* ]] || fail "no --help"
status=0
"$root/usr/bin/quorvel-publish" check "$source_dir/tests/publish/data/export_set.qvl" \
  >"$scratch/check.out" || status=$?
summary=$(tail -n1 "$scratch/check.out")
[[ "$summary" =~ ^1\ file,\ [0-9]+\ problems:\  ]] || fail "check printed no summary: $summary"
((status <= 1)) || fail "check ended with $status"

echo "== desktop entries, icons, file type, AppStream"
for entry in quorvel quorvel-publish; do
  desktop-file-validate "$root/usr/share/applications/$entry.desktop" ||
    fail "$entry.desktop does not validate"
  grep -qx 'Icon=quorvel' "$root/usr/share/applications/$entry.desktop" || fail "$entry: Icon"
  grep -qx "Exec=$entry\( %f\)\?" "$root/usr/share/applications/$entry.desktop" || fail "$entry: Exec"
done
for size in "${icon_sizes[@]}"; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png
  [[ "$(convert "$icon" -format '%wx%h %[channels]' info:)" == "${size}x${size} srgba"* ]] ||
    fail "$icon is $(convert "$icon" -format '%wx%h %[channels]' info:)"
  # The picture, not an empty square: it keeps the icon's transparent corners
  # and has colours.
  (($(convert "$icon" -format %k info:) > 4)) || fail "$icon has almost no colours"
done
cp -r "$root/usr/share/mime" "$scratch/mime"
update-mime-database "$scratch/mime" >"$scratch/mime.log" 2>&1 ||
  { cat "$scratch/mime.log" >&2; fail "update-mime-database failed"; }
grep -qx 'application/x-quorvel-problems:\*.qvl' "$scratch/mime/globs" || fail "no *.qvl type"
metainfo=$root/usr/share/metainfo/org.quorvel.quorvel.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "the AppStream data does not validate"
for entry in quorvel quorvel-publish; do
  grep -q "<launchable type=\"desktop-id\">$entry.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data names no $entry.desktop"
done
grep -q "<release version=\"${version%-*}\"" "$metainfo" ||
  fail "the AppStream data has no release ${version%-*}"
grep -q '<p xml:lang="ja">' "$metainfo" || fail "the AppStream data has no Japanese description"
newest=$(zcat "$root/usr/share/doc/quorvel/changelog.Debian.gz")
[[ "${newest%%$'\n'*}" == "quorvel ($version) "* ]] || fail "changelog.Debian does not start with $version"

echo "== manual pages"
for page in quorvel quorvel-publish; do
  man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/$page.1.gz" >/dev/null \
    2>"$scratch/man.err"
  [[ ! -s "$scratch/man.err" ]] || { cat "$scratch/man.err" >&2; fail "man $page warns"; }
  MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" >"$scratch/$page.txt" 2>/dev/null
  grep -q "^ *$page - " "$scratch/$page.txt" || fail "man $page has no NAME line"
done

echo "== the installed editor under Xvfb"
start_display
start_program "$root/usr/bin/quorvel"
screenshot "$window" "$session_dir/window.png"
(($(convert "$session_dir/window.png" -format %k info:) > 8)) || fail "the window looks blank"
xdotool key --clearmodifiers alt+c
wait_for_exit
[[ "$exit_code" == 0 ]] || { cat "$session_dir/program.log" >&2; fail "exit code $exit_code"; }

echo "== lintian"
status=0
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.out" 2>&1 ||
  status=$?
cat "$scratch/lintian.out"
echo "lintian: $(grep -c '^E: ' "$scratch/lintian.out" || true) errors," \
  "$(grep -c '^W: ' "$scratch/lintian.out" || true) warnings," \
  "$(grep -c '^I: ' "$scratch/lintian.out" || true) notes"
((status == 0)) || fail "lintian found errors"
echo "package test passed"
