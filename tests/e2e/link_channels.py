#!/usr/bin/env python3
"""Linking In B to In A with real pointer events under a private X server:
zan-fakeproc listens on 127.0.0.1:9761 and the real program is connected to
it through the scan dialog's address dialog (connect_by_address in
x11_session.py). The pointer mutes In A on the gain page, opens the Link
dialog ("Link Selection") from the menu bar, presses row In B's button in
column In A and presses Set. Checked: the dialog closes; the processor
received the copy of In A onto In B (0x2A [0, 1]) and then In A's and In B's
link words (0x3B [0, 3], 0x3B [1, 0]), then the keep-alive whose
acknowledgement starts the read-back (0x22 follows); after the read-back the
window shows In B's mute button down like In A's (the processor made the
copy), In B's page button with another caption than before ("B=A": the
captions are rebuilt from the words read back) and In C's as it was, and no
window but the main one.

The places come from the window itself: the gain page's mute buttons and
the page buttons from the main window's fixed layout below its menu bar
(found by colour), the menu bar's "Link" as its second item (by its text),
the dialog's buttons from its fixed layout.

Usage: link_channels.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the sandbox. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-link-*.png in the working folder.
"""

import sys

from x11_session import (DIALOG_S, EDITOR_AND_FAKE_LOGS, MUTE_DOWN_SHARE, READ_BACK_S, Session, check, check_main_alone,
                         click_at, click_point, dialog_origin, form_origin, frame_codes, grab_rgb, grab_screen,
                         menu_bar_items, mute_button, mute_down_share, one_window, page_button, region, require_tools,
                         rest_pointer, screen_box, script_main, visible, wait_main_still, wait_still, wait_until,
                         window_box, window_geometry)

MUTE, COPY_CHANNEL, LINK, KEEPALIVE, PRESET_FLAGS = 0x35, 0x2A, 0x3B, 0x12, 0x22

LINK_ITEM = 1   # File, Link, Copy, ...
LINK_TITLE = "^Link Selection$"
LINK_SIZE = (987, 344)
# In the Link dialog: the input grid at (700, 10), row In B's box at (4, 59)
# in it, the row's first button (column In A) at (6, 2) in the box.
B_FOLLOWS_A = (700 + 4 + 6, 10 + 59 + 2, 60, 26)   # rzbBLinkInA
LINK_SET = (330, 302, 90, 30)                       # bnSet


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


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-link-", "zan-link-failed.png", EDITOR_AND_FAKE_LOGS) as session:
        folder = session.folder
        env, editor, fake, window = session.start_program(editor_path, fake_path)
        origin = form_origin(env, folder, window)
        size = window_geometry(env, window)[2:]
        boxes = {name: screen_box(origin, rect) for name, rect in
                 [("mute A", mute_button(size, 0)), ("mute B", mute_button(size, 1)),
                  ("page B", page_button("InB")), ("page C", page_button("InC"))]}

        def look():
            width, _, rgb = grab_rgb(env, folder)
            return {name: region(width, rgb, box) for name, box in boxes.items()}

        before = look()
        check(before["mute A"] == before["mute B"], "In A's and In B's mute buttons differ before any press")

        click_at(env, origin, mute_button(size, 0))
        rest_pointer(env)
        wait_until("In A's mute button down, lit red", DIALOG_S,
                   lambda: mute_down_share(look()["mute A"]) >= MUTE_DOWN_SHARE, editor)

        items = menu_bar_items(env, folder, window, origin)
        check(len(items) > LINK_ITEM, f"{len(items)} items found on the menu bar: {items}")
        click_point(env, items[LINK_ITEM])
        dialog = one_window(env, LINK_TITLE, "Link dialog", DIALOG_S, editor)
        dialog_at = dialog_origin(env, dialog, LINK_SIZE, "Link dialog")
        dialog_box = window_box(env, dialog)
        shown = wait_still(env, folder, dialog_box, "Link dialog", editor)
        click_at(env, dialog_at, B_FOLLOWS_A)
        rest_pointer(env)
        wait_until("In B's row in the Link dialog pressed", DIALOG_S,
                   lambda: (lambda width, _, rgb: region(width, rgb, dialog_box))(*grab_rgb(env, folder)) != shown,
                   editor)
        wait_still(env, folder, dialog_box, "Link dialog", editor)
        grab_screen(env, folder, "zan-link-dialog.png")
        click_at(env, dialog_at, LINK_SET)
        rest_pointer(env)
        wait_until("closing of the Link dialog after its Set", DIALOG_S, lambda: not visible(env, LINK_TITLE),
                   editor)

        # In B's mute goes down only when the read-back shows the processor's copy.
        wait_until("In B's mute button down like In A's (the read-back of the copy)", READ_BACK_S,
                   lambda: (lambda now: now["mute B"] == now["mute A"])(look()), editor)
        wait_main_still(env, folder, window, "main window after the read-back", editor)
        after = look()
        check(editor.poll() is None, f"the editor ended (exit {editor.returncode}) after the link change")
        check(after["mute B"] == after["mute A"] != before["mute A"], "In B's mute button did not stay down")
        check(after["page B"] != before["page B"], "In B's page button kept its caption")
        check(after["page C"] == before["page C"], "In C's page button changed")
        check_main_alone(env, window)
        grab_screen(env, folder, "zan-link-done.png")

        check_wire(session.end_editor(editor, fake))
        print("In B follows In A: copy and link words reached the fake, read back with In A's mute and a new caption")


def main():
    return script_main(__doc__, run, 2, "In B linked to In A through the Link dialog, on the wire and on the screen")


if __name__ == "__main__":
    sys.exit(main())
