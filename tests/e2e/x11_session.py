"""What the end-to-end scripts share: a private X server, bounded child
processes and tools, the session that ends them all, reading screenshots by
colour, the real program connected to zan-fakeproc on 127.0.0.1:9761 as a
user connects it, through the scan dialog and its address dialog (or found
by the scan itself on a serial or USB link), and the places in its main
window, found from its fixed layout and by colour.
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


def start_xvfb(display=None):
    """Starts Xvfb on display (":N"), or on a free one it picks itself; returns (process, display)."""
    read_end, write_end = os.pipe()
    try:
        xvfb = subprocess.Popen(
            ["Xvfb"] + ([display] if display else []) + ["-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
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


def fold_repeats(frames):
    """The frames with each one that repeats the frame just before it byte for
    byte left out: after a reply time-out the transport writes its last frame
    again, which a busy machine may cause at any point. The scripts count the
    commands so folded; none of the commands they count is meant to go out
    twice in a row."""
    return [f for i, f in enumerate(frames) if i == 0 or f != frames[i - 1]]


def frame_codes(frames):
    """(code, payload) of each frame, immediate repeats folded (fold_repeats):
    10 02 SRC DST LEN CODE payload 10 03 XOR."""
    return [(f[5], bytes(f[6:6 + f[4] - 1])) for f in fold_repeats(frames)
            if len(f) >= 9 and f[0] == 0x10 and f[1] == 0x02]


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


# The logs a failure shows the ends of, for a script with the editor and zan-fakeproc.
EDITOR_AND_FAKE_LOGS = (("editor.log", "editor output"), ("fake.log", "zan-fakeproc output"))


class Session:
    """A script's private folder, X server and children, for a `with` block.

    On a Failure it leaves what helps to find the cause on stderr: the
    visible windows and a picture of the screen while the program under test
    still runs (failure_png), and the ends of the logs (file name in the
    folder, title). On the way out, whatever the outcome, it ends the children, the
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

    def start_x(self, display=None):
        """Starts the private X server (on display, if given); returns the environment of the programs on it."""
        self.xvfb, display = start_xvfb(display)
        self.env = session_env(self.folder, display)
        return self.env

    def spawn(self, name, args, program=False, **popen):
        """Starts a child that dies with this script and is ended with the session."""
        process = subprocess.Popen(args, preexec_fn=die_with_parent, **popen)
        self.children.append((name, process))
        if program:
            self.program = process
        return process

    def open_screen(self):
        """The private X server with the pointer at rest; a failure names the visible windows.
        Returns the environment of the programs on it."""
        env = self.start_x()
        self.describe = lambda: f"visible windows: {describe(env)}"
        rest_pointer(env)
        return env

    def start_fake(self, fake_path, door, options=()):
        """zan-fakeproc served through door (["--listen", ADDRESS] or ["--pty", LINK]) with more
        options, recording into record.txt, which it keeps up to date, its errors in fake.log, both
        in the folder. Returns (process, the line it announced itself with)."""
        with open(os.path.join(self.folder, "fake.log"), "wb") as log:
            fake = self.spawn("zan-fakeproc", [fake_path, *door, "--record", self.record_path(), *options],
                              stdout=subprocess.PIPE, stderr=log)
        return fake, Lines(fake).until(("listening on", "pseudo-terminal"), START_S)

    def start_editor(self, editor_path, env):
        """The real program with the environment env, run in the folder, its output in editor.log there."""
        with open(os.path.join(self.folder, "editor.log"), "wb") as log:
            return self.spawn("editor", [editor_path], program=True, env=env, cwd=self.folder, stdout=log,
                              stderr=subprocess.STDOUT)

    def start_at_address(self, editor_path, fake_path, fake_options=()):
        """open_screen; zan-fakeproc on 127.0.0.1:9761 with more options (start_fake); the real
        program (start_editor), whose scan dialog opens by itself. Returns (env, editor, fake)."""
        env = self.open_screen()
        fake, _ = self.start_fake(fake_path, ["--listen", f"127.0.0.1:{DEVICE_PORT}"], fake_options)
        return env, self.start_editor(editor_path, env), fake

    def start_connecting(self, editor_path, fake_path, fake_options=()):
        """start_at_address, the program's scan then reaching the fake by address
        (connect_by_address). Returns (env, editor, fake, main_window)."""
        env, editor, fake = self.start_at_address(editor_path, fake_path, fake_options)
        window = connect_by_address(env, self.folder, editor).main_window
        return env, editor, fake, window

    def wait_online(self, env, editor, window, tail=None):
        """Waits until the main window's title shows the link (ends with tail, by default the
        address link's ONLINE_TAIL) and the read-back is over."""
        wait_title(env, editor, window, tail or ONLINE_TAIL)
        wait_read_back(env, self.folder, window, editor)

    def start_program(self, editor_path, fake_path, fake_options=()):
        """start_connecting, then wait_online: the program connected with its read-back over.
        Returns (env, editor, fake, main_window)."""
        env, editor, fake, window = self.start_connecting(editor_path, fake_path, fake_options)
        self.wait_online(env, editor, window)
        return env, editor, fake, window

    def wait_found(self, env, editor, tail):
        """The main window once the scan dialog the editor opens by itself has found a link on its
        own: its title ends with tail, the read-back is over and the dialog has closed."""
        window = one_window(env, MAIN_TITLE, "main", START_S, editor)
        self.wait_online(env, editor, window, tail)
        wait_scan_closed(env, editor, "closing of the scan dialog once connected")
        return window

    def check_mute_received(self, env, editor, window, fake, frame):
        """Presses In A's mute button; once frame, the mute as written out by the script, is in the
        fake's record, ends the editor and the fake (end_editor) and checks that the fake received
        it once, immediate repeats folded."""
        press_mute(env, self.folder, editor, window, 0)
        wait_recorded(self.record_path(), frame, editor)
        frames = fold_repeats(self.end_editor(editor, fake))
        check(frames.count(frame) == 1,
              f"In A's mute reached the fake {frames.count(frame)} times among {len(frames)} frames")

    def end_editor(self, program, fake=None):
        """Ends the program, then the fake (none when it ran inside the program), whose record is
        complete once it has ended on SIGTERM; returns the frames the fake received."""
        stop(program, "editor")
        if fake is not None:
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
        for name, title in self.logs:
            print_log_tail(os.path.join(self.folder, name), title)


def wait_exit(process, limit, what):
    """The exit code of process once it has ended by itself; a Failure naming it as what when it
    still runs after limit seconds."""
    try:
        return process.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what} still runs after {limit} s")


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
        # A program that ends by its own exit runs the leak check: the
        # system libraries' own leaks are not the program's.
        supp = "suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan-system.supp")
        env["LSAN_OPTIONS"] = env["LSAN_OPTIONS"] + ":" + supp if env.get("LSAN_OPTIONS") else supp
    return env


# ---- the real program, connected as a user connects it --------------------------

MAIN_TITLE = "^ZAN DSP Processor Editor V1\\.03"
SCAN_TITLE = "^Connect$"
ID_TITLE = "^Setting ID$"
DEVICE_PORT = 9761          # the program's only network port: tests using it hold RESOURCE_LOCK port9761
LOOPBACK = ["127", "0", "0", "1"]
ONLINE_TAIL = "IP : 127.0.0.1"   # the main window's title ends so once connected
PORT_TAIL = "Connected Port => "  # and so, with the port's name or "USB", on the other links

# Client-area geometry the dialogs give their widgets: (x, y, width, height).
SCAN_SIZE = (359, 150)
SCAN_BUTTON = (16, 106, 100, 30)     # btnOK, "Scaning"
SET_ID_BUTTON = (130, 106, 100, 30)  # btnId, "Set"
BUTTON_ROW = (16, 106, 327, 30)      # btnOK, btnId and btnExit
ID_SIZE = (280, 204)
ADDRESS_FIELDS = [(8 + 12 + i * 62, 70 + 26, 46, 22) for i in range(4)]  # edIp1..4 inside gbIpSetting
ID_SET_BUTTON = (40, 166, 90, 28)    # bnSet
FRAME_SLACK = 8  # a window manager's frame, were there one; Xvfb has none

POINTER_REST = (1270, 1010)  # the bare root window: no hover effect anywhere
METER_LIT = (0, 255, 0)      # a lit green level meter segment; unlit ones are (0, 128, 0)
LIT_PIXELS = 100

# Limits: generous for a sanitizer build on a busy machine.
START_S = 60
SCAN_END_S = 60      # the network watchdog is 5 s; a serial port may add its own attempt
DIALOG_S = 20
CONNECT_S = 60
READ_BACK_S = 60
POLL_S = 0.25
DISABLED_SEEN_S = 4.0  # painted by then, the dialog is seen before the 5 s watchdog enables its buttons


def visible(env, pattern):
    """Ids of the visible windows whose name matches pattern."""
    return tool(env, "xdotool", "search", "--onlyvisible", "--name", pattern).split()


def describe(env):
    """The visible named windows, for a message. A window that closes between
    the search and the look at it (a progress window at its end) is left out."""
    shown = []
    for w in visible(env, "."):
        try:
            geometry = window_geometry(env, w)
        except Failure:
            continue
        shown.append(f"{w} {tool(env, 'xdotool', 'getwindowname', w).strip()!r} {geometry}")
    return "; ".join(shown)


def wait_until(what, limit, probe, editor):
    """probe() until it returns something true; that value. Fails after limit seconds or when the editor ends."""
    deadline = time.monotonic() + limit
    while True:
        check(editor.poll() is None, f"the editor ended (exit {editor.returncode}) while waiting for {what}")
        value = probe()
        if value:
            return value
        check(time.monotonic() < deadline, f"no {what} within {limit:.0f} s")
        time.sleep(POLL_S)


def one_window(env, pattern, what, limit, editor):
    """The one visible window named by pattern, once it shows."""
    windows = wait_until(f"{what} window", limit, lambda: visible(env, pattern), editor)
    check(len(windows) == 1, f"{len(windows)} visible {what} windows, expected one: {describe(env)}")
    return windows[0]


def dialog_origin(env, window, size, what):
    """Screen position of a dialog's client area, its size checked against size."""
    x, y, w, h = window_geometry(env, window)
    check(size[0] <= w <= size[0] + FRAME_SLACK and size[1] <= h <= size[1] + FRAME_SLACK,
          f"the {what} window is {w} x {h}, expected {size[0]} x {size[1]}")
    border = (w - size[0]) // 2
    return x + border, y + (h - size[1]) - border


def screen_box(origin, rect):
    """(left, top, right, bottom) on the screen of rect = (x, y, w, h) given from origin."""
    x, y, w, h = rect
    return (origin[0] + x, origin[1] + y, origin[0] + x + w, origin[1] + y + h)


def click_point(env, point):
    """A pointer click at point on the screen. The X server queues the move,
    the press and the release in order and the program takes them in that
    order, so no pause between them is needed."""
    xdo(env, "mousemove", *point)
    xdo(env, "click", 1)


def click_at(env, origin, rect):
    """A pointer click in the middle of rect, given from origin."""
    left, top, right, bottom = screen_box(origin, rect)
    click_point(env, ((left + right) // 2, (top + bottom) // 2))


def focused(env):
    return tool(env, "xdotool", "getwindowfocus").strip()


def wait_focus(env, window, what, editor):
    """Waits until window has the keyboard: keys sent before go elsewhere."""
    wait_until(f"keyboard focus on the {what}", DIALOG_S, lambda: focused(env) == window, editor)


def open_popup(env, point, what, editor):
    """Clicks at point and waits for the popup window it opens (a menu has
    no name: among all visible windows it is the new one). Once it is
    mapped the program has made it the popup that takes the keys."""
    windows = set(visible(env, ""))
    click_point(env, point)
    rest_pointer(env)
    return wait_until(what, DIALOG_S, lambda: set(visible(env, "")) - windows, editor)


def wait_still(env, folder, box, what, editor):
    """Waits until box = (left, top, right, bottom) on the screen looks the same
    in two grabs in a row (painted, nothing moving); its pixels."""
    previous = [None]

    def still():
        width, _, rgb = grab_rgb(env, folder)
        current = region(width, rgb, box)
        same, previous[0] = current == previous[0], current
        return current if same else None

    return wait_until(f"{what} painted and still", DIALOG_S, still, editor)


def window_box(env, window):
    x, y, w, h = window_geometry(env, window)
    return (x, y, x + w, y + h)


def rest_pointer(env):
    xdo(env, "mousemove", *POINTER_REST)


def region(width, rgb, box):
    """The pixels inside box = (left, top, right, bottom), row after row."""
    left, top, right, bottom = box
    return b"".join(rgb[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom))


METERS_TOP, METERS_BOTTOM = 50, 86   # the main window's meter strips, in percent of its height


def lit_meter_pixels(env, folder, window):
    """Pixels of a lit meter segment in the main window's meter strips (below its graphs)."""
    x, y, w, h = window_geometry(env, window)
    width, _, rgb = grab_rgb(env, folder)
    strips = (x, y + h * METERS_TOP // 100, x + w, y + h * METERS_BOTTOM // 100)
    return count_colours(width, rgb, strips, [METER_LIT])[METER_LIT]


def check_main_alone(env, window):
    check(visible(env, ".") == [window], f"windows besides the main one: {describe(env)}")


def wait_main_alone_lit(env, folder, window, editor, chain, limit):
    """Waits until the main window is the only one and its meters are lit: the chain's progress
    window has closed and the levels come again."""
    wait_until(f"the main window alone, its meters lit (the {chain} over)", limit,
               lambda: visible(env, ".") == [window] and lit_meter_pixels(env, folder, window) >= LIT_PIXELS,
               editor)


def wait_main_still(env, folder, window, what, editor):
    """Waits until the main window above its meters, which move with every
    level reply, is painted and still: the program paints the window in one
    pass, so the rest of it is painted too."""
    x, y, w, h = window_geometry(env, window)
    return wait_still(env, folder, (x, y, x + w, y + h * METERS_TOP // 100), what, editor)


def wait_title(env, editor, window, tail):
    """Waits until the main window's title ends with tail."""
    wait_until(f"main window title ending with {tail!r}", CONNECT_S,
               lambda: tool(env, "xdotool", "getwindowname", window).strip().endswith(tail), editor)


def wait_recorded(record, frame, editor):
    """Waits until the fake's record, which it keeps up to date while it runs, holds frame."""
    wait_until(f"frame {frame.hex(' ')} in the fake's record", DIALOG_S,
               lambda: os.path.exists(record) and frame in read_record(record), editor)


def wait_read_back(env, folder, window, editor):
    """Waits until the meters light: the levels are asked for once the read-back is over."""
    wait_until("lit level meter (the read-back over, levels coming)", READ_BACK_S,
               lambda: lit_meter_pixels(env, folder, window) >= LIT_PIXELS, editor)


def wait_buttons_enabled(env, folder, origin, editor):
    """Seconds until the scan's buttons take their enabled look; None when
    the dialog was painted too late to be seen with them disabled.

    The look first seen may already be the enabled one: on a busy machine
    the dialog can be found and sampled only after its scan has ended.
    So a look that does not change within DIALOG_S is taken as seen too
    late, not as a failure; the caller's next step, a press that only an
    enabled button takes, fails if the scan never ended.

    Disabled and enabled buttons differ in frame and face colours, whatever
    the style's exact shades: the "Set" button's pixels are sampled while the
    scan runs (once two samples agree, i.e. it is painted) and watched until
    they change. The pointer rests elsewhere, so hovering plays no part.
    """
    box = screen_box(origin, SET_ID_BUTTON)
    started = time.monotonic()

    def sample():
        width, _, rgb = grab_rgb(env, folder)
        return region(width, rgb, box)

    previous = sample()

    def painted():
        nonlocal previous
        current = sample()
        stable = current == previous and len({current[i:i + 3] for i in range(0, len(current), 3)}) > 2
        previous = current
        return current if stable else None

    disabled = wait_until("painted scan dialog", SCAN_END_S, painted, editor)
    if time.monotonic() - started > DISABLED_SEEN_S:
        return None
    try:
        wait_until("end of the first scan (the buttons kept their disabled look)", DIALOG_S,
                   lambda: sample() != disabled, editor)
    except Failure:
        return None
    return time.monotonic() - started


def open_id_dialog(env, origin, presses, editor):
    """Presses "Set" until the ID dialog shows (a disabled button ignores a press); its window."""
    deadline = time.monotonic() + SCAN_END_S
    for press in range(1, presses + 1):
        click_at(env, origin, SET_ID_BUTTON)
        rest_pointer(env)
        left = deadline - time.monotonic()
        try:
            return one_window(env, ID_TITLE, "ID dialog (Setting ID)", DIALOG_S if press == presses else min(2, left),
                              editor)
        except Failure:
            if press == presses or left <= 0:
                raise
    raise Failure("no press of Set")


def type_address(env, origin, octets):
    """Types the octets into the ID dialog's four fields, which it has the keyboard for: each click
    gives its field the focus before the keys that follow it are taken."""
    for rect, octet in zip(ADDRESS_FIELDS, octets):
        click_at(env, origin, rect)
        xdo(env, "key", "ctrl+a")
        xdo(env, "type", "--delay", 40, octet)


class AddressConnection:
    """What connect_by_address saw on its way.

    main_window, scan_window: window ids; scan_origin: the scan dialog's
    client area on the screen; first_scan_s: seconds until the first scan
    (the factory address) gave up and enabled the buttons, None when the
    dialog painted too late to see them disabled; no_device: the dialog's
    button row as it looked then (None likewise); enabled_row: the button
    row, its buttons enabled, once the ID dialog has closed; scaning_pressed:
    the monotonic time "Scaning" was pressed.
    """

    def __init__(self):
        self.main_window = self.scan_window = None
        self.scan_origin = None
        self.first_scan_s = None
        self.no_device = None
        self.enabled_row = None
        self.scaning_pressed = None


def connect_by_address(env, folder, editor, octets=LOOPBACK, shot_prefix=None):
    """Connects the real program as a user does: waits for its main window
    and the scan dialog ("Connect") it opens by itself, for the first scan
    to give up, presses "Set", types the address into the four fields of
    "Setting ID", presses its "Set" and then "Scaning", and waits until the
    scan dialog has closed. With shot_prefix it leaves PREFIX-no-device.png
    and PREFIX-address.png in the working folder. Returns an AddressConnection.
    """
    seen = AddressConnection()
    seen.main_window = one_window(env, MAIN_TITLE, "main", START_S, editor)
    seen.scan_window = one_window(env, SCAN_TITLE, "scan dialog (Connect)", START_S, editor)
    seen.scan_origin = dialog_origin(env, seen.scan_window, SCAN_SIZE, "scan dialog")
    seen.first_scan_s = wait_buttons_enabled(env, folder, seen.scan_origin, editor)
    if seen.first_scan_s is None:
        print("the scan dialog painted late; pressing Set until the ID dialog opens")
        setting = open_id_dialog(env, seen.scan_origin, int(SCAN_END_S / 2), editor)
    else:
        print(f"first scan over, buttons enabled {seen.first_scan_s:.1f} s after the dialog showed")
        width, _, rgb = (grab_screen(env, folder, shot_prefix + "-no-device.png") if shot_prefix
                         else grab_rgb(env, folder))
        seen.no_device = region(width, rgb, screen_box(seen.scan_origin, BUTTON_ROW))
        setting = open_id_dialog(env, seen.scan_origin, 1, editor)

    id_origin = dialog_origin(env, setting, ID_SIZE, "ID dialog")
    wait_focus(env, setting, "ID dialog", editor)
    type_address(env, id_origin, octets)
    rest_pointer(env)
    if shot_prefix:
        grab_screen(env, folder, shot_prefix + "-address.png")
    click_at(env, id_origin, ID_SET_BUTTON)
    rest_pointer(env)
    wait_until("closing of the ID dialog after its Set", DIALOG_S, lambda: not visible(env, ID_TITLE), editor)
    check(visible(env, SCAN_TITLE) == [seen.scan_window],
          f"the scan dialog changed with the ID dialog: {describe(env)}")
    # Its Set took a press: the buttons have their enabled look now.
    seen.enabled_row = wait_still(env, folder, screen_box(seen.scan_origin, BUTTON_ROW),
                                  "scan dialog's button row", editor)

    seen.scaning_pressed = time.monotonic()
    click_at(env, seen.scan_origin, SCAN_BUTTON)
    rest_pointer(env)
    wait_until("closing of the scan dialog after Scaning", CONNECT_S, lambda: not visible(env, SCAN_TITLE), editor)
    return seen


# ---- places in the real program's main window --------------------------------------

# The main window lays its form out below its menu bar at fixed places
# (mainwindow/FMainDesign.h, FMainFrame.cpp), in form coordinates.
DESIGN_SIZE = (1124, 727)
FRAME_SHADOW, FRAME_HIGHLIGHT, FUNCTION_FACE = (160, 160, 160), (255, 255, 255), (64, 64, 64)
FUNCTION_GAP_X = 1000   # inside the page-button bar, right of the last page button and left of the link button
PAGE_BUTTONS = ["Gain", "Gate", "Comp", "Delay", "Matrix", "InA", "InB", "InC", "InD",
                "Out1", "Out2", "Out3", "Out4", "Out5", "Out6", "Out7", "Out8"]


def page_button(name):
    """(x, y, w, h) in the form of the page button named name (rzbMenu + name)."""
    return (4 + PAGE_BUTTONS.index(name) * 57, 6, 56, 28)


def form_origin(env, folder, window):
    """Screen position of the main window's form (the area below its menu bar),
    found where the page-button bar's etched top edge begins: its shadow line,
    its highlight line and then its face, down the bar's empty stretch. The
    window is checked to have at least its design size, which the form's
    places hold for."""
    x, y, w, h = window_geometry(env, window)
    check(w >= DESIGN_SIZE[0] and h >= DESIGN_SIZE[1], f"the main window is {w} x {h}, smaller than its design size")
    width, _, rgb = grab_rgb(env, folder)
    column = [tuple(rgb[(row * width + x + FUNCTION_GAP_X) * 3:(row * width + x + FUNCTION_GAP_X) * 3 + 3])
              for row in range(y, y + 80)]
    for top in range(len(column) - 2):
        if column[top:top + 3] == [FRAME_SHADOW, FRAME_HIGHLIGHT, FUNCTION_FACE]:
            return x, y + top
    raise Failure(f"no page-button bar found in the main window's top 80 rows at x {x + FUNCTION_GAP_X}")


MENU_TEXT_DARK = 120   # menu bar text: every channel below this on the light bar
MENU_WORD_GAP = 9      # wider gaps than this part one menu bar item from the next


def menu_bar_items(env, folder, window, origin):
    """Screen centres of the menu bar's items, left to right, found by their
    dark text on the bar: columns holding text, joined across the spaces
    between words and parted at the wider gaps between items."""
    x, y, w, _ = window_geometry(env, window)
    width, _, rgb = grab_rgb(env, folder)
    rows = range(y, origin[1])
    dark = [any(max(rgb[(row * width + col) * 3:(row * width + col) * 3 + 3]) < MENU_TEXT_DARK for row in rows)
            for col in range(x, x + w)]
    items, start, last = [], None, None
    for col, is_dark in enumerate(dark):
        if not is_dark:
            continue
        if start is not None and col - last > MENU_WORD_GAP:
            items.append((start, last))
            start = None
        if start is None:
            start = col
        last = col
    if start is not None:
        items.append((start, last))
    return [(x + (left + right) // 2, (y + origin[1]) // 2) for left, right in items]


def mute_button(window_size, ch):
    """(x, y, w, h) in the form of the gain page's mute button of input ch
    (rzbMuteBackup): the main area at (3, 42), the page's lower half at
    ((W - 1124) / 2 + 20, H - 435) in it, the strips 84 apart from 8, the
    button at (4, 234) in its strip."""
    w, h = window_size
    return (3 + (w - 1124) // 2 + 20 + 8 + 84 * ch + 4, 42 + h - 435 + 234, 72, 22)


# In A's mute on, written out by hand: 10 02, from 00 to device 01, 03 bytes,
# code 35, input 00, on 01, 10 03, XOR of all.
MUTE_IN_A = bytes([0x10, 0x02, 0x00, 0x01, 0x03, 0x35, 0x00, 0x01, 0x10, 0x03, 0x37])


MUTE_DOWN_FACE = (214, 32, 32)   # a mute button that is down: lit red
MUTE_DOWN_SHARE = 0.6             # of the button's pixels, the rest its caption and edges


def mute_down_share(pixels):
    """Share of the pixels (as region gives them) that have the face of a mute button that is down."""
    face = bytes(MUTE_DOWN_FACE)
    return sum(pixels[i:i + 3] == face for i in range(0, len(pixels), 3)) / max(1, len(pixels) // 3)


def press_mute(env, folder, editor, window, ch):
    """Presses input ch's mute button on the gain page, the page the main window opens with, and
    waits until the button shows the lit red of a mute that is down."""
    box = screen_box(form_origin(env, folder, window), mute_button(window_geometry(env, window)[2:], ch))

    def look():
        width, _, rgb = grab_rgb(env, folder)
        return region(width, rgb, box)

    check(mute_down_share(look()) < 0.05, f"input {ch}'s mute button is red before it is pressed")
    click_point(env, ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2))
    rest_pointer(env)
    wait_until(f"input {ch}'s mute button lit red", DIALOG_S, lambda: mute_down_share(look()) >= MUTE_DOWN_SHARE,
               editor)


# ---- the scan dialog left by a key, and the connect button ---------------------------

SCAN_TEXT = (16, 6, 327, 50)             # lblScan: a place to click that presses nothing
LINK_BUTTON = (DESIGN_SIZE[0] - 84, 6, 76, 28)  # rzbMenuLink, in the page-button bar


def press_key_in(env, origin, rect, key):
    """Gives the window the keyboard by a click on rect (given from origin), then presses key."""
    click_at(env, origin, rect)
    rest_pointer(env)
    xdo(env, "key", key)
    time.sleep(0.1)


def wait_scan_closed(env, editor, what):
    wait_until(what, DIALOG_S, lambda: not visible(env, SCAN_TITLE), editor)


def one_scan_dialog_for(env, editor, seconds):
    """Watches for seconds that exactly one scan dialog shows, always the same window; its id."""
    window = one_window(env, SCAN_TITLE, "scan dialog", DIALOG_S, editor)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        check(editor.poll() is None, f"the editor ended (exit {editor.returncode}) with the scan dialog shown")
        shown = visible(env, SCAN_TITLE)
        check(shown == [window], f"scan dialogs {shown} where {window} showed alone: {describe(env)}")
        time.sleep(POLL_S)
    return window


# ---- the preset bar and its preset lists ------------------------------------------------

LIST_SIZE = (250, 388)             # the store and recall lists
LIST_HEADING = (16, 8, 218, 24)    # lPresetSelect: a click there gives the list the keyboard
NAME_TITLE, NAME_SIZE = "^Name$", (260, 122)
PRESET_SHOWN = (62, 10, 172, 20)   # lbPstNum and lbPstName, in the preset bar


def preset_bar(window_size, rect):
    """rect = (x, y, w, h) in the preset bar, in the form: the bar at ((W - 1124) / 2 + 10, H - 101)."""
    w, h = window_size
    x, y, rw, rh = rect
    return ((w - 1124) // 2 + 10 + x, h - 101 + y, rw, rh)


def preset_shown(env, folder, window, origin):
    """The pixels of the preset bar's number and name."""
    box = screen_box(origin, preset_bar(window_geometry(env, window)[2:], PRESET_SHOWN))
    width, _, rgb = grab_rgb(env, folder)
    return region(width, rgb, box)


def choose_list_row(env, folder, editor, window, origin, button, title, keys, shot):
    """Presses the preset bar's button (rect in the bar), waits for its list (title), gives it the
    keyboard and puts its cursor with keys; leaves shot in the working folder and presses Enter.
    Returns the name dialog that opens, once it has the keyboard, and its origin."""
    click_at(env, origin, preset_bar(window_geometry(env, window)[2:], button))
    rest_pointer(env)
    listing = one_window(env, title, f"preset list ({title})", DIALOG_S, editor)
    list_at = dialog_origin(env, listing, LIST_SIZE, "preset list")
    wait_focus(env, listing, "preset list", editor)
    click_at(env, list_at, LIST_HEADING)
    rest_pointer(env)
    for key in keys:
        xdo(env, "key", key)
    wait_still(env, folder, window_box(env, listing), "preset list", editor)
    grab_screen(env, folder, shot)
    xdo(env, "key", "Return")
    name = one_window(env, NAME_TITLE, "name dialog", DIALOG_S, editor)
    name_at = dialog_origin(env, name, NAME_SIZE, "name dialog")
    wait_focus(env, name, "name dialog", editor)
    return name, name_at


# ---- the File menu and its file dialogs -------------------------------------------------

ENTER_S = 2


def choose_file_item(env, editor, item, downs):
    """File > the item downs places down, opened with the pointer and chosen with the keys, which
    the open menu takes."""
    open_popup(env, item, "File menu", editor)
    for _ in range(downs):
        xdo(env, "key", "Down")
    xdo(env, "key", "Return")


def type_into_file_dialog(env, editor, title, text):
    """Types text into the file dialog's name field, which has the keyboard once the dialog has it,
    and presses Enter.

    The name field completes what is typed from the folder, which it reads
    in the background: its list of names may pop up at any time while or
    after the text is typed, and then takes an Enter for itself (it puts
    the name into the field and closes). So Enter is pressed again each
    time such a list has taken one, until the dialog closes."""
    dialog = one_window(env, title, f"file dialog ({title})", DIALOG_S, editor)
    wait_focus(env, dialog, f"file dialog ({title})", editor)
    dialog_windows = set(visible(env, ""))
    xdo(env, "key", "ctrl+a")
    xdo(env, "type", "--delay", 30, text)
    deadline = time.monotonic() + DIALOG_S

    def popups():
        return set(visible(env, "")) - dialog_windows

    while visible(env, title):
        check(time.monotonic() < deadline, f"the file dialog ({title}) stayed open")
        before = popups()
        xdo(env, "key", "Return")
        # Either the dialog closes, or a list takes the key and closes. A list
        # that came and went between two looks leaves no trace: the bound.
        try:
            wait_until(f"the file dialog ({title}) or its completion list closing after Enter", ENTER_S,
                       lambda: not visible(env, title) or popups() != before, editor)
        except Failure:
            pass


# ---- File > Exit ---------------------------------------------------------------------

EXIT_TITLE = "^Information$"   # the exit dialog
EXIT_SIZE = (265, 174)
EXIT_OK = (40, 132, 80, 28)    # btnOK


def exit_by_menu(env, folder, window, origin, process):
    """File > Exit (the File menu's last item) and the exit dialog's OK, with real pointer and
    key events; process is the program (or the script that runs it), which must not end first."""
    items = menu_bar_items(env, folder, window, origin)
    check(items, "no menu bar items found")
    xdo(env, "mousemove", *items[0])
    time.sleep(0.15)
    xdo(env, "click", 1)
    time.sleep(0.3)
    xdo(env, "key", "Up")
    xdo(env, "key", "Return")
    dialog = one_window(env, EXIT_TITLE, "exit dialog", DIALOG_S, process)
    click_at(env, dialog_origin(env, dialog, EXIT_SIZE, "exit dialog"), EXIT_OK)
    rest_pointer(env)
