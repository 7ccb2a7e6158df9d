#!/usr/bin/env bash
# sandbox.sh [--shared-tmp] CMD [ARG...]
# Runs CMD where nothing it does can reach a processor: the only network
# is loopback, and the machine's serial ports and HID nodes read as empty
# (/dev/null is laid over each). Pseudo-terminals work as usual. The
# sandbox is a set of namespaces that ends with CMD, taking every process
# started inside along; outside, nothing of it is left. Exits with CMD's
# status.
# /tmp is a fresh one of its own: an X server started inside cannot see
# the locks of the machine's displays, whose owners its own process
# namespace hides, and so cannot take their place. --shared-tmp keeps the
# machine's /tmp, for a program that shows its windows on the desktop.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage() { echo "usage: scripts/sandbox.sh [--shared-tmp] CMD [ARG...]" >&2; exit 2; }
[ $# -gt 0 ] || usage

if [ "$1" != --inside ]; then
  tmp=private
  if [ "$1" = --shared-tmp ]; then
    tmp=shared
    shift
    [ $# -gt 0 ] || usage
  fi
  require_sandbox
  read -ra options <<<"$(sandbox_options)"
  exec unshare "${options[@]}" bash "$top/scripts/sandbox.sh" --inside "$tmp" "$@"
fi
tmp=$2
shift 2

# Inside: new namespaces, nothing covered yet.
shopt -s nullglob
for node in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/ttyAMA* /dev/rfcomm* /dev/hidraw*; do
  mount --bind /dev/null "$node"
done
[ "$tmp" = shared ] || mount -t tmpfs -o mode=1777 zan-sandbox-tmp /tmp
ip link set lo up

# Not exec: this shell stays the sandbox's first process, which the kernel
# shields from signals it has no handler for; CMD keeps the usual ones.
status=0
"$@" || status=$?
exit "$status"
