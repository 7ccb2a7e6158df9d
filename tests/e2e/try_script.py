#!/usr/bin/env python3
"""scripts/try.sh as a new user runs it, with real pointer and key events
under a private X server: it starts the editor and zan-fakeproc in one
sandbox of their own and tells in two lines how to reach the fake. As the
README says, the pointer presses "Set", types 127.0.0.1 into Setting ID,
presses its "Set" and then "Scaning": the editor connects to the fake and
reads it back, and the preset name at the foot of the main window no longer
looks as the editor's own "Default Preset" did. File > Exit and "OK" close
the editor; try.sh then ends with status 0, and no process it started, the
fake among them, is left.

Usage: try_script.py PATH/TO/scripts/try.sh BUILD_DIR

try.sh takes the editor and the fake from BUILD_DIR (ZAN_BUILD_DIR), which
must be built; its fake listens in the sandbox's own loopback, so the port
is not shared with the other scripts. Every wait has a limit.
Leaves zan-try-*.png in the working folder.
"""

import os
import subprocess
import sys
import time

from x11_session import (CONNECT_S, MAIN_TITLE, ONLINE_TAIL, READ_BACK_S, START_S, Failure, Session, check,
                         connect_by_address, describe, exit_by_menu, form_origin, grab_rgb, grab_screen, one_window,
                         region, require_tools, rest_pointer, screen_box, script_main, tool, wait_exit,
                         wait_read_back, wait_until)

PRESET_NAME = (114, 636, 130, 20)   # lbPstName in the preset bar, in the form
TEXT_DARK = 100                     # label text: every channel below this
TRY_START_S = 300                   # try.sh checks the packages and the build first
END_S = 30
FAR_DISPLAY, FAR_SPREAD, FAR_TRIES = 600, 300, 10


def session_processes(session_id):
    """(pid, argv) of the processes in the session, seen from here."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                argv = [a.decode(errors="replace") for a in f.read().split(b"\0") if a]
        except OSError:
            continue
        if int(fields[3]) == session_id:
            found.append((int(entry), argv))
    return found


def fakes(session_id):
    return [pid for pid, argv in session_processes(session_id) if argv and argv[0].endswith("/zan-fakeproc")]


def dark_pixels(rgb):
    return sum(1 for i in range(0, len(rgb), 3) if max(rgb[i:i + 3]) < TEXT_DARK)


def start_x_far(session):
    """The private X server on a display number far above those the other scripts' servers take.

    The editor reaches it from a network namespace of its own, by the
    socket's path alone; an X server looking for a free number may take
    that path over for a moment while it tries one that is in use."""
    base = FAR_DISPLAY + os.getpid() % FAR_SPREAD
    for number in range(base, base + FAR_TRIES):
        try:
            return session.start_x(f":{number}")
        except Failure:
            print(f"display :{number} is taken; trying the next")
    raise Failure(f"no free display from :{base} to :{base + FAR_TRIES - 1}")


def run(try_path, build_dir):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-try-", "zan-try-failed.png", [("try.log", "try.sh output")]) as session:
        folder = session.folder
        env = start_x_far(session)
        session.describe = lambda: f"visible windows: {describe(env)}"
        rest_pointer(env)
        log_path = os.path.join(folder, "try.log")
        try_env = dict(env, ZAN_BUILD_DIR=build_dir)
        with open(log_path, "wb") as log:
            script = session.spawn("try.sh", ["bash", try_path], program=True, env=try_env,
                                   cwd=folder, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True)

        window = one_window(env, MAIN_TITLE, "main", TRY_START_S, script)
        with open(log_path, errors="replace") as f:
            told = f.read()
        check("127.0.0.1" in told and "Setting ID" in told and "Scaning" in told,
              f"try.sh did not tell how to reach the fake:\n{told}")

        def painted_origin():
            try:
                return form_origin(env, folder, window)
            except Failure:
                return None

        origin = wait_until("painted main window", START_S, painted_origin, script)
        name_box = screen_box(origin, PRESET_NAME)

        def name_look():
            width, _, rgb = grab_rgb(env, folder)
            return region(width, rgb, name_box)

        def drawn_name():
            """The name's pixels once two looks in a row agree and hold text."""
            first, second = name_look(), name_look()
            return first if first == second and dark_pixels(first) else None

        offline = wait_until("the editor's own preset name drawn", START_S, drawn_name, script)
        check(fakes(script.pid), "no zan-fakeproc runs among try.sh's processes")

        seen = connect_by_address(env, folder, script, shot_prefix="zan-try")
        wait_until(f"main window title ending with {ONLINE_TAIL!r}", CONNECT_S,
                   lambda: tool(env, "xdotool", "getwindowname", seen.main_window).strip().endswith(ONLINE_TAIL),
                   script)
        wait_read_back(env, folder, window, script)
        online = wait_until("the fake's preset name", READ_BACK_S,
                            lambda: (lambda look: look if look and look != offline else None)(drawn_name()), script)
        check(dark_pixels(online) > 0, "the preset name is blank after the read-back")
        grab_screen(env, folder, "zan-try-online.png")
        print(f"the preset name changed from the editor's own ({dark_pixels(offline)} text pixels) to the fake's "
              f"({dark_pixels(online)})")

        exit_by_menu(env, folder, window, origin, script)
        code = wait_exit(script, END_S, "try.sh, the editor's exit confirmed,")
        check(code == 0, f"try.sh ended with exit code {code}")
        deadline = time.monotonic() + END_S
        while session_processes(script.pid) and time.monotonic() < deadline:
            time.sleep(0.2)
        left = session_processes(script.pid)
        check(not left, f"processes of try.sh left after the editor closed: {left}")
        print("the editor closed, try.sh ended and took the fake with it")


def main():
    return script_main(__doc__, run, 2, "tried through try.sh: the fake reached by address, read back, and gone "
                                        "with the editor")


if __name__ == "__main__":
    sys.exit(main())
