#!/usr/bin/env python3
"""The editor as a user starts it: under a private X server (Xvfb), one window
titled "ZAN DSP Processor Editor V1.03" that stays up, a second copy that ends
at once without a window of its own, and a start page whose screenshot shows
the response graphs (black plot, green axes) and the level meters (their dim
segment colours).

Usage: editor_start.py PATH/TO/zan-editor

Every process is started here and ended in the `finally` blocks, and every
wait has a limit, so the test neither hangs nor leaves anything behind. The
editor's single-copy socket lives in TMPDIR, which points at a private folder,
so a copy the developer is running elsewhere is never seen or disturbed.
Leaves the screenshot as zan-editor-start.png in the working folder.
"""

import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TITLE = "ZAN DSP Processor Editor V1.03"
TITLE_REGEX = "^ZAN DSP Processor Editor V1\\.03$"

AXIS = (0, 140, 0)
PLOT_BACKGROUND = (0, 0, 0)
METER_DIM = {"maroon": (128, 0, 0), "olive": (128, 128, 0), "green": (0, 128, 0)}

# Limits: generous for a sanitizer build on a busy machine.
XVFB_START_S = 20
WINDOW_APPEAR_S = 60
ALIVE_S = 5
SECOND_COPY_EXIT_S = 20
TOOL_S = 20


class Failure(Exception):
    pass


def die_with_parent():
    """Runs in each child before exec: the kernel kills it if this script dies."""
    try:
        import ctypes
        ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def stop(process, name):
    """Ends a child: SIGTERM, then SIGKILL after 5 s."""
    if process is None or process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        print(f"{name} ignored SIGTERM; killing it", file=sys.stderr)
        process.kill()
        process.wait(timeout=5)


def start_xvfb():
    """Starts Xvfb on a free display it picks itself; returns (process, display)."""
    read_end, write_end = os.pipe()
    try:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
    finally:
        os.close(write_end)
    try:
        number = b""
        deadline = time.monotonic() + XVFB_START_S
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            check(left > 0 and xvfb.poll() is None, "Xvfb did not start")
            ready, _, _ = select.select([read_end], [], [], left)
            if ready:
                chunk = os.read(read_end, 16)
                check(chunk, "Xvfb closed its display pipe without a number")
                number += chunk
    except BaseException:
        stop(xvfb, "Xvfb")
        raise
    finally:
        os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def tool(env, *args):
    result = subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=TOOL_S)
    return result.stdout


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


def window_geometry(env, window):
    values = {}
    for line in tool(env, "xdotool", "getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def read_ppm(path):
    """(width, height, rgb bytes) of a binary PPM with 8-bit samples."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    check(fields[0] == b"P6" and fields[3] == b"255", "the screenshot is not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def write_png(path, width, height, rgb):
    rows = b"".join(b"\x00" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
        f.write(chunk(b"IEND", b""))


def count_colours(width, rgb, box, colours):
    """Pixels of each colour inside box = (left, top, right, bottom)."""
    wanted = {bytes(c): c for c in colours}
    counts = {c: 0 for c in colours}
    left, top, right, bottom = box
    for y in range(top, bottom):
        row = rgb[(y * width + left) * 3:(y * width + right) * 3]
        for x in range(0, len(row), 3):
            colour = wanted.get(row[x:x + 3])
            if colour is not None:
                counts[colour] += 1
    return counts


def check_screenshot(env, window, folder):
    shot = os.path.join(folder, "start.ppm")
    subprocess.run(["import", "-display", env["DISPLAY"], "-window", "root", "-depth", "8", "ppm:" + shot],
                   env=env, check=True, timeout=TOOL_S, capture_output=True)
    width, height, rgb = read_ppm(shot)
    write_png("zan-editor-start.png", width, height, rgb)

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


def run(editor_path):
    for program in ("Xvfb", "xdotool", "import"):
        check(shutil.which(program), f"{program} is missing (scripts/setup.sh installs it)")
    folder = tempfile.mkdtemp(prefix="zan-e2e-")
    xvfb = editor = second = None
    try:
        xvfb, display = start_xvfb()
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", TMPDIR=folder, XDG_RUNTIME_DIR=runtime)
        if "ASAN_OPTIONS" in env:
            # The X11 keymap library under Qt's X11 plugin hands strndup key
            # names that are not NUL-terminated: correct C, but a report under
            # strict string checks. Every other test keeps them on.
            env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        with open(os.path.join(folder, "editor.log"), "wb") as log:
            editor = subprocess.Popen([editor_path], env=env, stdout=log, stderr=subprocess.STDOUT,
                                      preexec_fn=die_with_parent)
            windows = wait_for_window(env, editor)
            shown_at = time.monotonic()
            check(len(windows) == 1, f"{len(windows)} windows titled {TITLE!r}, expected one")

            started = time.monotonic()
            second = subprocess.Popen([editor_path], env=env, stdout=log, stderr=subprocess.STDOUT,
                                      preexec_fn=die_with_parent)
            try:
                code = second.wait(timeout=SECOND_COPY_EXIT_S)
            except subprocess.TimeoutExpired:
                raise Failure(f"the second copy still runs after {SECOND_COPY_EXIT_S} s")
            print(f"second copy ended after {time.monotonic() - started:.2f} s with exit code {code}")
            check(code == 0, f"the second copy ended with exit code {code}")
            windows = editor_windows(env, "ZAN DSP Processor Editor")
            check(len(windows) == 1, f"{len(windows)} windows with the program's title after the second copy")

            time.sleep(max(0.0, ALIVE_S - (time.monotonic() - shown_at)))
            check(editor.poll() is None, f"the editor ended within {ALIVE_S} s (exit {editor.returncode})")
            check(editor_windows(env) == windows, "the editor's window changed or went away")

            check_screenshot(env, windows[0], folder)
    except Failure:
        log_path = os.path.join(folder, "editor.log")
        if os.path.exists(log_path):
            with open(log_path, errors="replace") as f:
                sys.stderr.write("--- editor output ---\n" + f.read()[-4000:])
        raise
    finally:
        stop(second, "second copy")
        stop(editor, "editor")
        stop(xvfb, "Xvfb")
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(os.path.abspath(sys.argv[1]))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS: one window, a second copy that ends at once, graphs and meters on the screenshot")
    return 0


if __name__ == "__main__":
    sys.exit(main())
