#!/usr/bin/env python3
"""Storing the settings as a user preset, with real pointer and key events
under a private X server: zan-fakeproc listens on 127.0.0.1:9761 and the real
program is connected to it through the scan dialog's address dialog
(connect_by_address in x11_session.py). The pointer presses Store on the
preset bar and the store list ("Store Preset") opens; the keys choose its
row U03 (Ctrl+Home to the first row, Down twice, Enter); the name dialog
("Name") opens, the user types "Main" into its field and presses Enter.
Checked: both windows close; the preset bar's number and name change; the
store runs to its end, no window but the main one stays (no message, no
progress window) and the meters light again; the processor received the
name "Main" padded with blanks to 14 characters (0x26), then the store
command for user preset 3 (0x21 [3]), then the keep-alive and the level
request that follow a finished store (0x12, 0x40).

The places come from the window itself: the Store button and the preset
bar from the main window's fixed layout below its menu bar (found by colour),
the dialogs' places from their fixed layouts.

Usage: store_preset.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the sandbox. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-store-*.png in the working folder.
"""

import sys

from x11_session import (DIALOG_S, EDITOR_AND_FAKE_LOGS, NAME_TITLE, Session, check, check_main_alone, choose_list_row,
                         click_at, form_origin, frame_codes, grab_screen, preset_shown, require_tools, rest_pointer,
                         script_main, visible, wait_main_alone_lit, wait_still, wait_until, window_box, xdo)

PRESET_NAME, STORE_PRESET, KEEPALIVE, LEVELS = 0x26, 0x21, 0x12, 0x40
ROW = "U03"
USER_PRESET = 3
TYPED = "Main"

LIST_TITLE = "^Store Preset$"
NAME_FIELD = (66, 42, 178, 24)     # edName
STORE_BUTTON = (240, 7, 70, 26)    # bStore, in the preset bar

# Limits: generous for a sanitizer build on a busy machine.
STORE_S = 60


def check_store(frames):
    codes = frame_codes(frames)
    names = [i for i, (code, _) in enumerate(codes) if code == PRESET_NAME]
    stores = [i for i, (code, _) in enumerate(codes) if code == STORE_PRESET]
    check(len(names) == 1 and len(stores) == 1,
          f"{len(names)} preset name (0x26) and {len(stores)} store (0x21) commands reached the fake, expected one each")
    expected = TYPED.encode().ljust(14, b" ")
    check(codes[names[0]][1] == expected, f"the name sent was {codes[names[0]][1]!r}, expected {expected!r}")
    check(codes[stores[0]][1] == bytes([USER_PRESET]),
          f"the store command carried {list(codes[stores[0]][1])}, expected [{USER_PRESET}]")
    check(names[0] < stores[0], "the store command came before the name")
    after = [code for code, _ in codes[stores[0] + 1:]]
    check(after[:1] == [KEEPALIVE] and LEVELS in after,
          f"after the store command came {[hex(c) for c in after[:4]]}, expected the keep-alive (0x12) and then "
          "level requests (0x40) again")


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-store-", "zan-store-failed.png", EDITOR_AND_FAKE_LOGS) as session:
        folder = session.folder
        env, editor, fake, window = session.start_program(editor_path, fake_path)
        origin = form_origin(env, folder, window)
        shown_before = preset_shown(env, folder, window, origin)
        # The first key puts the list's cursor on the first row wherever it was.
        name, name_at = choose_list_row(env, folder, editor, window, origin, STORE_BUTTON, LIST_TITLE,
                                        ("ctrl+Home", "Down", "Down"), "zan-store-list.png")
        click_at(env, name_at, NAME_FIELD)
        rest_pointer(env)
        xdo(env, "key", "ctrl+a")
        xdo(env, "type", "--delay", 60, TYPED)
        wait_still(env, folder, window_box(env, name), "name dialog", editor)
        grab_screen(env, folder, "zan-store-name.png")
        xdo(env, "key", "Return")

        wait_until("closing of the name dialog and the store list", DIALOG_S,
                   lambda: not visible(env, NAME_TITLE) and not visible(env, LIST_TITLE), editor)
        # The store shows the new number and name and puts the meters out in
        # one go; they light again once it has ended and the levels come.
        wait_until("the preset bar's new number and name (the store begun)", STORE_S,
                   lambda: preset_shown(env, folder, window, origin) != shown_before, editor)
        wait_main_alone_lit(env, folder, window, editor, "store", STORE_S)
        check_main_alone(env, window)
        grab_screen(env, folder, "zan-store-done.png")

        check_store(session.end_editor(editor, fake))
        print(f"{ROW} stored: the name {TYPED!r} padded to 14, then the store command [{USER_PRESET}]; "
              "keep-alive and level requests after it")


def main():
    return script_main(__doc__, run, 2, f"user preset {ROW} stored as {TYPED!r} through the Store button")


if __name__ == "__main__":
    sys.exit(main())
