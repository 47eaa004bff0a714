// Reading a stored form whose root holds many sibling components, and
// making them by hand. Each read inserts every child into the root, which
// checks its name against the others; the work must grow with the number
// of siblings, not with its square. The read's baseline makes the same
// named components by hand; making them has a baseline of its own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/filer.h"
#include "platform/rtl/string_stream.h"

namespace {

std::unique_ptr<TComponent> MakeSiblings(int64_t count) {
  auto root = std::make_unique<TComponent>(nullptr);
  root->SetName("Form1");
  for (int64_t i = 0; i < count; ++i) {
    auto* child = new TComponent(root.get());
    child->SetName("Part" + std::to_string(i));
    child->SetTag(i);
  }
  return root;
}

// The stored form with `count` siblings, written once per size.
const std::string& StoredSiblings(int64_t count) {
  static std::map<int64_t, std::string> stored;
  std::string& bytes = stored[count];
  if (bytes.empty()) {
    TStringStream stream;
    stream.WriteComponent(*MakeSiblings(count));
    bytes = stream.DataString();
  }
  return bytes;
}

// Making the siblings by hand, their freeing left out: the read's baseline,
// and the owner's side of the part inserts.
void TimeMakingSiblings(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<TComponent> root = MakeSiblings(state.range(0));
    benchmark::DoNotOptimize(root.get());
    state.PauseTiming();
    root.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_ReadSiblings_Baseline(benchmark::State& state) { TimeMakingSiblings(state); }
BENCHMARK(BM_ReadSiblings_Baseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadSiblings(benchmark::State& state) {
  RegisterStreamableClass(TComponent::kClass);
  const std::string& bytes = StoredSiblings(state.range(0));
  for (auto _ : state) {
    TStringStream stream(bytes);
    std::unique_ptr<TComponent> root(stream.ReadComponent(nullptr));
    benchmark::DoNotOptimize(root.get());
    state.PauseTiming();
    if (root->ComponentCount() != state.range(0))
      state.SkipWithError("the read lost components");
    root.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSiblings)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Making named parts of one owner: each insertion checks the name against
// the owner's others. The baseline makes the same named components without
// an owner, kept in a list, so that what the owner adds shows at each size.
void BM_MakeOwnedParts_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<TComponent>> parts;
    parts.reserve(static_cast<size_t>(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i) {
      parts.push_back(std::make_unique<TComponent>(nullptr));
      parts.back()->SetName("Part" + std::to_string(i));
    }
    benchmark::DoNotOptimize(parts.data());
    state.PauseTiming();
    // Last first, as an owner frees them: the heap is left as the owner's
    // case leaves it.
    while (!parts.empty())
      parts.pop_back();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MakeOwnedParts_Baseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MakeOwnedParts(benchmark::State& state) { TimeMakingSiblings(state); }
BENCHMARK(BM_MakeOwnedParts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
