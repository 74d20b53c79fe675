#!/usr/bin/env bash
# Installs the Debian packages the build needs (when run as root or through sudo), then
# configures and builds one build tree. Usage: scripts/setup.sh BUILD_DIR [cmake options...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:?usage: scripts/setup.sh BUILD_DIR [cmake options...]}
shift

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libcadical-dev
  clang libclang-rt-14-dev clang-tidy-14
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qttest
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  xvfb xauth
  libfreetype-dev libjpeg62-turbo-dev zlib1g-dev fonts-dejavu-core fonts-liberation fonts-freefont-ttf
  imagemagick
  libtesseract-dev tesseract-ocr-eng libpng-dev
  emscripten nodejs npm chromium
)

missing=()
for package in "${packages[@]}"; do
  # A node.js from elsewhere brings its own npm, which Debian's npm package would conflict with.
  [ "$package" = npm ] && command -v npm >/dev/null 2>&1 && continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "Missing Debian packages (run as root or install them): ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing Debian packages: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build_dir" --parallel
