#!/usr/bin/env bash
# The wait for the print server's last jobs (lx_wait_for_print_jobs of
# scripts/environment.sh) against a private print server: it counts seconds
# by the clock, not tries, so that it ends within its bound also when every
# question to the server takes seconds (stand-ins in standins/slow answer as
# a machine at load 30 does); it says at its start how many jobs it waits
# for; and it does not wait for a job the print server has stopped (a PDF
# the printer's filters cannot read), naming it as not printed.
source "$(dirname "$0")/print_server_fixture.sh"
sample="$LX_ROOT/tests/data/one-page.pdf"

# A folder of links to every program on PATH but the named ones, for a
# machine without them.
path_without() {
  local folder="$work/without-$*" dir
  mkdir -p "$folder"
  local IFS=:
  for dir in $PATH; do
    [ -d "$dir" ] && find "$dir" -maxdepth 1 -type f -perm -u+x -exec ln -s -t "$folder" {} + 2>/dev/null
    [ -d "$dir" ] && find "$dir" -maxdepth 1 -type l -exec ln -s -t "$folder" {} + 2>/dev/null
  done
  IFS=' '
  for dir in "$@"; do
    rm -f "$folder/$dir"
  done
  echo "$folder"
}

# The state of job $1 ("PDF-1") as the server tells it, waiting until it is
# $2 (at most two minutes: the filters of a loaded machine are slow).
wait_for_state() {
  local tries
  for tries in $(seq 1 240); do
    lx_print_jobs 10 | grep -q "^$2 $1\\( \\|\$\\)" && return 0
    sleep 0.5
  done
  return 1
}

# A PDF cut before its trailer, on the PDF printer: the print server's
# filters fail on it, and the server stops the job, which never ends on its
# own.
sed '/^trailer/,$d' "$sample" >"$work/ohne Trailer.pdf"
stopped="$(lp -d PDF -t "ohne Trailer.pdf" -- "$work/ohne Trailer.pdf" | sed -n 's/.* \(PDF-[0-9]*\) .*/\1/p')"
wait_for_state "$stopped" processing-stopped || fail "the print server did not stop $stopped: $(lx_print_jobs 10)"

# 1. Beside the stopped job, one that prints once its printer takes jobs
#    again: the wait names the one it waits for at its start, leaves out
#    the stopped one as not printed, and ends with the other's end.
cupsdisable Datei
printed="$(lp -d Datei -t "gut.pdf" -- "$sample" | sed -n 's/.* \(Datei-[0-9]*\) .*/\1/p')"
(sleep 2 && cupsenable Datei) &
enabler=$!
log="$work/wait-1.log"
started=$SECONDS
lx_wait_for_print_jobs 60 2>"$log"
status=$?
wait "$enabler"
[ "$status" = 0 ] || fail "the wait beside a stopped job ended with $status: $(cat "$log")"
[ $((SECONDS - started)) -lt 60 ] || fail "the wait for a job that printed took its whole bound"
grep -q "waiting at most 60 s for 1 print job: $printed (gut.pdf)\$" "$log" ||
  fail "the wait did not say at its start what it waits for: $(cat "$log")"
# (With its title where the server still gives it: a stopped job's may be
# forgotten.)
grep -q "not waiting for print job $stopped\\( (ohne Trailer.pdf)\\)\\?: the print server stopped it; not printed" "$log" ||
  fail "the wait did not name the stopped job as not printed: $(cat "$log")"
[ "$(grep -c "$stopped" "$log")" = 1 ] || fail "the stopped job was named more than once: $(cat "$log")"

# 2. Jobs that cannot end: one whose printer takes no jobs and stays so,
#    and one on a printer that takes it but does not finish it within the
#    bound (its backend works for minutes). The wait ends at its bound, by
#    the clock, however slowly the print server's tools answer, and its
#    last line names both as not printed, each with why. Without ipptool it
#    cannot tell a stopped job or printer from a waiting one: it waits for
#    all, as long, and says they did not end.
cupsdisable Datei
waiting="$(lp -d Datei -t "wartet.pdf" -- "$sample" | sed -n 's/.* \(Datei-[0-9]*\) .*/\1/p')"
# The slow backend answers the server's search for devices (no arguments)
# at once.
printf '#!/bin/sh\n[ $# -eq 0 ] && exit 0\nexec sleep 600\n' >"$work/langsam"
install -m 0700 "$work/langsam" "$LX_PRINT_ROOT/serverbin/backend/langsam"
lpadmin -p Langsam -E -v "langsam:/" -D "Slow printer" || fail "no slow printer"
slow="$(lp -d Langsam -t "lang, sehr lang.pdf" -- "$sample" | sed -n 's/.* \(Langsam-[0-9]*\) .*/\1/p')"
wait_for_state "$slow" processing || fail "the slow printer did not take $slow: $(lx_print_jobs 10)"
no_ipptool="$(path_without ipptool)"
# The slow lpstat alone, where ipptool is missing.
mkdir -p "$work/slow lpstat"
ln -s "$LX_ROOT/tests/scripts/standins/slow/lpstat" "$work/slow lpstat/lpstat"
told="2 print jobs not printed after 6 s: $waiting (wartet.pdf), whose printer is stopped;"
told+=" $slow (lang, sehr lang.pdf), which did not end within the 6 s"
untold="3 print jobs not printed after 6 s: $stopped, which did not end within the 6 s;"
untold+=" $waiting, which did not end within the 6 s; $slow, which did not end within the 6 s"
# name | PATH | bound in s | the log's last line
cases=(
  "quick|$PATH|6|$told"
  "loaded|$LX_ROOT/tests/scripts/standins/slow:$PATH|6|$told"
  "without ipptool|$no_ipptool|6|$untold"
  "without ipptool, loaded|$work/slow lpstat:$no_ipptool|6|$untold"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name path bound last_line <<<"$entry"
  log="$work/wait-$name.log"
  begun="$(lx_now_ms)"
  PATH="$path" LX_STANDIN_DELAY=2 lx_wait_for_print_jobs "$bound" 2>"$log"
  status=$?
  took=$(($(lx_now_ms) - begun))
  [ "$status" = 1 ] || fail "$name: the wait for jobs that cannot end ended with $status: $(cat "$log")"
  # The bound, and three seconds for the last question's end, the log and
  # the start of the tools on a machine busy with the other tests: a wait
  # that did not keep to the clock would take far longer with questions of
  # two seconds each.
  [ "$took" -le $((bound * 1000 + 3000)) ] || fail "$name: the wait took $took ms against a bound of $bound s"
  said="$(tail -n 1 "$log")"
  [ "${said#\[*\] }" = "$last_line" ] ||
    fail "$name: the wait's last line did not name the jobs left as not printed, and why: $(cat "$log")"
done
cancel -a Langsam 2>/dev/null
cancel -a Datei 2>/dev/null
cupsenable Datei

[ "$failures" -eq 0 ] || exit 1
echo "the wait left out the stopped job, ended with the printed one, kept its bound and named what it left in ${#cases[@]} ways"
