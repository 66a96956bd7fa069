#!/usr/bin/env bash
# Installs the Debian packages that Quorvel needs: "run" for building and
# starting the editor, "test" for that plus everything the tests use, "moodle" for
# the real-Moodle test.
# As root it installs what is missing; otherwise it prints the apt-get line.
set -euo pipefail

run_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-vlgothic fonts-ipafont-gothic fonts-morisawa-bizud-gothic libzip-dev qt6-translations-l10n
  libxlsxwriter-dev libxcb1-dev zlib1g-dev qt6-l10n-tools qt6-tools-dev)
test_packages=("${run_packages[@]}" xvfb xauth xdotool x11-utils x11-apps imagemagick libx11-dev
  libbenchmark-dev openbox clang clang-format libclang-rt-14-dev util-linux python3 git xclip
  chromium nodejs npm poppler-utils libxml2-utils unzip dpkg-dev lintian appstream desktop-file-utils
  file shared-mime-info man-db libreoffice-calc-nogui dbus-daemon at-spi2-core python3-gi
  gir1.2-atspi-2.0 python3-openpyxl firefox-esr)
# Only for the real-Moodle test (tests/moodle/), which CI skips.
moodle_packages=(postgresql php-cli php-pgsql php-xml php-mbstring php-curl php-zip php-gd php-intl)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  moodle) wanted=("${moodle_packages[@]}") ;;
  *) echo "usage: $0 run|test|moodle" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] && continue
  # A Node.js build that bundles npm (and conflicts with Debian's) serves too.
  [[ "$package" == npm ]] && command -v npm >/dev/null && continue
  missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Quorvel needs these Debian packages; install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
