#!/usr/bin/env python3
"""The real program over its USB link, under a private X server: the
editor runs with the test library libzan-fakehid in front of hidapi
(LD_PRELOAD), which answers hidapi's calls from the fake processor's HID
device inside the editor's process and writes what it received into a
record file. The editor starts and its own scan dialog ("Connect") finds
the device, tried first when present: the dialog closes, the main window's
title ends with "Connected Port => USB" and the read-back completes (the
meters light). The pointer then mutes In A on the gain page: the fake
received that mute command, its frame written out in x11_session, once.

Usage: usb_link.py PATH/TO/zan-editor PATH/TO/libzan-fakehid.so

Uses no network port: it runs inside the sandbox. Every process is started
here and ended when its session closes, and every wait has a limit.
"""

import sys
import time

from x11_session import MUTE_IN_A, PORT_TAIL, Session, require_tools, script_main


def editor_env(env, library, record):
    """The editor's environment: the fake in front of hidapi, device ID 1, its record."""
    preload = library + (":" + env["LD_PRELOAD"] if env.get("LD_PRELOAD") else "")
    return dict(env, LD_PRELOAD=preload, ZAN_FAKEHID_ID="1", ZAN_FAKEHID_RECORD=record)


def run(editor_path, library_path):
    require_tools("Xvfb", "xdotool", "import")
    began = time.monotonic()
    try:
        with Session("zan-e2e-usb-", "zan-usb-failed.png", [("editor.log", "editor output")]) as session:
            env = session.open_screen()
            editor = session.start_editor(editor_path, editor_env(env, library_path, session.record_path()))

            window = session.wait_found(env, editor, PORT_TAIL + "USB")
            print(f"connected over USB and read back {time.monotonic() - began:.1f} s after the start")
            session.check_mute_received(env, editor, window, None, MUTE_IN_A)
    finally:
        print(f"ran {time.monotonic() - began:.1f} s")


def main():
    return script_main(__doc__, run, 2, "found on USB by the scan, read back, and In A's mute received")


if __name__ == "__main__":
    sys.exit(main())
