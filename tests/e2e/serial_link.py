#!/usr/bin/env python3
"""The real program over its serial link, under a private X server:
zan-fakeproc serves a pseudo-terminal through the link ttyFAKE0 in the
script's folder, and the editor is told of that port in ZAN_SERIAL_PORTS,
as the system's port listing never shows a pseudo-terminal. The editor
starts and its own scan dialog ("Connect") finds the fake: the factory
address fails inside the sandbox, then the serial ports are tried. The
dialog closes, the main window's title ends with "Connected Port =>
ttyFAKE0" and the read-back completes (the meters light). The pointer then
mutes In A on the gain page: the fake received that mute command, its frame
written out in x11_session, once.

Usage: serial_link.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Uses no network port, and needs no route to the factory address: it runs
inside the sandbox. Every process is started here and ended when its
session closes, and every wait has a limit.
"""

import os
import sys
import time

from x11_session import EDITOR_AND_FAKE_LOGS, MUTE_IN_A, PORT_TAIL, Session, require_tools, script_main

LINK_NAME = "ttyFAKE0"


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    began = time.monotonic()
    try:
        with Session("zan-e2e-serial-", "zan-serial-failed.png", EDITOR_AND_FAKE_LOGS) as session:
            env = session.open_screen()
            link = os.path.join(session.folder, LINK_NAME)
            fake, announced = session.start_fake(fake_path, ["--pty", link])
            print(f"zan-fakeproc: {announced}")
            editor = session.start_editor(editor_path, dict(env, ZAN_SERIAL_PORTS=link))

            window = session.wait_found(env, editor, PORT_TAIL + LINK_NAME)
            print(f"connected over {LINK_NAME} and read back {time.monotonic() - began:.1f} s after the start")
            session.check_mute_received(env, editor, window, fake, MUTE_IN_A)
    finally:
        print(f"ran {time.monotonic() - began:.1f} s")


def main():
    return script_main(__doc__, run, 2, "found on the pseudo-terminal by the scan, read back, and In A's mute received")


if __name__ == "__main__":
    sys.exit(main())
