#!/usr/bin/env python3
"""Connecting by address as a user does it, with real pointer and key events
under a private X server: zan-fakeproc listens on 127.0.0.1:9761; the editor
starts and, on its own, opens the scan dialog ("Connect"), which tries the
factory address and gives up with its buttons enabled. The pointer then
presses "Set", types 127.0.0.1 into the four address fields of "Setting ID",
presses its "Set" and then "Scaning": the scan reaches the fake, the dialog
closes and the main window's title ends with "IP : 127.0.0.1". The fake
received the hello, the identity request and the 22 parameter block reads.
Stopping the fake while connected brings the scan dialog back (the broken
link) within the keep-alive's time-out, on top of the main window.

Usage: connect_by_address.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the offline wrapper. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-connect-*.png in the working folder.
"""

import os
import signal
import subprocess
import sys
import time

from x11_session import (Failure, Lines, Session, check, count_colours, grab_rgb, grab_screen, read_record,
                         require_tools, script_main, tool, window_geometry, xdo)

PORT = 9761
MAIN_TITLE = "^ZAN DSP Processor Editor V1\\.03"
SCAN_TITLE = "^Connect$"
ID_TITLE = "^Setting ID$"
ONLINE_TAIL = "IP : 127.0.0.1"

HELLO, IDENTITY, READ_PARAM_BLOCK = 0x10, 0x13, 0x27
PARAM_BLOCKS = 22
METER_LIT = (0, 255, 0)  # a lit green segment; unlit ones are (0, 128, 0)
LIT_PIXELS = 100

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

# Limits: generous for a sanitizer build on a busy machine.
START_S = 60
SCAN_END_S = 60      # the network watchdog is 5 s; a serial port may add its own attempt
DIALOG_S = 20
CONNECT_S = 60
READ_BACK_S = 60
LINK_BROKEN_S = 40   # keep-alive about 2 s, then three 1 s retries
POLL_S = 0.25
DISABLED_SEEN_S = 4.0  # painted by then, the dialog is seen before the 5 s watchdog enables its buttons


def visible(env, pattern):
    return tool(env, "xdotool", "search", "--onlyvisible", "--name", pattern).split()


def describe(env):
    """The visible named windows, for a failure message."""
    return "; ".join(f"{w} {tool(env, 'xdotool', 'getwindowname', w).strip()!r} {window_geometry(env, w)}"
                     for w in visible(env, "."))


def wait_until(what, limit, probe, editor):
    """probe() until it returns something true; that value. Fails after limit seconds."""
    deadline = time.monotonic() + limit
    while True:
        check(editor.poll() is None, f"the editor ended (exit {editor.returncode}) while waiting for {what}")
        value = probe()
        if value:
            return value
        check(time.monotonic() < deadline, f"no {what} within {limit:.0f} s")
        time.sleep(POLL_S)


def one_window(env, pattern, what, limit, editor):
    windows = wait_until(f"{what} window", limit, lambda: visible(env, pattern), editor)
    check(len(windows) == 1, f"{len(windows)} visible {what} windows, expected one: {describe(env)}")
    return windows[0]


def dialog_origin(env, window, size, what):
    """Screen position of the dialog's client area."""
    x, y, w, h = window_geometry(env, window)
    check(size[0] <= w <= size[0] + FRAME_SLACK and size[1] <= h <= size[1] + FRAME_SLACK,
          f"the {what} window is {w} x {h}, expected {size[0]} x {size[1]}")
    border = (w - size[0]) // 2
    return x + border, y + (h - size[1]) - border


def screen_box(origin, rect):
    x, y, w, h = rect
    return (origin[0] + x, origin[1] + y, origin[0] + x + w, origin[1] + y + h)


def click(env, origin, rect):
    left, top, right, bottom = screen_box(origin, rect)
    xdo(env, "mousemove", (left + right) // 2, (top + bottom) // 2)
    time.sleep(0.1)
    xdo(env, "click", 1)
    time.sleep(0.1)


def rest_pointer(env):
    xdo(env, "mousemove", *POINTER_REST)


def region(width, rgb, box):
    left, top, right, bottom = box
    return b"".join(rgb[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom))


def changed_share(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]) / (len(a) // 3)


def lit_meter_pixels(env, folder, window):
    """Pixels of a lit meter segment in the main window's meter strips (below its graphs)."""
    x, y, w, h = window_geometry(env, window)
    width, _, rgb = grab_rgb(env, folder)
    strips = (x, y + h * 50 // 100, x + w, y + h * 86 // 100)
    return count_colours(width, rgb, strips, [METER_LIT])[METER_LIT]


def wait_buttons_enabled(env, folder, origin, editor):
    """Seconds until the scan's buttons take their enabled look; None when
    the dialog was painted too late to be seen with them disabled.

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
    wait_until("end of the first scan (the buttons kept their disabled look)", SCAN_END_S,
               lambda: sample() != disabled, editor)
    return time.monotonic() - started


def open_id_dialog(env, origin, presses, editor):
    """Presses "Set" until the ID dialog shows (a disabled button ignores a press); its window."""
    deadline = time.monotonic() + SCAN_END_S
    for press in range(1, presses + 1):
        click(env, origin, SET_ID_BUTTON)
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
    for rect, octet in zip(ADDRESS_FIELDS, octets):
        click(env, origin, rect)
        xdo(env, "key", "ctrl+a")
        xdo(env, "type", "--delay", 40, octet)
        time.sleep(0.1)


def frame_codes(frames):
    """(code, payload) of each well-formed frame: 10 02 SRC DST LEN CODE payload 10 03 XOR."""
    out = []
    for f in frames:
        if len(f) >= 9 and f[0] == 0x10 and f[1] == 0x02 and len(f) == f[4] + 8:
            out.append((f[5], f[6:6 + f[4] - 1]))
    return out


def check_record(frames):
    """The connection procedure's frames arrived in order; the number of frames."""
    codes = frame_codes(frames)
    check(len(codes) == len(frames), f"{len(frames) - len(codes)} of {len(frames)} received frames are malformed")
    order = [c for c, _ in codes]
    check(HELLO in order, f"no hello (0x10) among the {len(order)} frames the fake received")
    check(IDENTITY in order and order.index(IDENTITY) > order.index(HELLO),
          "no identity request (0x13) after the hello")
    blocks = [p[0] for c, p in codes if c == READ_PARAM_BLOCK and p]
    check(blocks == list(range(PARAM_BLOCKS)),
          f"parameter block reads (0x27) for blocks {blocks}, expected 0 to {PARAM_BLOCKS - 1} once each in order")
    check(order.index(READ_PARAM_BLOCK) > order.index(IDENTITY), "a block read came before the identity request")
    return len(order)


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    began = time.monotonic()
    try:
        with (Session("zan-e2e-connect-", "zan-connect-failed.png",
                      [("editor.log", "editor output"), ("fake.log", "zan-fakeproc output")]) as session,
              open(os.path.join(session.folder, "editor.log"), "wb") as log):
            folder = session.folder
            record = os.path.join(folder, "record.txt")
            env = session.start_x()
            session.describe = lambda: f"visible windows: {describe(env)}"
            rest_pointer(env)

            fake = session.spawn("zan-fakeproc", [fake_path, "--listen", f"127.0.0.1:{PORT}", "--record", record],
                                 stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "fake.log"), "wb"))
            Lines(fake).until("listening on", START_S)

            editor = session.spawn("editor", [editor_path], program=True, env=env, stdout=log,
                                   stderr=subprocess.STDOUT)
            main_window = one_window(env, MAIN_TITLE, "main", START_S, editor)

            # The editor opens the scan dialog by itself; its first scan tries the factory address.
            scan = one_window(env, SCAN_TITLE, "scan dialog (Connect)", START_S, editor)
            scan_origin = dialog_origin(env, scan, SCAN_SIZE, "scan dialog")
            first_scan_s = wait_buttons_enabled(env, folder, scan_origin, editor)
            if first_scan_s is None:
                print("the scan dialog painted late; pressing Set until the ID dialog opens")
                no_device = None
                setting = open_id_dialog(env, scan_origin, int(SCAN_END_S / 2), editor)
            else:
                print(f"first scan over, buttons enabled {first_scan_s:.1f} s after the dialog showed")
                width, _, rgb = grab_screen(env, folder, "zan-connect-no-device.png")
                no_device = region(width, rgb, screen_box(scan_origin, BUTTON_ROW))
                setting = open_id_dialog(env, scan_origin, 1, editor)

            id_origin = dialog_origin(env, setting, ID_SIZE, "ID dialog")
            type_address(env, id_origin, ["127", "0", "0", "1"])
            rest_pointer(env)
            grab_screen(env, folder, "zan-connect-address.png")
            click(env, id_origin, ID_SET_BUTTON)
            rest_pointer(env)
            wait_until("closing of the ID dialog after its Set", DIALOG_S, lambda: not visible(env, ID_TITLE), editor)
            check(visible(env, SCAN_TITLE) == [scan], f"the scan dialog changed with the ID dialog: {describe(env)}")

            pressed = time.monotonic()
            click(env, scan_origin, SCAN_BUTTON)
            rest_pointer(env)

            def online():
                title = tool(env, "xdotool", "getwindowname", main_window).strip()
                return title.endswith(ONLINE_TAIL) and not visible(env, SCAN_TITLE)

            wait_until(f"main window title ending with {ONLINE_TAIL!r} and closed scan dialog", CONNECT_S,
                       online, editor)
            print(f"connected {time.monotonic() - pressed:.1f} s after Scaning was pressed")
            # Levels are asked for once the last block is in: lit meter
            # segments tell that the read-back is over.
            wait_until("lit level meter (the read-back over, levels coming)", READ_BACK_S,
                       lambda: lit_meter_pixels(env, folder, main_window) >= LIT_PIXELS, editor)
            time.sleep(0.5)
            width, _, online_rgb = grab_screen(env, folder, "zan-connect-online.png")

            fake.send_signal(signal.SIGTERM)
            stopped = time.monotonic()
            try:
                code = fake.wait(timeout=DIALOG_S)
            except subprocess.TimeoutExpired:
                raise Failure(f"zan-fakeproc still runs {DIALOG_S} s after SIGTERM")
            check(code == 0, f"zan-fakeproc ended with exit code {code}")
            count = check_record(read_record(record))
            print(f"the fake received {count} frames, among them hello, identity and {PARAM_BLOCKS} block reads")

            broken = one_window(env, SCAN_TITLE, "scan dialog after the link broke", LINK_BROKEN_S, editor)
            print(f"scan dialog back {time.monotonic() - stopped:.1f} s after the fake stopped")
            broken_origin = dialog_origin(env, broken, SCAN_SIZE, "scan dialog")
            time.sleep(1.0)
            _, _, broken_rgb = grab_screen(env, folder, "zan-connect-link-broken.png")
            # The dialog's button row lies over the main window's meters and
            # faders: it no longer looks like the online window there, and
            # looks as it did when the first scan was over (buttons enabled).
            box = screen_box(broken_origin, BUTTON_ROW)
            row = region(width, broken_rgb, box)
            covered = changed_share(region(width, online_rgb, box), row)
            check(covered >= 0.3,
                  f"only {covered:.0%} of the dialog's button row differs from the main window behind it")
            if no_device is not None:
                check(row == no_device, f"the dialog's button row differs in {changed_share(row, no_device):.0%} "
                      "of its pixels from its enabled look after the first scan")
            print(f"the dialog's button row covers the main window ({covered:.0%} of its pixels changed)"
                  + (", its buttons enabled as after the first scan" if no_device is not None else ""))
    finally:
        print(f"ran {time.monotonic() - began:.1f} s")


def main():
    return script_main(__doc__, run, 2,
                       "found by address after a failed scan, read back, and the broken link shown again")


if __name__ == "__main__":
    sys.exit(main())
