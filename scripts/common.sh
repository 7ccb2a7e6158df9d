# Shared by run.sh and test.sh: where things are and how to run them offline.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
offline_tool="$top/../shared/tools/offline"

# Runs a command with no network but loopback and without the machine's own
# serial ports, so that the editor's default address and port scan reach
# nothing. Inside the wrapper already (or where it is absent) it runs as is.
offline() {
  if [ "${ZAN_OFFLINE_INSIDE:-}" = 1 ] || [ ! -x "$offline_tool" ]; then
    "$@"
  else
    "$offline_tool" "$@"
  fi
}

# configure_tree DIR [cmake args...]
configure_tree() {
  local dir=$1; shift
  cmake -S "$top" -B "$top/$dir" -G Ninja "$@" >/dev/null
}
