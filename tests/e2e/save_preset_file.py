#!/usr/bin/env python3
"""Saving the settings to a preset file and opening it again, as a user does
it, with real pointer and key events under a private X server: the editor
(its test host) is connected to zan-fakeproc on a free loopback port. The
pointer opens the File menu and chooses Save; in the editor's own save dialog
(sdSavePreset, "Save As") the user types a path in a fresh folder without an
extension and presses Enter. Checked: "<name>.prs" exists, is 1,060 bytes,
begins with the file header and ends with CR LF, and nothing else was
written. Then File > Open, the same path with its extension and Enter: the
load runs to its end, no message window shows, no progress window stays, the
editor keeps running and its window looks as before; the processor received
the preset's 221 commands, starting with the name the file holds, and the
closing level request.

Usage: save_preset_file.py PATH/TO/zan-editor-e2e-host PATH/TO/zan-fakeproc

Every process is started here and ended when its session closes, and every
wait has a limit. Leaves zan-save-file-*.png in the working folder.
"""

import os
import sys
import time

from x11_session import (Failure, Session, check, click_centre, frame_codes, grab_screen, require_tools, script_main,
                         wait_window, xdo)

HEADER = b"*****ZANV010****"
FILE_SIZE = 1060
NAME_SIZE = 14
BASE_NAME = "hall"   # typed without its extension

PRESET_NAME, KEEPALIVE, LEVELS = 0x26, 0x12, 0x40
LOAD_COMMANDS = 221

# Limits: generous for a sanitizer build on a busy machine.
START_S = 60
REPORT_S = 30
FILE_S = 20
LOAD_S = 120
ENTER_TRIES = 3
ENTER_S = 4
SETTLE_S = 1.5
POINTER_REST = (1270, 1010)   # the bare root window, away from every control
SAME_LOOK = 0.05              # share of the main window's pixels allowed to differ (meters)


def choose_file_item(env, reports, menu_place, item):
    """File > item with the pointer."""
    click_centre(env, menu_place)
    reports.wait("shown File", REPORT_S)
    click_centre(env, reports.place("item " + item, REPORT_S))


def type_into_file_dialog(env, reports, dialog, title, text):
    """Types text into the dialog's file name field and presses Enter until the dialog closes."""
    reports.wait("shown " + dialog, REPORT_S)
    wait_window(env, title, REPORT_S)
    field = reports.place("field fileNameEdit", REPORT_S)
    click_centre(env, field)   # gives the dialog the keyboard, as a window manager would
    xdo(env, "key", "ctrl+a")
    xdo(env, "type", "--delay", 30, text)
    time.sleep(0.3)
    # A completion list still open takes the first Enter for itself.
    for attempt in range(1, ENTER_TRIES + 1):
        xdo(env, "key", "Return")
        try:
            reports.wait("hidden " + dialog, ENTER_S)
            return
        except Failure:
            if attempt == ENTER_TRIES:
                raise
    raise Failure(f"{dialog} stayed open")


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


def run(host_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-save-", "zan-save-file-failed.png", [("host.log", "host output")]) as session:
        folder = session.folder
        files = os.path.join(folder, "files")
        os.mkdir(files)
        env, host, fake, reports = session.start_editor(host_path, fake_path, POINTER_REST, START_S)
        menu = reports.place("menubar File", REPORT_S)
        main_place = reports.seen_place("shown fmMain")
        check(main_place is not None, "the host did not report its main window")

        typed = os.path.join(files, BASE_NAME)
        saved = typed + ".prs"
        choose_file_item(env, reports, menu, "Save")
        type_into_file_dialog(env, reports, "sdSavePreset", "^Save As$", typed)
        wait_for_file(saved, host)
        data = check_file(saved)
        check(os.listdir(files) == [os.path.basename(saved)], f"the folder holds {sorted(os.listdir(files))}")
        print(f"saved {os.path.basename(saved)}: {len(data)} bytes, name {data[16:16 + NAME_SIZE]!r}")

        xdo(env, "mousemove", *POINTER_REST)
        reports.drain(SETTLE_S)
        width, _, before = grab_screen(env, folder, "zan-save-file-saved.png")

        choose_file_item(env, reports, menu, "Open")
        type_into_file_dialog(env, reports, "odOpenPreset", "^Open$", saved)
        # One step per acknowledged command; the level reply after the last ends the load.
        reports.wait("progress", LOAD_S, lambda words: int(words[1]) >= LOAD_COMMANDS and words[2] == "idle")
        xdo(env, "mousemove", *POINTER_REST)
        reports.drain(SETTLE_S)
        check(host.poll() is None, f"the editor ended (exit {host.returncode}) after opening the file")
        shown = [line.split()[1] for line in reports.history if line.startswith("shown ")]
        check(not reports.ever_shown("fmInformation"), f"a message window showed; windows shown: {shown}")
        check(not reports.showing("fmProcess"), "the progress window stayed open")
        _, _, after = grab_screen(env, folder, "zan-save-file-opened.png")
        share = changed_share(window_region(width, before, main_place), window_region(width, after, main_place))
        check(share <= SAME_LOOK, f"{share:.1%} of the main window changed by opening the file just saved")
        print(f"the main window looks as before ({share:.1%} of its pixels differ)")
        check(os.listdir(files) == [os.path.basename(saved)], f"the folder holds {sorted(os.listdir(files))}")

        check_load(session.end_editor(host, fake), data[16:16 + NAME_SIZE])
        print(f"opened it: {LOAD_COMMANDS} commands and the level request reached the processor")


def main():
    return script_main(__doc__, run, 2, "a preset file saved through the File menu and opened again")


if __name__ == "__main__":
    sys.exit(main())
