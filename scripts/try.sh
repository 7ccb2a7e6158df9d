#!/usr/bin/env bash
# Tries the editor without a processor: installs what is missing, builds the
# editor and zan-fakeproc, and starts both in one sandbox (scripts/sandbox.sh).
# The fake processor listens on 127.0.0.1:9761 with settings of its own, so
# that the read-back shows: its preset name, In A's gain at -6.0 dB and two
# stored presets. Closing the editor stops the fake.
# ZAN_BUILD_DIR names another, configured build tree to take them from.
set -euo pipefail
source "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  require_sandbox
  bash "$top/scripts/setup.sh"
  if [ -n "${ZAN_BUILD_DIR:-}" ]; then
    tree=$(cd "$ZAN_BUILD_DIR" && pwd)
  else
    tree=$top/build
    configure_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  ninja -C "$tree" zan-editor zan-fakeproc
  exec bash "$top/scripts/sandbox.sh" bash "$top/scripts/try.sh" --inside "$tree"
fi
tree=$2

echo "In the editor's Connect dialog press Set, type 127.0.0.1 into Setting ID and press its Set,"
echo "then press Scaning: the editor reads back the fake processor's settings."

"$tree/tests/fakeproc/zan-fakeproc" --listen 127.0.0.1:9761 --preset-name "Try Me" --gain 0:220 \
  --store 1:Stage --store 2:Monitors &
fake=$!

status=0
"$tree/app/zan-editor" || status=$?
kill "$fake" 2>/dev/null || true
wait "$fake" || true
exit "$status"
