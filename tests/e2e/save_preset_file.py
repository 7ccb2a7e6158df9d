#!/usr/bin/env python3
"""Saving the settings to a preset file and opening it again, as a user does
it, with real pointer and key events under a private X server: zan-fakeproc
listens on 127.0.0.1:9761 and the real program is connected to it through the
scan dialog's address dialog (connect_by_address in x11_session.py). The
pointer opens the File menu, the keys choose Save (Down twice, Enter); in the
editor's own save dialog (sdSavePreset, "Save As"), which has the keyboard in
its file name field, the user types a path in a fresh folder without an
extension and presses Enter. Checked: "<name>.prs" exists, is 1,060 bytes,
begins with the file header and ends with CR LF, and nothing else was
written. Then File > Open (Down once, Enter), the same path with its
extension and Enter: the load runs to its end (its progress window showed
and has closed, and the meters light; the fake holds each reply back 10 ms,
so that the load lasts long enough for it), no window but the main one stays
(no message window), the editor keeps running and its window looks as
before; the processor received the preset's 221 commands, starting with the
name the file holds, and the closing level request.

The places come from the window itself: the menu bar's "File" as its first
item, found by its text above the main window's form (found by colour).

Usage: save_preset_file.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the sandbox. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-save-file-*.png in the working folder.
"""

import os
import sys
import time

from x11_session import (EDITOR_AND_FAKE_LOGS, Session, check, check_main_alone, choose_file_item, describe,
                         form_origin, frame_codes, grab_screen, menu_bar_items, require_tools, script_main,
                         type_into_file_dialog, visible, wait_main_alone_lit, wait_main_still, wait_until,
                         window_geometry)

HEADER = b"*****ZANV010****"
FILE_SIZE = 1060
NAME_SIZE = 14
BASE_NAME = "hall"   # typed without its extension

PRESET_NAME, KEEPALIVE, LEVELS = 0x26, 0x12, 0x40
LOAD_COMMANDS = 221

FILE_ITEM = 0        # File, Link, Copy, ...
OPEN_DOWNS, SAVE_DOWNS = 1, 2   # the File menu: Open, Save, ...

# Limits: generous for a sanitizer build on a busy machine.
FILE_S = 20
LOAD_S = 120
REPLY_DELAY_MS = 10  # the fake's delay of each reply: the load lasts seconds, its progress window shows
SAME_LOOK = 0.05              # share of the main window's pixels allowed to differ (meters)


def wait_for_file(path, editor):
    deadline = time.monotonic() + FILE_S
    while not os.path.exists(path):
        check(editor.poll() is None, f"the editor ended (exit {editor.returncode}) before writing {path}")
        check(time.monotonic() < deadline, f"{os.path.basename(path)} not written within {FILE_S} s")
        time.sleep(0.2)


def check_file(path):
    """The saved file's bytes, checked."""
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) == FILE_SIZE, f"{os.path.basename(path)} has {len(data)} bytes, expected {FILE_SIZE}")
    check(data.startswith(HEADER), f"the file begins with {data[:16]!r}, expected {HEADER!r}")
    check(data.endswith(b"\r\n"), f"the file ends with {data[-2:]!r}, expected CR LF")
    return data


def window_region(width, rgb, place):
    x, y, w, h = place
    return b"".join(rgb[((y + row) * width + x) * 3:((y + row) * width + x + w) * 3] for row in range(h))


def changed_share(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]) / max(1, len(a) // 3)


def check_load(frames, name):
    """The file's load reached the processor: its name first, 221 commands, then the level request."""
    codes = frame_codes(frames)
    starts = [i for i, (code, _) in enumerate(codes) if code == PRESET_NAME]
    check(len(starts) == 1, f"{len(starts)} preset name commands (0x26) reached the fake, expected the load's one")
    check(codes[starts[0]][1] == name,
          f"the load sent the name {codes[starts[0]][1]!r}, the file holds {name!r}")
    load = [code for code, _ in codes[starts[0]:] if code != KEEPALIVE]
    commands = [code for code in load if code != LEVELS]
    check(len(commands) >= LOAD_COMMANDS,
          f"{len(commands)} commands from the preset name on, expected the load's {LOAD_COMMANDS}")
    check(load[LOAD_COMMANDS:LOAD_COMMANDS + 1] == [LEVELS],
          f"after the load's {LOAD_COMMANDS} commands came {load[LOAD_COMMANDS:LOAD_COMMANDS + 1]}, "
          f"expected the level request (0x40)")


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-save-", "zan-save-file-failed.png", EDITOR_AND_FAKE_LOGS) as session:
        folder = session.folder
        files = os.path.join(folder, "files")
        os.mkdir(files)
        env, editor, fake, window = session.start_program(editor_path, fake_path,
                                                          ["--reply-delay", str(REPLY_DELAY_MS)])
        origin = form_origin(env, folder, window)
        items = menu_bar_items(env, folder, window, origin)
        check(len(items) > FILE_ITEM, f"no items found on the menu bar: {items}")
        main_place = window_geometry(env, window)

        typed = os.path.join(files, BASE_NAME)
        saved = typed + ".prs"
        choose_file_item(env, editor, items[FILE_ITEM], SAVE_DOWNS)
        type_into_file_dialog(env, editor, "^Save As$", typed)
        wait_for_file(saved, editor)
        data = check_file(saved)
        check(os.listdir(files) == [os.path.basename(saved)], f"the folder holds {sorted(os.listdir(files))}")
        print(f"saved {os.path.basename(saved)}: {len(data)} bytes, name {data[16:16 + NAME_SIZE]!r}")

        wait_main_still(env, folder, window, "main window after the save", editor)
        width, _, before = grab_screen(env, folder, "zan-save-file-saved.png")

        choose_file_item(env, editor, items[FILE_ITEM], OPEN_DOWNS)
        type_into_file_dialog(env, editor, "^Open$", saved)
        opened = time.monotonic()
        # The load's progress window shows while its commands go out (0.1 s
        # into a load that lasts seconds); once it has closed, the level
        # reply after the last command ended it.
        wait_until("progress window", LOAD_S, lambda: visible(env, ".") != [window], editor)
        print(f"a window showed {time.monotonic() - opened:.1f} s after the file dialog closed: {describe(env)}")
        wait_main_alone_lit(env, folder, window, editor, "load", LOAD_S)
        print(f"the load was over {time.monotonic() - opened:.1f} s after the file dialog closed")
        wait_main_still(env, folder, window, "main window after the load", editor)
        check(editor.poll() is None, f"the editor ended (exit {editor.returncode}) after opening the file")
        check_main_alone(env, window)
        _, _, after = grab_screen(env, folder, "zan-save-file-opened.png")
        share = changed_share(window_region(width, before, main_place), window_region(width, after, main_place))
        check(share <= SAME_LOOK, f"{share:.1%} of the main window changed by opening the file just saved")
        print(f"the main window looks as before ({share:.1%} of its pixels differ)")
        check(os.listdir(files) == [os.path.basename(saved)], f"the folder holds {sorted(os.listdir(files))}")

        check_load(session.end_editor(editor, fake), data[16:16 + NAME_SIZE])
        print(f"opened it: {LOAD_COMMANDS} commands and the level request reached the processor")


def main():
    return script_main(__doc__, run, 2, "a preset file saved through the File menu and opened again")


if __name__ == "__main__":
    sys.exit(main())
