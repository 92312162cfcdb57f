#!/usr/bin/env bash
# Sets up the machine, builds Tavrik and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/default/src/tavrik "$@"
