#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build, run and test, where any is missing,
# then configures and builds in build/. Shared by run.sh and test.sh.
#   --desktops  also installs the desktops the integration suite runs (as CI does)
#   --bench     also installs what bench/floor.sh runs beside Velmora
#   --sanitize  also installs clang and its sanitizer and fuzzer runtimes (for test.sh --sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxext-dev libxrandr-dev libpng-dev libxres-dev
  fonts-vlgothic
  xvfb xauth xfonts-base x11-utils dbus-daemon
)
# Each desktop's own software, for tests/integration: XFCE; MATE's background schema on
# dconf, and caja drawing MATE's desktop; GNOME Shell (with Mesa's software GL) and Cinnamon
# with its background plugin (and Python's GObject bindings for the suite's stand-in session
# manager); LXDE and LXQt; window managers (openbox and xfwm4 also for the modal windows, driven
# with xdotool), xrandr for their two monitors, and another
# root setter; sway (with Qt's Wayland platform for Velmora) and KDE Plasma's shell.
desktop_packages=(
  dbus-bin
  xfdesktop4 xfwm4 xfconf
  libglib2.0-bin dconf-service dconf-gsettings-backend dconf-cli
  gsettings-desktop-schemas mate-desktop-common cinnamon-desktop-data caja
  gnome-shell libgl1-mesa-dri
  cinnamon cinnamon-settings-daemon python3-gi
  pcmanfm pcmanfm-qt
  fluxbox icewm openbox xdotool hsetroot x11-xserver-utils
  sway swaybg grim qt6-wayland
  plasma-workspace plasma-desktop
)
# The anchors of the whole-process figures, a window manager, the script's interpreter and
# the tracer that counts its polls.
bench_packages=(feh openbox python3 strace)
# clang 16: Debian's clang 14 crashes on the compile-time Shift-JIS literals.
sanitize_packages=(clang-16 libclang-rt-16-dev)
for arg in "$@"; do
  case "$arg" in
    --desktops) packages+=("${desktop_packages[@]}") ;;
    --bench) packages+=("${bench_packages[@]}") ;;
    --sanitize) packages+=("${sanitize_packages[@]}") ;;
    *) echo "usage: $0 [--desktops] [--bench] [--sanitize]" >&2; exit 2 ;;
  esac
done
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

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
