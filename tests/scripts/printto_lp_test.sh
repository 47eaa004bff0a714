#!/usr/bin/env bash
# The "printto" handler (scripts/printto-lp) with a stand-in winepath
# (standins/winepath) in front of a private print server: an answer of
# winepath's is taken only when winepath ended with 0 and gave one absolute
# path; any other answer is asked for again, and a document whose path never
# came ends with the code for a path not converted (75), not with the one
# for a document that cannot be read (66).
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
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
error_text="Application could not be started, or no application associated with the specified file."
error_text+="\\nShellExecuteEx failed: Internal error."

# Whether the file printer wrote a job titled $1 (its files are named
# "<job id>-<title>"), waiting for the print server a while.
printed() {
  local tries
  for tries in $(seq 1 600); do
    compgen -G "$LX_PRINT_OUTPUT/file/*-$1" >/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# name | winepath's answers, "<status> <answer>" separated by ";" | the
# handler's exit code | winepath's calls | whether the document is there
cases=(
  "Fehlertext.pdf|0 $error_text;0 -|0|2|yes"
  "leer.pdf|0 ;0 -|0|2|yes"
  "relativ.pdf|0 tmp/relativ.pdf;0 -|0|2|yes"
  "Fehlerstatus.pdf|1 -;0 -|0|2|yes"
  "zwei-Zeilen.pdf|0 Warnung\\n-;0 -|0|2|yes"
  "fehlt.pdf|0 -|66|1|no"
  "nie umgesetzt.pdf|0 $error_text|75|5|yes"
  "nie gefunden.pdf|1 |75|5|yes"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name answers expected_status expected_calls present <<<"$entry"
  document="$work/$name"
  [ "$present" = yes ] && cp "$LX_ROOT/tests/data/one-page.pdf" "$document"
  answers_file="$work/answers-$name"
  tr ';' '\n' <<<"$answers" >"$answers_file"
  # "-" in a line of more than one answer: the path itself after a prefix.
  sed -i "s|\\\\n-\$|\\\\n$document|" "$answers_file"
  PATH="$LX_ROOT/tests/scripts/standins:$PATH" LX_WINEPATH_ANSWERS="$answers_file" \
    "$LX_ROOT/scripts/printto-lp" "$(lx_windows_path "$document")" Datei
  status=$?
  calls="$(cat "$answers_file.calls" 2>/dev/null || echo 0)"
  [ "$status" = "$expected_status" ] || fail "$name: the handler ended with $status, not $expected_status"
  [ "$calls" = "$expected_calls" ] || fail "$name: winepath was asked $calls times, not $expected_calls"
  if [ "$expected_status" = 0 ]; then
    printed "$name" || fail "$name: no job among: $(ls "$LX_PRINT_OUTPUT/file")"
  fi
done
lx_wait_for_print_jobs 30 || fail "jobs still waiting"
stray="$(ls "$LX_PRINT_OUTPUT/file" | grep -e 'fehlt' -e 'nie ')"
[ -z "$stray" ] || fail "a job for a document not found was printed: $stray"

[ "$failures" -eq 0 ] || exit 1
echo "the handler printed what winepath gave in the end and told ${#cases[@]} answers of winepath apart"
