#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build, run and test, where any is missing,
# then configures and builds in build/. Shared by run.sh and test.sh.
#   --program   only what the program itself needs: its packages, and its own target (run.sh)
#   --desktops  also installs the desktops the integration suite runs (as CI does)
#   --bench     also installs what bench/floor.sh runs beside Velmora
#   --sanitize  also installs clang and its sanitizer and fuzzer runtimes (for test.sh --sanitize)
#   --package   also installs what packaging/check_package.sh runs: lintian and the validators
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libx11-dev libxext-dev libxrandr-dev libpng-dev
  fonts-vlgothic
)
# The tests, the benchmarks and the servers and bus they run on.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libxres-dev
  xvfb xauth xfonts-base x11-utils dbus-daemon
)
# Each desktop's own software, for tests/integration: XFCE; MATE's background schema on
# dconf, and caja drawing MATE's desktop; GNOME Shell (with Mesa's software GL) and Cinnamon
# with its background plugin (and Python's GObject bindings for the suite's stand-in session
# manager); LXDE and LXQt; window managers (openbox and xfwm4 also for the modal windows, driven
# with xdotool), xrandr for their two monitors, and another
# root setter; Xorg with the dummy video driver, for desktops that want two real outputs; sway
# (with Qt's Wayland platform for Velmora), KDE Plasma's shell, and KWin on X11 as well as on
# Wayland.
desktop_packages=(
  dbus-bin xserver-xorg-core xserver-xorg-video-dummy
  xfdesktop4 xfwm4 xfconf
  libglib2.0-bin dconf-service dconf-gsettings-backend dconf-cli
  gsettings-desktop-schemas mate-desktop-common cinnamon-desktop-data caja
  gnome-shell libgl1-mesa-dri
  cinnamon cinnamon-settings-daemon python3-gi
  pcmanfm pcmanfm-qt
  fluxbox icewm openbox xdotool hsetroot x11-xserver-utils
  sway swaybg grim qt6-wayland
  plasma-workspace plasma-desktop kwin-wayland kwin-x11 qtwayland5 xwayland
)
# The anchors of the whole-process figures, a window manager, the script's interpreter and
# the tracer that counts its polls.
bench_packages=(feh openbox python3 strace)
# clang 16: Debian's clang 14 crashes on the compile-time Shift-JIS literals.
sanitize_packages=(clang-16 libclang-rt-16-dev)
package_packages=(lintian appstream desktop-file-utils file)
program_only=false
for arg in "$@"; do
  case "$arg" in
    --program) program_only=true ;;
    --desktops) packages+=("${desktop_packages[@]}") ;;
    --bench) packages+=("${bench_packages[@]}") ;;
    --sanitize) packages+=("${sanitize_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    *) echo "usage: $0 [--program] [--desktops] [--bench] [--sanitize] [--package]" >&2; exit 2 ;;
  esac
done
$program_only || packages+=("${test_packages[@]}")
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

if $program_only; then
  # A build folder that is there already (the tests' too) is reused as it is configured.
  [ -f build/CMakeCache.txt ] ||
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
  cmake --build build -j "$(nproc)" --target velmora
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON >/dev/null
  cmake --build build -j "$(nproc)"
fi
