#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need.
# Idempotent: does nothing when all packages are already there.
#   --fuzz  also clang and its libFuzzer runtime, which only `make fuzz` uses
#   --web   also what the browser build and its tests need: emscripten, tclsh (SQLite's
#           amalgamation is generated), chromium, and a deb-src entry so that
#           scripts/build-web-deps.sh can fetch the libraries' Debian sources
#   --plots also matplotlib, which scripts/plot_scaling.py (make scaling) draws with
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libpng-dev libstb-dev
  libsystemd-dev dbus
  libgtest-dev libgmock-dev libbenchmark-dev
  libgles-dev libegl-dev libgl-dev libgl1-mesa-dri
  xvfb xauth mesa-utils fonts-dejavu-core
  python3
)
# dpkg-dev unpacks the source packages; fonttools cuts the page's font down; node and npm
# run the browser tests.
WEB_PACKAGES=(emscripten tcl chromium dpkg-dev python3-fonttools)

web=0
for arg in "$@"; do
  case "$arg" in
    --fuzz) PACKAGES+=(clang libclang-rt-14-dev) ;;
    --web) web=1 ;;
    --plots) PACKAGES+=(python3-matplotlib) ;;
    *) echo "install-deps: unknown option '$arg' (known: --fuzz, --web, --plots)" >&2; exit 2 ;;
  esac
done
if [ "$web" -eq 1 ]; then
  PACKAGES+=("${WEB_PACKAGES[@]}")
  # A node from elsewhere (with its own npm) is kept: Debian's npm would replace it.
  command -v node > /dev/null || PACKAGES+=(nodejs)
  command -v npm > /dev/null || PACKAGES+=(npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# The deb-src entry mirrors the machine's own Debian entry (same mirror, same key), so the
# sources come from where the binary packages came from.
DEB_SRC_FILE=/etc/apt/sources.list.d/tovarin-deb-src.sources
need_update=0
if [ "$web" -eq 1 ] && ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  uri="http://deb.debian.org/debian"
  key="/usr/share/keyrings/debian-archive-keyring.gpg"
  main_sources=/etc/apt/sources.list.d/debian.sources
  if [ -f "$main_sources" ]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' "$main_sources")
    key=$(awk '/^Signed-By:/ {print $2; exit}' "$main_sources")
  fi
  echo "install-deps: adding a deb-src entry for $uri bookworm main"
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
    "$uri" "$key" | $SUDO tee "$DEB_SRC_FILE" > /dev/null
  need_update=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ "$need_update" -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

$SUDO apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
