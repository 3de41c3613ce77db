#!/usr/bin/env bash
# Makes the Debian package from build/ (building only the program when it is not there yet),
# installs it with apt, checks it with desktop-file-validate, appstreamcli and lintian, runs
# the installed program's --version and removes the package again. As root (or with sudo);
# CI runs it after the tests. The validators' output goes to build/packages/checks.txt too.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target velmora
rm -rf build/packages
(cd build && cpack --config CPackConfig.cmake >/dev/null)
deb=$(ls build/packages/velmora_*.deb)
report=build/packages/checks.txt
check() { echo "\$ $*" | tee -a "$report"; "$@" 2>&1 | tee -a "$report"; }

echo "Package: $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
check desktop-file-validate /usr/share/applications/velmora.desktop
check appstreamcli validate --no-net /usr/share/metainfo/org.velmora.Velmora.metainfo.xml
# Errors fail the step; what else it says is reported (see the README).
check lintian --fail-on error --display-info "$deb"
check velmora --version
file /usr/bin/velmora | grep -q ', stripped' || { echo "the installed binary is not stripped" >&2; exit 1; }

"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq velmora >/dev/null
if dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q installed || [ -e /usr/bin/velmora ] ||
   [ -e /usr/share/applications/velmora.desktop ] || [ -e /usr/share/metainfo/org.velmora.Velmora.metainfo.xml ]; then
  echo "velmora was not removed cleanly" >&2
  exit 1
fi
echo "The package installed, validated, ran and was removed cleanly."
