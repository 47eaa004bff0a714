// The change queue's merge over a burst of record repaints, as a view
// queues them while a batch changes its records: 1,000, 20,000 and 100,000
// changes naming half as many records (each record twice) of one view, with
// a repaint of the view among them. The baseline is one plain pass over the
// same list that asks every change for its hash and compares it with its
// neighbour: the least any merge must do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "grid/framework/grid_change.h"

namespace {

// Names of the families and the view, as the grid's changes use classes
// and views.
const char kRecordFamily = 0;
const char kLayoutFamily = 0;
const char kSizeFamily = 0;
const char kDataFamily = 0;
const char kRepaintFamily = 0;
const char kView = 0;

// A change of one record of the view, or (record -1) a repaint of the view,
// with the record changes' equality and coverage.
class RecordLikeChange : public TlxCustomGridChange {
 public:
  explicit RecordLikeChange(int32_t record) : record_(record) {}
  void Execute() override {}
  bool IsEqual(const TlxCustomGridChange& other) const override {
    return static_cast<const RecordLikeChange&>(other).record_ == record_;
  }
  // A record is covered by neither another record nor a repaint: only by
  // a layout, size or data change, which this burst holds none of.
  bool IsCoveredBy(const TlxCustomGridChange& /*other*/) const override { return false; }
  size_t EqualityHash() const override { return std::hash<int32_t>()(record_); }
  TlxGridChangeKey MergeKey() const override { return {record_ >= 0 ? &kRecordFamily : &kRepaintFamily, &kView}; }
  bool CoveringKeys(std::vector<TlxGridChangeKey>& keys) const override {
    for (const char* family : {&kLayoutFamily, &kSizeFamily, &kDataFamily})
      keys.push_back({family, &kView});
    return true;
  }

 private:
  int32_t record_;
};

TlxGridChangeList Burst(int64_t count) {
  TlxGridChangeList changes;
  changes.reserve(static_cast<size_t>(count));
  const int64_t records = count / 2;
  for (int64_t i = 0; i < count; ++i) {
    if (i == count / 3)
      changes.push_back(std::make_unique<RecordLikeChange>(-1));
    else
      changes.push_back(std::make_unique<RecordLikeChange>(static_cast<int32_t>((i * 7) % records)));
  }
  return changes;
}

void BM_MergeRecordChanges(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TlxGridChangeList changes = Burst(state.range(0));
    state.ResumeTiming();
    TlxGridChangeQueue::Merge(changes);
    benchmark::DoNotOptimize(changes.size());
    state.PauseTiming();
    changes.clear();
    state.ResumeTiming();
  }
}

void BM_MergeRecordChangesBaseline(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TlxGridChangeList changes = Burst(state.range(0));
    state.ResumeTiming();
    size_t equal_neighbours = 0;
    size_t hashes = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
      hashes += changes[i]->EqualityHash();
      if (i > 0 && changes[i]->IsEqual(*changes[i - 1]))
        ++equal_neighbours;
    }
    benchmark::DoNotOptimize(hashes);
    benchmark::DoNotOptimize(equal_neighbours);
    state.PauseTiming();
    changes.clear();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_MergeRecordChanges)->Arg(1'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeRecordChangesBaseline)->Arg(1'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
