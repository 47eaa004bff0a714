#!/usr/bin/env bash
# The "printto" handler (scripts/printto-lp) with a stand-in winepath
# (standins/winepath) in front of a private print server: an answer of
# winepath's is taken only when winepath ended with 0 and gave one absolute
# path; any other answer is asked for again, and a document whose path never
# came ends with the code for a path not converted (75), not with the one
# for a document that cannot be read (66). A document that is not a PDF the
# machine's tools can read is refused with a code of its own (65), before
# the print server gets it; without pdfinfo nothing is handed on unchecked
# (78).
source "$(dirname "$0")/print_server_fixture.sh"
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

# Damaged documents against the handler's exit code: each one that pdfinfo
# cannot open is refused (65) and reaches no printer; a PDF with only an
# owner's password (restrictions, none to open it) opens and is printed.
sample="$LX_ROOT/tests/data/one-page.pdf"
half=$(($(stat -c %s "$sample") / 2))
# name | how the document is made from the sample ($1) into the file ($2) | exit code
damaged=(
  "null Bytes.pdf|: >\"\$2\"|65"
  "Text statt PDF.pdf|echo 'Das ist kein PDF.' >\"\$2\"|65"
  "halb.pdf|head -c $half \"\$1\" >\"\$2\"|65"
  "ohne Trailer.pdf|sed '/^trailer/,\$d' \"\$1\" >\"\$2\"|65"
  "Kennwort.pdf|gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -dEncryptionR=3 -dKeyLength=128 -sOwnerPassword=o -sUserPassword=geheim -sOutputFile=\"\$2\" \"\$1\"|65"
  "nur Rechte.pdf|gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -dEncryptionR=3 -dKeyLength=128 -sOwnerPassword=o -dPermissions=-3904 -sOutputFile=\"\$2\" \"\$1\"|0"
  "heil.pdf|cp \"\$1\" \"\$2\"|0"
)
echo "0 -" >"$work/answers-path"
for entry in "${damaged[@]}"; do
  IFS='|' read -r name make expected_status <<<"$entry"
  document="$work/$name"
  bash -c "$make" make "$sample" "$document" || { fail "$name: could not be made"; continue; }
  rm -f "$work/answers-path.calls"
  PATH="$LX_ROOT/tests/scripts/standins:$PATH" LX_WINEPATH_ANSWERS="$work/answers-path" \
    "$LX_ROOT/scripts/printto-lp" "$(lx_windows_path "$document")" Datei
  status=$?
  [ "$status" = "$expected_status" ] || fail "$name: the handler ended with $status, not $expected_status"
  if [ "$expected_status" = 0 ]; then
    printed "${name// /_}" || fail "$name: no job among: $(ls "$LX_PRINT_OUTPUT/file")"
  fi
done

# Without pdfinfo (a folder of links to every program but it) no document
# is checked, and none is handed on: 78, for a whole PDF too.
without="$work/without-pdfinfo"
mkdir -p "$without"
IFS=: read -r -a folders <<<"$PATH"
for folder in "${folders[@]}"; do
  [ -d "$folder" ] && find "$folder" -maxdepth 1 \( -type f -perm -u+x -o -type l \) -exec ln -s -t "$without" {} + 2>/dev/null
done
rm -f "$without/pdfinfo"
cp "$sample" "$work/ungeprüft.pdf"
PATH="$LX_ROOT/tests/scripts/standins:$without" LX_WINEPATH_ANSWERS="$work/answers-path" \
  "$LX_ROOT/scripts/printto-lp" "$(lx_windows_path "$work/ungeprüft.pdf")" Datei
status=$?
[ "$status" = 78 ] || fail "without pdfinfo the handler ended with $status, not 78"

lx_wait_for_print_jobs 30 || fail "jobs still waiting"
stray="$(ls "$LX_PRINT_OUTPUT/file" | grep -e 'fehlt' -e 'nie ')"
[ -z "$stray" ] || fail "a job for a document not found was printed: $stray"
# The file printer names its files "<job id>-<title>", blanks made "_".
for entry in "${damaged[@]}" "ungeprüft.pdf||78"; do
  IFS='|' read -r name make expected_status <<<"$entry"
  [ "$expected_status" = 0 ] && continue
  ! compgen -G "$LX_PRINT_OUTPUT/file/*-${name// /_}" >/dev/null || fail "$name was refused and printed all the same"
done

[ "$failures" -eq 0 ] || exit 1
echo "the handler printed what winepath gave in the end, told ${#cases[@]} answers of winepath apart" \
  "and ${#damaged[@]} documents by whether they can be read"
