#!/usr/bin/env bash
# Builds Velmora (installing what is missing) and runs every test: ./test.sh [--desktops] [--sanitize]
# --sanitize then builds everything again with ASan and UBSan in build-asan (the integration
# suite aside) and runs the tests there and each fuzz target for a fixed number of runs.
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
if [[ " $* " == *" --sanitize "* ]]; then
  CC=clang-16 CXX=clang++-16 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_BENCH=OFF -DVELMORA_FUZZ=ON >/dev/null
  cmake --build build-asan -j "$(nproc)"
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)" || status=$?
fi
exit "$status"
