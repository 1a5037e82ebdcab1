#!/usr/bin/env bash
# Installs what is missing, builds the desktop program (release) and starts it.
# Usage: scripts/tabulo.sh [FOLDER]   (a folder given is listed at once)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake --preset release -S "$top" >/dev/null
cmake --build "$top/build/release" --target tabulo >/dev/null
exec "$top/build/release/src/gui/tabulo" "$@"
