#!/usr/bin/env bash
# Environments started in the same moment (two scripts/test runs and a
# scripts/run, say) each get a display of their own: twelve displays are
# started at once, and every one must be served by the Xvfb its environment
# started, with no number given twice.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
source "$LX_ROOT/scripts/environment.sh"

count=12
work="$(mktemp -d)"
servers=()
stop_all() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop_all EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Each environment records "<display> <its Xvfb>" once its display is up;
# the Xvfb is recorded at once, so that it is stopped whatever happens.
starters=()
for index in $(seq 1 "$count"); do
  (
    LX_ENV_DIR="$work/$index"
    mkdir -p "$LX_ENV_DIR"
    LX_STARTED_PIDS=()
    trap 'echo "${LX_STARTED_PIDS[*]}" >"$LX_ENV_DIR/pids"' EXIT
    lx_start_display 2>"$LX_ENV_DIR/said" || exit 1
    echo "${DISPLAY#:} ${LX_STARTED_PIDS[0]}" >"$LX_ENV_DIR/display"
  ) &
  starters+=("$!")
done
failed=0
for index in "${!starters[@]}"; do
  wait "${starters[$index]}" || failed=$((failed + 1))
done
for index in $(seq 1 "$count"); do
  [ -f "$work/$index/pids" ] && servers+=($(cat "$work/$index/pids"))
done
[ "$failed" -eq 0 ] || fail "$failed of $count displays did not start: $(cat "$work"/*/said)"

numbers=()
for index in $(seq 1 "$count"); do
  read -r number server <"$work/$index/display"
  lx_display_belongs_to "$number" "$server" || fail "display :$number is not served by its environment's Xvfb $server"
  kill -0 "$server" 2>/dev/null || fail "the Xvfb $server of display :$number has ended"
  numbers+=("$number")
done
given_twice="$(printf '%s\n' "${numbers[@]}" | sort | uniq -d | tr '\n' ' ')"
[ -z "$given_twice" ] || fail "displays given to two environments: $given_twice"
# The check itself tells a display apart from another's.
lx_display_belongs_to "${numbers[0]}" "$(cut -d' ' -f2 "$work/2/display")" &&
  fail "display :${numbers[0]} passes for the second environment's"
echo "$count environments started at once got the displays ${numbers[*]}, each its own"
