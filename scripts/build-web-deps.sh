#!/usr/bin/env bash
# Builds the libraries the browser build links — SDL2, freetype, SDL2_ttf, SDL2_mixer,
# Bullet, SQLite, zlib, libpng and stb — from Debian's own source packages with emscripten (its ports download
# at build time, and Debian's emscripten cannot use them).
#
# The result goes to a cache outside the work tree, one folder per set of source versions,
# emscripten version and recipe (this file), so a second run, or another clone, skips the
# build. Prints the folder (the install prefix) as its last line of standard output; every
# other line goes to standard error.
#
#   TOVARIN_WEB_CACHE   cache folder (default ${XDG_CACHE_HOME:-~/.cache}/tovarin-web)
#   JOBS                parallel compile jobs (default: all cores)
set -euo pipefail

CACHE=${TOVARIN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tovarin-web}
JOBS=${JOBS:-$(nproc)}
SOURCES=(libsdl2 freetype libsdl2-ttf libsdl2-mixer bullet sqlite3 zlib libpng1.6 libstb)
export NODE_PATH=/usr/share/nodejs   # emcc's node tools need Debian's acorn & co.

say() { echo "build-web-deps: $*" >&2; }
die() { say "$*"; exit 1; }

command -v emcmake > /dev/null || die "emscripten is missing: run scripts/install-deps.sh --web"
command -v tclsh > /dev/null || die "tclsh is missing (SQLite's build needs it): run scripts/install-deps.sh --web"

# pkg=version for every source package, newest version apt knows.
source_versions() {
  local p v
  for p in "${SOURCES[@]}"; do
    v=$(apt-cache showsrc "$p" 2> /dev/null | awk -v p="$p" '$1 == "Package:" {pk = $2} $1 == "Version:" && pk == p {print $2}' | sort -V | tail -n 1)
    [ -n "$v" ] || die "no source package '$p': is the deb-src entry there? run scripts/install-deps.sh --web"
    echo "$p=$v"
  done
}

VERSIONS=$(source_versions)
JSON_VERSION=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev 2> /dev/null) \
  || die "nlohmann-json3-dev is missing: run scripts/install-deps.sh"
KEY=$( { echo "$VERSIONS"; echo "nlohmann-json3-dev=$JSON_VERSION"; emcc --version | awk "NR == 1"; cat "$0"; } \
  | sha256sum | cut -c1-16)
PREFIX=$CACHE/$KEY

mkdir -p "$CACHE"
exec 9> "$CACHE/.lock"
flock 9   # two builds at once wait for each other instead of sharing a half-built prefix

if [ -f "$PREFIX/.complete" ]; then
  say "cached: $PREFIX"
  echo "$PREFIX"
  exit 0
fi

# Installed straight into the prefix (the libraries' CMake files may record its path);
# only the last step marks it complete, so a broken run is rebuilt from scratch next time.
WORK=$CACHE/work-$KEY
STAGE=$PREFIX
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK/src" "$WORK/log" "$PREFIX"
say "building into $PREFIX (logs in $WORK/log)"
say "sources: $(echo $VERSIONS)"

(cd "$WORK/src" && apt-get source -qq $VERSIONS > "$WORK/log/fetch.log" 2>&1) \
  || { cat "$WORK/log/fetch.log" >&2; die "apt-get source failed"; }

srcdir() { # the unpacked folder of one source package
  local d
  d=$(find "$WORK/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)
  [ -n "$d" ] || die "source of $1 not unpacked"
  echo "$d"
}

OPT="-O2 -DNDEBUG"
cmake_lib() { # name source-dir cmake-args...: configure, build and install one library
  local name=$1 src=$2; shift 2
  {
    emcmake cmake -S "$src" -B "$WORK/build-$name" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS_RELEASE="$OPT" -DCMAKE_CXX_FLAGS_RELEASE="$OPT" \
      -DCMAKE_INSTALL_PREFIX="$STAGE" -DCMAKE_FIND_ROOT_PATH="$STAGE" -DCMAKE_PREFIX_PATH="$STAGE" \
      -DBUILD_SHARED_LIBS=OFF -DSDL2_DIR="$STAGE/lib/cmake/SDL2" "$@" \
      && cmake --build "$WORK/build-$name" -j "$JOBS" \
      && cmake --install "$WORK/build-$name"
  } > "$WORK/log/$name.log" 2>&1 || { tail -n 40 "$WORK/log/$name.log" >&2; die "$name failed (log: $WORK/log/$name.log)"; }
  say "$name done"
}

# SDL's own character set conversion, not the C library's iconv, whose tables for the
# East Asian encodings cost the page about 130 KB gzipped and are never used.
build_sdl2() {
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DHAVE_ICONV_H=0 -DHAVE_ICONV=0 -DHAVE_LIBICONV=0
}

# Only the modules a TrueType font needs (the page has one): the others (Type 1, CFF, the
# bitmap formats, the glyph name lists) are dead weight in the page.
build_freetype() { # over our zlib: without one it compiles in its own copy, clashing with it
  local src
  src=$(srcdir freetype)
  printf '%s\n' 'FT_USE_MODULE( FT_Module_Class, autofit_module_class )' \
    'FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )' 'FT_USE_MODULE( FT_Module_Class, sfnt_module_class )' \
    'FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )' > "$src/include/freetype/config/ftmodule.h"
  cmake_lib freetype "$(srcdir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$STAGE/lib/libz.a" -DZLIB_INCLUDE_DIR="$STAGE/include"
}

build_bullet() {
  cmake_lib bullet "$(srcdir bullet)" -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON
}

# Debian's source has no amalgamation: generate it, then compile it alone. One page owns its
# files, so connections lock exclusively, which also keeps WAL mode off shared memory (the
# page's file system cannot share a mapping between connections). Every synced file is
# copied whole into the browser's storage (a few MB in all), so write-ahead logs are
# checkpointed every 16 pages and cut back to 32 KB afterwards.
build_sqlite() {
  local src
  src=$(srcdir sqlite3)
  {
    mkdir -p "$WORK/build-sqlite" && cd "$WORK/build-sqlite" \
      && "$src/configure" --disable-tcl \
      && make sqlite3.c sqlite3.h \
      && emcc $OPT -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
           -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=16 \
           -DSQLITE_DEFAULT_JOURNAL_SIZE_LIMIT=32768 \
      && emar rcs libsqlite3.a sqlite3.o \
      && mkdir -p "$STAGE/lib" "$STAGE/include" \
      && cp libsqlite3.a "$STAGE/lib/" && cp sqlite3.h "$STAGE/include/"
  } > "$WORK/log/sqlite.log" 2>&1 || { tail -n 40 "$WORK/log/sqlite.log" >&2; die "sqlite failed (log: $WORK/log/sqlite.log)"; }
  say "sqlite done"
}

build_zlib() {
  local src
  src=$(srcdir zlib)
  {
    cp -r "$src" "$WORK/build-zlib" && cd "$WORK/build-zlib" \
      && CFLAGS="$OPT" emconfigure ./configure --static --prefix="$STAGE" \
      && emmake make -j "$JOBS" install
  } > "$WORK/log/zlib.log" 2>&1 || { tail -n 40 "$WORK/log/zlib.log" >&2; die "zlib failed (log: $WORK/log/zlib.log)"; }
  say "zlib done"
}

build_png() {
  cmake_lib libpng "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$STAGE/lib/libz.a" -DZLIB_INCLUDE_DIR="$STAGE/include"
}

build_stb() { # Debian's own makefile compiles each header's implementation into libstb
  # (stb_dxt calls memcpy undeclared, which emscripten's compiler refuses)
  local src
  src=$(srcdir libstb)
  {
    cp -r "$src" "$WORK/build-stb" && cd "$WORK/build-stb" \
      && make -j "$JOBS" CC=emcc AR=emar CFLAGS="$OPT -include string.h" MULTIARCH=none PREFIX="$STAGE" LIBDIR=lib \
           libstb.a stb.pc install-static install-header
  } > "$WORK/log/stb.log" 2>&1 || { tail -n 40 "$WORK/log/stb.log" >&2; die "stb failed (log: $WORK/log/stb.log)"; }
  say "stb done"
}

build_ttf() {
  cmake_lib sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
}

build_mixer() { # the game hands the mixer raw samples: no codec beyond the built-in WAV
  cmake_lib sdl2-mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB
}

copy_json() { # header-only; the page's build must not see the machine's /usr/include
  mkdir -p "$STAGE/include" "$STAGE/share/cmake"
  cp -r /usr/include/nlohmann "$STAGE/include/"
  cp -r /usr/share/cmake/nlohmann_json "$STAGE/share/cmake/"
}

# Each build is a long chain of configure checks: the independent ones run side by side.
wait_all() {
  local pid ok=0
  for pid in "$@"; do
    wait "$pid" || { say "job $pid ended with status $?"; ok=1; }
  done
  return $ok
}
start=$SECONDS
build_sdl2 & a=$!
build_bullet & b=$!
build_sqlite & c=$!
{ build_zlib && build_png && build_freetype; } & d=$!
build_stb & e=$!
copy_json
wait_all $a $b $c $d $e || die "a library failed"
build_ttf & a=$!
build_mixer & b=$!
wait_all $a $b || die "a library failed"

echo "$VERSIONS" > "$STAGE/versions.txt"
touch "$PREFIX/.complete"
rm -rf "$WORK"
say "done in $((SECONDS - start)) s: $PREFIX"
echo "$PREFIX"
