#!/usr/bin/env bash
# scripts/sandbox.sh as a user runs it: inside, only the loopback interface
# exists, the machine's serial and HID nodes read as empty and
# pseudo-terminals work; outside, once it has ended, no process, mount or
# interface of it is left. A serial node is first given content in a mount
# namespace of the test's own, so that "reads as empty" is the sandbox's
# doing and not the surroundings'.
# Usage: sandbox_test.sh PATH/TO/scripts/sandbox.sh
set -uo pipefail

# The processes named NAME (their argv[0]), one /proc entry a line; builtins
# only, so that the search itself is not among them.
named() {
  local f argv0
  for f in /proc/[0-9]*/cmdline; do
    { IFS= read -r -d '' argv0 <"$f"; } 2>/dev/null && [ "$argv0" = "$1" ] && echo "${f%/cmdline}"
  done
  return 0
}
if [ "$1" = --named ]; then
  named "$2"
  exit 0
fi

sandbox=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# ---- inside -------------------------------------------------------------------
links=$(bash "$sandbox" ip -o link show | awk -F': ' '{print $2}')
[ "$links" = lo ] || fail "interfaces inside: $(echo $links), expected lo alone"
addresses=$(bash "$sandbox" ip -o addr show lo)
grep -q 'inet 127.0.0.1/8' <<<"$addresses" || fail "loopback has no 127.0.0.1 inside: $addresses"

status=0
bash "$sandbox" bash -c 'exit 7' || status=$?
[ "$status" = 7 ] || fail "exit status $status of the command, expected 7"

bash "$sandbox" python3 -c '
import os, pty
leader, follower = pty.openpty()
os.write(follower, b"ok\n")
assert os.read(leader, 16).strip() == b"ok"
' || fail "no working pseudo-terminal inside"

# A serial node with content outside the sandbox reads as empty inside. The
# mount namespace is the test's own, root in it (user namespace if needed).
node=$(ls -d /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/hidraw* 2>/dev/null | head -n 1)
if [ -n "$node" ]; then
  live=$(mktemp)
  echo "live rig" >"$live"
  user=()
  [ "$(id -u)" = 0 ] || user=(--user --map-root-user)
  seen=$(unshare "${user[@]}" --mount bash -c '
    mount --bind "$1" "$2" || exit 3
    outside=$(head -c 64 "$2")
    inside=$(bash "$3" head -c 64 "$2" | wc -c)
    echo "$outside|$inside"' check "$live" "$node" "$sandbox")
  rm -f "$live"
  [ "$seen" = "live rig|0" ] || fail "serial node $node: '$seen' (outside|bytes read inside), expected 'live rig|0'"
else
  echo "no serial or HID node on this machine: the covering is not exercised"
fi

# ---- outside, afterwards ------------------------------------------------------
mounts_before=$(cat /proc/self/mountinfo)
links_before=$(ip -o link show)
marker="zan-sandbox-test-$$-$RANDOM"
# A process left running inside, detached from the command, ends with it.
detach="setsid bash -c 'exec -a \$0 sleep 300' </dev/null >/dev/null 2>&1"
started=$(bash "$sandbox" bash -c "$detach $marker-probe & sleep 0.5; bash $0 --named $marker-probe | wc -l")
[ "$started" = 1 ] || fail "the detached process did not start inside (found $started)"
bash "$sandbox" bash -c "$detach $marker & sleep 0.5"
left_over() { named "$marker"; }
for _ in $(seq 50); do [ -z "$(left_over)" ] && break; sleep 0.1; done
[ -z "$(left_over)" ] || fail "a process started inside outlived the sandbox: $(left_over)"
[ "$(cat /proc/self/mountinfo)" = "$mounts_before" ] || fail "the mount table outside changed"
[ "$(ip -o link show)" = "$links_before" ] || fail "the interfaces outside changed"

[ "$failures" = 0 ] || exit 1
echo "PASS: loopback alone, serial nodes empty and pseudo-terminals working inside; nothing left outside"
