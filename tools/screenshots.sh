#!/usr/bin/env bash
# Takes the pictures in docs/screens/: every window and box a user meets (the main window,
# each menu, the list editor, the display options, About, Open, a message box and Save As),
# at scale 1 and at scale 2 (QT_SCALE_FACTOR=2 on a 192-dpi screen), each under openbox on a
# private X server with a fresh home folder, driven by the keys a user would press.
# Needs Xvfb, openbox, xdotool, xwd (x11-apps), xprop and xwininfo (x11-utils), and
# ImageMagick's convert; run it after a build (./run.sh or ./test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
out=$repo/docs/screens
velmora=$repo/build/velmora
[ -x "$velmora" ] || { echo "build Velmora first (./run.sh or ./test.sh)" >&2; exit 1; }
mkdir -p "$out"

pids=()
homes=()
# Ends Velmora first, then the window manager, then the X server.
stop_all() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; wait "${pids[i]}" 2>/dev/null || true; done
  pids=()
}
cleanup() {
  stop_all
  for home in "${homes[@]}"; do rm -rf "$home"; done
}
trap cleanup EXIT

# Polls for a window whose title is exactly $1, shown unless $2 is "any"; prints its id.
wait_window() {
  local id shown=--onlyvisible
  [ "${2:-}" = any ] && shown=
  for _ in $(seq 100); do
    id=$(xdotool search $shown --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}

# Polls until no shown window has the title $1.
wait_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "window \"$1\" did not close" >&2
  return 1
}

# The rectangle "x y w h" of a window with the frame the window manager put around it.
frame_of() {
  local left=0 right=0 top=0 bottom=0 x y w h extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$extents" ] && read -r left right top bottom <<<"$extents"
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4}
                                    /Width/{print "w="$2} /Height/{print "h="$2}')"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# Saves the part of the screen that the given windows cover, frames included, as $1.
shoot() {
  local name=$1 x0=100000 y0=100000 x1=0 y1=0 x y w h
  shift
  sleep 0.5  # lets the window manager and Qt finish drawing what was just opened
  for id in "$@"; do
    read -r x y w h < <(frame_of "$id")
    ((x < x0)) && x0=$x; ((y < y0)) && y0=$y
    ((x + w > x1)) && x1=$((x + w)); ((y + h > y1)) && y1=$((y + h))
  done
  ((x0 < 0)) && x0=0; ((y0 < 0)) && y0=0
  xwd -root -silent | convert xwd:- -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage "$out/$name"
  echo "docs/screens/$name"
}

# A pop-up menu is a window of its own, without a title.
shoot_menu() {
  local name=$1 keys=$2 main=$3 menu=
  xdotool key "$keys"
  for _ in $(seq 50); do
    menu=$(xdotool search --onlyvisible --class velmora 2>/dev/null | grep -vx "$main" | head -1) && [ -n "$menu" ] && break
    sleep 0.1
  done
  [ -n "$menu" ] || { echo "no menu opened with $keys" >&2; return 1; }
  shoot "$name" "$main" "$menu"
  xdotool key Escape Escape
}

# Opens a window with the keys after $2, takes it as $1 and closes it with Escape.
shoot_window() {
  local name=$1 caption=$2 id
  shift 2
  xdotool key "$@"
  id=$(wait_window "$caption")
  shoot "$name" "$id"
  xdotool key Escape
  wait_gone "$caption"
}

take_at_scale() {
  local scale=$1 display=:$((90 + RANDOM % 9)) home main id
  home=$(mktemp -d)
  homes+=("$home")
  # A wallpaper folder for the list editor, with a list file that the Open dialog shows, and an
  # empty one, which Velmora cannot read.
  mkdir "$home/wallpaper" "$home/wallpaper/spring"
  for colour in navy teal maroon; do convert -size 64x48 "xc:$colour" "BMP3:$home/wallpaper/$colour.bmp"; done
  printf '\0\0\1\\C\0\0\0' >"$home/wallpaper/sea.vm"
  : >"$home/wallpaper/broken.vm"

  Xvfb "$display" -screen 0 "$((1024 * scale))x$((768 * scale))x24" -dpi $((96 * scale)) -nolisten tcp \
    >/dev/null 2>&1 & pids+=($!)
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  # A title font as large as Windows' caption font, and no maximise button on windows that
  # have none. The font's points grow with the screen's resolution.
  cat >"$home/rc.xml" <<'XML'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <titleLayout>NLIC</titleLayout>
    <font place="ActiveWindow"><name>sans</name><size>8</size><weight>bold</weight></font>
    <font place="InactiveWindow"><name>sans</name><size>8</size></font>
  </theme>
</openbox_config>
XML
  openbox --config-file "$home/rc.xml" >/dev/null 2>&1 & pids+=($!)
  sleep 1
  (cd "$home/wallpaper" && exec env -i PATH="$PATH" DISPLAY="$display" HOME="$home" XDG_RUNTIME_DIR="$home" \
    LANG=C.UTF-8 QT_SCALE_FACTOR="$scale" "$velmora" >/dev/null 2>&1) & pids+=($!)

  main=$(wait_window 'Velmora - wplist' any)
  xprop -id "$main" WM_STATE | grep -q Iconic || { echo "Velmora did not start as an icon" >&2; exit 1; }
  # Restored from its icon as the taskbar does.
  xdotool windowactivate --sync "$main" 2>/dev/null
  shoot "main-window-${scale}x.png" "$main"

  shoot_menu "menu-file-${scale}x.png" alt+f "$main"
  shoot_menu "menu-wallpaper-${scale}x.png" alt+w "$main"
  shoot_menu "menu-help-${scale}x.png" alt+h "$main"

  shoot_window edit-list-${scale}x.png '壁紙リストの編集' alt+w e

  shoot_window display-options-${scale}x.png '表示の仕方' alt+w a

  shoot_window about-${scale}x.png 'About Velmora' alt+h Return

  xdotool key ctrl+o
  id=$(wait_window '開く')
  shoot "open-${scale}x.png" "$id"
  # The empty list file, typed as its DOS name, brings up the framework's message about it.
  xdotool type --delay 20 'broken.vm'
  xdotool key Return
  id=$(wait_window 'Windows アプリケーション VELMORA')
  shoot "message-box-${scale}x.png" "$id"
  xdotool key Return
  wait_gone 'Windows アプリケーション VELMORA'

  shoot_window save-as-${scale}x.png '名前を付けて保存' alt+f a

  stop_all
}

take_at_scale 1
take_at_scale 2
