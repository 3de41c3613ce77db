#!/usr/bin/env bash
# Velmora's whole-process figures beside their anchors (bench/floor.py says which): installs
# the anchors' and the X server's packages where missing, builds a Release tree in
# build-release/ and runs every pair side by side under one Xvfb. Arguments go to floor.py,
# e.g. --changes-seconds 60 for a shorter run than the ten minutes of changes.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh >/dev/null
packages=(feh xvfb xauth x11-utils openbox python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j "$(nproc)" --target velmora minimal_qt bench_edit_list bench_list_file
exec python3 bench/floor.py build-release "$@"
