#!/usr/bin/env python3
"""Storing the settings as a user preset, with real pointer and key events
under a private X server: the editor (its test host) is connected to
zan-fakeproc on a free loopback port. The pointer presses Store on the
preset bar, the store list ("Store Preset") opens, the pointer chooses its
row U03, the name dialog opens with the row's name selected, the user types
"Main" and presses Enter. Checked: both windows close, the store runs to its
end without a message window, and the processor received the name "Main"
padded with blanks to 14 characters (0x26) and then the store command for
user preset 3 (0x21 [3]).

Usage: store_preset.py PATH/TO/zan-editor-e2e-host PATH/TO/zan-fakeproc

Every process is started here and ended when its session closes, and every
wait has a limit. Leaves zan-store-*.png in the working folder.
"""

import sys
import time

from x11_session import (Session, check, click_centre, frame_codes, grab_screen, require_tools, script_main,
                         wait_window, xdo)

PRESET_NAME, STORE_PRESET = 0x26, 0x21
ROW = "U03"
USER_PRESET = 3
TYPED = "Main"
STORE_STEPS = 2   # the name's acknowledgement, then the store's

# Limits: generous for a sanitizer build on a busy machine.
START_S = 60
REPORT_S = 30
STORE_S = 60
SETTLE_S = 1.5
POINTER_REST = (1270, 1010)   # the bare root window, away from every control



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


def run(host_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-store-", "zan-store-failed.png", [("host.log", "host output")]) as session:
        folder = session.folder
        env, host, fake, reports = session.start_editor(host_path, fake_path, POINTER_REST, START_S)
        store_button = reports.place("bStore", REPORT_S)

        click_centre(env, store_button)
        reports.wait("shown fmStorePreset", REPORT_S)
        wait_window(env, "^Store Preset$", REPORT_S)
        row = reports.place("row " + ROW, REPORT_S)
        time.sleep(0.3)
        grab_screen(env, folder, "zan-store-list.png")

        click_centre(env, row)
        reports.wait("shown fmStoreName", REPORT_S)
        wait_window(env, "^Name$", REPORT_S)
        reports.place("field edName", REPORT_S)   # laid out: the window has taken the keyboard by now
        time.sleep(0.3)
        xdo(env, "type", "--delay", 60, TYPED)
        time.sleep(0.3)
        grab_screen(env, folder, "zan-store-name.png")
        xdo(env, "key", "Return")

        reports.wait("hidden fmStoreName", REPORT_S)
        if reports.showing("fmStorePreset"):
            reports.wait("hidden fmStorePreset", REPORT_S)
        reports.wait("progress", STORE_S, lambda words: int(words[1]) == STORE_STEPS and words[2] == "idle")
        xdo(env, "mousemove", *POINTER_REST)
        reports.drain(SETTLE_S)
        check(host.poll() is None, f"the editor ended (exit {host.returncode}) after the store")
        shown = [line.split()[1] for line in reports.history if line.startswith("shown ")]
        check(not reports.ever_shown("fmInformation"), f"a message window showed; windows shown: {shown}")
        for window in ("fmStoreName", "fmStorePreset", "fmProcess"):
            check(not reports.showing(window), f"{window} stayed open")
        grab_screen(env, folder, "zan-store-done.png")

        check_store(session.end_editor(host, fake))
        print(f"{ROW} stored: the name {TYPED!r} padded to 14, then the store command [{USER_PRESET}]")


def main():
    return script_main(__doc__, run, 2, f"user preset {ROW} stored as {TYPED!r} through the Store button")


if __name__ == "__main__":
    sys.exit(main())
