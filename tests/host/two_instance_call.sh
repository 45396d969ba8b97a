#!/usr/bin/env bash
# Two copies of the program, signed in as ivan.petrov and elena.orlova, hold a voice call (with a
# network change and a mute) and then a video call (with the camera off and on) through one stand
# on loopback. Each copy has its own HOME, runtime folder,
# session bus, keyring, X server and PulseAudio server (a null sink for the speakers, and for the
# microphone a source over the monitor of a null sink that tone_blocks.py plays into at the server's
# own pace, since the program takes no monitor for a microphone:
# blocks of 440 and 550 Hz for Ivan, 880 and 1100 Hz for Elena); the test drives them through their
# test control sockets, and records each side's speakers to count the other side's blocks heard.
# LUMO_CALL_TONE_DROP=N makes every Nth block of both microphones silence, which the count must
# fail on (N=5 drops a fifth).
#   tests/host/two_instance_call.sh <bin dir> <repository root>
set -euo pipefail

if [ "${1:-}" = "--side" ]; then
  SIDE_MODE=1
  shift
fi
BIN=$1
ROOT=$2
E2E_TIMEOUT=${E2E_TIMEOUT:-40}
E2E_BIN=$BIN
E2E_ROOT=$ROOT

source "$ROOT/tests/e2e/lib.sh"

# --- one side, inside its own bus: X, window manager, keyring, PulseAudio, the program signed in.
side_main() {
  local name=$1 login=$2 password=$3 domain_steps=$4 low=$5 high=$6
  E2E_DIR=$SIDE_DIR
  STAND_URL=$SIDE_STAND
  STAND_PID= MOBILE_PID= WM_PID= XVFB_PID= PULSE_PID= TONE_PID=
  MOBILE_RUN=0
  trap side_cleanup EXIT
  x_start
  eval "$(printf 'e2e-keyring' | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  wm_start
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=stderr \
    -L module-native-protocol-unix -L "module-null-sink sink_name=speakers" \
    -L "module-null-sink sink_name=tone" -L "module-remap-source source_name=microphone master=tone.monitor" \
    > "$E2E_DIR/pulse.log" 2>&1 &
  PULSE_PID=$!
  wait_until 20 pactl info > /dev/null 2>&1 || fail "$name: PulseAudio did not start: $(tail -5 "$E2E_DIR/pulse.log")"
  # A source that sends its sound as it goes, in small pieces: PulseAudio's own sine source hands
  # it over in blocks of about a second, most of which a call cannot carry in time.
  python3 "$ROOT/tests/host/tone_blocks.py" play "$low" "$high" ${LUMO_CALL_TONE_DROP:+--drop-every "$LUMO_CALL_TONE_DROP"} |
    pacat --playback -d tone --raw --format=s16le --rate=48000 --channels=1 --latency-msec=20 &
  TONE_PID=$!
  pactl set-default-sink speakers
  pactl set-default-source microphone
  export LUMO_TEST_CONTROL=call-control
  mkfifo "$E2E_DIR/routes.fifo"
  export LUMO_DEBUG_ROUTES="$E2E_DIR/routes.fifo"
  E2E_LOGGING="lumo.webrtc*=true;lumo.voip*=true;lumo.testcontrol.info=true"
  mobile_start
  wait_location /login
  wait_focus 'QLineEdit'
  type_text "$login"
  mark_focus
  key Tab Return
  wait_focus DropdownMenuLayer
  mark_focus
  # shellcheck disable=SC2086
  key $domain_steps
  wait_focus 'LoginForm__dropDownDomain'
  mark_focus
  key Tab
  wait_focus SecretLineEdit
  type_text "$password"
  key Return
  set_pin 13579
  reach_shell
  wait_until 20 test -S "$XDG_RUNTIME_DIR/call-control" || fail "$name: no test control socket"
  echo "$MOBILE_PID" > "$E2E_DIR/mobile.pid"
  echo "$XDG_RUNTIME_DIR/call-control" > "$E2E_DIR/ready"
  # The test ends the side by removing its ready file.
  while [ -f "$E2E_DIR/ready" ] && kill -0 "$MOBILE_PID" 2>/dev/null; do sleep 0.2; done
}

side_cleanup() {
  local status=$?
  [ -n "$MOBILE_PID" ] && kill "$MOBILE_PID" 2>/dev/null || true
  [ -n "$TONE_PID" ] && kill "$TONE_PID" 2>/dev/null || true
  [ -n "$PULSE_PID" ] && kill "$PULSE_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  exit "$status"
}

if [ -n "${SIDE_MODE:-}" ]; then
  side_main "${@:3}"
  exit 0
fi

# --- the test: the stand, the two sides, the calls.

control() {
  python3 - "$1" "$2" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(10)
s.connect(sys.argv[1])
s.sendall(sys.argv[2].encode() + b"\n")
data = b""
while not data.endswith(b"\n"):
    chunk = s.recv(65536)
    if not chunk:
        break
    data += chunk
print(data.decode().strip())
PY
}

state_of() {
  control "$1" '{"command":"state"}'
}

call_state_is() {
  [ "$(state_of "$1" | jq -r '.call.state // empty')" = "$2" ]
}

hears() {
  # hears SOCKET HZ...: the received sound's main frequency within 5 % of one of HZ, well above
  # silence. A side's tone alternates its two blocks, and a reading may fall in either.
  local socket=$1
  shift
  local hz
  hz=$(printf '%s\n' "$@" | jq -s -c .)
  state_of "$socket" | jq -e --argjson hz "$hz" \
    '.call.audio as $a | $a.rmsDb > -45 and any($hz[]; . as $h | ($a.frequency - $h | fabs) < ($h * 0.05))' > /dev/null
}

silent() {
  state_of "$1" | jq -e '.call.audio.rmsDb < -60' > /dev/null
}

TOP=$(mktemp -d /tmp/lumo-call.XXXXXX)
cleanup() {
  local status=$?
  rm -f "$TOP"/ivan/ready "$TOP"/elena/ready
  wait "${SIDE_PIDS[@]}" 2>/dev/null || true
  [ -n "${STAND_PID:-}" ] && kill "$STAND_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ "$status" -eq 0 ]; then rm -rf "$TOP"; else echo "two_instance_call: kept $TOP" >&2; fi
  exit "$status"
}
trap cleanup EXIT
E2E_DIR=$TOP
MOBILE_LOG=
E2E_BIN=$BIN
E2E_ROOT=$ROOT
mkdir -p "$TOP/stand"
stand_start
ROOM=$(stand_room ivan.petrov@go.lumo.test "" elena.orlova@lumo-corvane.test)
[ -n "$ROOM" ] && [ "$ROOM" != null ] || fail "the stand made no room"

SIDE_PIDS=()
start_side() {
  local name=$1
  shift
  local dir="$TOP/$name"
  mkdir -p "$dir/home" "$dir/runtime" "$dir/config" "$dir/data" "$dir/cache"
  chmod 700 "$dir/runtime"
  cp "$TOP/deployment.json" "$dir/deployment.json"
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY -u PULSE_SERVER \
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" \
    XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache" QT_QPA_PLATFORM=xcb \
    SIDE_DIR="$dir" SIDE_STAND="$STAND_URL" \
    dbus-run-session -- bash "$0" --side "$BIN" "$ROOT" "$name" "$@" > "$dir/side.log" 2>&1 &
  SIDE_PIDS+=($!)
}
python3 "$ROOT/tests/host/tone_blocks.py" selftest || fail "the tone blocks' count is off on recordings made for it"
start_side ivan ivan.petrov 'Lumo-2024!' Return 440 550
start_side elena elena.orlova 'Orlova-2025' 'Down Down Return' 880 1100
wait_until 120 test -s "$TOP/ivan/ready" || fail "Ivan's side never signed in: $(tail -20 "$TOP/ivan/side.log")"
wait_until 120 test -s "$TOP/elena/ready" || fail "Elena's side never signed in: $(tail -20 "$TOP/elena/side.log")"
IVAN=$(cat "$TOP/ivan/ready")
ELENA=$(cat "$TOP/elena/ready")

pushes() {
  stand_get "/_stand/requests?path=/notifier-service/rest/notification/send/synchronized" | jq -c '.[]'
}

# call VIDEO: Ivan calls; his invite and the silent push reach the stand; the push goes to Elena,
# whose screen rings; he answers and both sides connect within 10 s.
place_call() {
  local video=$1 before invites
  before=$(pushes | wc -l)
  invites=$(sent_events m.call.invite | wc -l)
  control "$IVAN" "{\"command\":\"call\",\"roomId\":\"$ROOM\",\"video\":$video}" | jq -e .ok > /dev/null ||
    fail "Ivan's side took no call command"
  wait_until 20 _pushed "$before" || fail "no call push reached the stand"
  [ "$(sent_events m.call.invite | wc -l)" -gt "$invites" ] || fail "the push came without an m.call.invite on the stand"
  local content
  content=$(pushes | tail -n 1 | jq -r '.body | fromjson | .meta.content')
  control "$ELENA" "{\"command\":\"push\",\"data\":$content}" | jq -e .ok > /dev/null || fail "Elena's side took no push"
  wait_until 20 call_state_is "$ELENA" ringing || fail "Elena's call never rang: $(state_of "$ELENA")"
  press "$ELENA" CallingPage__answer
  wait_until 10 both_connected || fail "the call did not connect within 10 s: $(state_of "$IVAN") / $(state_of "$ELENA")"
}
both_connected() {
  call_state_is "$IVAN" connected && call_state_is "$ELENA" connected
}
press() {
  wait_until 10 _pressed "$1" "$2" || fail "no button $2 to press: $(state_of "$1")"
}
_pressed() {
  control "$1" "{\"command\":\"press\",\"objectName\":\"$2\"}" | jq -e .ok > /dev/null
}
remote_audio_muted() {
  state_of "$1" | jq -e '[.call.streams[] | select(.local == false) | .audioMuted] | first == true' > /dev/null
}
remote_frames() {
  # remote_frames SOCKET COUNT: the remote stream's renderer took COUNT pictures of 640 x 360.
  state_of "$1" | jq -e --argjson n "$2" \
    '[.call.streams[] | select(.local == false)] | first | .frames >= $n and .width == 640 and .height == 360' > /dev/null
}
remote_picture_shown() {
  # remote_picture_shown SOCKET COUNT: the primary view draws the other side's pictures, COUNT of them at least.
  state_of "$1" | jq -e --argjson n "$2" '.view | .picture and .local == false and .frames >= $n' > /dev/null
}
placeholder_shown() {
  state_of "$1" | jq -e '.view | .placeholder and (.picture | not)' > /dev/null
}
no_pipelines() {
  state_of "$1" | jq -e '.pipelines == 0' > /dev/null
}
calls_logged() {
  state_of "$1" | jq -r '.callsLog // 0'
}
call_gone() {
  local state
  state=$(state_of "$1" | jq -r '.call.state // "none"')
  [ "$state" = ended ] || [ "$state" = none ]
}
screen_gone() {
  state_of "$1" | jq -e '.screen == false' > /dev/null
}
sent_events() {
  # sent_events TYPE: the call events of that type the stand took, as JSON lines with the sender's token.
  stand_get "/_stand/requests?path=/_matrix/client/v3/rooms/" |
    jq -c --arg t "/send/$1/" '.[] | select(.path | contains($t))'
}


_pushed() {
  [ "$(pushes | wc -l)" -gt "$1" ]
}
_more_events() {
  [ "$(sent_events "$1" | wc -l)" -gt "$2" ]
}

# Voice: each side hears the other's sine.
place_call false
wait_until 15 hears "$IVAN" 880 1100 || fail "Ivan does not hear Elena's 880/1100 Hz: $(state_of "$IVAN")"
wait_until 15 hears "$ELENA" 440 550 || fail "Elena does not hear Ivan's 440/550 Hz: $(state_of "$ELENA")"

# Over 20 s of the call: each side's speakers recorded, each program's CPU time read from /proc
# (the UI thread is the process's first thread), and each call screen's paints counted.
MEASURE_SECONDS=20
cpu_ticks() {
  # cpu_ticks PID [TID]: user and system clock ticks of the process, or of one of its threads.
  local stat=/proc/$1/stat
  [ -n "${2:-}" ] && stat=/proc/$1/task/$2/stat
  sed 's/^.*) //' "$stat" | awk '{ print $12 + $13 }'
}
paints_of() {
  state_of "$1" | jq -r '.view.paints // 0'
}
measure_call() {
  local side pid recorders=() start end
  declare -A process_before thread_before paints_before
  for side in ivan elena; do
    timeout "$MEASURE_SECONDS" parec --server="unix:$TOP/$side/runtime/pulse/native" -d speakers.monitor --raw \
      --format=s16le --rate=16000 --channels=1 --latency-msec=20 > "$TOP/$side/heard.raw" &
    recorders+=($!)
  done
  start=$(date +%s.%N)
  for side in ivan elena; do
    pid=$(cat "$TOP/$side/mobile.pid")
    process_before[$side]=$(cpu_ticks "$pid")
    thread_before[$side]=$(cpu_ticks "$pid" "$pid")
  done
  paints_before[ivan]=$(paints_of "$IVAN")
  paints_before[elena]=$(paints_of "$ELENA")
  wait "${recorders[@]}" || true
  end=$(date +%s.%N)
  local ticks
  ticks=$(getconf CLK_TCK)
  for side in ivan elena; do
    pid=$(cat "$TOP/$side/mobile.pid")
    local process thread socket paints
    process=$(cpu_ticks "$pid")
    thread=$(cpu_ticks "$pid" "$pid")
    socket=$IVAN
    [ "$side" = elena ] && socket=$ELENA
    paints=$(( $(paints_of "$socket") - ${paints_before[$side]} ))
    awk -v side="$side" -v p="$((process - ${process_before[$side]}))" -v t="$((thread - ${thread_before[$side]}))" \
      -v hz="$ticks" -v s="$start" -v e="$end" -v paints="$paints" 'BEGIN {
        printf "two_instance_call: %s over %.1f s: UI thread %.1f %%, process %.1f %% of a core, %d paints of the call screen\n",
          side, e - s, 100 * t / hz / (e - s), 100 * p / hz / (e - s), paints }'
    # Nothing changes on a voice call's screen but its talk timer: a paint a second, two at most.
    awk -v paints="$paints" -v s="$start" -v e="$end" 'BEGIN { exit !(paints <= 2 * (e - s) + 2) }' ||
      fail "$side's call screen painted $paints times in $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }') s of a voice call"
  done
  # Each side's speakers carried the other side's blocks: nine in ten at the least.
  local heard
  heard=$(python3 "$ROOT/tests/host/tone_blocks.py" count 880 1100 "$TOP/ivan/heard.raw")
  echo "two_instance_call: Ivan heard Elena's blocks: $heard"
  echo "$heard" | jq -e '.expected >= 50 and .ratio >= 0.9' > /dev/null || fail "Ivan heard too few of Elena's tone blocks: $heard"
  heard=$(python3 "$ROOT/tests/host/tone_blocks.py" count 440 550 "$TOP/elena/heard.raw")
  echo "two_instance_call: Elena heard Ivan's blocks: $heard"
  echo "$heard" | jq -e '.expected >= 50 and .ratio >= 0.9' > /dev/null || fail "Elena heard too few of Ivan's tone blocks: $heard"
}
measure_call

# Candidates: loopback host candidates only, in one event each once gathering completed.
[ "$(sent_events m.call.candidates | wc -l)" -ge 2 ] || fail "fewer than two m.call.candidates events"
if sent_events m.call.candidates | jq -r '.body | fromjson | .candidates[].candidate' | grep -v '^$' |
    grep -qv ' 127\.0\.0\.1 .* typ host'; then
  fail "a candidate that is no loopback host candidate: $(sent_events m.call.candidates | jq -r .body)"
fi

# A network change on Ivan's side: his new offer and Elena's answer travel as m.call.negotiate and
# the call goes on with its sound.
negotiations=$(sent_events m.call.negotiate | wc -l)
control "$IVAN" '{"command":"network"}' | jq -e .ok > /dev/null || fail "Ivan's side took no network change"
wait_until 15 _more_events m.call.negotiate $((negotiations + 1)) ||
  fail "no offer and answer after the network change: $(sent_events m.call.negotiate | jq -c '.body | fromjson | .description.type')"
sent_events m.call.negotiate | tail -n 2 | jq -r '.body | fromjson | .description.type' | tr '\n' ' ' |
  grep -q '^offer answer $' || fail "the network change gave no offer then answer"
both_connected || fail "the call did not stay connected after the network change: $(state_of "$IVAN")"
wait_until 10 hears "$ELENA" 440 550 || fail "Elena lost Ivan's tone after the network change: $(state_of "$ELENA")"
wait_until 10 hears "$IVAN" 880 1100 || fail "Ivan lost Elena's tone after the network change: $(state_of "$IVAN")"

# Mute: Elena sees Ivan's stream muted through the metadata and hears silence; unmute brings the tone back.
press "$IVAN" CallingPage__muteMicrophone
wait_until 10 remote_audio_muted "$ELENA" || fail "Ivan's mute never reached Elena: $(state_of "$ELENA")"
wait_until 10 silent "$ELENA" || fail "Elena still hears Ivan while muted: $(state_of "$ELENA")"
press "$IVAN" CallingPage__muteMicrophone
wait_until 10 hears "$ELENA" 440 550 || fail "Ivan's unmute did not bring the tone back: $(state_of "$ELENA")"

# Floating, Elena's call leaves her messenger usable: a click on the room list opens a room, and
# text typed into its field lands there; a click on the small window brings the call back.
floating_call_leaves_the_messenger() (
  E2E_DIR=$TOP/elena
  MOBILE_LOG=$(ls "$E2E_DIR"/mobile-*.log | tail -n1)
  export DISPLAY=":$(head -n1 "$E2E_DIR/display")"
  press "$ELENA" CallingPage__minimise
  wait_until 10 _floating_at "$ELENA" || fail "Elena's call did not float: $(state_of "$ELENA")"
  local seen xy
  seen=$(locations | wc -l)
  xy=$(at @idRowTitle)
  [ -n "$xy" ] || fail "no room tile under the floating call"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until 10 _opened_room_after "$seen" ||
    fail "a click on the room list under the floating call opened no room: $(locations | tail -n 3 | tr '\n' ' ')"
  wait_until 10 _widget_shown @idWriteMessage || fail "the opened room shows no message field"
  xy=$(at @idWriteMessage)
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  xdotool type --delay 50 "floating"
  wait_until 10 _field_reads floating || fail "typed text did not reach the field under the floating call: $(_field_text)"
  xy=$(state_of "$ELENA" | jq -r '.view.floatingAt | "\(.[0]) \(.[1])"')
  # shellcheck disable=SC2086
  xdotool mousemove --sync $xy click 1
  wait_until 10 _full_size "$ELENA" || fail "a click on the floating call did not bring it back: $(state_of "$ELENA")"
)
_floating_at() {
  state_of "$1" | jq -e '.view.floatingAt | length == 2' > /dev/null
}
_full_size() {
  state_of "$1" | jq -e '.view.floating == false' > /dev/null
}
_opened_room_after() {
  locations | tail -n +$(($1 + 1)) | grep -q '^/messenger/room/'
}
_field_text() {
  widgets @idWriteMessage | awk '!found && $1 == "@idWriteMessage" { print substr($0, index($0, "text=") + 5); found = 1 }'
}
_field_reads() {
  [ "$(_field_text)" = "$1" ]
}
floating_call_leaves_the_messenger

# Hang-up on the callee ends both calls and removes both screens.
before=$(sent_events m.call.hangup | wc -l)
press "$ELENA" CallingPage__hangUp
wait_until 10 _more_events m.call.hangup "$before" || fail "no m.call.hangup reached the stand"
wait_until 10 call_gone "$IVAN" || fail "Ivan's call did not end: $(state_of "$IVAN")"
wait_until 10 call_gone "$ELENA" || fail "Elena's call did not end: $(state_of "$ELENA")"
wait_until 10 screen_gone "$IVAN" || fail "Ivan's call screen stayed"
wait_until 10 screen_gone "$ELENA" || fail "Elena's call screen stayed"
# The caller keeps the call in its log; the callee, who only answered, does not.
[ "$(calls_logged "$IVAN")" -ge 1 ] || fail "Ivan's calls log has no entry: $(state_of "$IVAN")"
[ "$(calls_logged "$ELENA")" -eq 0 ] || fail "Elena's calls log has an entry: $(state_of "$ELENA")"
wait_until 10 no_pipelines "$IVAN" || fail "Ivan's side kept a pipeline: $(state_of "$IVAN")"
wait_until 10 no_pipelines "$ELENA" || fail "Elena's side kept a pipeline: $(state_of "$ELENA")"

# Video: both remote views take the test pattern.
place_call true
wait_until 15 remote_frames "$IVAN" 30 || fail "Ivan's view took too few pictures: $(state_of "$IVAN")"
wait_until 15 remote_frames "$ELENA" 30 || fail "Elena's view took too few pictures: $(state_of "$ELENA")"
wait_until 5 remote_picture_shown "$IVAN" 30 || fail "Ivan's screen does not draw Elena's picture: $(state_of "$IVAN")"
wait_until 5 remote_picture_shown "$ELENA" 30 || fail "Elena's screen does not draw Ivan's picture: $(state_of "$ELENA")"
# Ivan's camera off: Elena's screen shows his avatar instead of the last picture; on again, the picture.
press "$IVAN" CallingPage__muteCamera
wait_until 10 placeholder_shown "$ELENA" || fail "Elena's screen kept Ivan's picture with his camera off: $(state_of "$ELENA")"
press "$IVAN" CallingPage__muteCamera
wait_until 10 remote_picture_shown "$ELENA" 30 || fail "Ivan's camera on again did not bring his picture back: $(state_of "$ELENA")"
press "$IVAN" CallingPage__hangUp
wait_until 10 call_gone "$ELENA" || fail "Elena's video call did not end: $(state_of "$ELENA")"
wait_until 10 no_pipelines "$IVAN" || fail "Ivan's side kept a pipeline after the video call: $(state_of "$IVAN")"
wait_until 10 no_pipelines "$ELENA" || fail "Elena's side kept a pipeline after the video call: $(state_of "$ELENA")"
echo "two_instance_call: passed"
