#!/usr/bin/env bash
# Builds Velmora alone (installing what it needs where missing) and starts it: ./run.sh [LISTFILE]
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --program
exec build/velmora "$@"
