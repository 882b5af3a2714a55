#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
PACKAGES=(cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev
  libqcustomplot-dev libzip-dev libpugixml-dev librtmidi-dev
  libgtest-dev python3-openpyxl clang-format xvfb xauth
  openbox  # a window manager that frames windows
  libxcb1-dev  # where the main window's frame stands; the layout tests' desktop panel
  clang libclang-rt-dev)  # clang and its runtimes: the fuzz targets (scripts/fuzz.sh)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
