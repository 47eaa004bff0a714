#!/usr/bin/env bash
# scripts/bench's runner ends a program that blocks past its time limit,
# with what the program started, names it and says so in its exit status
# (124), so that one hung benchmark cannot hold the whole run; and it starts
# once more a program that failed before it printed anything.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
"$LX_ROOT/scripts/bench-run" 1 "blocking stand-in" /dev/null \
  sh -c 'sleep 300 & echo $! >"$1"; wait' sh "$work/child" \
  2>"$work/report" >/dev/null || status=$?
fail() {
  echo "FAILED: $* (exit status $status); the runner said:" >&2
  cat "$work/report" >&2
  exit 1
}
[ "$status" -eq 124 ] || fail "the runner did not report the time limit"
grep -q '^blocking stand-in ran past its time limit' "$work/report" || fail "the runner did not name the program"
kill -0 "$(cat "$work/child")" 2>/dev/null && fail "what the program started still runs"
echo "the runner ended the blocking stand-in and named it"

# A program that ends badly before it prints a word (as Wine now and then
# ends one it could not start) is started once more, and the runner says
# so, with what the failed start wrote to its error output; one that
# printed before it failed, or fails silently again, keeps its status.
: >"$work/report"
status=0
"$LX_ROOT/scripts/bench-run" 60 "silent stand-in" "$work/log" \
  sh -c '[ -f "$1" ] || { touch "$1"; echo "err:module:start failed" >&2; exit 1; }; echo figures' sh "$work/started" \
  2>"$work/report" >"$work/output" || status=$?
[ "$status" -eq 0 ] || fail "the silent start was not run again"
[ "$(cat "$work/output")" = figures ] || fail "the second start's output did not reach the runner's output"
grep -q '^silent stand-in ended with status 1 before it printed anything; started once more' "$work/report" ||
  fail "the runner did not say that it started the program again"
grep -q '^  err:module:start failed' "$work/report" || fail "the runner did not pass on what the failed start said"

# program | runs | its output as passed on
while IFS='|' read -r program runs expected_output; do
  : >"$work/report"
  rm -f "$work/count"
  status=0
  "$LX_ROOT/scripts/bench-run" 60 "failing stand-in" "$work/log" \
    sh -c "echo run >>\"\$1\"; $program" sh "$work/count" 2>"$work/report" >"$work/output" || status=$?
  [ "$status" -eq 3 ] || fail "'$program' did not keep its status"
  [ "$(wc -l <"$work/count")" -eq "$runs" ] || fail "'$program' ran $(wc -l <"$work/count") times, not $runs"
  [ "$(cat "$work/output")" = "$expected_output" ] || fail "'$program' left the output '$(cat "$work/output")'"
done <<'CASES'
echo partial; exit 3|1|partial
exit 3|2|
CASES
echo "the runner starts a silent failure once more and keeps every other status"
