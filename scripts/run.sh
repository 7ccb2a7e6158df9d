#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. It runs as is,
# with the machine's network and ports, so that it reaches a real processor;
# scripts/try.sh is the way to try it without one.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$top/scripts/setup.sh"
configure_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$top/build" zan-editor
exec "$top/build/app/zan-editor"
