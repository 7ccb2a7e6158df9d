# Shared by the scripts: where things are, the sandbox they run tests in,
# and how a build tree is configured.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The namespaces of the sandbox: a network with loopback only and a mount
# table of its own, in which the machine's serial ports and HID nodes are
# covered. A user who is not root needs a user namespace to make them.
sandbox_namespaces=(--net --mount)

# Prints the unshare options that make the sandbox on this machine; fails
# when none do.
sandbox_options() {
  if [ "$(id -u)" = 0 ] && unshare "${sandbox_namespaces[@]}" true 2>/dev/null; then
    echo "${sandbox_namespaces[@]}"
  elif unshare --user --map-root-user "${sandbox_namespaces[@]}" true 2>/dev/null; then
    echo --user --map-root-user "${sandbox_namespaces[@]}"
  else
    return 1
  fi
}

# Stops the script, saying why, when the sandbox cannot be made here.
require_sandbox() {
  sandbox_options >/dev/null && return 0
  cat >&2 <<'MSG'
Cannot make the test sandbox (unshare failed): this machine allows no
unprivileged user namespaces and this is not root. Without the sandbox the
tests could reach a real processor on the network or a serial port, so they
are not run.
To allow it, as root:  sysctl -w kernel.unprivileged_userns_clone=1
                       sysctl -w user.max_user_namespaces=15000
(on Ubuntu also:       sysctl -w kernel.apparmor_restrict_unprivileged_userns=0)
or run this command as root.
MSG
  exit 1
}

# sandboxed CMD [ARG...]: CMD inside the sandbox (scripts/sandbox.sh).
sandboxed() {
  bash "$top/scripts/sandbox.sh" "$@"
}

# configure_tree DIR [cmake args...]
configure_tree() {
  local dir=$1; shift
  cmake -S "$top" -B "$top/$dir" -G Ninja "$@" >/dev/null
}
