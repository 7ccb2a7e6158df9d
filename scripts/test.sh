#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal
# build, a clang build with AddressSanitizer and UndefinedBehaviorSanitizer
# that also runs the fuzz targets, and a ThreadSanitizer build for the link
# tests. Any failure or sanitizer report fails it. The tests run only inside
# the sandbox (scripts/sandbox.sh), where no real processor can be reached;
# where it cannot be made, nothing runs.
set -euo pipefail
source "$(dirname "$0")/common.sh"
require_sandbox
bash "$top/scripts/setup.sh"

jobs=$(nproc)
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen

echo "== build (gcc, RelWithDebInfo)"
configure_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$top/build"
sandboxed ctest --test-dir "$top/build" -j "$jobs" --output-on-failure --timeout 600

echo "== build-asan (clang, address + undefined, fuzzing)"
configure_tree build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DZAN_SANITIZE=address,undefined -DZAN_FUZZ=ON
ninja -C "$top/build-asan"
sandboxed ctest --test-dir "$top/build-asan" -j "$jobs" --output-on-failure --timeout 900

echo "== build-tsan (clang, thread; the link tests)"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/tsan.supp"
configure_tree build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZAN_SANITIZE=thread
ninja -C "$top/build-tsan"
sandboxed ctest --test-dir "$top/build-tsan" -L link -j "$jobs" --output-on-failure --timeout 900
