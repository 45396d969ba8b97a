#!/usr/bin/env bash
# A room whose picture is a 6000 x 6000 PNG (a checkerboard of orange and blue, a few hundred
# kilobytes, far more than a picture may take decoded whole) shows that picture on its tile: the
# screen holds both colours where, refused, it would show the room's initials.
source "$(dirname "$0")/lib.sh"

ORANGE="242 140 40"
BLUE="40 90 242"

flow() {
  stand_start
  python3 - "$E2E_DIR/big.png" "$ORANGE" "$BLUE" <<'PY'
import struct, sys, zlib
side, block = 6000, 1000
colours = [bytes(int(v) for v in sys.argv[2].split()), bytes(int(v) for v in sys.argv[3].split())]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
rows = [b"\0" + b"".join(colours[(x + band) % 2] * block for x in range(side // block)) for band in range(2)]
packer = zlib.compressobj(9)
data = b"".join(packer.compress(rows[(y // block) % 2]) for y in range(side)) + packer.flush()
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)) +
              chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY
  local uri room
  uri=$(curl -sf --max-time 20 -X POST -H 'Content-Type: image/png' --data-binary @"$E2E_DIR/big.png" \
    "$STAND_URL/_stand/homeserver/media?user=ivan.petrov@go.lumo.test&filename=big.png" | jq -r .content_uri)
  [ -n "$uri" ] && [ "$uri" != null ] || fail "the stand stored no picture"
  room=$(stand_room ivan.petrov@go.lumo.test "Большая картинка" elena.orlova@lumo-corvane.test)
  stand_post /_stand/homeserver/send "$(jq -nc --arg r "$room" --arg u "$uri" \
    '{sender: "ivan.petrov@go.lumo.test", roomId: $r, type: "m.room.avatar", content: {url: $u}, stateKey: ""}')" \
    > /dev/null || fail "the stand took no room picture"
  start_signed_in
  wait_until "$E2E_TIMEOUT" _tile_shown "Большая картинка" || fail "no tile of the room"
  wait_until "$E2E_TIMEOUT" _shows_both_colours ||
    fail "the tile does not show the 6000 x 6000 picture: $(grep -iE 'picture|image' "$MOBILE_LOG" | tail -n 3)"
}

_tile_shown() {
  [ -n "$(at @idRowTitle "$1")" ]
}

# _shows_both_colours: a shot of the screen holds a few hundred pixels of each of the two colours.
_shows_both_colours() {
  gst-launch-1.0 -q ximagesrc num-buffers=1 ! videoconvert ! video/x-raw,format=RGB ! \
    filesink location="$E2E_DIR/shot.rgb" > /dev/null 2>&1 || return 1
  python3 - "$E2E_DIR/shot.rgb" "$ORANGE" "$BLUE" <<'PY'
import sys
shot = open(sys.argv[1], "rb").read()
wanted = [tuple(int(v) for v in arg.split()) for arg in sys.argv[2:4]]
counts = [0, 0]
for i in range(0, len(shot) - 2, 3):
    pixel = (shot[i], shot[i + 1], shot[i + 2])
    for k, colour in enumerate(wanted):
        if all(abs(a - b) <= 6 for a, b in zip(pixel, colour)):
            counts[k] += 1
sys.exit(0 if min(counts) >= 200 else 1)
PY
}

e2e_main flow "$@"
