# Sourced by the script tests that need a private print server: a work
# folder, the environment's functions, a print server started in it, both
# stopped on every way out, and fail() counting failures into $failures.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
work="$(mktemp -d)"
export LX_ENV_DIR="$work/env"
source "$LX_ROOT/scripts/environment.sh"
trap 'lx_stop_environment; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

mkdir -p "$LX_ENV_DIR"
lx_start_print_server || { echo "FAILED: no print server" >&2; exit 1; }
