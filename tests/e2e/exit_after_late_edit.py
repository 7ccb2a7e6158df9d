#!/usr/bin/env python3
"""File > Exit right after edits that a slow processor has not yet answered,
with real pointer and key events under a private X server: zan-fakeproc
listens on 127.0.0.1:9761 and answers every mute a second late, and the real
program is connected to it through the scan dialog's address dialog
(connect_by_address in x11_session.py). The pointer mutes In A on the gain
page and then In B, and at once File > Exit and the exit dialog's OK.
Checked: the program ends by itself, with status 0; the processor received
In A's mute, then In B's, then the goodbye as the last frame of all.

Usage: exit_after_late_edit.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the sandbox. Every process is
started here and ended when its session closes, and every wait has a limit.
"""

import sys
import time

from x11_session import (EDITOR_AND_FAKE_LOGS, MUTE_IN_A, Session, check, exit_by_menu, form_origin, frame_codes,
                         press_mute, read_record, require_tools, script_main, wait_exit)

MUTE, GOODBYE = 0x35, 0x11
# In B's mute on: In A's with input 01, and so its XOR one lower bit flipped.
MUTE_IN_B = MUTE_IN_A[:6] + bytes([0x01, 0x01, 0x10, 0x03, MUTE_IN_A[10] ^ 0x01])
LATE_MS = 1000
# The two late mutes, the goodbye and the close, with room for a busy machine.
END_S = 30
FAKE_END_S = 10


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-exit-", "zan-exit-failed.png", EDITOR_AND_FAKE_LOGS) as session:
        folder = session.folder
        env, editor, fake, window = session.start_program(
            editor_path, fake_path, ["--reply-delay", str(LATE_MS), "--delay-code", str(MUTE)])
        origin = form_origin(env, folder, window)

        press_mute(env, folder, editor, window, 0)
        press_mute(env, folder, editor, window, 1)
        asked = time.monotonic()
        exit_by_menu(env, folder, window, origin, editor)
        code = wait_exit(editor, END_S, "the editor, its exit confirmed,")
        print(f"the editor ended {time.monotonic() - asked:.1f} s after File > Exit")
        check(code == 0, f"the editor ended with exit code {code}")

        fake.terminate()
        fake.wait(timeout=FAKE_END_S)
        frames = read_record(session.record_path())
        check(frames and frames[-1][5:6] == bytes([GOODBYE]),
              f"the last frame the fake received is not the goodbye: {frames[-1].hex(' ') if frames else None}")
        codes = frame_codes(frames)
        goodbyes = [c for c, _ in codes if c == GOODBYE]
        check(len(goodbyes) == 1, f"{len(goodbyes)} goodbyes reached the fake")
        mute_a = [i for i, f in enumerate(frames) if f == MUTE_IN_A]
        mute_b = [i for i, f in enumerate(frames) if f == MUTE_IN_B]
        check(mute_a and mute_b, f"In A's mute reached the fake {len(mute_a)} times, In B's {len(mute_b)} times")
        check(mute_a[0] < mute_b[0] < len(frames) - 1,
              "the fake did not receive In A's mute, then In B's, then the goodbye")
        print(f"the fake received In A's mute, In B's and then the goodbye, {len(frames)} frames in all")


def main():
    return script_main(__doc__, run, 2, "both late mutes and then the goodbye reached the fake, and the editor ended")


if __name__ == "__main__":
    sys.exit(main())
