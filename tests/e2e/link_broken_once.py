#!/usr/bin/env python3
"""A broken link shows one scan dialog, under a private X server: the editor
is connected by address to zan-fakeproc on 127.0.0.1:9761 and has read it
back. The fake is then stopped: the link's events (the socket gone, the
keep-alive unanswered and its retries) end in one scan dialog, and only one
shows while they are all over and after. Escape on it leaves as Demo does,
and the connect button opens one scan dialog again.

Usage: link_broken_once.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the offline wrapper. Every process is
started here and ended when its session closes, and every wait has a limit.
"""

import signal
import subprocess
import sys
import time

from x11_session import (DIALOG_S, EDITOR_AND_FAKE_LOGS, LINK_BUTTON, SCAN_SIZE, SCAN_TEXT, SCAN_TITLE, Failure,
                         Session, check, click_at, dialog_origin, form_origin, one_scan_dialog_for, one_window,
                         press_key_in, require_tools, rest_pointer, script_main, wait_buttons_enabled, wait_scan_closed)

LINK_BROKEN_S = 40   # keep-alive about 2 s, then three 1 s retries
WATCH_S = 6          # beyond the last retry and the unplug timer of a USB link


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    began = time.monotonic()
    try:
        with Session("zan-e2e-broken-", "zan-broken-failed.png", EDITOR_AND_FAKE_LOGS) as session:
            env, editor, fake, main_window = session.start_program(editor_path, fake_path)
            folder = session.folder

            fake.send_signal(signal.SIGTERM)
            try:
                fake.wait(timeout=DIALOG_S)
            except subprocess.TimeoutExpired:
                raise Failure(f"zan-fakeproc still runs {DIALOG_S} s after SIGTERM")
            stopped = time.monotonic()
            broken = one_window(env, SCAN_TITLE, "scan dialog after the link broke", LINK_BROKEN_S, editor)
            print(f"scan dialog shown {time.monotonic() - stopped:.1f} s after the fake stopped")
            check(one_scan_dialog_for(env, editor, WATCH_S) == broken, "the scan dialog was replaced")
            print(f"one scan dialog for {WATCH_S} s")

            origin = dialog_origin(env, broken, SCAN_SIZE, "scan dialog")
            press_key_in(env, origin, SCAN_TEXT, "Escape")
            wait_scan_closed(env, editor, "closing of the broken link's scan dialog on Escape")
            click_at(env, form_origin(env, folder, main_window), LINK_BUTTON)
            rest_pointer(env)
            again = one_scan_dialog_for(env, editor, 1)
            wait_buttons_enabled(env, folder, dialog_origin(env, again, SCAN_SIZE, "scan dialog"), editor)
            one_scan_dialog_for(env, editor, 1)
            print("Escape left it; the connect button scanned again in one dialog")
    finally:
        print(f"ran {time.monotonic() - began:.1f} s")


def main():
    return script_main(__doc__, run, 2, "a broken link showed one scan dialog, and it was left by Escape")


if __name__ == "__main__":
    sys.exit(main())
