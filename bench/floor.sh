#!/usr/bin/env bash
# Velmora's whole-process figures beside their anchors (bench/floor.py says which): installs
# the anchors' and the X server's packages where missing (tools/setup.sh --bench, which also
# builds the usual tree), builds a Release tree in
# build-release/ and runs every pair side by side under one Xvfb. Arguments go to floor.py,
# e.g. --changes-seconds 60 for a shorter run than the ten minutes of changes.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh --bench >/dev/null
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j 8 --target velmora minimal_qt fair_qt floor_change bench_edit_list bench_list_file
exec python3 bench/floor.py build-release "$@"
