#!/usr/bin/env bash
# The PDF printer's backend (scripts/cups-pdf-backend), called as the print
# server calls it: every job becomes a PDF named after its title and job
# number, readable by all, with the title as the PDF's own, and no job
# replaces another's file.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
backend="$LX_ROOT/scripts/cups-pdf-backend"
sample="$LX_ROOT/tests/data/one-page.pdf"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
output="$work/Ausgabe mit Leerzeichen"
mkdir -p "$output"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A job: job-id, title; the document comes as a file, or on standard
# input when the third argument is "stdin".
print_job() {
  if [ "${3:-}" = stdin ]; then
    DEVICE_URI="lumarpdf:$output" "$backend" "$1" user "$2" 1 "" <"$sample"
  else
    DEVICE_URI="lumarpdf:$output" "$backend" "$1" user "$2" 1 "" "$sample"
  fi
}

# The PDF's title as a reader shows it (pdfinfo, where it is installed).
pdf_title() {
  command -v pdfinfo >/dev/null || { echo "(no pdfinfo)"; return; }
  LC_ALL=C.UTF-8 pdfinfo -enc UTF-8 "$1" 2>/dev/null | sed -n 's/^Title: *//p'
}

long_title="$(printf 'Lang%.0s' $(seq 1 50)).pdf"                  # 200 letters before ".pdf"
long_umlauts="$(printf 'ä%.0s' $(seq 1 150)).pdf"                   # 300 bytes before ".pdf"
# title | the file's expected name | how the document comes
cases=(
  "Prüfung Bericht.pdf|Prüfung Bericht-job_11.pdf|file"
  "Straße \"zitiert\" 'einfach'; Teil 2.PDF|Straße \"zitiert\" 'einfach'; Teil 2-job_12.pdf|stdin"
  "Ordner/Unterordner.pdf|Ordner_Unterordner-job_13.pdf|file"
  ".versteckt.pdf|_versteckt-job_14.pdf|file"
  "|job_15.pdf|file"
  "$long_title|${long_title%.pdf}-job_16.pdf|file"
  "$long_umlauts|$(printf 'ä%.0s' $(seq 1 100))-job_17.pdf|file"
)
job=10
for entry in "${cases[@]}"; do
  IFS='|' read -r title expected source <<<"$entry"
  job=$((job + 1))
  print_job "$job" "$title" "$source" || { fail "job $job ($title) failed"; continue; }
  file="$output/$expected"
  [ -f "$file" ] || { fail "job $job ($title): no file \"$expected\" among: $(ls "$output")"; continue; }
  head -c 5 "$file" | grep -q '^%PDF-' || fail "$expected is not a PDF"
  [ "$(stat -c %a "$file")" = 644 ] || fail "$expected has the mode $(stat -c %a "$file"), not 644"
  shown="$(pdf_title "$file")"
  [ "$shown" = "(no pdfinfo)" ] || [ "$shown" = "$title" ] || [ -z "$title" ] ||
    fail "$expected has the title \"$shown\", not \"$title\""
  rm -f "$file"
done

# The same title twice: two files. A job number met again (a server whose
# numbers began anew) takes a name of its own instead of the first's.
for job in 21 22 22; do print_job "$job" "Zweimal.pdf" || fail "job $job of \"Zweimal.pdf\" failed"; done
for name in Zweimal-job_21.pdf Zweimal-job_22.pdf Zweimal-job_22-2.pdf; do
  [ -f "$output/$name" ] || fail "no \"$name\" among: $(ls "$output")"
done
leftovers="$(find "$output" -name '.job_*')"
[ -z "$leftovers" ] || fail "work files stay: $leftovers"

# Without a document the job fails, and leaves nothing.
DEVICE_URI="lumarpdf:$output" "$backend" 30 user "Fehlt.pdf" 1 "" "$work/fehlt.pdf" 2>/dev/null &&
  fail "a job without its document passed"
[ -z "$(find "$output" -name '*job_30*' -o -name '.job_30*')" ] || fail "a failed job left a file"

[ "$failures" -eq 0 ] || exit 1
echo "the PDF printer named ${#cases[@]} titles and kept three jobs of one title apart"
