// Freeing an edit repository's items, each with its properties object:
// 1,000 and 10,000 of them, through the repository that owns them and
// through a form-like owner that frees them while they still stand in the
// repository's list. Linear means ten times the items take about ten times
// as long. The baseline frees the same items, never in a repository, from a
// plain vector in the same order. Making them is measured the same way:
// into the repository against into a plain vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "editors/core/edit_repository.h"
#include "platform/rtl/component.h"

namespace {

void BM_FreeRepositoryItems_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<TlxEditRepositoryItem*> items;
    items.reserve(static_cast<size_t>(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i)
      items.push_back(new TlxEditRepositoryItem(nullptr));
    state.ResumeTiming();
    while (!items.empty()) {
      delete items.back();
      items.pop_back();
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeRepositoryItems_Baseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The repository owns its items and frees them as it goes.
void BM_FreeRepositoryItems(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* repository = new TlxEditRepository(nullptr);
    for (int64_t i = 0; i < state.range(0); ++i)
      repository->CreateItemOfClass(TlxEditRepositoryItem::kClass);
    state.ResumeTiming();
    delete repository;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeRepositoryItems)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A form owns the items and frees them, each leaving the repository's list
// as it goes; the repository goes last.
void BM_FreeRepositoryItemsWithTheirOwner(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* repository = new TlxEditRepository(nullptr);
    auto* form = new TComponent(nullptr);
    for (int64_t i = 0; i < state.range(0); ++i)
      repository->CreateItem(TlxEditRepositoryItem::kClass, form);
    state.ResumeTiming();
    delete form;
    delete repository;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeRepositoryItemsWithTheirOwner)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateRepositoryItems_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<TlxEditRepositoryItem*> items;
    items.reserve(static_cast<size_t>(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i)
      items.push_back(new TlxEditRepositoryItem(nullptr));
    state.PauseTiming();
    while (!items.empty()) {
      delete items.back();
      items.pop_back();
    }
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreateRepositoryItems_Baseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each item joins the repository's list as it is made.
void BM_CreateRepositoryItems(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* repository = new TlxEditRepository(nullptr);
    state.ResumeTiming();
    for (int64_t i = 0; i < state.range(0); ++i)
      repository->CreateItemOfClass(TlxEditRepositoryItem::kClass);
    state.PauseTiming();
    delete repository;
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreateRepositoryItems)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
