#!/usr/bin/env python3
"""Escape on the scan dialog as a user presses it, under a private X server:
zan-fakeproc listens on 127.0.0.1:9761; the editor starts and opens the scan
dialog ("Connect") by itself, whose scan of the factory address gives up
with its buttons enabled. A click on the dialog's text and the Escape key
close it as its demo button does: the main window's connect button works
again. Pressing it opens the scan dialog once more, and through its "Set"
button, the address 127.0.0.1 typed into "Setting ID" and "Scaning", the
editor reaches the fake: its title ends with "IP : 127.0.0.1" and the fake
received the hello.

Usage: escape_scan_dialog.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the offline wrapper. Every process is
started here and ended when its session closes, and every wait has a limit.
"""

import sys
import time

from x11_session import (DIALOG_S, EDITOR_AND_FAKE_LOGS, LINK_BUTTON, MAIN_TITLE, SCAN_END_S, SCAN_SIZE, SCAN_TEXT,
                         SCAN_TITLE, START_S, Session, check, click_at, connect_by_address, describe, dialog_origin,
                         form_origin, frame_codes, one_window, press_key_in, require_tools, rest_pointer, script_main,
                         visible, wait_buttons_enabled, wait_scan_closed)

HELLO = 0x10


def escape_until_closed(env, origin, editor):
    deadline = time.monotonic() + SCAN_END_S
    while visible(env, SCAN_TITLE):
        check(time.monotonic() < deadline, f"the scan dialog still shows {SCAN_END_S} s after the first Escape")
        check(editor.poll() is None, f"the editor ended (exit {editor.returncode})")
        press_key_in(env, origin, SCAN_TEXT, "Escape")
        time.sleep(1.0)


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    began = time.monotonic()
    try:
        with Session("zan-e2e-escape-", "zan-escape-failed.png", EDITOR_AND_FAKE_LOGS) as session:
            folder = session.folder
            env, editor, fake = session.start_at_address(editor_path, fake_path)

            main_window = one_window(env, MAIN_TITLE, "main", START_S, editor)
            scan = one_window(env, SCAN_TITLE, "scan dialog (Connect)", START_S, editor)
            origin = dialog_origin(env, scan, SCAN_SIZE, "scan dialog")
            if wait_buttons_enabled(env, folder, origin, editor) is not None:
                press_key_in(env, origin, SCAN_TEXT, "Escape")
                wait_scan_closed(env, editor, "closing of the scan dialog on Escape")
            else:
                # Painted late: Escape is ignored until the scan is over.
                escape_until_closed(env, origin, editor)
            print("Escape closed the scan dialog")

            form = form_origin(env, folder, main_window)
            click_at(env, form, LINK_BUTTON)
            rest_pointer(env)
            one_window(env, SCAN_TITLE, "scan dialog after the connect button", DIALOG_S, editor)
            print("the connect button opened the scan dialog again")

            seen = connect_by_address(env, folder, editor)
            check(seen.main_window == main_window, f"the main window changed while connecting: {describe(env)}")
            session.wait_online(env, editor, main_window)
            frames = session.end_editor(editor, fake)
            codes = [c for c, _ in frame_codes(frames)]
            check(HELLO in codes, f"no hello (0x10) among the {len(codes)} frames zan-fakeproc received")
            print(f"connected by address after Escape; the fake received {len(codes)} frames")
    finally:
        print(f"ran {time.monotonic() - began:.1f} s")


def main():
    return script_main(__doc__, run, 2, "Escape left the scan dialog as Demo, and the connect button scanned again")


if __name__ == "__main__":
    sys.exit(main())
