#!/usr/bin/env bash
# scripts/bench's runner ends a program that blocks past its time limit,
# with what the program started, names it and says so in its exit status
# (124), so that one hung benchmark cannot hold the whole run.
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
