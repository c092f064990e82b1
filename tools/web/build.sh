#!/usr/bin/env bash
# Builds Bowbounce for the browser (WebGL 2) into build-web/site/: index.html, bowbounce.js, bowbounce.wasm.
#
#   tools/web/build.sh            build (the libraries once, from Debian's source packages; then the game)
#   tools/web/build.sh --serve    build, then serve the site on http://localhost:${PORT:-8080}/ (python3 http.server)
#   BOWBOUNCE_WERROR=ON tools/web/build.sh    compiler warnings stop the build (CI runs so, through ./dev test)
#
# Any static host can serve the folder as it is: the page needs no special headers (no threads, so no
# cross-origin isolation), and .wasm must be sent as application/wasm, which every common server does.
set -euo pipefail
cd "$(dirname "$0")/../.."

BUILD_DIR="${BOWBOUNCE_WEB_BUILD:-build-web}"
JOBS="${BOWBOUNCE_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export BOWBOUNCE_WEB_JOBS="$JOBS"
# Passed on every run, ON or OFF: the build folder's cache would otherwise keep whatever the last run chose.
WERROR="${BOWBOUNCE_WERROR:-OFF}"

# Emscripten's JS optimiser needs Debian's node-acorn, which a Node.js from outside Debian does not look for.
[ -d /usr/share/nodejs ] && export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

serve=0
for arg in "$@"; do
    case "$arg" in
        --serve) serve=1 ;;
        *) echo "usage: tools/web/build.sh [--serve]" >&2; exit 2 ;;
    esac
done

started=$SECONDS
cache="$(tools/web/deps.sh)"
version() { apt-cache policy "$1" | sed -n 's/^ *Candidate: //p' | head -1; }
prefixes="$cache/libsdl2-$(version libsdl2-dev);$cache/libsdl2-mixer-$(version libsdl2-mixer-dev)"
prefixes="$prefixes;$cache/bullet-$(version libbullet-dev);$cache/sqlite3-$(version libsqlite3-dev)"

echo "web: the game" >&2
mkdir -p "$BUILD_DIR"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" -DBOWBOUNCE_WERROR="$WERROR" \
    -DBOWBOUNCE_WEB_PREFIXES="$prefixes" >"$BUILD_DIR/configure.log" 2>&1 ||
    { tail -30 "$BUILD_DIR/configure.log" >&2; echo "web: configuring failed (log: $BUILD_DIR/configure.log)" >&2; exit 1; }
cmake --build "$BUILD_DIR" -j "$JOBS"

site="$BUILD_DIR/site"
total=0
for f in index.html bowbounce.js bowbounce.wasm; do
    [ -f "$site/$f" ] || { echo "web: $site/$f is missing" >&2; exit 1; }
    total=$((total + $(gzip -9 -c "$site/$f" | wc -c)))
done
echo "web: built $site in $((SECONDS - started)) s; download $((total / 1024)) KiB gzip-compressed" \
     "(html + js + wasm; $(($(cat "$site"/* | wc -c) / 1024)) KiB uncompressed)" >&2

if [ "$serve" -eq 1 ]; then
    port="${PORT:-8080}"
    echo "web: serving $site on http://localhost:$port/ (Ctrl-C stops)" >&2
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
