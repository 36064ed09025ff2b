#!/usr/bin/env bash
# The libraries of the web build, from Debian's source packages, compiled with Emscripten once
# into DEPS/prefix. A library already installed there is not built again.
#   deps.sh DEPS JOBS
set -euo pipefail
deps=$1
jobs=${2:-8}
mkdir -p "$deps/src" "$deps/build" "$deps/prefix"
deps=$(cd "$deps" && pwd)
prefix=$deps/prefix
source "$(dirname "$0")/emenv.sh" "$deps"

# QV_WEB_DEPS_ONLY=a,b limits the run to those libraries (to build several at once).
want() { [ -z "${QV_WEB_DEPS_ONLY:-}" ] || [[ ",$QV_WEB_DEPS_ONLY," == *",$1,"* ]]; }

# fetch PACKAGE DIRGLOB: the unpacked Debian source tree of PACKAGE.
fetch() {
  local tree
  tree=$(find "$deps/src" -maxdepth 1 -type d -name "$2" | head -n1)
  if [ -z "$tree" ]; then
    (cd "$deps/src" && apt-get source -qq "$1" >/dev/null)
    tree=$(find "$deps/src" -maxdepth 1 -type d -name "$2" | head -n1)
  fi
  echo "$tree"
}

# cmake_lib NAME TREE ARGS...: configure, build and install one CMake library.
cmake_lib() {
  local name=$1 tree=$2
  shift 2
  emcmake cmake -S "$tree" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$deps/build/$name.log"
  cmake --build "$deps/build/$name" -j"$jobs" >>"$deps/build/$name.log"
  cmake --install "$deps/build/$name" >>"$deps/build/$name.log"
}

if want sdl2 && [ ! -f "$prefix/lib/libSDL2.a" ]; then
  echo "web deps: SDL2"
  cmake_lib sdl2 "$(fetch libsdl2 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
fi
if want sdl2_mixer && [ ! -f "$prefix/lib/libSDL2_mixer.a" ]; then
  echo "web deps: SDL2_mixer"
  # WAV and Ogg Vorbis (SDL_mixer's own stb_vorbis) only: nothing else is needed.
  cmake_lib sdl2_mixer "$(fetch libsdl2-mixer 'libsdl2-mixer-2*')" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
fi
if want bullet && [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  echo "web deps: bullet"
  cmake_lib bullet "$(fetch bullet 'bullet-*')" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON
fi
if want sqlite3 && [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  echo "web deps: sqlite3"
  tree=$(fetch sqlite3 'sqlite3-*')
  # The amalgamation is made by the source tree's own tcl scripts.
  if [ ! -f "$deps/build/sqlite3/sqlite3.c" ]; then
    mkdir -p "$deps/build/sqlite3"
    (cd "$deps/build/sqlite3" && "$tree/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1)
  fi
  emcc -O2 -c "$deps/build/sqlite3/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=1
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$deps/build/sqlite3/sqlite3.h" "$prefix/include/"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
fi
# Header-only libraries come from Debian's -dev packages; linked one by one so nothing else of
# the host's /usr/include reaches the Emscripten compiler.
mkdir -p "$prefix/include"
for h in glm nlohmann fmt stb; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done
# Debian's libstb ships the single-file libraries compiled; for the web they are compiled here
# from the same package's headers.
if want stb && [ ! -f "$prefix/lib/libstb.a" ]; then
  echo "web deps: stb"
  mkdir -p "$deps/build/stb"
  printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n' >"$deps/build/stb/stb.c"
  emcc -O2 -c "$deps/build/stb/stb.c" -I"$prefix/include" -o "$deps/build/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$deps/build/stb/stb.o"
fi
# Ogg Vorbis (the music): libogg, then libvorbis against it, with their autotools builds (libogg's
# CMake size checks fail under Emscripten). The host is named wasm32 Linux: an x86 name would
# give libvorbis x87 flags (-mno-ieee-fp) that clang rejects, failing its Ogg link check.
# autotools_lib NAME TREE ARGS...: configure, build and install one autotools library.
autotools_lib() {
  local name=$1 tree=$2
  shift 2
  rm -rf "$deps/build/$name" && cp -a "$tree" "$deps/build/$name"
  (cd "$deps/build/$name" && emconfigure ./configure --host=wasm32-unknown-linux --prefix="$prefix" --disable-shared \
     --enable-static "$@" >"$deps/build/$name.log" 2>&1 && emmake make -j"$jobs" >>"$deps/build/$name.log" 2>&1 \
     && make install >>"$deps/build/$name.log" 2>&1)
}
if want ogg && [ ! -f "$prefix/lib/libogg.a" ]; then
  echo "web deps: libogg"
  autotools_lib ogg "$(fetch libogg 'libogg-*')"
fi
if want vorbis && [ ! -f "$prefix/lib/libvorbis.a" ]; then
  echo "web deps: libvorbis"
  autotools_lib vorbis "$(fetch libvorbis 'libvorbis-*')" --with-ogg="$prefix" --disable-oggtest
fi
