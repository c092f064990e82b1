#!/usr/bin/env bash
# Compiles the game's libraries for the browser from Debian's own source packages, once per Debian version.
#
#   tools/web/deps.sh            prints the cache folder holding include/ and lib/ of every library
#
# Each library lands in ${XDG_CACHE_HOME:-~/.cache}/bowbounce-web/<source>-<debian version>/ (outside the clone, so
# every clone and every `git clean` reuses it) and is rebuilt only when that folder is missing or incomplete.
# Nothing is downloaded but Debian's source packages through apt; Emscripten's own ports are never used.
set -euo pipefail

CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/bowbounce-web"
JOBS="${BOWBOUNCE_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
mkdir -p "$CACHE_ROOT"

say() { echo "web: $*" >&2; }
die() { say "$*"; exit 1; }

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# The Debian version of a source package, read from its -dev binary package (present without deb-src lists).
debian_version() {
    apt-cache policy "$1" | sed -n 's/^ *Candidate: //p' | head -1
}

# apt-get source needs deb-src lines for the same suites as the deb lines; add them once when missing.
ensure_deb_src() {
    if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
    say "adding deb-src lines for the configured suites (apt-get source needs them)"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" | as_root tee "/etc/apt/sources.list.d/bowbounce-src-$(basename "$f")" >/dev/null
    done
    if [ -s /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/bowbounce-src.list >/dev/null
    fi
    as_root apt-get update -qq
}

# Unpacks source package $1 at version $2 into $3 (apt-get source, no build dependencies needed).
fetch_source() {
    local pkg="$1" version="$2" dest="$3"
    ensure_deb_src
    rm -rf "$dest" && mkdir -p "$dest"
    say "  fetching Debian source $pkg $version"
    (cd "$dest" && apt-get source -qq --only-source "$pkg=$version" >"$dest/fetch.log" 2>&1) ||
        { tail -20 "$dest/fetch.log" >&2; die "apt-get source $pkg=$version failed (log: $dest/fetch.log)"; }
    find "$dest" -mindepth 1 -maxdepth 1 -type d | head -1
}

# Runs a build step with its output in $log, showing only the progress lines of make and ninja.
progress() {
    local log="$1"; shift
    if ! "$@" >>"$log" 2>&1; then
        tail -30 "$log" >&2
        die "failed: $* (full log: $log)"
    fi
}
build_with_progress() {
    local log="$1" dir="$2"
    set +e
    cmake --build "$dir" -j "$JOBS" 2>&1 | tee -a "$log" |
        grep --line-buffered -oE '^\[ *[0-9]+%\]|^\[[0-9]+/[0-9]+\]' | while read -r step; do printf '\r    %s' "$step" >&2; done
    local rc=${PIPESTATUS[0]}
    set -e
    printf '\n' >&2
    [ "$rc" -eq 0 ] || { tail -30 "$log" >&2; die "build failed in $dir (full log: $log)"; }
}

# One library: $1 display name, $2 source package, $3 its -dev package (for the version), $4 the build function.
library() {
    local name="$1" srcpkg="$2" devpkg="$3" builder="$4"
    local version; version="$(debian_version "$devpkg")"
    [ -n "$version" ] || die "apt knows no version of $devpkg; run apt-get update"
    local prefix="$CACHE_ROOT/$srcpkg-$version"
    if [ -f "$prefix/.complete" ]; then
        say "$name $version: cached in $prefix"
        return 0
    fi
    say "$name $version: compiling for the web into $prefix"
    local started=$SECONDS
    rm -rf "$prefix" && mkdir -p "$prefix"
    local work="$prefix/work" log="$prefix/build.log"
    local src; src="$(fetch_source "$srcpkg" "$version" "$work")"
    "$builder" "$src" "$prefix" "$log"
    rm -rf "$work"
    touch "$prefix/.complete"
    say "$name $version: done in $((SECONDS - started)) s"
}

build_sdl2() {
    local src="$1" prefix="$2" log="$3"
    progress "$log" emcmake cmake -S "$src" -B "$src/web-build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
    build_with_progress "$log" "$src/web-build"
    progress "$log" cmake --install "$src/web-build"
}

build_sdl2_mixer() {
    # Only raw PCM is ever played (the game synthesises its sounds), so every decoder stays out.
    local src="$1" prefix="$2" log="$3"
    local sdl="$CACHE_ROOT/libsdl2-$(debian_version libsdl2-dev)"
    progress "$log" emcmake cmake -S "$src" -B "$src/web-build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON \
        -DSDL2_DIR="$sdl/lib/cmake/SDL2" -DCMAKE_FIND_ROOT_PATH="$sdl" -DCMAKE_PREFIX_PATH="$sdl"
    build_with_progress "$log" "$src/web-build"
    progress "$log" cmake --install "$src/web-build"
}

build_bullet() {
    # Single precision, as Debian's desktop Bullet is built.
    local src="$1" prefix="$2" log="$3"
    progress "$log" emcmake cmake -S "$src" -B "$src/web-build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
    local t
    for t in LinearMath BulletCollision BulletDynamics; do
        say "  $t"
        set +e
        cmake --build "$src/web-build" -j "$JOBS" --target "$t" 2>&1 | tee -a "$log" |
            grep --line-buffered -oE '^\[ *[0-9]+%\]' | while read -r step; do printf '\r    %s' "$step" >&2; done
        local rc=${PIPESTATUS[0]}
        set -e
        printf '\n' >&2
        [ "$rc" -eq 0 ] || { tail -30 "$log" >&2; die "Bullet $t failed (full log: $log)"; }
    done
    mkdir -p "$prefix/lib" "$prefix/include/bullet"
    find "$src/web-build/src" -name '*.a' -exec cp {} "$prefix/lib/" \;
    (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

build_sqlite() {
    # The amalgamation is generated by the source tree's own host tools (a C compiler and tclsh), then compiled
    # once with emcc: no threads, no extensions loaded at run time, in-memory locking only.
    local src="$1" prefix="$2" log="$3"
    if [ ! -f "$src/sqlite3.c" ]; then
        say "  generating the amalgamation (host tools)"
        mkdir -p "$src/host-build"
        progress "$log" bash -c "cd '$src/host-build' && '$src/configure' --disable-tcl >/dev/null && make -j$JOBS sqlite3.c"
        cp "$src/host-build/sqlite3.c" "$src/host-build/sqlite3.h" "$src/"
    fi
    say "  compiling sqlite3.c"
    mkdir -p "$prefix/lib" "$prefix/include"
    progress "$log" emcc -O2 -c "$src/sqlite3.c" -o "$src/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_OMIT_DEPRECATED
    progress "$log" emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
    cp "$src/sqlite3.h" "$prefix/include/"
}

command -v emcc >/dev/null || die "emcc not found: install Debian's emscripten package"
command -v apt-get >/dev/null || die "apt-get not found: the web libraries are built from Debian source packages"

library "SDL2" libsdl2 libsdl2-dev build_sdl2
library "SDL2_mixer" libsdl2-mixer libsdl2-mixer-dev build_sdl2_mixer
library "Bullet" bullet libbullet-dev build_bullet
library "SQLite" sqlite3 libsqlite3-dev build_sqlite
echo "$CACHE_ROOT"
