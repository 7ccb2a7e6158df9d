#!/usr/bin/env python3
"""File > Save over an existing preset file when the file cannot be written
whole, as a user meets it on a nearly full disk or USB stick, with real
pointer and key events under a private X server. The real program runs with
its files limited to 1,024 bytes (RLIMIT_FSIZE, SIGXFSZ ignored) and is
connected to zan-fakeproc on 127.0.0.1:9761 through the scan dialog's address
dialog (connect_by_address in x11_session.py). The folder holds "x.prs" of
3,000 bytes of other content. The pointer opens the File menu, the keys
choose Save (Down twice, Enter); in the save dialog ("Save As") the user
types the folder's "x" and presses Enter, and answers the question about
replacing x.prs with Yes (Alt+Y). Checked: a message window shows over the
main window; x.prs is unchanged byte for byte and nothing else is in the
folder; Enter closes the message and the editor keeps running.

Usage: save_over_full_file.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the sandbox. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-save-full-*.png in the working folder.
"""

import os
import shlex
import stat
import sys

from x11_session import (DIALOG_S, EDITOR_AND_FAKE_LOGS, ENTER_S, Failure, Session, check, check_main_alone,
                         choose_file_item, describe, form_origin, grab_screen, menu_bar_items, require_tools,
                         one_window, script_main, visible, wait_focus, wait_until, xdo)

FILE_LIMIT_KB = 1            # bash's ulimit -f counts 1,024-byte blocks
OLD_SIZE = 3000
FILE_ITEM = 0                # File, Link, Copy, ...
SAVE_DOWNS = 2               # the File menu: Open, Save, ...
SAVE_TITLE = "^Save As$"     # the save dialog, and the question about replacing a file


def limited_editor(folder, editor_path):
    """A starter of the editor whose files cannot grow past FILE_LIMIT_KB."""
    path = os.path.join(folder, "limited-editor")
    with open(path, "w") as f:
        f.write(f"#!/bin/bash\ntrap '' XFSZ\nulimit -f {FILE_LIMIT_KB}\nexec {shlex.quote(editor_path)}\n")
    os.chmod(path, stat.S_IRWXU)
    return path


def answer_replace(env, editor, dialog):
    """Enter in the save dialog until the question about replacing shows (a completion list of the
    name field may take an Enter first), then Yes."""
    def question():
        return [w for w in visible(env, SAVE_TITLE) if w != dialog]

    def press():
        if not question():
            xdo(env, "key", "Return")
            try:
                wait_until("the question about replacing x.prs", ENTER_S, question, editor)
            except Failure:
                return []
        return question()

    asked = wait_until("the question about replacing x.prs", DIALOG_S, press, editor)
    check(len(asked) == 1, f"{len(asked)} questions about replacing x.prs: {describe(env)}")
    wait_focus(env, asked[0], "question about replacing", editor)
    xdo(env, "key", "alt+y")


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-save-full-", "zan-save-full-failed.png", EDITOR_AND_FAKE_LOGS) as session:
        folder = session.folder
        files = os.path.join(folder, "files")
        os.mkdir(files)
        old_path = os.path.join(files, "x.prs")
        old = bytes((i * 7 + 3) % 256 for i in range(OLD_SIZE))
        with open(old_path, "wb") as f:
            f.write(old)

        env, editor, fake, window = session.start_program(limited_editor(folder, editor_path), fake_path)
        origin = form_origin(env, folder, window)
        items = menu_bar_items(env, folder, window, origin)
        check(len(items) > FILE_ITEM, f"no items found on the menu bar: {items}")

        shown = set(visible(env, ""))
        choose_file_item(env, editor, items[FILE_ITEM], SAVE_DOWNS)
        dialog = one_window(env, SAVE_TITLE, "save dialog", DIALOG_S, editor)
        wait_focus(env, dialog, "save dialog", editor)
        xdo(env, "key", "ctrl+a")
        xdo(env, "type", "--delay", 30, os.path.join(files, "x"))
        answer_replace(env, editor, dialog)
        wait_until("closing of the save dialog", DIALOG_S, lambda: not visible(env, SAVE_TITLE), editor)

        # The message window has no name: among all visible windows it is the new one.
        message = wait_until("the save's message window", DIALOG_S,
                             lambda: sorted(set(visible(env, "")) - shown), editor)
        check(len(message) == 1, f"{len(message)} new windows after the save: {describe(env)}")
        grab_screen(env, folder, "zan-save-full-message.png")
        with open(old_path, "rb") as f:
            kept = f.read()
        check(kept == old, f"x.prs changed: {len(kept)} bytes, {'same' if kept[:len(old)] == old else 'other'} start")
        check(os.listdir(files) == ["x.prs"], f"the folder holds {sorted(os.listdir(files))}")
        print(f"x.prs kept its {len(old)} bytes, nothing beside it, and a message showed")

        wait_focus(env, message[0], "message window", editor)
        xdo(env, "key", "Return")
        wait_until("closing of the message window", DIALOG_S, lambda: message[0] not in visible(env, ""), editor)
        check(editor.poll() is None, f"the editor ended (exit {editor.returncode}) after the failed save")
        check_main_alone(env, window)
        session.end_editor(editor, fake)


def main():
    return script_main(__doc__, run, 2, "a preset file save that cannot finish leaves the old file whole")


if __name__ == "__main__":
    sys.exit(main())
