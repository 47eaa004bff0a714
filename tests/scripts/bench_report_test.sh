#!/usr/bin/env bash
# scripts/bench's report on recorded results (tests/scripts/bench_report):
# a benchmark's line gives a ratio only to a like baseline (the same
# arguments, whatever the iteration counts; a wait is a time against its
# limit), the closing table judges every aim against the figure it prints,
# no absolute path of the machine is printed, and the project's own aims
# name benchmarks that exist.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"

fixture="$LX_ROOT/tests/scripts/bench_report"
report="$LX_ROOT/scripts/bench-report"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# --- the line of each benchmark -----------------------------------------------

lines="$("$report" --aims "$fixture/aims.tsv" windows sample_bench "$fixture/results/windows-sample_bench.json")"
status=$?
[ "$status" -eq 1 ] || fail "a benchmark that reported an error left the status at $status"
echo "$lines" >"$work/lines"

# benchmark | what its line ends with
while IFS='|' read -r name expected; do
  line="$(awk -v name="$name" '$3 == name' "$work/lines")"
  [[ "$line" == *"  $expected" ]] || fail "the line of $name: expected it to end with '$expected', got '$line'"
done <<'CASES'
BM_SortBaseline/1000|(baseline)
BM_Sort/1000|ratio 2.00 to BM_SortBaseline/1000
BM_Sort/5000|no baseline of the same arguments
BM_Click/10000/iterations:1|ratio 1.50 to BM_ClickBaseline/10000/iterations:20
BM_Click/100000/iterations:1|ratio 0.89 to BM_ClickBaseline/100000/iterations:20
BM_HeaderClick/1000/iterations:3|ratio 1.50 to BM_HeaderClickBaselineStableSort/1000/iterations:3
BM_HeaderClickReversed/1000/iterations:3|ratio 0.33 to BM_HeaderClick/1000/iterations:3
BM_Open/100/iterations:3|ratio 4.00 to BM_OpenBaselineReadPass/100/iterations:3
BM_OpenUnanswered/100/iterations:3/manual_time|a wait, limit 0.5 s
BM_OpenUnanswered/1000/iterations:3/manual_time|a wait, limit 500 ms
BM_OpenUnanswered/10/iterations:3/manual_time|no baseline that takes its time the same way
BM_SortByComparisonFigure/1000|(figure)
BM_Lonely/5|no baseline
BM_ReadSiblings/100000|no baseline
BM_Broken/7|error: the window did not open
CASES

# --- what a program's results say as a whole ----------------------------------

: >"$work/windows-empty_bench.json"
echo '{"benchmarks": [' >"$work/windows-cut_bench.json"
# results | status | the report's line
while IFS='|' read -r results expected_status expected; do
  line="$("$report" --aims "$fixture/aims.tsv" windows "$(basename "$results" .json | cut -d- -f2)" "$results")"
  status=$?
  [ "$status" -eq "$expected_status" ] || fail "$results: status $status, expected $expected_status"
  [[ "$line" == "$expected"* ]] || fail "$results: expected '$expected...', got '$line'"
done <<CASES
$work/windows-empty_bench.json|0|windows empty_bench: no benchmark run
$work/windows-cut_bench.json|1|windows cut_bench: no results ($work/windows-cut_bench.json: Expecting
$fixture/results/windows-gone_bench.json|1|windows gone_bench: no results (tests/scripts/bench_report/results/windows-gone_bench.json: No such file or directory)
CASES

# --- the closing table of the aims --------------------------------------------

table="$("$report" --aims "$fixture/aims.tsv" --closing "$fixture/results")"
status=$?
[ "$status" -eq 0 ] || fail "missed aims made the closing table's status $status; it says whether the aims could be read"
echo "$table" >"$work/table"

# aim | build | figure | limit | verdict | load
while IFS='|' read -r aim build figure limit verdict load; do
  expected="$aim|$build|$figure|$limit|$verdict|$load"
  actual="$(awk -F '  +' -v OFS='|' -v aim="$aim" -v build="$build" '$1 == aim && $2 == build { $1 = $1; print }' "$work/table")"
  [ "$actual" = "$expected" ] || fail "aim '$aim': expected '$expected', got '$actual'"
done <<'CASES'
sort met natively|native|1.50x (1.2 ms against 800 us)|2x|met|3.50
sort missed under Wine|windows|2.00x (2 ms against 1000 us)|1.5x|missed|1.25
click against a baseline of other iterations|windows|1.50x (6 ms against 4 ms)|2x|met|1.25
header click against the stable sort|windows|1.50x (30 ms against 20 ms)|2x|met|1.25
reversal against the first click|windows|0.33x (9.99 ms against 30 ms)|0.3x|missed|1.25
open at its limit|windows|4.00x (400.4 ms against 100 ms)|4x|met|1.25
open past its limit|windows|4.40x (1100 ms against 250 ms)|4x|missed|1.25
wait within its limit|windows|420 ms|0.5 s|met|1.25
wait past its limit|windows|600 ms|500 ms|missed|1.25
siblings against a tenth of them|windows|9.87x (154 ms against 15.6 ms)|12x|met|1.25
a benchmark that failed|windows|BM_Broken/7 failed: the window did not open|2x|no figure|1.25
a benchmark not run|windows|BM_Missing not in the results|2x|no figure|1.25
a program without results|native|no results of native other_bench|2x|no figure|-
CASES
grep -qx '6 met, 4 missed, 3 without a figure; load during the run 1.25 to 3.50' "$work/table" ||
  fail "the table's summary: $(tail -n 1 "$work/table")"

for output in "$work/lines" "$work/table"; do
  if grep -qF "$LX_ROOT" "$output"; then
    fail "an absolute path in the report: $(grep -F "$LX_ROOT" "$output" | head -n 1)"
  fi
done

# --- aims files the report refuses --------------------------------------------

# the aim's line | what the report says of it
while IFS='|' read -r aim expected; do
  printf '%s\n' "$aim" | tr '~' '\t' >"$work/aims.tsv"
  said="$("$report" --aims "$work/aims.tsv" --closing "$fixture/results")"
  status=$?
  [ "$status" -ne 0 ] || fail "the aim '$aim' was taken"
  [[ "$said" == *"aims.tsv:1: $expected"* ]] || fail "the aim '$aim': expected '$expected', got '$said'"
done <<'CASES'
open~windows~sample_bench~BM_Open/100~BM_OpenBaselineReadPass/100|six columns separated by tabs expected, found 5
open~windows~sample_bench~BM_Open/100~BM_OpenBaselineReadPass/100~0.5 s|a benchmark against a baseline needs a ratio as its limit, not '0.5 s'
wait~windows~sample_bench~BM_OpenUnanswered/100~-~4x|a benchmark without a baseline needs a time as its limit, not '4x'
CASES

# --- the project's aims -------------------------------------------------------

# Every aim names a program of bench/ that its build runs, and benchmarks
# that program registers.
mkdir -p "$work/no-results"
while IFS=$'\t' read -r aim build program benchmark baseline limit; do
  [ -n "$aim" ] && [ "${aim:0:1}" != "#" ] || continue
  source_file="$(find "$LX_ROOT/bench" -name "$program.cpp" | head -n 1)"
  if [ -z "$source_file" ]; then
    fail "aim '$aim': no program $program in bench/"
    continue
  fi
  case "$build-$program" in
    native-*_win_bench | native-print_tool_bench) fail "aim '$aim': $program does not run natively" ;;
    native-* | windows-*) ;;
    *) fail "aim '$aim': no build $build" ;;
  esac
  for name in "$benchmark" "$baseline"; do
    [ "$name" != - ] || continue
    grep -qF "BENCHMARK(${name%%/*})" "$source_file" || fail "aim '$aim': $program registers no ${name%%/*}"
  done
done <"$LX_ROOT/bench/aims.tsv"
"$report" --closing "$work/no-results" >"$work/project-table"
status=$?
[ "$status" -eq 0 ] || fail "the project's aims could not be read: $(cat "$work/project-table")"
grep -q '^0 met, 0 missed, [1-9][0-9]* without a figure$' "$work/project-table" ||
  fail "the project's aims without results: $(tail -n 1 "$work/project-table")"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks of the report failed" >&2
  exit 1
fi
echo "the report pairs like figures and judges every aim by its figure"
