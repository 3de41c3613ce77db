#!/usr/bin/env bash
# Takes docs/desktops/users/*.png: each desktop as its user sees it, with its own panel and
# icons, and the wallpaper Velmora set there itself (tools/make_wallpapers.py paints them:
# a lake at sunset, centred, and a brick wall, tiled). Installs the desktops (tools/setup.sh
# --desktops) and the panels the suite does without, builds, then runs each desktop in a
# private session of its own (tests/integration/pictures). Names of desktops pick some:
#   tools/desktop_pictures.sh [Gnome Kde ...]
set -euo pipefail
cd "$(dirname "$0")/.."
all=(Gnome GnomeTwoMonitors Cinnamon Xfce Kde Mate Lxqt Lxde Sway IceWM Fluxbox)
desktops=("$@")
[ $# -gt 0 ] || desktops=("${all[@]}")

# What a user's session has beside what the suite runs: the panels, MATE's window manager
# (with the settings schemas it reads at its start), and pngquant, which keeps the pictures
# small (128 colours show the lake without bands).
extras=(xfce4-panel mate-panel marco mate-settings-daemon-common lxpanel lxqt-panel pngquant)
missing=()
for p in "${extras[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
tools/setup.sh --desktops

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 tools/make_wallpapers.py "$work/wallpapers"
# The desktops one after another: a busy machine draws them slowly, and each waits for its
# wallpaper with a time-out.
failed=()
for desktop in "${desktops[@]}"; do
  VELMORA_WALLPAPERS="$work/wallpapers" VELMORA_DESKTOP_PICTURES="$work/pictures" \
    build/tests/integration/pictures/velmora_desktop_pictures --gtest_filter="UsersDesktop.$desktop" ||
    failed+=("$desktop")
done
mkdir -p docs/desktops/users
for picture in "$work"/pictures/*.png; do
  [ -e "$picture" ] || continue
  pngquant --force --strip --nofs --speed 1 --output "docs/desktops/users/$(basename "$picture")" 128 "$picture"
done
ls -l docs/desktops/users
if [ ${#failed[@]} -gt 0 ]; then
  echo "No picture of: ${failed[*]}" >&2
  exit 1
fi
