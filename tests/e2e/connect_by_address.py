#!/usr/bin/env python3
"""Connecting by address as a user does it, with real pointer and key events
under a private X server: zan-fakeproc listens on 127.0.0.1:9761; the editor
starts and, on its own, opens the scan dialog ("Connect"), which tries the
factory address and gives up with its buttons enabled. The pointer then
presses "Set", types 127.0.0.1 into the four address fields of "Setting ID",
presses its "Set" and then "Scaning": the scan reaches the fake, the dialog
closes and the main window's title ends with "IP : 127.0.0.1". The fake
received the hello, the identity request and the 22 parameter block reads.
Stopping the fake while connected brings the scan dialog back (the broken
link) within the keep-alive's time-out, on top of the main window, its
buttons looking as they did when the first scan had given up.

The user's steps, up to the closing of the scan dialog, are
connect_by_address in x11_session.py, which the other scripts connect with
too; the checks on what they led to are this script's own.

Usage: connect_by_address.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the sandbox. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-connect-*.png in the working folder.
"""

import signal
import subprocess
import sys
import time

from x11_session import (BUTTON_ROW, DIALOG_S, EDITOR_AND_FAKE_LOGS, MAIN_TITLE, ONLINE_TAIL, SCAN_SIZE, SCAN_TITLE,
                         START_S, Failure, Session, check, connect_by_address, describe, dialog_origin, frame_codes,
                         grab_rgb, grab_screen, one_window, read_record, region, require_tools, screen_box, script_main,
                         wait_read_back, wait_title, wait_until)

HELLO, IDENTITY, READ_PARAM_BLOCK = 0x10, 0x13, 0x27
PARAM_BLOCKS = 22
LINK_BROKEN_S = 40   # keep-alive about 2 s, then three 1 s retries


def changed_share(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]) / (len(a) // 3)


def well_formed(frame):
    """10 02 SRC DST LEN CODE payload 10 03 XOR, its length as LEN says."""
    return len(frame) >= 9 and frame[0] == 0x10 and frame[1] == 0x02 and len(frame) == frame[4] + 8


def check_record(frames):
    """The connection procedure's frames arrived in order, immediate repeats folded; the number of frames."""
    malformed = [f for f in frames if not well_formed(f)]
    check(not malformed, f"{len(malformed)} of {len(frames)} received frames are malformed")
    codes = frame_codes(frames)
    order = [c for c, _ in codes]
    check(HELLO in order, f"no hello (0x10) among the {len(order)} frames the fake received")
    check(IDENTITY in order and order.index(IDENTITY) > order.index(HELLO),
          "no identity request (0x13) after the hello")
    blocks = [p[0] for c, p in codes if c == READ_PARAM_BLOCK and p]
    check(blocks == list(range(PARAM_BLOCKS)),
          f"parameter block reads (0x27) for blocks {blocks}, expected 0 to {PARAM_BLOCKS - 1} once each in order")
    check(order.index(READ_PARAM_BLOCK) > order.index(IDENTITY), "a block read came before the identity request")
    return len(order)


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    began = time.monotonic()
    try:
        with Session("zan-e2e-connect-", "zan-connect-failed.png", EDITOR_AND_FAKE_LOGS) as session:
            folder = session.folder
            record = session.record_path()
            env, editor, fake = session.start_at_address(editor_path, fake_path)

            # The editor opens the scan dialog by itself; its first scan tries the factory address.
            seen = connect_by_address(env, folder, editor, shot_prefix="zan-connect")
            check(one_window(env, MAIN_TITLE, "main", START_S, editor) == seen.main_window,
                  f"the main window changed while connecting: {describe(env)}")
            wait_title(env, editor, seen.main_window, ONLINE_TAIL)
            print(f"connected {time.monotonic() - seen.scaning_pressed:.1f} s after Scaning was pressed")
            # Levels are asked for once the last block is in: lit meter
            # segments tell that the read-back is over.
            wait_read_back(env, folder, seen.main_window, editor)
            width, _, online_rgb = grab_screen(env, folder, "zan-connect-online.png")

            fake.send_signal(signal.SIGTERM)
            stopped = time.monotonic()
            try:
                code = fake.wait(timeout=DIALOG_S)
            except subprocess.TimeoutExpired:
                raise Failure(f"zan-fakeproc still runs {DIALOG_S} s after SIGTERM")
            check(code == 0, f"zan-fakeproc ended with exit code {code}")
            count = check_record(read_record(record))
            print(f"the fake received {count} frames, among them hello, identity and {PARAM_BLOCKS} block reads")

            broken = one_window(env, SCAN_TITLE, "scan dialog after the link broke", LINK_BROKEN_S, editor)
            print(f"scan dialog back {time.monotonic() - stopped:.1f} s after the fake stopped")
            broken_origin = dialog_origin(env, broken, SCAN_SIZE, "scan dialog")
            # The dialog's button row lies over the main window's meters and
            # faders: it no longer looks like the online window there, and
            # takes the look its buttons had, enabled, before Scaning.
            box = screen_box(broken_origin, BUTTON_ROW)
            enabled = seen.enabled_row

            def broken_row():
                shot_width, _, rgb = grab_rgb(env, folder)
                return region(shot_width, rgb, box)

            try:
                wait_until("the broken link's button row with its buttons enabled", DIALOG_S,
                           lambda: broken_row() == enabled, editor)
            except Failure:
                row = broken_row()
                raise Failure(f"the dialog's button row differs in {changed_share(row, enabled):.0%} of its pixels "
                              "from its enabled look before Scaning")
            _, _, broken_rgb = grab_screen(env, folder, "zan-connect-link-broken.png")
            row = region(width, broken_rgb, box)
            covered = changed_share(region(width, online_rgb, box), row)
            check(covered >= 0.3,
                  f"only {covered:.0%} of the dialog's button row differs from the main window behind it")
            if seen.no_device is not None:
                check(seen.no_device == enabled, "the button row after the first scan differs from its look "
                      "when Set was pressed")
            print(f"the dialog's button row covers the main window ({covered:.0%} of its pixels changed), "
                  "its buttons enabled as before Scaning")
    finally:
        print(f"ran {time.monotonic() - began:.1f} s")


def main():
    return script_main(__doc__, run, 2,
                       "found by address after a failed scan, read back, and the broken link shown again")


if __name__ == "__main__":
    sys.exit(main())
