#!/usr/bin/env bash
# sandbox.sh CMD [ARG...]
# Runs CMD where nothing it does can reach a processor: the only network
# is loopback, and the machine's serial ports and HID nodes read as empty
# (/dev/null is laid over each). Pseudo-terminals work as usual. The
# sandbox is a set of namespaces that ends with CMD, taking every process
# started inside along; outside, nothing of it is left. Exits with CMD's
# status.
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

# Not exec: this shell stays the sandbox's first process, which the kernel
# shields from signals it has no handler for; CMD keeps the usual ones.
status=0
"$@" || status=$?
exit "$status"
