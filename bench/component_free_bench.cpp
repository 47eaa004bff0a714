// Freeing a form-like owner of many components. The parts here are freed by
// a holder that the owner also owns (as a grid view frees the columns its
// form owns), so every part leaves an owner that is itself going. The
// baseline frees the same parts through the owner alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/rtl/component.h"

namespace {

// Frees the parts it holds, which belong to its owner.
class PartHolder : public TComponent {
 public:
  using TComponent::TComponent;
  ~PartHolder() override {
    for (TComponent* part : parts)
      delete part;
  }
  std::vector<TComponent*> parts;
};

// One of every ten parts asks to hear of the holder going, as references
// between the parts of a form do.
void AddWatchers(const std::vector<TComponent*>& parts, TComponent& watched) {
  for (size_t i = 0; i < parts.size(); i += 10)
    parts[i]->FreeNotification(&watched);
}

std::vector<TComponent*> MakeParts(TComponent& owner, int64_t count) {
  std::vector<TComponent*> parts;
  for (int64_t i = 0; i < count; ++i)
    parts.push_back(new TComponent(&owner));
  return parts;
}

void BM_FreeOwner_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* owner = new TComponent(nullptr);
    const std::vector<TComponent*> parts = MakeParts(*owner, state.range(0));
    AddWatchers(parts, *new TComponent(owner));
    state.ResumeTiming();
    delete owner;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeOwner_Baseline)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_FreeOwnerWithHeldParts(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* owner = new TComponent(nullptr);
    const std::vector<TComponent*> parts = MakeParts(*owner, state.range(0));
    // Created last, so the owner frees it first, and it the parts.
    auto* holder = new PartHolder(owner);
    holder->parts = parts;
    AddWatchers(parts, *holder);
    state.ResumeTiming();
    delete owner;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FreeOwnerWithHeldParts)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
