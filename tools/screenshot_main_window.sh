#!/usr/bin/env bash
# Takes docs/main-window.png: Velmora's main window restored from its icon, with the title
# bar a window manager draws, on a private X server with a fresh home folder.
# Needs Xvfb, openbox, xdotool, xwd (x11-apps), xprop and xwininfo (x11-utils), and
# ImageMagick's convert; run it after a build (./run.sh or ./test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/main-window.png
display=:$((90 + RANDOM % 9))
home=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# A small title font, so that the whole title fits the narrow window, and no maximise button,
# which the window does not have.
cat > "$home/rc.xml" <<'XML'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <titleLayout>NLIC</titleLayout>
    <font place="ActiveWindow"><name>sans</name><size>7</size><weight>bold</weight></font>
    <font place="InactiveWindow"><name>sans</name><size>7</size></font>
  </theme>
</openbox_config>
XML
openbox --config-file "$home/rc.xml" >/dev/null 2>&1 & pids+=($!)
sleep 1
env -i PATH="$PATH" DISPLAY="$display" HOME="$home" LANG=C.UTF-8 build/velmora >/dev/null 2>&1 & pids+=($!)

window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Velmora - ' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no Velmora window appeared" >&2; exit 1; }
xprop -id "$window" WM_STATE | grep -q Iconic || { echo "Velmora did not start as an icon" >&2; exit 1; }

# Restored from its icon as the taskbar does, then the window with its frame.
xdotool windowactivate --sync "$window" 2>/dev/null
sleep 1
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4}
                                          /Width/{print "w="$2} /Height/{print "h="$2}')"
mkdir -p docs
xwd -root -silent | convert xwd:- -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage "$out"
echo "$out"
