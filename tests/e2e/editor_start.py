#!/usr/bin/env python3
"""The editor as a user starts it: under a private X server (Xvfb), one window
titled "ZAN DSP Processor Editor V1.03" that stays up, a second copy that ends
at once without a window of its own, and a start page whose screenshot shows
the response graphs (black plot, green axes) and the level meters (their dim
segment colours).

Usage: editor_start.py PATH/TO/zan-editor

Every process is started here and ended when its session closes, and every
wait has a limit, so the test neither hangs nor leaves anything behind. The
editor's single-copy socket lives in XDG_RUNTIME_DIR (else in TMPDIR), both
pointing at private folders, so a copy the developer is running elsewhere is
never seen or disturbed; the socket is checked to be there, the user's alone.
Leaves the screenshot as zan-editor-start.png in the working folder.
"""

import os
import stat
import subprocess
import sys
import time

from x11_session import (Failure, Session, check, count_colours, grab_screen, require_tools, script_main, tool,
                         wait_exit, window_geometry)

TITLE = "ZAN DSP Processor Editor V1.03"
TITLE_REGEX = "^ZAN DSP Processor Editor V1\\.03$"

AXIS = (0, 140, 0)
PLOT_BACKGROUND = (0, 0, 0)
METER_DIM = {"maroon": (128, 0, 0), "olive": (128, 128, 0), "green": (0, 128, 0)}

# Limits: generous for a sanitizer build on a busy machine.
WINDOW_APPEAR_S = 60
ALIVE_S = 5
SECOND_COPY_EXIT_S = 20


def editor_windows(env, pattern=TITLE_REGEX):
    """Ids of the visible windows whose title matches."""
    return tool(env, "xdotool", "search", "--onlyvisible", "--name", pattern).split()


def wait_for_window(env, editor):
    deadline = time.monotonic() + WINDOW_APPEAR_S
    while time.monotonic() < deadline:
        check(editor.poll() is None, f"the editor ended before showing its window (exit {editor.returncode})")
        windows = editor_windows(env)
        if windows:
            return windows
        time.sleep(0.2)
    raise Failure(f"no window titled {TITLE!r} within {WINDOW_APPEAR_S} s")


def check_screenshot(env, window, folder):
    width, height, rgb = grab_screen(env, folder, "zan-editor-start.png")

    x, y, w, h = window_geometry(env, window)
    x, y = max(x, 0), max(y, 0)
    w, h = min(w, width - x), min(h, height - y)
    check(w >= 1000 and h >= 600, f"the window is {w} x {h}, smaller than its design size")
    # The start page: graphs in the upper part, the meter strips below.
    graphs = (x, y + h * 10 // 100, x + w, y + h * 46 // 100)
    strips = (x, y + h * 50 // 100, x + w, y + h * 86 // 100)

    area = (graphs[2] - graphs[0]) * (graphs[3] - graphs[1])
    counts = count_colours(width, rgb, graphs, [PLOT_BACKGROUND, AXIS])
    check(counts[PLOT_BACKGROUND] * 4 >= area,
          f"graph area: {counts[PLOT_BACKGROUND]} black plot pixels of {area}, expected a quarter at least")
    check(counts[AXIS] >= 300, f"graph area: {counts[AXIS]} pixels of the axis colour {AXIS}, expected 300 or more")

    counts = count_colours(width, rgb, strips, list(METER_DIM.values()))
    for name, colour in METER_DIM.items():
        check(counts[colour] >= 30,
              f"meter strips: {counts[colour]} pixels of the meters' {name} {colour}, expected 30 or more")


SOCKET = "zan-dsp-editor"


def check_own_socket(path):
    """The running copy's socket: there, not a link, the user's, closed to others."""
    try:
        info = os.lstat(path)
    except OSError as error:
        raise Failure(f"no single-copy socket at {path}: {error}")
    check(stat.S_ISSOCK(info.st_mode), f"{path} is not a socket")
    check(info.st_uid == os.geteuid(), f"{path} belongs to uid {info.st_uid}, not to the user")
    check(info.st_mode & 0o077 == 0, f"{path} is open to others (mode {info.st_mode & 0o777:o})")


def run(editor_path, plant=None):
    """plant(folder, env), when given, changes the environment before the first copy starts and
    returns (where the running copy's socket must lie, a check made at the end)."""
    require_tools("Xvfb", "xdotool", "import")
    with (Session("zan-e2e-", logs=[("editor.log", "editor output")]) as session,
          open(os.path.join(session.folder, "editor.log"), "wb") as log):
        folder = session.folder
        env = session.start_x()
        socket_path, check_at_end = (plant(folder, env) if plant
                                     else (os.path.join(env["XDG_RUNTIME_DIR"], SOCKET), None))
        editor = session.spawn("editor", [editor_path], env=env, stdout=log, stderr=subprocess.STDOUT)
        windows = wait_for_window(env, editor)
        shown_at = time.monotonic()
        check(len(windows) == 1, f"{len(windows)} windows titled {TITLE!r}, expected one")
        check_own_socket(socket_path)

        started = time.monotonic()
        second = session.spawn("second copy", [editor_path], env=env, stdout=log, stderr=subprocess.STDOUT)
        code = wait_exit(second, SECOND_COPY_EXIT_S, "the second copy")
        print(f"second copy ended after {time.monotonic() - started:.2f} s with exit code {code}")
        check(code == 0, f"the second copy ended with exit code {code}")
        windows = editor_windows(env, "ZAN DSP Processor Editor")
        check(len(windows) == 1, f"{len(windows)} windows with the program's title after the second copy")

        time.sleep(max(0.0, ALIVE_S - (time.monotonic() - shown_at)))
        check(editor.poll() is None, f"the editor ended within {ALIVE_S} s (exit {editor.returncode})")
        check(editor_windows(env) == windows, "the editor's window changed or went away")

        check_screenshot(env, windows[0], folder)
        if check_at_end:
            check_at_end()


def main():
    return script_main(__doc__, run, 1,
                       "one window, a second copy that ends at once, graphs and meters on the screenshot")


if __name__ == "__main__":
    sys.exit(main())
