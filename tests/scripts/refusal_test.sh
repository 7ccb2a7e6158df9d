#!/usr/bin/env bash
# Where the sandbox cannot be made (unshare fails, as without unprivileged
# user namespaces), scripts/test.sh, scripts/try.sh and scripts/sandbox.sh
# stop at once with a message saying why and how to allow it: nothing is
# installed, built or run. unshare is a stub on PATH that fails; the tools
# a script would use after the check are stubs that report it.
# Usage: refusal_test.sh PATH/TO/scripts
set -uo pipefail
scripts=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' >"$stubs/unshare"
for tool in apt-get sudo dpkg-query cmake ninja ctest zan-editor; do
  printf '#!/bin/sh\necho "WENT PAST THE CHECK: %s $*" >&2\nexit 1\n' "$tool" >"$stubs/$tool"
done
chmod +x "$stubs"/*

for script in test.sh try.sh "sandbox.sh true"; do
  read -ra command <<<"$script"
  status=0
  out=$(PATH="$stubs:$PATH" bash "$scripts/${command[0]}" "${command[@]:1}" 2>&1 </dev/null) || status=$?
  [ "$status" != 0 ] || fail "$script: exit status 0 without a sandbox"
  grep -q "Cannot make the test sandbox" <<<"$out" || fail "$script: no reason given: $out"
  grep -q "unprivileged_userns_clone" <<<"$out" || fail "$script: no way to allow it given: $out"
  if grep -q "WENT PAST" <<<"$out"; then fail "$script: went on without a sandbox: $out"; fi
done

[ "$failures" = 0 ] || exit 1
echo "PASS: test.sh, try.sh and sandbox.sh refuse without a sandbox, saying why and how to allow it"
