#!/usr/bin/env python3
"""The editor's start (editor_start.py) beside another local user who got
there first: the runtime folder the editor is given (XDG_RUNTIME_DIR) belongs
to another user and holds that user's socket, listening, under the name the
editor's own socket would have. The editor must start all the same, find its
second copy through a private folder of its own in TMPDIR, and never connect
to the other user's socket.

Usage: editor_start_foreign.py PATH/TO/zan-editor

Handing files to another user needs root (as on CI, inside the sandbox);
where that is refused the script says so and exits 77, which ctest counts as
skipped.
"""

import os
import socket
import sys
import tempfile

import editor_start
from x11_session import Failure, script_main

SKIPPED = 77


def another_uid():
    return os.geteuid() + 4242


def can_hand_files_to_another_user():
    with tempfile.NamedTemporaryFile() as probe:
        try:
            os.chown(probe.name, another_uid(), another_uid())
        except OSError as error:
            return str(error)
    return None


def plant_foreign_runtime(folder, env):
    runtime = os.path.join(folder, "another-users-runtime")
    os.mkdir(runtime, 0o700)
    squatted = os.path.join(runtime, editor_start.SOCKET)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(squatted)
    listener.listen(8)
    listener.setblocking(False)
    for path in (squatted, runtime):
        os.chown(path, another_uid(), another_uid())
    env["XDG_RUNTIME_DIR"] = runtime

    def check_untouched():
        try:
            peer, _ = listener.accept()
        except BlockingIOError:
            print("the other user's socket received no request")
            return
        finally:
            listener.close()
        peer.close()
        raise Failure("the other user's socket received the editor's request")

    own = os.path.join(env["TMPDIR"], f"{editor_start.SOCKET}-{os.geteuid()}", editor_start.SOCKET)
    return own, check_untouched


def main():
    refused = can_hand_files_to_another_user()
    if refused:
        print(f"SKIPPED: no file can be made another user's here ({refused}); as root, as on CI, this runs")
        return SKIPPED
    return script_main(__doc__, lambda editor: editor_start.run(editor, plant_foreign_runtime), 1,
                       "another user's runtime folder and socket neither stop the editor nor get its request")


if __name__ == "__main__":
    sys.exit(main())
