"""What the end-to-end scripts share: a private X server, bounded child
processes and tools, the session that ends them all, and reading screenshots
by colour.
"""

import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

XVFB_START_S = 20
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


def xdo(env, *args):
    tool(env, "xdotool", *[str(a) for a in args])


class Lines:
    """Reads a child's stdout line by line, each wait bounded."""

    def __init__(self, process):
        self.process = process
        self.buffer = b""

    def next(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            check(left > 0, "no line from the child in time")
            check(self.process.poll() is None, f"the child ended (exit {self.process.returncode})")
            ready, _, _ = select.select([self.process.stdout], [], [], left)
            if ready:
                chunk = os.read(self.process.stdout.fileno(), 4096)
                check(chunk, "the child closed its output")
                self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line.decode(errors="replace").strip()

    def until(self, prefix, timeout):
        deadline = time.monotonic() + timeout
        while True:
            line = self.next(max(0.1, deadline - time.monotonic()))
            if line.startswith(prefix):
                return line


class Reports:
    """A test host's report lines, each kept, waited for by their first words.

    The host names what it shows: "shown NAME x y w h", "hidden NAME", and
    places such as "row U03 x y w h" (see EditorHost.cpp).
    """

    def __init__(self, process):
        self.lines = Lines(process)
        self.history = []

    def wait(self, prefix, timeout, accept=lambda words: True):
        """The words of the next line that starts with prefix and that accept(words) takes."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            check(left > 0, f"no report {prefix!r} from the host within {timeout:.0f} s")
            try:
                line = self.lines.next(left)
            except Failure as failure:
                raise Failure(f"waiting for {prefix!r}: {failure}") from None
            self.history.append(line)
            if (line == prefix or line.startswith(prefix + " ")) and accept(line.split()):
                return line.split()

    def place(self, prefix, timeout):
        """(x, y, w, h) from the next line "PREFIX x y w h"."""
        words = self.wait(prefix, timeout)
        check(len(words) >= 4, f"no place in {' '.join(words)!r}")
        return tuple(int(v) for v in words[-4:])

    def seen_place(self, prefix):
        """(x, y, w, h) from the last line read that starts with prefix; None if there was none."""
        for line in reversed(self.history):
            if line.startswith(prefix + " "):
                return tuple(int(v) for v in line.split()[-4:])
        return None

    def drain(self, seconds):
        """Reads what the host reports within the next seconds."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            try:
                self.history.append(self.lines.next(left))
            except Failure:
                check(self.lines.process.poll() is None,
                      f"the host ended (exit {self.lines.process.returncode})")
                return

    def showing(self, name):
        """Whether the window is shown, as far as the lines read tell."""
        state = False
        for line in self.history:
            if line.startswith("shown " + name + " "):
                state = True
            elif line == "hidden " + name:
                state = False
        return state

    def ever_shown(self, name):
        return any(line.startswith("shown " + name + " ") for line in self.history)


def click_centre(env, place, button=1):
    """A pointer click in the middle of (x, y, w, h)."""
    x, y, w, h = place
    xdo(env, "mousemove", x + w // 2, y + h // 2)
    time.sleep(0.15)
    xdo(env, "click", button)


def wait_window(env, pattern, limit):
    """The ids of the visible windows whose name matches pattern, once there is one."""
    try:
        result = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", pattern], env=env,
                                capture_output=True, text=True, timeout=limit)
    except subprocess.TimeoutExpired:
        raise Failure(f"no visible window named {pattern!r} within {limit:.0f} s") from None
    windows = result.stdout.split()
    check(windows, f"no visible window named {pattern!r}")
    return windows


def window_geometry(env, window):
    """(x, y, width, height) of a window; without a window manager, its client area."""
    values = {}
    for line in tool(env, "xdotool", "getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    check(all(k in values for k in ("X", "Y", "WIDTH", "HEIGHT")), f"window {window} has no geometry (gone?)")
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def read_record(path):
    """The frames zan-fakeproc received, as bytes, from its --record file."""
    frames = []
    with open(path) as f:
        for line in f:
            frames.append(bytes(int(v, 16) for v in line.split()))
    return frames


def frame_codes(frames):
    """(code, payload) of each frame: 10 02 SRC DST LEN CODE payload 10 03 XOR."""
    return [(f[5], bytes(f[6:6 + f[4] - 1])) for f in frames if len(f) >= 9 and f[0] == 0x10 and f[1] == 0x02]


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


def grab_rgb(env, folder):
    """(width, height, rgb) of the whole screen."""
    shot = os.path.join(folder, "screen.ppm")
    subprocess.run(["import", "-display", env["DISPLAY"], "-window", "root", "-depth", "8", "ppm:" + shot],
                   env=env, check=True, timeout=TOOL_S, capture_output=True)
    return read_ppm(shot)


def grab_screen(env, folder, png_name):
    """(width, height, rgb) of the whole screen; also left as png_name in the working folder."""
    width, height, rgb = grab_rgb(env, folder)
    write_png(png_name, width, height, rgb)
    return width, height, rgb


def print_log_tail(path, title):
    """The end of a child's log on stderr, after a failure."""
    if os.path.exists(path):
        with open(path, errors="replace") as f:
            sys.stderr.write(f"--- {title} ---\n" + f.read()[-4000:])


def script_main(doc, run, argument_count, passed):
    """Runs run(*paths) with the script's arguments made absolute; exit 0, 1 on a Failure, 2 on a wrong call."""
    if len(sys.argv) != argument_count + 1:
        print(doc, file=sys.stderr)
        return 2
    try:
        run(*(os.path.abspath(a) for a in sys.argv[1:]))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS: " + passed)
    return 0


class Session:
    """A script's private folder, X server and children, for a `with` block.

    On a Failure it leaves what helps to find the cause on stderr: a picture
    of the screen while the program under test still runs (failure_png), the
    host's last report lines, the ends of the logs (file name in the folder,
    title). On the way out, whatever the outcome, it ends the children, the
    last started first, then the X server, and removes the folder.
    """

    def __init__(self, prefix, failure_png=None, logs=()):
        self.failure_png = failure_png
        self.logs = logs
        self.folder = tempfile.mkdtemp(prefix=prefix)
        self.env = {}
        self.xvfb = None
        self.children = []
        self.program = None     # the child whose window the failure picture is of
        self.reports = None     # a Reports whose lines are shown on a failure
        self.describe = None    # more words on a failure, taken with the picture

    def __enter__(self):
        return self

    def __exit__(self, kind, value, traceback):
        try:
            if kind is not None and issubclass(kind, Failure):
                self.report_failure()
        finally:
            for name, process in reversed(self.children):
                stop(process, name)
            stop(self.xvfb, "Xvfb")
            shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def start_x(self):
        """Starts the private X server; returns the environment of the programs on it."""
        self.xvfb, display = start_xvfb()
        self.env = session_env(self.folder, display)
        return self.env

    def spawn(self, name, args, program=False, **popen):
        """Starts a child that dies with this script and is ended with the session."""
        process = subprocess.Popen(args, preexec_fn=die_with_parent, **popen)
        self.children.append((name, process))
        if program:
            self.program = process
        return process

    def start_fake(self, fake_path, record, limit):
        """zan-fakeproc on a free loopback port, recording what it receives; returns (process, port)."""
        fake = self.spawn("zan-fakeproc", [fake_path, "--listen", "127.0.0.1:0", "--record", record],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        listening = Lines(fake).until("listening on", limit)
        return fake, int(re.search(r":(\d+)$", listening).group(1))

    def start_host(self, host_path, fake_path, record, limit):
        """zan-fakeproc, then the test host connected to it, run in the folder with its errors in
        host.log; waits for the host's "ready" and keeps its reports for a failure.
        Returns (host, fake, reports)."""
        fake, port = self.start_fake(fake_path, record, limit)
        with open(os.path.join(self.folder, "host.log"), "wb") as log:
            host = self.spawn("host", [host_path, str(port)], program=True, env=self.env, cwd=self.folder,
                              stdout=subprocess.PIPE, stderr=log)
        self.reports = Reports(host)
        self.reports.wait("ready", limit)
        return host, fake, self.reports

    def start_editor(self, host_path, fake_path, pointer_rest, limit):
        """The private X server with the pointer resting at pointer_rest, then start_host with the fake
        recording into record.txt in the folder. Returns (env, host, fake, reports)."""
        env = self.start_x()
        xdo(env, "mousemove", *pointer_rest)
        host, fake, reports = self.start_host(host_path, fake_path, self.record_path(), limit)
        return env, host, fake, reports

    def end_editor(self, host, fake):
        """Ends the host, then the fake, whose record is complete once it has ended on SIGTERM;
        returns the frames the fake received."""
        stop(host, "host")
        fake.send_signal(signal.SIGTERM)
        fake.wait(timeout=10)
        return read_record(self.record_path())

    def record_path(self):
        return os.path.join(self.folder, "record.txt")

    def report_failure(self):
        if self.failure_png and self.program is not None and self.program.poll() is None:
            try:
                if self.describe is not None:
                    print(self.describe(), file=sys.stderr)
                grab_screen(self.env, self.folder, self.failure_png)
            except (OSError, subprocess.SubprocessError) as error:
                print(f"no picture of the failure: {error}", file=sys.stderr)
        if self.reports is not None:
            sys.stderr.write("--- host reports ---\n" + "\n".join(self.reports.history[-40:]) + "\n")
        for name, title in self.logs:
            print_log_tail(os.path.join(self.folder, name), title)


def require_tools(*programs):
    for program in programs:
        check(shutil.which(program), f"{program} is missing (scripts/setup.sh installs it)")


def session_env(folder, display):
    """The environment of a program on the private X server, its runtime and temporary files in folder."""
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", TMPDIR=folder, XDG_RUNTIME_DIR=runtime)
    if "ASAN_OPTIONS" in env:
        # The X11 keymap library under Qt's X11 plugin hands strndup key
        # names that are not NUL-terminated: correct C, but a report under
        # strict string checks. Every other test keeps them on.
        env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    return env
