#!/usr/bin/env python3
"""Four mutes in one quick burst while the processor is slow, with real
pointer events under a private X server: zan-fakeproc on 127.0.0.1:9761
answers the first mute 600 ms late. Once connected and read back, the
pointer presses the mute buttons of In A, In B, In C and In D on the gain
page in one go, well within those 600 ms. All four buttons show muted, and
the fake received all four mutes, once each, in the order pressed.

Usage: mute_burst.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the sandbox. Every process is
started here and ended when its session closes, and every wait has a limit.
"""

import sys
import time

from x11_session import (DIALOG_S, EDITOR_AND_FAKE_LOGS, MUTE_IN_A, Session, check, fold_repeats, form_origin,
                         grab_rgb, mute_button, read_record, region, require_tools, rest_pointer, screen_box, script_main,
                         wait_until, window_geometry, xdo)

LATE_MS = 600
INPUTS = range(4)


def mute_on(ch):
    """Input ch's mute on: In A's frame with the channel byte and the XOR changed."""
    return MUTE_IN_A[:6] + bytes([ch]) + MUTE_IN_A[7:10] + bytes([MUTE_IN_A[10] ^ ch])


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    began = time.monotonic()
    try:
        with Session("zan-e2e-mute-burst-", "zan-mute-burst-failed.png", EDITOR_AND_FAKE_LOGS) as session:
            folder = session.folder
            env, editor, fake, window = session.start_program(editor_path, fake_path,
                                                              ["--late-reply", f"35:{LATE_MS}"])
            origin = form_origin(env, folder, window)
            size = window_geometry(env, window)[2:]
            boxes = [screen_box(origin, mute_button(size, ch)) for ch in INPUTS]

            def looks():
                width, _, rgb = grab_rgb(env, folder)
                return [region(width, rgb, box) for box in boxes]

            before = looks()
            # One xdotool run: the four clicks reach the X server back to back.
            clicks = []
            for left, top, right, bottom in boxes:
                clicks += ["mousemove", (left + right) // 2, (top + bottom) // 2, "click", 1]
            pressed = time.monotonic()
            xdo(env, *clicks)
            print(f"four mute buttons clicked in {time.monotonic() - pressed:.2f} s")
            rest_pointer(env)
            wait_until("all four mute buttons showing muted", DIALOG_S,
                       lambda: all(a != b for a, b in zip(looks(), before)), editor)

            wanted = [mute_on(ch) for ch in INPUTS]
            wait_until("the four mutes in the fake's record", DIALOG_S,
                       lambda: all(f in read_record(session.record_path()) for f in wanted), editor)
            # Still muted once every answer is in.
            check(all(a != b for a, b in zip(looks(), before)), "a mute button no longer shows muted")
            frames = session.end_editor(editor, fake)
            mutes = [f for f in fold_repeats(frames) if len(f) > 6 and f[5] == 0x35]
            check(mutes == wanted,
                  "mutes received: " + "; ".join(f.hex(" ") for f in mutes) + ", expected In A to In D once each")
    finally:
        print(f"ran {time.monotonic() - began:.1f} s")


def main():
    return script_main(__doc__, run, 2, "four mutes in one burst, the first answered late: all four received in order")


if __name__ == "__main__":
    sys.exit(main())
