#!/usr/bin/env python3
"""A test microphone that can be counted at the other end of a call.

  tone_blocks.py play LOW HIGH [--drop-every N]
      Raw 16-bit mono sound at 48 kHz on stdout, without end: blocks of 200 ms that alternate
      between a sine of LOW Hz and one of HIGH Hz, each block a whole number of periods so the
      sound runs on without a click. With --drop-every N every Nth block is silence instead, which
      the counting below must notice. Paced by whoever reads it (pacat, at the sound server's rate).

  tone_blocks.py count LOW HIGH FILE [--rate R]
      Reads raw 16-bit mono sound at R Hz (16000 unless given), as recorded from a speaker's
      monitor, and prints a JSON object: the blocks the recording's length holds ("expected"), the
      tone blocks heard in it ("heard") and their share ("ratio"). A block is heard when at least
      half of it is one of the two tones; two tones in a row with nothing between count as two.

  tone_blocks.py selftest
      The counting over recordings made here: whole, with a fifth of the blocks dropped, with a
      second of silence, with noise only. Exits non-zero when a count is off.
"""
import array
import json
import math
import sys

BLOCK_SECONDS = 0.2
PLAY_RATE = 48000
FRAME_SECONDS = 0.02
# Frames of one tone that make a block heard: half a block.
FRAMES_PER_HEARD_BLOCK = int(BLOCK_SECONDS / FRAME_SECONDS / 2)
SILENCE_DB = -40.0


def sine_block(frequency, rate, volume=0.35):
    count = int(round(rate * BLOCK_SECONDS))
    return array.array("h", (int(32767 * volume * math.sin(2 * math.pi * frequency * i / rate)) for i in range(count)))


def blocks(low, high, rate, drop_every=0, total=None):
    tones = [sine_block(low, rate), sine_block(high, rate)]
    silence = array.array("h", bytes(2 * len(tones[0])))
    index = 0
    while total is None or index < total:
        dropped = drop_every > 0 and index % drop_every == drop_every - 1
        yield silence if dropped else tones[index % 2]
        index += 1


def play(low, high, drop_every):
    out = sys.stdout.buffer
    try:
        for block in blocks(low, high, PLAY_RATE, drop_every):
            out.write(block.tobytes())
    except (BrokenPipeError, KeyboardInterrupt):
        pass


def classify(frame, rate, low, high):
    """0 for silence or noise, 1 for the low tone, 2 for the high one."""
    if not frame:
        return 0
    energy = sum(s * s for s in frame) / len(frame)
    if energy <= 0 or 10 * math.log10(energy / (32768.0 * 32768.0)) < SILENCE_DB:
        return 0
    crossings = sum(1 for a, b in zip(frame, frame[1:]) if (a < 0) != (b < 0))
    frequency = crossings / 2.0 / (len(frame) / rate)
    for kind, wanted in ((1, low), (2, high)):
        if abs(frequency - wanted) < wanted * 0.08:
            return kind
    return 0


def count(samples, rate, low, high):
    size = int(rate * FRAME_SECONDS)
    kinds = [classify(samples[i:i + size], rate, low, high) for i in range(0, len(samples) - size + 1, size)]
    heard = 0
    run_kind, run = 0, 0
    for kind in kinds + [0]:
        if kind == run_kind and kind != 0:
            run += 1
            continue
        if run_kind != 0 and run >= FRAMES_PER_HEARD_BLOCK:
            # A run longer than a block is several blocks of one tone only where the other tone's
            # block between them was lost; it counts as the blocks it covers.
            heard += max(1, int(round(run * FRAME_SECONDS / BLOCK_SECONDS)))
        run_kind, run = kind, 1
    # The recording's length in blocks; where its two ends cut two blocks that are each more than half
    # there, both are heard and the share reads a little over one.
    expected = int(round(len(samples) / rate / BLOCK_SECONDS))
    return {"expected": expected, "heard": heard, "ratio": round(heard / expected, 3) if expected else 0}


def resampled(stream, rate):
    """A played stream as a recording at `rate` would hold it (every nth sample)."""
    step = PLAY_RATE // rate
    out = array.array("h")
    for block in stream:
        out.extend(block[::step])
    return out


def selftest():
    rate, low, high = 16000, 440, 550
    failures = []

    def check(name, samples, low_ratio, high_ratio):
        got = count(samples, rate, low, high)
        if not (low_ratio <= got["ratio"] <= high_ratio):
            failures.append(f"{name}: {got}")

    whole = resampled(blocks(low, high, PLAY_RATE, total=100), rate)
    check("whole", whole, 0.98, 1.0)
    # Cut in the middle of a block at both ends, as a recording is.
    check("cut", whole[int(rate * 0.13):-int(rate * 0.07)], 0.95, 1.0)
    check("a fifth dropped", resampled(blocks(low, high, PLAY_RATE, drop_every=5, total=100), rate), 0.78, 0.82)
    gap = array.array("h", whole)
    gap[rate * 5:rate * 6] = array.array("h", bytes(2 * rate))
    check("a second lost", gap, 0.93, 0.96)
    noise = array.array("h", ((i * 7919) % 20000 - 10000 for i in range(rate * 5)))
    check("noise", noise, 0.0, 0.0)
    for failure in failures:
        print("tone_blocks selftest:", failure, file=sys.stderr)
    return 1 if failures else 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "selftest":
        return selftest()
    if len(argv) >= 4 and argv[1] == "play":
        drop = int(argv[5]) if len(argv) >= 6 and argv[4] == "--drop-every" else 0
        play(float(argv[2]), float(argv[3]), drop)
        return 0
    if len(argv) >= 5 and argv[1] == "count":
        rate = int(argv[6]) if len(argv) >= 7 and argv[5] == "--rate" else 16000
        with open(argv[4], "rb") as recording:
            samples = array.array("h", recording.read())
        print(json.dumps(count(samples, rate, float(argv[2]), float(argv[3]))))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
