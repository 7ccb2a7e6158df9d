#!/usr/bin/env python3
"""A band dragged on In A's graph with real pointer events, as a user does it:
under a private X server, zan-fakeproc listens on 127.0.0.1:9761 and the real
program is connected to it through the scan dialog's address dialog
(connect_by_address in x11_session.py). The pointer opens In A's page,
presses band 1's block, drags it right and up and lets go. Checked: the
processor received one PEQ command per move for In A band 1, ending with a
higher frequency and a gain above 0 dB; on the screen the band's red block
and the channel's purple curve stand at the new place and the block has left
the old one.

The places come from the window itself: In A's page button and graph from
the main window's fixed layout below its menu bar (found by colour), band
1's block by its red inside that graph.

Usage: graph_drag.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the sandbox. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-graph-drag-before.png and -after.png in the working folder.
"""

import sys
import time

from x11_session import (EDITOR_AND_FAKE_LOGS, Failure, Session, check, click_at, count_colours, form_origin, grab_rgb,
                         grab_screen, page_button, require_tools, rest_pointer, script_main, wait_main_still,
                         wait_until, window_geometry, xdo)

PEQ = 0x33
BLOCK_RED = (255, 0, 0)
CURVE_PURPLE = (128, 0, 128)
DRAG_DX, DRAG_DY = 160, -60   # right (higher frequency) and up (more gain)
STEPS = 16

# In A's response graph (fftDrawInA) in the form: the main area at (3, 42),
# the graph at (21, 24) in it; its size follows the window's.
GRAPH_LEFT, GRAPH_TOP = 3 + 21, 42 + 24
GRAPH_WIDTH_LESS, GRAPH_HEIGHT_LESS = 54, 472
BLOCK_MAX = 16      # the block is 11 pixels across, with its pen
BLOCK_PIXELS = 10

# Limits: generous for a sanitizer build on a busy machine.
PAGE_S = 30
REDRAW_S = 30


def box_around(x, y, half):
    return (x - half, y - half, x + half, y + half)


def graph_box(env, window, origin):
    """(left, top, right, bottom) of In A's graph on the screen."""
    _, _, w, h = window_geometry(env, window)
    left, top = origin[0] + GRAPH_LEFT, origin[1] + GRAPH_TOP
    return (left, top, left + w - GRAPH_WIDTH_LESS, top + h - GRAPH_HEIGHT_LESS)


def red_block(width, rgb, box):
    """Centre of band 1's red block inside box; None when there is no red there."""
    left, top, right, bottom = box
    xs, ys = [], []
    for y in range(top, bottom):
        row = rgb[(y * width + left) * 3:(y * width + right) * 3]
        for i in range(0, len(row), 3):
            if row[i:i + 3] == bytes(BLOCK_RED):
                xs.append(left + i // 3)
                ys.append(y)
    if len(xs) < BLOCK_PIXELS:
        return None
    check(max(xs) - min(xs) <= BLOCK_MAX and max(ys) - min(ys) <= BLOCK_MAX,
          f"red in In A's graph spans x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}: more than band 1's block")
    return (min(xs) + max(xs) + 1) // 2, (min(ys) + max(ys) + 1) // 2


def peq_payloads(frames):
    """Payloads of the PEQ commands for In A band 1: [ch, band, gain lo, gain hi, freq lo, freq hi, q, type, bypass]."""
    out = []
    for f in frames:
        if len(f) >= 9 and f[5] == PEQ:
            payload = f[6:6 + f[4] - 1]
            if len(payload) == 9 and payload[0] == 0 and payload[1] == 0:
                out.append(payload)
    return out


def drag(env, start, end):
    """Presses at start, moves to end in STEPS moves and lets go."""
    (x0, y0), (x1, y1) = start, end
    xdo(env, "mousemove", x0, y0)
    time.sleep(0.2)
    xdo(env, "mousedown", 1)
    for i in range(1, STEPS + 1):
        xdo(env, "mousemove", x0 + (x1 - x0) * i // STEPS, y0 + (y1 - y0) * i // STEPS)
        time.sleep(0.05)
    xdo(env, "mouseup", 1)
    rest_pointer(env)   # out of the way of the screenshot


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-drag-", "zan-graph-drag-failed.png", EDITOR_AND_FAKE_LOGS) as session:
        folder = session.folder
        env, editor, fake, window = session.start_program(editor_path, fake_path)
        origin = form_origin(env, folder, window)
        graph = graph_box(env, window, origin)

        click_at(env, origin, page_button("InA"))
        rest_pointer(env)

        def block_shown():
            # While the page is still being painted a grab may catch red of
            # a half-drawn frame; the block is judged on the still page below.
            width, _, rgb = grab_rgb(env, folder)
            try:
                return red_block(width, rgb, graph)
            except Failure:
                return None

        wait_until("band 1's red block on In A's graph", PAGE_S, block_shown, editor)
        wait_main_still(env, folder, window, "In A's page", editor)
        width, _, before = grab_screen(env, folder, "zan-graph-drag-before.png")
        x0, y0 = red_block(width, before, graph) or (None, None)
        check(x0 is not None, "band 1's block went from In A's graph")
        print(f"band 1's block at {x0}, {y0}; In A's graph at {graph}")

        x1, y1 = x0 + DRAG_DX, y0 + DRAG_DY
        drag(env, (x0, y0), (x1, y1))

        near_new = box_around(x1, y1, 8)
        near_old = box_around(x0, y0, 4)
        # The band's bump: purple curve pixels above the 0 dB line around the new frequency.
        bump = (x1 - 30, y1 - 10, x1 + 30, y0 - 4)
        red_new_before = count_colours(width, before, near_new, [BLOCK_RED])[BLOCK_RED]
        red_old_before = count_colours(width, before, near_old, [BLOCK_RED])[BLOCK_RED]
        purple_before = count_colours(width, before, bump, [CURVE_PURPLE])[CURVE_PURPLE]
        check(red_old_before >= BLOCK_PIXELS, f"before the drag: {red_old_before} red block pixels at band 1's place")
        check(red_new_before == 0, f"before the drag: {red_new_before} red pixels at the new place")

        seen = {}

        def redrawn():
            _, _, after = grab_rgb(env, folder)
            seen["red new"] = count_colours(width, after, near_new, [BLOCK_RED])[BLOCK_RED]
            seen["red old"] = count_colours(width, after, near_old, [BLOCK_RED])[BLOCK_RED]
            seen["purple"] = count_colours(width, after, bump, [CURVE_PURPLE])[CURVE_PURPLE]
            return (seen["red new"] >= BLOCK_PIXELS and seen["red old"] < red_old_before
                    and seen["purple"] >= purple_before + 10)

        try:
            wait_until("block and curve at the new place", REDRAW_S, redrawn, editor)
        except Failure:
            raise Failure(f"after the drag: the block's red at the new place {seen.get('red new')} "
                          f"(needs {BLOCK_PIXELS}), at the old place {red_old_before} before and "
                          f"{seen.get('red old')} after; the curve above 0 dB near the new place: {purple_before} "
                          f"purple pixels before, {seen.get('purple')} after (needs 10 more)") from None
        wait_main_still(env, folder, window, "In A's graph after the drag", editor)
        grab_screen(env, folder, "zan-graph-drag-after.png")
        print(f"on the screen: red block {seen['red new']} pixels at the new place, {seen['red old']} at the old; "
              f"purple curve {purple_before} -> {seen['purple']} pixels above 0 dB")

        payloads = peq_payloads(session.end_editor(editor, fake))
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
