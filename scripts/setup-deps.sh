#!/usr/bin/env bash
# Installs what building, running and testing Datolino needs on Debian 12 (apt packages only).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-translations-l10n libqt6svg6
  libicu-dev
  googletest libgtest-dev libbenchmark-dev
  libical-dev
  libcurl4-openssl-dev libssl-dev libxml2-dev  # the calendars on a server: HTTP with TLS, WebDAV XML
  # the passwords in the Secret Service; test-only: gnome-keyring in a D-Bus session of its own (dbus-daemon)
  libsecret-1-dev gnome-keyring
  radicale xandikos openssl  # test-only: CalDAV servers on 127.0.0.1, one behind TLS
  clang libclang-rt-14-dev
  fonts-liberation fontconfig
  xvfb xauth x11-apps imagemagick
  poppler-utils
  python3-pyatspi at-spi2-core dbus-daemon  # test-only: the program as a screen reader reads it
  openbox qt6ct                      # dark-theme screenshots (qt6ct's "darker" colours)
  python3 time
  python3-holidays
  python3-recurring-ical-events  # test-only: expected occurrence days
  dpkg-dev lintian appstream desktop-file-utils bash-completion
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installiere: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
