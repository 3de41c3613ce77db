#!/usr/bin/env bash
# Builds Velmora (installing what is missing) and runs every test: ./test.sh [--desktops]
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh "$@"
# The integration cases note each desktop they cannot run here; the list is printed at the end.
rm -f build/integration-skipped.txt
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" || status=$?
if [ -s build/integration-skipped.txt ]; then
  echo "Desktops skipped (tools/setup.sh --desktops installs them):"
  sed 's/^/  /' build/integration-skipped.txt
fi
exit "$status"
