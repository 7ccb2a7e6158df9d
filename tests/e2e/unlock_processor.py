#!/usr/bin/env python3
"""Unlocking a locked processor as a user does it, with real key events
under a private X server: zan-fakeproc listens on 127.0.0.1:9761, locked
with the password 7319, and the real program is connected to it through the
scan dialog's address dialog (connect_by_address in x11_session.py). The
unlock dialog ("UnLock Setting") shows with the keyboard in its field: the
user types a wrong password, 1111, and presses Enter; the message window
says so and Enter closes it; the field is empty again, the user types 7319
and presses Enter. The dialog closes, the title shows the link and the
read-back runs to its end. The processor received both passwords in that
order, each once, and the preset flags request (0x22), the first of the
read-back, only after the right one.

Usage: unlock_processor.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the offline wrapper. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-unlock-*.png in the working folder.
"""

import sys

from x11_session import (CONNECT_S, DIALOG_S, EDITOR_AND_FAKE_LOGS, Session, check, check_main_alone, click_at,
                         describe, dialog_origin, frame_codes, grab_screen, one_window, require_tools, rest_pointer,
                         script_main, visible, wait_focus, wait_until, xdo)

PASS_SUBMIT, PRESET_FLAGS, READ_PARAM_BLOCK = 0x2D, 0x22, 0x27
PASSWORD, WRONG = "7319", "1111"
UNLOCK_TITLE, UNLOCK_SIZE = "^UnLock Setting$", (190, 148)
UNLOCK_FIELD = (40, 50, 110, 22)   # edName


def type_and_enter(env, text):
    xdo(env, "type", "--delay", 60, text)
    xdo(env, "key", "Return")


def check_wire(frames):
    codes = frame_codes(frames)
    submits = [(i, p) for i, (c, p) in enumerate(codes) if c == PASS_SUBMIT]
    expected = [bytes([0]) + WRONG.encode(), bytes([0]) + PASSWORD.encode()]
    check([p for _, p in submits] == expected,
          f"the passwords sent were {[list(p) for _, p in submits]}, expected {[list(p) for p in expected]}")
    flags = [i for i, (c, _) in enumerate(codes) if c == PRESET_FLAGS]
    check(flags and flags[0] > submits[1][0], "the preset flags were asked for before the right password")
    blocks = [p[0] for c, p in codes if c == READ_PARAM_BLOCK and p]
    check(blocks == list(range(22)), f"parameter block reads for {blocks}, expected 0 to 21 once each in order")


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-unlock-", "zan-unlock-failed.png", EDITOR_AND_FAKE_LOGS) as session:
        folder = session.folder
        env, editor, fake, window = session.start_connecting(editor_path, fake_path, ["--locked", PASSWORD])
        unlock = one_window(env, UNLOCK_TITLE, "unlock dialog", CONNECT_S, editor)
        wait_focus(env, unlock, "unlock dialog", editor)
        shown = set(visible(env, ""))
        type_and_enter(env, WRONG)

        # The message window has no name: among all visible windows it is the new one.
        message = wait_until("the wrong password's message window", DIALOG_S,
                             lambda: set(visible(env, "")) - shown, editor)
        check(len(message) == 1, f"{len(message)} new windows after the wrong password: {describe(env)}")
        message = message.pop()
        grab_screen(env, folder, "zan-unlock-wrong.png")
        wait_focus(env, message, "message window", editor)
        xdo(env, "key", "Return")
        wait_until("closing of the message window", DIALOG_S, lambda: message not in visible(env, ""), editor)
        check(visible(env, UNLOCK_TITLE) == [unlock], f"the unlock dialog went with the message: {describe(env)}")

        # Without a window manager nothing gives the keyboard back: the user clicks into the field.
        click_at(env, dialog_origin(env, unlock, UNLOCK_SIZE, "unlock dialog"), UNLOCK_FIELD)
        rest_pointer(env)
        wait_focus(env, unlock, "unlock dialog", editor)
        type_and_enter(env, PASSWORD)
        wait_until("closing of the unlock dialog", DIALOG_S, lambda: not visible(env, UNLOCK_TITLE), editor)
        session.wait_online(env, editor, window)
        check_main_alone(env, window)
        grab_screen(env, folder, "zan-unlock-online.png")

        check_wire(session.end_editor(editor, fake))
        print("unlocked: the wrong password refused, the right one let the read-back through")


def main():
    return script_main(__doc__, run, 2, "a locked processor unlocked after a wrong password")


if __name__ == "__main__":
    sys.exit(main())
