#pragma once
// The baseline of the controller's sorts: std::stable_sort of record
// numbers over a vector of rows, with the comparison the controller uses.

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
