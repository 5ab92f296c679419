#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need; with --fuzz also
# clang and its libFuzzer runtime, which only `make fuzz` uses.
# Idempotent: does nothing when all packages are already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libpng-dev libstb-dev
  libsystemd-dev dbus
  libgtest-dev libgmock-dev libbenchmark-dev
  libgles-dev libegl-dev libgl-dev libgl1-mesa-dri
  xvfb xauth mesa-utils fonts-dejavu-core
  python3
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
