#!/usr/bin/env bash
# The README's command as a user on a machine without a print server meets
# it: scripts/run on a display of its own (the test environment's under
# scripts/test, else a virtual one started here), with no print server
# answering and a data folder of its own, started from scratch. It must
# start its own print server and a Wine prefix that lists that server's
# printers; the driver (scripts_run_driver.exe, in that prefix) drops a PDF
# into the program, presses print and finds the PDF in the printer's output
# folder, then ends the program from outside; the script must then end and
# take its print server with it.
#
# It runs the Debug build the suite has built (LX_RUN_PRESET=windows), so
# that it builds nothing: the optimised build is made by scripts/run and
# scripts/bench, not by the suite.
set -uo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
test_dir="$LX_BUILD/test-scripts-run"
export LX_ENV_DIR="$test_dir"
source "$LX_ROOT/scripts/environment.sh"

fail() {
  echo "FAILED: $*" >&2
  [ -f "$test_dir/run.log" ] && { echo "--- scripts/run said:" >&2; cat "$test_dir/run.log" >&2; }
  exit 1
}

run_pid=""
stop_all() {
  # The script, when still running, stops the program, its prefix and its
  # print server itself on TERM.
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    kill -TERM "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  lx_stop_environment
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# A fixed data folder, cleared: a fresh start every time, and the print
# server's settings under /etc/cups keep one name from run to run.
rm -rf "$test_dir"
mkdir -p "$test_dir"
data_home="$test_dir/data/lumar-pdf-printer"

if [ -n "${CTEST_RESOURCE_GROUP_0_ENVIRONMENTS:-}" ]; then
  environment="${CTEST_RESOURCE_GROUP_0_ENVIRONMENTS#id:}"
  DISPLAY="$(cat "$LX_TEST_ENVIRONMENTS/${environment%%,*}/display")"
  export DISPLAY
elif [ -z "${DISPLAY:-}" ]; then
  lx_start_display || fail "no display"
fi

# No print server answers where the script looks first.
export CUPS_SERVER="$test_dir/no-print-server.sock"
unset WINEPREFIX LX_PRINT_OUTPUT_DIR LX_PDF_INSTANCE
XDG_DATA_HOME="$test_dir/data" LX_RUN_PRESET=windows LX_ENV_DIR= \
  "$LX_ROOT/scripts/run" >"$test_dir/run.log" 2>&1 &
run_pid=$!

# The driver enters the prefix once the program runs in it.
for tries in $(seq 1 1200); do
  grep -q "started the program" "$test_dir/run.log" && break
  kill -0 "$run_pid" 2>/dev/null || fail "scripts/run ended before it started the program"
  sleep 0.5
done
grep -q "started the program" "$test_dir/run.log" || fail "scripts/run did not start the program in 10 minutes"
grep -q "no print server was running; started one" "$test_dir/run.log" || fail "scripts/run started no print server"

server_socket="$data_home/print-server/cups/cups.sock"
WINEPREFIX="$data_home/wine-prefix" CUPS_SERVER="$server_socket" LX_SOURCE_DIR="$LX_ROOT" \
  LX_RUN_PRINTED="$data_home/printed" GTEST_BRIEF=1 \
  wine "$LX_BUILD/windows/bin/scripts_run_driver.exe" || fail "the driver failed"

# Ended from outside, the program takes the script and its print server
# with it.
for tries in $(seq 1 240); do
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 0.5
done
kill -0 "$run_pid" 2>/dev/null && fail "scripts/run still runs two minutes after its program ended"
wait "$run_pid"
run_status=$?
run_pid=""
CUPS_SERVER="$server_socket" lx_print_server_answers && fail "the print server of scripts/run still answers"
pgrep -f -- "$data_home/print-server/cups/etc/cupsd.conf" >/dev/null && fail "the print server of scripts/run still runs"
ls "$data_home/printed/pdf/"*.pdf >/dev/null 2>&1 || fail "no PDF in $data_home/printed/pdf"
echo "scripts/run printed $(ls "$data_home/printed/pdf") and ended with status $run_status"
rm -rf "$test_dir"
