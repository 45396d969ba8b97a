# Sourced by the smoke runs on a virtual display: screenshots with our own grabber.
# Needs $xgrab (the tool) and $shots (the folder, made here).

mkdir -p "$shots"

# shoot <name> <window id>: saves the display as $shots/<name>.png and fails when the window's part
# of it is nearly one colour. The whole display is kept, so a clipped or misplaced window shows.
shoot() {
  local name=$1 window=$2 geometry x y w h
  geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) || geometry=
  x=$(sed -n 's/^X=//p' <<< "$geometry")
  y=$(sed -n 's/^Y=//p' <<< "$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<< "$geometry")
  h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  if [ -z "$x" ] || [ -z "$w" ]; then
    echo "no geometry of window $window for the screenshot $name" >&2
    return 1
  fi
  QT_QPA_PLATFORM=xcb "$xgrab" --out "$shots/$name.png" --region "$x,$y,$w,$h" --require-nonblank
}
