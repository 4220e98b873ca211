#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only those that are missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev qt6-base-dev-tools
  libemf2svg-dev libwmf-dev fonts-urw-base35 zlib1g-dev libpng-dev libjpeg-dev
  libgtest-dev libbenchmark-dev librapidcheck-dev
  fonts-liberation2 fonts-dejavu-core fonts-droid-fallback
  qpdf poppler-utils ccache lld
  xvfb xauth time openbox icewm fluxbox xfwm4 jwm metacity i3-wm dbus-daemon x11-utils libxcb1-dev
  cups printer-driver-cups-pdf libcups2-dev
  desktop-file-utils lintian appstream man-db imagemagick mate-backgrounds
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}"
fi
