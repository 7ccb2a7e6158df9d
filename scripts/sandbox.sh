#!/usr/bin/env bash
# sandbox.sh CMD [ARG...]
# Runs CMD where nothing it does can reach a processor: the only network
# is loopback, and the machine's serial ports and HID nodes read as empty
# (/dev/null is laid over each). Pseudo-terminals work as usual. The
# sandbox is a network and a mount namespace (in a user namespace when not
# root) that end with CMD; whatever CMD left running in it is ended too, so
# that outside nothing of it is left. Exits with CMD's status.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[ $# -gt 0 ] || { echo "usage: scripts/sandbox.sh CMD [ARG...]" >&2; exit 2; }

if [ "$1" != --inside ]; then
  require_sandbox
  read -ra options <<<"$(sandbox_options)"
  exec unshare "${options[@]}" bash "$top/scripts/sandbox.sh" --inside "$@"
fi
shift

# Inside: new namespaces, nothing covered yet.
shopt -s nullglob
for node in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/ttyAMA* /dev/rfcomm* /dev/hidraw*; do
  mount --bind /dev/null "$node"
done
ip link set lo up

# Every process in the sandbox's network namespace, which only what was
# started inside shares, but this shell and the search itself.
left_inside() {
  local process pid
  for process in /proc/[0-9]*; do
    pid=${process#/proc/}
    [ "$pid" != $$ ] && [ "$pid" != "$BASHPID" ] && [ "$process/ns/net" -ef /proc/$$/ns/net ] && echo "$pid"
  done
  return 0
}

status=0
"$@" || status=$?
for _ in 1 2 3; do
  left=$(left_inside)
  [ -n "$left" ] || break
  kill -KILL $left 2>/dev/null || true
  sleep 0.1
done
exit "$status"
