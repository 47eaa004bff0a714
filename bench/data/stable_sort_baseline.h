#pragma once
// The baseline of the controller's sorts: std::stable_sort of record
// numbers over a vector of rows, with the comparison the controller uses;
// and the check that a controller's sort did sort.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

template <class Row, class Less>
void RunStableSortBaseline(benchmark::State& state, const std::vector<Row>& rows, Less less) {
  for (auto _ : state) {
    std::vector<int32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return less(rows[static_cast<size_t>(a)], rows[static_cast<size_t>(b)]);
    });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

// Whether `controller` lists every record of `rows` in the order `less`
// gives.
template <class Controller, class Row, class Less>
bool ListsInOrder(const Controller& controller, const std::vector<Row>& rows, Less less) {
  const auto count = static_cast<int32_t>(rows.size());
  if (controller.GetFilteredRecordCount() != count)
    return false;
  for (int32_t position = 1; position < count; ++position) {
    const Row& before = rows[static_cast<size_t>(controller.GetFilteredRecordIndex(position - 1))];
    const Row& after = rows[static_cast<size_t>(controller.GetFilteredRecordIndex(position))];
    if (less(after, before))
      return false;
  }
  return true;
}
