#!/usr/bin/env python3
"""The time from the program's start to its mapped main window under a
private X server (Xvfb), as a user waits for it: the editor is started, and
`xdotool search` asks every 5 ms for a visible window with the program's
title (`--sync` would ask only every half second). Each run starts a fresh
copy and ends it; the X server is started once.

Usage: start_to_window.py PATH/TO/zan-editor [RUNS]

Prints each run's time and the median, minimum and maximum in milliseconds,
and the processor time the editor had used when its window was found.
Run it inside the offline wrapper and the project's sandbox, like the other
benchmarks.
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from x11_session import Failure, Session, require_tools, stop  # noqa: E402

TITLE_REGEX = "^ZAN DSP Processor Editor V1\\.03$"
WINDOW_S = 30


def cpu_ms(pid):
    """The processor time the process has used so far (user and system), which a busy machine changes less."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")


def one_start(session, env, editor_path):
    started = time.monotonic()
    editor = session.spawn("editor", [editor_path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE_REGEX], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=WINDOW_S).stdout
            elapsed = time.monotonic() - started
            if found.strip():
                break
            if elapsed > WINDOW_S:
                raise Failure(f"no window within {WINDOW_S} s")
            time.sleep(0.005)
        cpu = cpu_ms(editor.pid)
        if editor.poll() is not None:
            raise Failure(f"the editor ended (exit {editor.returncode})")
        return elapsed * 1000.0, cpu
    finally:
        stop(editor, "editor")
        session.children.remove(("editor", editor))


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    editor_path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 10
    require_tools("Xvfb", "xdotool")
    with Session("zan-start-") as session:
        env = session.start_x()
        # The first start also fills the file system's caches; it is not counted.
        one_start(session, env, editor_path)
        results = [one_start(session, env, editor_path) for _ in range(runs)]
    times = [wall for wall, _ in results]
    cpu = [used for _, used in results]
    for wall, used in results:
        print(f"{wall:.0f} ms ({used:.0f} ms processor time)")
    print(f"start to mapped window: median {statistics.median(times):.0f} ms, "
          f"min {min(times):.0f} ms, max {max(times):.0f} ms; "
          f"processor time median {statistics.median(cpu):.0f} ms; {runs} runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
