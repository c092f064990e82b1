#!/usr/bin/env bash
# The browser test: builds the web site, serves it on a free localhost port, and plays it in headless Chromium
# at a phone's size (tests/web/browser_test.mjs). Exits 77 (skipped) when Chromium is not installed.
#
#   tests/web/run.sh [OUT_DIR]     screenshots go to OUT_DIR (default build-web/browser-test)
#
# puppeteer-core comes from the npm registry into ${XDG_CACHE_HOME:-~/.cache}/bowbounce-web/node, outside the
# clone, once. The site is served by python3's http.server.
set -euo pipefail
cd "$(dirname "$0")/../.."

CHROMIUM="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
if [ -z "$CHROMIUM" ]; then
    echo "web test: skipped, chromium is not installed (apt-get install chromium)"
    exit 77
fi
export CHROMIUM
out="${1:-build-web/browser-test}"

tools/web/build.sh

node_dir="${XDG_CACHE_HOME:-$HOME/.cache}/bowbounce-web/node"
puppeteer_version=24.43.1
if [ "$(node -p "try { require('$node_dir/node_modules/puppeteer-core/package.json').version } catch { '' }")" != "$puppeteer_version" ]; then
    echo "web test: installing puppeteer-core $puppeteer_version into $node_dir"
    mkdir -p "$node_dir"
    (cd "$node_dir" && npm install --no-audit --no-fund --silent "puppeteer-core@$puppeteer_version")
fi

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site >build-web/serve.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.1
done

PUPPETEER_DIR="$node_dir" node tests/web/browser_test.mjs "http://127.0.0.1:$port/" "$out"
