# Sourced first by the tests that read the window through AT-SPI: runs the
# test again on a session bus of its own, with a runtime folder of its own,
# where the accessibility bus puts its socket. Without one that socket
# lies under the home, and tests run side by side would take each other's.
if [[ -z "${QUORVEL_SESSION_BUS:-}" ]]; then
  runtime_dir=$(mktemp -d)
  status=0
  XDG_RUNTIME_DIR=$runtime_dir QUORVEL_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@" ||
    status=$?
  rm -rf "$runtime_dir"
  exit "$status"
fi
