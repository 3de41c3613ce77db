#!/usr/bin/env bash
# Takes docs/desktops/*.png from the integration suite: each desktop that draws here, showing
# Velmora's wallpaper (the suite's four-colour bitmap) centred and tiled, as the cases saw
# it when their checks passed. Installs the desktops first (tools/setup.sh --desktops).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --desktops
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
VELMORA_DESKTOP_SHOTS="$shots" VELMORA_REQUIRE_DESKTOPS=1 \
  ctest --test-dir build -L integration -j "$(nproc)" --output-on-failure
mkdir -p docs/desktops
cp "$shots"/*.png docs/desktops/
ls docs/desktops
