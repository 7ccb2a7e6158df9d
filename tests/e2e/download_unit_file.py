#!/usr/bin/env python3
"""Downloading an all-presets file (.unt) into the processor as a user does
it, with real pointer and key events under a private X server: zan-fakeproc
listens on 127.0.0.1:9761 and the real program is connected to it through
the scan dialog's address dialog (connect_by_address in x11_session.py).
The script writes a .unt file of its own: a system block and user preset
U02 with bytes of its own, the 29 other records unused. The pointer opens
the File menu, the keys choose Download (Down four times, Enter), the path
is typed into the open dialog and Enter pressed. The download's progress
window shows and closes, and the processor restarts: the main window's
title no longer shows the link. The processor received, in this order, the
factory default (0x23), the system block in one EEPROM write (0x1A), U02's
21 blocks of 50 bytes as the file holds them (0x25) and the restart (0x04).

Usage: download_unit_file.py PATH/TO/zan-editor PATH/TO/zan-fakeproc

Needs the loopback port 9761 for itself (ctest's RESOURCE_LOCK) and no route
to the factory address: it runs inside the offline wrapper. Every process is
started here and ended when its session closes, and every wait has a limit.
Leaves zan-download-*.png in the working folder.
"""

import os
import sys

from x11_session import (EDITOR_AND_FAKE_LOGS, ONLINE_TAIL, Session, check, choose_file_item, describe, form_origin,
                         frame_codes, grab_screen, menu_bar_items, require_tools, script_main, tool,
                         type_into_file_dialog, visible, wait_until)

HEADER = b"*****ZANV010****"
SYSTEM_BLOCK = bytes(range(0x41, 0x41 + 18))
PRESET = 2                 # the file's one used record
BLOCKS, BLOCK_SIZE = 21, 50
RECORD_SIZE, RECORDS = 1054, 30
USED, UNUSED = 0xFF, 0x64

FACTORY_DEFAULT, WRITE_EEPROM, DOWNLOAD, MCU_RESET = 0x23, 0x1A, 0x25, 0x04
FILE_ITEM, DOWNLOAD_DOWNS = 0, 4   # File: Open, Save, Upload, Download (separators skipped)

# Limits: generous for a sanitizer build on a busy machine.
DOWNLOAD_S = 120
REPLY_DELAY_MS = 10   # the download lasts long enough for its progress window to show


def preset_bytes():
    """U02's bytes 1..1053 of its record: the used mark, then a pattern of the script's own."""
    return bytes([USED]) + bytes(0x20 + (i * 7) % 200 for i in range(RECORD_SIZE - 2))


def unit_file():
    records = []
    for r in range(RECORDS):
        body = preset_bytes() if r + 1 == PRESET else bytes([UNUSED]) * (RECORD_SIZE - 1)
        records.append(bytes([r + 1]) + body + b"\r\n")
    return HEADER + SYSTEM_BLOCK + b"".join(records)


def check_wire(frames):
    """The download's commands in order, immediate repeats folded."""
    codes = frame_codes(frames)
    starts = [i for i, (code, _) in enumerate(codes) if code == FACTORY_DEFAULT]
    check(len(starts) == 1, f"{len(starts)} factory default commands (0x23), expected the download's one")
    download = [(c, p) for c, p in codes[starts[0] + 1:] if c in (WRITE_EEPROM, DOWNLOAD, MCU_RESET)]
    got = [c for c, _ in download]
    expected = [WRITE_EEPROM] + [DOWNLOAD] * BLOCKS + [MCU_RESET]
    check(got == expected, f"after the factory default came {[hex(c) for c in got]}, expected the system block, "
          f"{BLOCKS} blocks and the restart")
    check(download[0][1].endswith(SYSTEM_BLOCK[1:]),
          f"the EEPROM write carried {list(download[0][1])}, expected it to end with the file's system block bytes "
          "1..17")
    body = preset_bytes()
    for block in range(BLOCKS):
        payload = download[1 + block][1]
        data = body[block * BLOCK_SIZE:(block + 1) * BLOCK_SIZE]
        check(payload == bytes([block, PRESET - 1]) + data,
              f"block {block} of U02 carried {list(payload[:6])}..., expected [{block}, {PRESET - 1}] and the "
              "file's bytes")


def run(editor_path, fake_path):
    require_tools("Xvfb", "xdotool", "import")
    with Session("zan-e2e-download-", "zan-download-failed.png", EDITOR_AND_FAKE_LOGS) as session:
        folder = session.folder
        path = os.path.join(folder, "presets.unt")
        with open(path, "wb") as f:
            f.write(unit_file())
        env, editor, fake, window = session.start_program(editor_path, fake_path,
                                                          ["--reply-delay", str(REPLY_DELAY_MS)])
        origin = form_origin(env, folder, window)
        items = menu_bar_items(env, folder, window, origin)
        check(len(items) > FILE_ITEM, f"no items found on the menu bar: {items}")

        choose_file_item(env, editor, items[FILE_ITEM], DOWNLOAD_DOWNS)
        type_into_file_dialog(env, editor, "^Open$", path)
        wait_until("the download's progress window", DOWNLOAD_S, lambda: visible(env, ".") != [window], editor)
        print(f"the download showed: {describe(env)}")
        grab_screen(env, folder, "zan-download-progress.png")
        # The restart ends the link once the last block is in.
        wait_until("the main window's title without the link (the processor restarted)", DOWNLOAD_S,
                   lambda: not tool(env, "xdotool", "getwindowname", window).strip().endswith(ONLINE_TAIL), editor)
        grab_screen(env, folder, "zan-download-done.png")

        check_wire(session.end_editor(editor, fake))
        print(f"downloaded: the system block and U02's {BLOCKS} blocks as the file holds them, then the restart")


def main():
    return script_main(__doc__, run, 2, "an all-presets file downloaded through the File menu")


if __name__ == "__main__":
    sys.exit(main())
