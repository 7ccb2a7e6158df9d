#!/usr/bin/env python3
"""A pulled USB cable is one event, under a private X server: the editor
runs with libzan-fakehid in front of hidapi (LD_PRELOAD, as in usb_link.py),
its own scan finds the device and the read-back completes. Then the cable is
pulled (the library's unplug file appears): the read that fails and the
regular enumeration that misses the device end in one scan dialog
("Connect"), the only new window while both are over and after, with no
read error message beside it; the main window's title no longer names the
USB link.

Usage: usb_unplugged.py PATH/TO/zan-editor PATH/TO/libzan-fakehid.so

Leaves zan-usb-pull-broken.png in the working folder. Uses no network port: it runs inside the sandbox. Every process is started
here and ended when its session closes, and every wait has a limit.
"""

import os
import sys
import time

from usb_link import editor_env
from x11_session import (PORT_TAIL, SCAN_TITLE, Session, check, describe, grab_screen,
                         require_tools, script_main, tool, visible)

PULLED_S = 20   # the unplug timer is 300 ms; generous for a sanitizer build on a busy machine
WATCH_S = 3     # beyond the next regular enumeration (1 s) and the unplug timer
LOOK_S = 0.05   # a message the scan dialog covers at once is still seen


def run(editor_path, library_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-usb-pull-", "zan-usb-pull-failed.png", [("editor.log", "editor output")]) as session:
        env = session.open_screen()
        unplug = os.path.join(session.folder, "unplugged")
        editor = session.start_editor(editor_path,
                                      dict(editor_env(env, library_path, session.record_path()),
                                           ZAN_FAKEHID_UNPLUG=unplug))
        window = session.wait_found(env, editor, PORT_TAIL + "USB")
        before = set(visible(env, ""))

        open(unplug, "w").close()
        pulled = time.monotonic()
        broken, watched = None, None
        while watched is None or time.monotonic() < watched:
            check(editor.poll() is None, f"the editor ended (exit {editor.returncode}) after the pull")
            check(broken is not None or time.monotonic() < pulled + PULLED_S,
                  f"no scan dialog within {PULLED_S} s of the pull")
            new = set(visible(env, "")) - before
            scans = set(visible(env, SCAN_TITLE))
            check(new <= scans and len(scans) <= 1 and (broken is None or scans == {broken}),
                  f"new windows {sorted(new)} where one scan dialog alone may show: {describe(env)}")
            if broken is None and scans:
                broken = scans.pop()
                watched = time.monotonic() + WATCH_S
                print(f"scan dialog shown {time.monotonic() - pulled:.1f} s after the pull")
            time.sleep(LOOK_S)
        grab_screen(env, session.folder, "zan-usb-pull-broken.png")
        print(f"the scan dialog alone for {WATCH_S} s, no message beside it")
        title = tool(env, "xdotool", "getwindowname", window).strip()
        check(not title.endswith(PORT_TAIL + "USB"), f"the main window's title still names the link: {title!r}")
        session.end_editor(editor)


def main():
    return script_main(__doc__, run, 2, "a pulled USB cable gives one scan dialog and no read error")


if __name__ == "__main__":
    sys.exit(main())
