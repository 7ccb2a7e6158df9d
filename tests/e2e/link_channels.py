#!/usr/bin/env python3
"""Linking In B to In A with real pointer events under a private X server: the
editor (its test host) is connected to zan-fakeproc on a free loopback port.
The pointer mutes In A on the gain page, opens the Link dialog from the menu
bar, presses row In B's button in column In A and presses Set. Checked: the
dialog closes; the processor received the copy of In A onto In B (0x2A [0, 1])
and then In A's and In B's link words (0x3B [0, 3], 0x3B [1, 0]), then the
keep-alive whose acknowledgement starts the read-back (0x22 follows); after
the read-back the window shows In B muted like In A (the processor made the
copy) and In B's page button reads "B=A" (the processor keeps the words: the
captions are rebuilt from what was read back).

Usage: link_channels.py PATH/TO/zan-editor-e2e-host PATH/TO/zan-fakeproc

Every process is started here and ended when its session closes, and every
wait has a limit. Leaves zan-link-*.png in the working folder.
"""

import sys
import time

from x11_session import (Session, check, click_centre, frame_codes, grab_screen, require_tools, script_main,
                         wait_window, xdo)

MUTE, COPY_CHANNEL, LINK, KEEPALIVE, PRESET_FLAGS = 0x35, 0x2A, 0x3B, 0x12, 0x22

# Limits: generous for a sanitizer build on a busy machine.
START_S = 60
REPORT_S = 30
READ_BACK_S = 60
SETTLE_S = 1.5
POINTER_REST = (1270, 1010)   # the bare root window, away from every control



def check_wire(frames):
    codes = frame_codes(frames)

    def index(code, payload, after):
        for i, (c, p) in enumerate(codes):
            if i > after and c == code and p == bytes(payload):
                return i
        return None

    order = [(MUTE, [0, 1]), (COPY_CHANNEL, [0, 1]), (LINK, [0, 3]), (LINK, [1, 0]), (KEEPALIVE, []),
             (PRESET_FLAGS, [])]
    at = -1
    for code, payload in order:
        at = index(code, payload, at)
        if at is None:
            seen = [(hex(c), list(p)) for c, p in codes if c in (MUTE, COPY_CHANNEL, LINK, KEEPALIVE, PRESET_FLAGS)]
            check(False, f"expected mute, copy, two link words, keep-alive, read-back in order; got {seen}")
    copies = [p for c, p in codes if c == COPY_CHANNEL]
    links = [p for c, p in codes if c == LINK]
    check(len(copies) == 1 and len(links) == 2,
          f"{len(copies)} copies and {len(links)} link words reached the fake, expected 1 and 2")


def run(host_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-link-", "zan-link-failed.png", [("host.log", "host output")]) as session:
        folder = session.folder
        env, host, fake, reports = session.start_editor(host_path, fake_path, POINTER_REST, START_S)
        mute_a = reports.place("rzbMuteBackupInA", REPORT_S)
        link_item = reports.place("menubar Link", REPORT_S)
        reports.wait("caption rzbMenuInB", REPORT_S, lambda words: words[2] == "InB")

        click_centre(env, mute_a)
        reports.wait("down rzbMuteBackupInA", REPORT_S, lambda words: words[2] == "1")

        click_centre(env, link_item)
        reports.wait("shown fmLinkSel", REPORT_S)
        wait_window(env, "^Link Selection$", REPORT_S)
        b_follows_a = reports.place("button rzbBLinkInA", REPORT_S)
        set_button = reports.seen_place("button bnSet")
        check(set_button is not None, "the dialog reported no Set button")
        time.sleep(0.3)
        click_centre(env, b_follows_a)
        time.sleep(0.3)
        grab_screen(env, folder, "zan-link-dialog.png")
        click_centre(env, set_button)
        reports.wait("hidden fmLinkSel", REPORT_S)

        # In B's mute goes down only when the read-back shows the processor's copy.
        reports.wait("down rzbMuteBackupInB", READ_BACK_S, lambda words: words[2] == "1")
        xdo(env, "mousemove", *POINTER_REST)
        reports.drain(SETTLE_S)
        check(host.poll() is None, f"the editor ended (exit {host.returncode}) after the link change")
        captions = [line.split()[2] for line in reports.history if line.startswith("caption rzbMenuInB ")]
        check(captions and captions[-1] == "B=A", f"In B's page button read {captions}, expected B=A last")
        check(not reports.showing("fmLinkSel"), "the link dialog stayed open")
        check(not reports.ever_shown("fmInformation"), "a message window showed")
        grab_screen(env, folder, "zan-link-done.png")

        check_wire(session.end_editor(host, fake))
        print("In B follows In A: copy and link words reached the fake, read back as B=A with In A's mute")


def main():
    return script_main(__doc__, run, 2, "In B linked to In A through the Link dialog, on the wire and on the screen")


if __name__ == "__main__":
    sys.exit(main())
