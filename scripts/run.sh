#!/usr/bin/env bash
# Sets up the machine, builds Tavrik and starts its window; files named on
# the command line are opened, an untitled document otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tavrik
exec build/default/src/tavrik "$@"
