#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$top/scripts/setup.sh"
configure_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$top/build" zan-editor
offline "$top/build/app/zan-editor" "$@"
