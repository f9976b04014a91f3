#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are present. Installs them when it can
# (root, or sudo without a password); otherwise prints the exact line to run and fails.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
      libsdl2-gfx-dev libsqlite3-dev zlib1g-dev libcurl4-openssl-dev nlohmann-json3-dev libcli11-dev libgtest-dev
      libgmock-dev libbenchmark-dev libdeflate-dev fonts-dejavu-core xvfb xauth openssl
      libfreetype-dev libharfbuzz-dev libsamplerate0-dev)  # the last three: the headless build links them itself
if [ "${1:-}" = "--ci" ]; then pkgs+=(clang libclang-rt-14-dev); fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "installing: ${missing[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive $line -qq
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  echo "installing: ${missing[*]}"
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive $line -qq
else
  echo "missing Debian packages; run:  sudo $line" >&2
  exit 1
fi
