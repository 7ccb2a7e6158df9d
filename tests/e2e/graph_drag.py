#!/usr/bin/env python3
"""A band dragged on In A's graph with real pointer events, as a user does it:
under a private X server, the editor (its test host) connected to zan-fakeproc
on a free loopback port; the pointer opens In A's page, presses band 1's block,
drags it right and up and lets go. Checked: the processor received one PEQ
command per move for In A band 1, ending with a higher frequency and a gain
above 0 dB; on the screen the band's red block and the channel's purple curve
stand at the new place and the block has left the old one.

Usage: graph_drag.py PATH/TO/zan-editor-e2e-host PATH/TO/zan-fakeproc

Every process is started here and ended when its session closes, and every
wait has a limit. Leaves zan-graph-drag-before.png and -after.png in the
working folder.
"""

import os
import signal
import subprocess
import sys
import time

from x11_session import (Lines, Session, check, count_colours, grab_screen, read_record, require_tools, script_main,
                         stop, xdo)

PEQ = 0x33
BLOCK_RED = (255, 0, 0)
CURVE_PURPLE = (128, 0, 128)
DRAG_DX, DRAG_DY = 160, -60   # right (higher frequency) and up (more gain)
STEPS = 16

START_S = 60       # generous for a sanitizer build on a busy machine
LINE_S = 30


def box_around(x, y, half):
    return (x - half, y - half, x + half, y + half)


def peq_payloads(frames):
    """Payloads of the PEQ commands for In A band 1: [ch, band, gain lo, gain hi, freq lo, freq hi, q, type, bypass]."""
    out = []
    for f in frames:
        if len(f) >= 9 and f[5] == PEQ:
            payload = f[6:6 + f[4] - 1]
            if len(payload) == 9 and payload[0] == 0 and payload[1] == 0:
                out.append(payload)
    return out


def run(host_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-drag-", logs=[("host.log", "host output")]) as session:
        folder = session.folder
        record = os.path.join(folder, "record.txt")
        env = session.start_x()

        fake, port = session.start_fake(fake_path, record, START_S)
        host = session.spawn("host", [host_path, str(port)], env=env, stdout=subprocess.PIPE,
                             stderr=open(os.path.join(folder, "host.log"), "wb"))
        out = Lines(host)
        out.until("ready", START_S)
        places = {}
        for _ in range(2):
            name, *numbers = out.next(LINE_S).split()
            places[name] = tuple(int(n) for n in numbers)
        check("rzbMenuInA" in places and "fftDrawInA" in places, f"places missing: {places}")

        bx, by, bw, bh = places["rzbMenuInA"]
        xdo(env, "mousemove", bx + bw // 2, by + bh // 2)
        xdo(env, "click", 1)
        _, x0, y0 = out.until("block", LINE_S).split()
        x0, y0 = int(x0), int(y0)
        time.sleep(0.5)
        _, _, before = grab_screen(env, folder, "zan-graph-drag-before.png")

        x1, y1 = x0 + DRAG_DX, y0 + DRAG_DY
        xdo(env, "mousemove", x0, y0)
        time.sleep(0.2)
        xdo(env, "mousedown", 1)
        for i in range(1, STEPS + 1):
            xdo(env, "mousemove", x0 + DRAG_DX * i // STEPS, y0 + DRAG_DY * i // STEPS)
            time.sleep(0.05)
        xdo(env, "mouseup", 1)
        xdo(env, "mousemove", x1 + 200, y1 + 200)  # out of the way of the screenshot
        time.sleep(1.0)
        width, _, after = grab_screen(env, folder, "zan-graph-drag-after.png")

        near_new = box_around(x1, y1, 8)
        near_old = box_around(x0, y0, 4)
        red_new = count_colours(width, after, near_new, [BLOCK_RED])[BLOCK_RED]
        red_new_before = count_colours(width, before, near_new, [BLOCK_RED])[BLOCK_RED]
        red_old = count_colours(width, after, near_old, [BLOCK_RED])[BLOCK_RED]
        red_old_before = count_colours(width, before, near_old, [BLOCK_RED])[BLOCK_RED]
        check(red_old_before >= 10, f"before the drag: {red_old_before} red block pixels at band 1's place")
        check(red_new >= 10 and red_new_before == 0,
              f"the block's red at the new place: {red_new_before} before, {red_new} after")
        check(red_old < red_old_before, f"the block's red at the old place: {red_old_before} before, {red_old} after")
        # The band's bump: purple curve pixels above the 0 dB line around the new frequency.
        bump = (x1 - 30, y1 - 10, x1 + 30, y0 - 4)
        purple_before = count_colours(width, before, bump, [CURVE_PURPLE])[CURVE_PURPLE]
        purple_after = count_colours(width, after, bump, [CURVE_PURPLE])[CURVE_PURPLE]
        check(purple_after >= purple_before + 10,
              f"the curve above 0 dB near the new place: {purple_before} purple pixels before, {purple_after} after")

        stop(host, "host")
        fake.send_signal(signal.SIGTERM)
        fake.wait(timeout=10)
        payloads = peq_payloads(read_record(record))
        check(len(payloads) >= STEPS // 2, f"{len(payloads)} PEQ commands for In A band 1, expected one per move")
        first, last = payloads[0], payloads[-1]
        freq_first = first[4] | first[5] << 8
        freq_last = last[4] | last[5] << 8
        gain_last = last[2] | last[3] << 8
        check(freq_last > freq_first, f"frequency index {freq_first} -> {freq_last}, expected higher")
        check(gain_last > 120, f"last gain word {gain_last}, expected above 120 (0 dB)")
        print(f"{len(payloads)} PEQ commands; frequency index {freq_first} -> {freq_last}, gain word {gain_last}")


def main():
    return script_main(__doc__, run, 2, "a band dragged on In A's graph reached the processor and the screen")


if __name__ == "__main__":
    sys.exit(main())
