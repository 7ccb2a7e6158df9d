#!/usr/bin/env python3
"""Recalling a stored preset as a user does it, with real pointer and key
events under a private X server: zan-fakeproc listens on 127.0.0.1:9761 and
the real program is connected to it through the scan dialog's address
dialog (connect_by_address in x11_session.py). Recall, in the preset bar,
opens the recall list ("Recall Preset"); a click on its heading gives it the
keyboard, Ctrl+Home, Down and Down put its cursor on U02 (the list begins
with F00) and Enter opens the name dialog, whose OK has the keyboard: Enter
recalls. The preset bar shows the new number, the read-back runs to its end
(the meters light, the main window alone). The processor received the
recall command [2] once, then the 22 parameter block reads in order.

Usage: recall_preset.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the offline wrapper. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-recall-*.png in the working folder.
"""

import sys

from x11_session import (DIALOG_S, EDITOR_AND_FAKE_LOGS, NAME_TITLE, Session, check, check_main_alone, choose_list_row,
                         form_origin, frame_codes, grab_screen, preset_shown, require_tools, script_main, visible,
                         wait_main_alone_lit, wait_until, xdo)

RECALL_PRESET, READ_PARAM_BLOCK = 0x20, 0x27
USER_PRESET, ROW = 2, "U02"
LIST_TITLE = "^Recall Preset$"
RECALL_BUTTON = (316, 7, 70, 26)   # bRecall, in the preset bar
PARAM_BLOCKS = 22

# Limits: generous for a sanitizer build on a busy machine.
RECALL_S = 60
REPLY_DELAY_MS = 10   # the recall's read-back lasts long enough to be seen


def check_wire(frames):
    codes = frame_codes(frames)
    recalls = [i for i, (code, _) in enumerate(codes) if code == RECALL_PRESET]
    check(len(recalls) == 1, f"{len(recalls)} recall commands (0x20) reached the fake, expected one")
    check(codes[recalls[0]][1] == bytes([USER_PRESET]),
          f"the recall command carried {list(codes[recalls[0]][1])}, expected [{USER_PRESET}]")
    blocks = [p[0] for c, p in codes[recalls[0] + 1:] if c == READ_PARAM_BLOCK and p]
    check(blocks == list(range(PARAM_BLOCKS)),
          f"after the recall: block reads {blocks}, expected 0 to {PARAM_BLOCKS - 1} once each in order")


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-recall-", "zan-recall-failed.png", EDITOR_AND_FAKE_LOGS) as session:
        folder = session.folder
        env, editor, fake, window = session.start_program(editor_path, fake_path,
                                                          ["--reply-delay", str(REPLY_DELAY_MS)])
        origin = form_origin(env, folder, window)
        shown_before = preset_shown(env, folder, window, origin)
        # The first key puts the list's cursor on the first row wherever it was.
        choose_list_row(env, folder, editor, window, origin, RECALL_BUTTON, LIST_TITLE,
                        ("ctrl+Home", "Down", "Down"), "zan-recall-list.png")
        xdo(env, "key", "Return")

        wait_until("closing of the name dialog and the recall list", DIALOG_S,
                   lambda: not visible(env, NAME_TITLE) and not visible(env, LIST_TITLE), editor)
        wait_until("the preset bar's new number", RECALL_S,
                   lambda: preset_shown(env, folder, window, origin) != shown_before, editor)
        # The read-back's progress window closes and the levels come again once it is over.
        wait_main_alone_lit(env, folder, window, editor, "recall", RECALL_S)
        grab_screen(env, folder, "zan-recall-done.png")
        check_main_alone(env, window)

        check_wire(session.end_editor(editor, fake))
        print(f"{ROW} recalled: the recall command [{USER_PRESET}], then the {PARAM_BLOCKS} blocks read back")


def main():
    return script_main(__doc__, run, 2, f"user preset {ROW} recalled through the Recall button")


if __name__ == "__main__":
    sys.exit(main())
