// Check-state values of a long list (10,000 items) written and read in the
// two text formats. The writer is measured against the plain join of the
// same captions or indices into one text; the reader by captions against
// the least any such reader must do: sort the captions and look each item
// up once; the reader by indices against a plain parse of the numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "editors/kinds/check/check_states.h"

namespace {

constexpr int32_t kItemCount = 10000;

class Items : public IlxCheckStateItemSource {
 public:
  Items() {
    for (int32_t i = 0; i < kItemCount; ++i)
      captions_.push_back("Eintrag " + std::to_string((i * 7919) % kItemCount));
  }
  int32_t GetCheckItemCount() const override { return static_cast<int32_t>(captions_.size()); }
  std::string GetCheckItemCaption(int32_t index) const override { return captions_[static_cast<size_t>(index)]; }
  const std::vector<std::string>& Captions() const { return captions_; }

 private:
  std::vector<std::string> captions_;
};

const Items& TheItems() {
  static const Items items;
  return items;
}

TlxCheckStates MixedStates() {
  TlxCheckStates states(kItemCount);
  for (int32_t i = 0; i < kItemCount; ++i)
    states[static_cast<size_t>(i)] = static_cast<TlxCheckBoxState>(i % 3);
  return states;
}

// The caption (or the index) of every checked or grayed item appended to
// one text, without the value's lengths and state groups.
void BM_CheckStatesToValueBaselineJoin(benchmark::State& state) {
  const bool by_captions = state.range(0) == cvfCaptions;
  const TlxCheckStates states = MixedStates();
  const Items& items = TheItems();
  for (auto _ : state) {
    std::string text;
    for (int32_t i = 0; i < kItemCount; ++i) {
      if (states[static_cast<size_t>(i)] == cbsUnchecked)
        continue;
      text += by_captions ? items.GetCheckItemCaption(i) : std::to_string(i);
      text += ',';
    }
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_CheckStatesToValueBaselineJoin)->Arg(cvfCaptions)->Arg(cvfIndices)->Unit(benchmark::kMicrosecond);

void BM_CheckStatesToValue(benchmark::State& state) {
  const auto format = static_cast<TlxCheckStatesValueFormat>(state.range(0));
  const TlxCheckStates states = MixedStates();
  for (auto _ : state)
    benchmark::DoNotOptimize(lxCheckStatesToValue(states, TheItems(), format));
}
BENCHMARK(BM_CheckStatesToValue)->Arg(cvfCaptions)->Arg(cvfIndices)->Unit(benchmark::kMicrosecond);

void BM_ValueToCheckStatesBaselineSortAndLookUp(benchmark::State& state) {
  const Items& items = TheItems();
  for (auto _ : state) {
    std::vector<std::string> sorted = items.Captions();
    std::sort(sorted.begin(), sorted.end());
    size_t found = 0;
    for (int32_t i = 0; i < items.GetCheckItemCount(); ++i) {
      const std::string caption = items.GetCheckItemCaption(i);
      found += std::lower_bound(sorted.begin(), sorted.end(), caption) != sorted.end();
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ValueToCheckStatesBaselineSortAndLookUp)->Arg(cvfCaptions)->Unit(benchmark::kMicrosecond);

// Every number of the indices value read with std::from_chars, the items
// before the ";" grayed and those after it checked.
void BM_ValueToCheckStatesBaselineParseIndices(benchmark::State& state) {
  const std::string text = lxCheckStatesToValue(MixedStates(), TheItems(), cvfIndices).AsString();
  TlxCheckStates states(kItemCount);
  for (auto _ : state) {
    std::fill(states.begin(), states.end(), cbsUnchecked);
    TlxCheckBoxState read_state = cbsGrayed;
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    while (position < end) {
      if (*position == ';')
        read_state = cbsChecked;
      if (*position == ';' || *position == ',') {
        ++position;
        continue;
      }
      size_t index = 0;
      const auto [next, error] = std::from_chars(position, end, index);
      if (error != std::errc() || index >= states.size()) {
        state.SkipWithError("the value did not read");
        return;
      }
      states[index] = read_state;
      position = next;
    }
    benchmark::DoNotOptimize(states.data());
  }
}
BENCHMARK(BM_ValueToCheckStatesBaselineParseIndices)->Arg(cvfIndices)->Unit(benchmark::kMicrosecond);

void BM_ValueToCheckStates(benchmark::State& state) {
  const auto format = static_cast<TlxCheckStatesValueFormat>(state.range(0));
  const Variant value = lxCheckStatesToValue(MixedStates(), TheItems(), format);
  TlxCheckStates states;
  for (auto _ : state) {
    if (!lxValueToCheckStates(value, TheItems(), format, states))
      state.SkipWithError("the value did not read");
    benchmark::DoNotOptimize(states.data());
  }
}
BENCHMARK(BM_ValueToCheckStates)->Arg(cvfCaptions)->Arg(cvfIndices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
