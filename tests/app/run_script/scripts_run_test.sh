#!/usr/bin/env bash
# The README's command as a user on a machine without a print server meets
# it: scripts/run on a display of its own (the test environment's under
# scripts/test, else a virtual one started here) and a data folder of its
# own, started from scratch.
# 1. No print server answers: scripts/run must start its own and a Wine
#    prefix that lists that server's printers; the driver
#    (scripts_run_driver.exe, in that prefix) drops a PDF into the program,
#    presses print and finds the PDF in the printer's output folder, then
#    ends the program from outside; the script must then end and take its
#    print server with it.
# 2. Started again, with a print server answering that lists no printer:
#    the prefix made in 1 forgets the printers of 1, and the program says
#    at start and on print that there is none; closed, it ends the script.
# 3. Under a German locale (LANG=de_DE.UTF-8, LANGUAGE=de, LC_ALL unset:
#    the print server's tools answer in German) scripts/run starts its print
#    server and the program; "Prüfung Bericht.pdf", dropped into the
#    program and printed, lands in the output folder under its own name and
#    job number, readable by all, with its name as the PDF's title; one of
#    the same name handed to the prefix's "printto" handler lands beside it;
#    the printer "PDF" is then removed from the print server, and the
#    handler's next print ends with the code for a printer gone.
# 4. The data folder of 3 is removed while the program runs, and the
#    program is ended: scripts/run must still end every process of its
#    prefix and its print server, not wait for that server, and end with
#    its status for a data folder gone.
# Nothing lands outside the data folder (Wine's menu entries and file types
# for the desktop among what must not).
#
# It runs the Debug build the suite has built (LX_RUN_PRESET=windows), so
# that it builds nothing: the optimised build is made by scripts/run and
# scripts/bench, not by the suite.
set -uo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
test_dir="$LX_BUILD/test-scripts-run"
export LX_ENV_DIR="$test_dir"
source "$LX_ROOT/scripts/environment.sh"

run_pid=""
own_display_pids=()
fail() {
  echo "FAILED: $*" >&2
  [ -f "$test_dir/run.log" ] && { echo "--- scripts/run said:" >&2; cat "$test_dir/run.log" >&2; }
  exit 1
}

stop_all() {
  # The script, when still running, stops the program, its prefix and its
  # print server itself on TERM.
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    kill -TERM "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  lx_stop_environment
  local pid
  for pid in "${own_display_pids[@]}"; do
    kill "$pid" >/dev/null 2>&1 || true
  done
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# A fixed data folder, cleared: a fresh start every time.
rm -rf "$test_dir"
mkdir -p "$test_dir"
data_root="$test_dir/data"
data_home="$data_root/lumar-pdf-printer"
run_server_socket=""

if [ -n "${CTEST_RESOURCE_GROUP_0_ENVIRONMENTS:-}" ]; then
  environment="${CTEST_RESOURCE_GROUP_0_ENVIRONMENTS#id:}"
  DISPLAY="$(cat "$LX_TEST_ENVIRONMENTS/${environment%%,*}/display")"
  export DISPLAY
elif [ -z "${DISPLAY:-}" ]; then
  lx_start_display || fail "no display"
  # The display lasts the whole test: the print server of step 2 is
  # stopped on its own.
  own_display_pids=("${LX_STARTED_PIDS[@]}")
  LX_STARTED_PIDS=()
fi
unset WINEPREFIX LX_PRINT_OUTPUT_DIR

# Starts scripts/run as the README says, in the background, and waits until
# it has started the program. Arguments are env's: the locale to start it
# in.
start_script() {
  : >"$test_dir/run.log"
  env "$@" XDG_DATA_HOME="$data_root" LX_RUN_PRESET=windows LX_ENV_DIR= \
    "$LX_ROOT/scripts/run" >"$test_dir/run.log" 2>&1 &
  run_pid=$!
  local tries
  for tries in $(seq 1 1200); do
    if grep -q "started the program" "$test_dir/run.log"; then
      learn_run_server_socket
      return 0
    fi
    kill -0 "$run_pid" 2>/dev/null || fail "scripts/run ended before it started the program"
    sleep 0.5
  done
  fail "scripts/run did not start the program in 10 minutes"
}

# The socket of the print server scripts/run started, as it names it: in the
# data folder, or, where the data folder's path is too long or unfit for the
# server's settings, in a folder of its own below /tmp.
learn_run_server_socket() {
  local named
  run_server_socket=""
  named="$(sed -n 's/^\[[0-9:]*\] print server \(.*\) (printers: .*/\1/p' "$test_dir/run.log" | tail -n 1)"
  [ -n "$named" ] && run_server_socket="$named"
}

# Runs the driver's test `name` in the script's prefix; it must run and pass.
# Further arguments are env's.
drive() {
  local name="$1" said
  shift
  said="$(env "$@" WINEPREFIX="$data_home/wine-prefix" LX_SOURCE_DIR="$LX_ROOT" LX_RUN_PRINTED="$data_home/printed" \
    GTEST_BRIEF=1 wine "$LX_BUILD/windows/bin/scripts_run_driver.exe" --gtest_filter="ScriptsRun.$name" 2>&1)"
  local status=$?
  echo "$said"
  [ "$status" -eq 0 ] && grep -q "PASSED.* 1 test" <<<"$said" || fail "the driver's $name failed"
}

# Waits until scripts/run has ended, at most two minutes.
wait_for_script_end() {
  local tries
  for tries in $(seq 1 240); do
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -0 "$run_pid" 2>/dev/null && fail "scripts/run still runs two minutes after its program ended"
  wait "$run_pid"
  run_status=$?
  run_pid=""
}

# 1. No print server answers where the script looks. A PDF printed at an
# earlier start lies in the output folder: the new server numbers its jobs
# on after it instead of overwriting it.
export CUPS_SERVER="$test_dir/no-print-server.sock"
earlier_pdf="$data_home/printed/pdf/Frueher_gedruckt-job_1.pdf"
mkdir -p "$(dirname "$earlier_pdf")"
echo "earlier" >"$earlier_pdf"
start_script
grep -q "no print server was running; started one" "$test_dir/run.log" || fail "scripts/run started no print server"
[ -S "$run_server_socket" ] || fail "scripts/run named no print server socket"
CUPS_SERVER="$run_server_socket" drive ADroppedPdfIsPrintedIntoTheOutputFolderOfTheScriptsOwnPrintServer
wait_for_script_end
CUPS_SERVER="$run_server_socket" lx_print_server_answers && fail "the print server of scripts/run still answers"
pgrep -f -- "$(dirname "$run_server_socket")/etc/cupsd.conf" >/dev/null && fail "the print server of scripts/run still runs"
# A server folder of its own below /tmp goes with the server.
case "$run_server_socket" in
  "$data_home"/*) ;;
  *) [ -e "$(dirname "$(dirname "$(dirname "$run_server_socket")")")" ] &&
       fail "scripts/run left its print server's folder $(dirname "$(dirname "$(dirname "$run_server_socket")")")" ;;
esac
# The driver saw the file appear; the printer's converter writes it after
# that, and the script waits for the last job before it stops the server:
# by now the PDF must be whole.
grep -qx earlier "$earlier_pdf" || fail "the PDF of an earlier start was overwritten"
# The PDF printer names the file after the document and the job, numbered
# after the earlier one; it is whole, and readable by all.
check_printed_pdf() {
  local printed_pdf="$data_home/printed/pdf/$1" title="$2"
  [ -f "$printed_pdf" ] || fail "no \"$1\" in $data_home/printed/pdf: $(ls "$data_home/printed/pdf")"
  head -c 5 "$printed_pdf" | grep -q '^%PDF-' || fail "$printed_pdf does not begin as a PDF"
  tail -c 16 "$printed_pdf" | grep -q '%%EOF' || fail "$printed_pdf ends before the end of a PDF"
  [ "$(stat -c %a "$printed_pdf")" = 644 ] || fail "$printed_pdf has the mode $(stat -c %a "$printed_pdf")"
  if command -v pdfinfo >/dev/null; then
    local shown
    shown="$(LC_ALL=C.UTF-8 pdfinfo -enc UTF-8 "$printed_pdf" | sed -n 's/^Title: *//p')"
    [ "$shown" = "$title" ] || fail "$printed_pdf has the title \"$shown\", not \"$title\""
  fi
}
check_printed_pdf "Erste Seite für lp-job_2.pdf" "Erste Seite für lp.pdf"
echo "1. scripts/run printed \"Erste Seite für lp-job_2.pdf\" and ended with status $run_status"

# 2. A print server answers and lists no printer.
mkdir -p "$LX_ENV_DIR"
lx_start_print_server >/dev/null || fail "no print server for the second start"
lpadmin -x PDF && lpadmin -x Datei || fail "the printers stay"
start_script
grep -q "no print server was running" "$test_dir/run.log" && fail "scripts/run started a print server beside one"
drive WithoutAnyPrinterTheProgramSaysSoAtStartAndOnPrint
wait_for_script_end
[ "$run_status" -eq 0 ] || fail "scripts/run ended with $run_status after its program was closed"
echo "2. scripts/run without printers: said so, ended with status 0"
lx_stop_environment

# 3. In German, with no print server answering again, in a data folder of
# its own, as a German user's first start. The document goes to the shell's
# "printto" handler of the script's prefix as the program hands it on
# (run_unix.exe with the document's Windows path and the printer), in the
# same language.
export CUPS_SERVER="$test_dir/no-print-server.sock"
data_root="$test_dir/daten"
data_home="$data_root/lumar-pdf-printer"
run_server_socket=""
# A German machine has its locale installed: one is made in the test's
# folder (LOCPATH), so that the system's locales stay as they are. Without
# it the C library would fall back to ASCII, and Wine with it would turn the
# umlauts of command lines and file names into question marks.
mkdir -p "$test_dir/locale"
localedef -i de_DE -f UTF-8 "$test_dir/locale/de_DE.UTF-8" 2>/dev/null ||
  [ -f "$test_dir/locale/de_DE.UTF-8/LC_CTYPE" ] || fail "no German locale could be made (package locales)"
german=(-u LC_ALL LANG=de_DE.UTF-8 LANGUAGE=de LOCPATH="$test_dir/locale")
start_script "${german[@]}"
grep -q "no print server was running; started one" "$test_dir/run.log" || fail "scripts/run in German started no print server"
[ -S "$run_server_socket" ] || fail "scripts/run in German named no print server socket"
# Dropped into the program and printed on "PDF", the default.
wait_for_printed() {
  local tries
  for tries in $(seq 1 240); do
    [ -f "$data_home/printed/pdf/$1" ] && return 0
    sleep 0.5
  done
  fail "no \"$1\" in $data_home/printed/pdf: $(ls "$data_home/printed/pdf")"
}
CUPS_SERVER="$run_server_socket" LX_RUN_DOCUMENT="Prüfung Bericht.pdf" \
  drive ADroppedPdfIsPrintedAndTheProgramStays "${german[@]}"
wait_for_printed "Prüfung Bericht-job_1.pdf"
# A document of the same name once more, handed to the handler directly:
# a file of its own, the first one kept.
document="$test_dir/Prüfung Bericht.pdf"
cp "$LX_ROOT/tests/data/one-page.pdf" "$document"
print_in_german() {
  env "${german[@]}" CUPS_SERVER="$run_server_socket" WINEPREFIX="$data_home/wine-prefix" \
    wine "$LX_BUILD/windows/bin/run_unix.exe" "$LX_ROOT/scripts/printto-lp" "$(lx_windows_path "$document")" "$1"
}
print_in_german PDF || fail "the handler did not hand \"Prüfung Bericht.pdf\" to the printer \"PDF\" (status $?)"
wait_for_printed "Prüfung Bericht-job_2.pdf"
kill -0 "$run_pid" 2>/dev/null || fail "scripts/run ended under a German locale before its program was closed"
# The printer goes from the print server: the handler says so by its code.
CUPS_SERVER="$run_server_socket" lpadmin -x PDF || fail "the printer \"PDF\" stays"
print_in_german PDF
status=$?
[ "$status" -eq 67 ] || fail "a print on the printer gone since ended with $status, not 67"
kill -TERM "$run_pid"
wait_for_script_end
check_printed_pdf "Prüfung Bericht-job_1.pdf" "Prüfung Bericht.pdf"
check_printed_pdf "Prüfung Bericht-job_2.pdf" "Prüfung Bericht.pdf"
echo "3. scripts/run in German printed a dropped \"Prüfung Bericht.pdf\" and another of its name, and told the printer gone since"

# 4. The data folder of 3 removed while the program runs, as a user who
# clears it would: the prefix, the print server's folder and the printed
# files go. The program is then ended from outside (a close would meet the
# folder gone as well). The script must end every process of the prefix
# all the same, which `wineserver -k` no longer finds, stop its print
# server without waiting for it, and say by its status that the folder
# went.
prefix="$data_home/wine-prefix"
# The processes started in the prefix, by the prefix in their environment.
prefix_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    grep -qzx "WINEPREFIX=$prefix" "$environ" 2>/dev/null || continue
    pid="${environ#/proc/}"
    echo "${pid%/environ}"
  done
}
# Whether process `pid` still runs (one that ended, not yet waited for by
# its parent, does not).
runs() {
  local state
  state="$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
start_script
[ -S "$run_server_socket" ] || fail "scripts/run named no print server socket for the folder to be removed"
session=($(prefix_processes))
program=""
for pid in "${session[@]}"; do
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'LumarPdfPrinter\.exe' && program="$pid"
done
[ -n "$program" ] || fail "the program is not among the prefix's processes ${session[*]}"
[ "${#session[@]}" -ge 3 ] || fail "the prefix runs only the processes ${session[*]}"
rm -rf "$data_home"
kill -KILL "$program"
wait_for_script_end
[ "$run_status" -eq 74 ] || fail "scripts/run ended with $run_status, not 74, after its data folder was removed"
grep -q "the data folder $data_home .*was removed while the program ran" "$test_dir/run.log" ||
  fail "scripts/run did not say that its data folder was removed"
grep -q "waiting at most\|did not answer within" "$test_dir/run.log" &&
  fail "scripts/run waited for the print server whose folder was gone"
left=""
for pid in "${session[@]}"; do
  runs "$pid" && left+=" $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline"))"
done
[ -z "$left" ] || fail "processes of the removed prefix still run:$left"
pgrep -f -- "$(dirname "$run_server_socket")/etc/cupsd.conf" >/dev/null && fail "the print server of scripts/run still runs"
echo "4. scripts/run with its data folder removed ended the ${#session[@]} processes of its prefix and its print server, and ended with status 74"

outside="$(find "$test_dir/data" "$test_dir/daten" -mindepth 1 -maxdepth 1 ! -name lumar-pdf-printer)"
[ -z "$outside" ] || fail "scripts/run wrote beside its data folder: $outside"
rm -rf "$test_dir"
