#!/usr/bin/env bash
# Builds Velmora (installing what is missing) and starts it: ./run.sh [LISTFILE]
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
exec build/velmora "$@"
