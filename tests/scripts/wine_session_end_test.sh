#!/usr/bin/env bash
# A Wine session's processes end by the mark they carry from their start
# (lx_mark_wine_session), without the prefix's folder: each marked process
# ends, also one that left the starter's session and whose parent ended (as
# a prefix's services do), and no process without the mark, or with
# another session's, is touched. The marked ones stand in for Wine's: what
# matters is the environment they were started with.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
source "$LX_ROOT/scripts/environment.sh"

work="$(mktemp -d)"
started=()
stop_all() {
  local pid
  for pid in "${started[@]}" $(cat "$work"/*.pid 2>/dev/null); do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop_all EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Whether process `pid` still runs (an ended child that its parent has not
# waited for yet counts as ended).
runs() {
  local state
  state="$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}


(
  lx_mark_wine_session
  echo "$LX_WINE_SESSION_MARK" >"$work/mark"
  # The session's server and a program, children of the starter.
  sleep 600 >/dev/null &
  echo "$!" >"$work/server.pid"
  sleep 600 >/dev/null &
  echo "$!" >"$work/program.pid"
  # A service: in a session of its own, whose starter has ended.
  setsid bash -c 'sleep 600 >/dev/null 2>&1 & echo $! >"$1"' _ "$work/service.pid" </dev/null >/dev/null 2>&1
) || fail "the marked processes did not start"
mark="$(cat "$work/mark")"
[ -n "$mark" ] || fail "lx_mark_wine_session set no mark"
for tries in $(seq 1 50); do [ -s "$work/service.pid" ] && break; sleep 0.1; done
marked=("$(cat "$work/server.pid")" "$(cat "$work/program.pid")" "$(cat "$work/service.pid")")
sleep 600 &
unmarked=$!
LX_WINE_SESSION_MARK="$mark-other" sleep 600 &
other_session=$!
started+=("$unmarked" "$other_session")

found="$(lx_marked_processes "$mark" | sort -n | tr '\n' ' ')"
[ "$found" = "$(printf '%s\n' "${marked[@]}" | sort -n | tr '\n' ' ')" ] ||
  fail "the marked processes found are \"$found\", not \"${marked[*]}\""

lx_end_marked_processes "$mark" || fail "lx_end_marked_processes left $(lx_marked_processes "$mark")"
for pid in "${marked[@]}"; do
  runs "$pid" && fail "the marked process $pid still runs"
done
runs "$unmarked" || fail "a process without the mark was ended"
runs "$other_session" || fail "a process of another session was ended"
echo "the session's three marked processes ended; the two others still run"
