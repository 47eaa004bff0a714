// The filter builder's two conversions at scale: a data controller's
// criteria of 10,000 conditions in 100 groups shown as rows
// (BuildFromCriteria) and written back (ApplyRowsToCriteria), against the
// data controller copying the same criteria through its binary stream
// (WriteToStream plus LoadFromBinaryStream), measured in the same run.
// No window: the builder lays nothing out. Items processed are conditions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "editors/kinds/filter/filter_builder.h"
#include "platform/rtl/memory_stream.h"
#include "tests/editors/kinds/filter_controller_link.h"

namespace {

// FillCriteria generates the same filter for both benchmarks. One turns it into builder rows and
// back through a TBenchSetup, the other sends it through a memory stream, and both count
// conditions as items. Each checks its result after the timed loop, so the check costs no measured
// time and a conversion that loses content is reported as an error.
constexpr int32_t kGroups = 100;
constexpr int32_t kConditionsPerGroup = 100;
constexpr int32_t kItems = 10;

class TBenchController : public filter_builder_test::TColumnController {
 public:
  TBenchController() : TColumnController(Types()) {}

 private:
  // Static because it runs as an argument of the base constructor, before this object exists. Even
  // columns hold strings and odd ones integers, and FillCriteria relies on that parity when it
  // picks operands.
  static std::vector<TlxValueTypeClass> Types() {
    std::vector<TlxValueTypeClass> types;
    for (int32_t i = 0; i < kItems; ++i)
      types.push_back(i % 2 == 0 ? lxValueTypeClass<TlxStringValueType>() : lxValueTypeClass<TlxIntegerValueType>());
    return types;
  }
};

std::vector<std::string> Captions() {
  std::vector<std::string> captions;
  for (int32_t i = 0; i < kItems; ++i)
    captions.push_back("Spalte " + std::to_string(i));
  return captions;
}

// Fixed arithmetic stands in for font measuring, so no device context is needed: "Rechnung 42" has
// 11 bytes and measures 66 wide as text and 70 as an operand.
class TTextCells : public IlxFilterTextMeasurer {
 public:
  TSize TextExtent(int32_t, std::string_view text) override { return {static_cast<int32_t>(text.size()) * 6, 13}; }
  int32_t EditorTextHeight() override { return 17; }
  TSize MeasureOperand(TlxConditionViewInfo&, TlxValueInfo& value, bool) override {
    return {static_cast<int32_t>(value.OperandText.size()) * 6 + 4, 15};
  }
  void PlaceOperand(TlxConditionViewInfo&, TlxValueInfo&, bool) override {}
};

class TNoWindowHost : public TlxWindowlessFilterBuilderHost {
 public:
  TNoWindowHost() : TlxWindowlessFilterBuilderHost(Rect(0, 0, 600, 400)) {}
  bool CanLayout() override { return false; }
};

// Adds to whatever the root already holds, so it expects a fresh controller; a second call would
// leave 200 groups.
void FillCriteria(TBenchController& controller) {
  TlxDataFilterCriteria& criteria = controller.Filter();
  TlxFilterChangesScope changes(criteria);
  for (int32_t g = 0; g < kGroups; ++g) {
    TlxFilterCriteriaItemList* group = criteria.Root().AddSubList(g % 2 == 0 ? fbkAnd : fbkOr);
    for (int32_t c = 0; c < kConditionsPerGroup; ++c) {
      // The group number shifts the starting column, so neighbouring groups do not begin with the
      // same one.
      const int32_t item = (g + c) % kItems;
      TObject* link = controller.GetItem(item);
      // Runs from 0 to 9999 without repeats, which gives each condition its own operand.
      const int32_t n = g * kConditionsPerGroup + c;
      if (item % 2 == 0) {
        criteria.AddItem(group, link, c % 3 == 0 ? fokLike : fokEqual, Variant("Rechnung " + std::to_string(n)),
                         "Rechnung " + std::to_string(n));
      } else if (c % 4 == 1) {
        // An odd column with odd c occurs only in even groups, so ranges and lists stand in the
        // "and" groups and the plain comparisons below in the "or" groups. Group 0 with c = 1
        // gives the range 1 to 11, shown as "1;11"; group 1 with c = 0 gives "greater than 100".
        criteria.AddItem(group, link, fokBetween, VarArrayOf({Variant(n), Variant(n + 10)}),
                         std::to_string(n) + ";" + std::to_string(n + 10));
      } else if (c % 4 == 3) {
        criteria.AddItem(group, link, fokInList, VarArrayOf({Variant(n), Variant(n + 1), Variant(n + 2)}),
                         std::to_string(n) + ";" + std::to_string(n + 1) + ";" + std::to_string(n + 2));
      } else {
        criteria.AddItem(group, link, fokGreater, Variant(n), std::to_string(n));
      }
    }
  }
}

// The member order matters: the link is constructed from the controller and the builder from the
// host and cells, so the builder comes last and is destroyed first. The filter is filled before
// the link is set, so the builder meets it complete.
struct TBenchSetup {
  TBenchSetup() : link(controller, Captions()), builder(host, cells) {
    FillCriteria(controller);
    builder.SetLink(&link);
  }
  TBenchController controller;
  filter_builder_test::TControllerLink link;
  TNoWindowHost host;
  TTextCells cells;
  TlxFilterBuilder builder;
};

void BM_FilterRowsBuildAndApply(benchmark::State& state) {
  TBenchSetup setup;
  for (auto _ : state) {
    setup.builder.BuildFromCriteria();
    setup.builder.ApplyRowsToCriteria();
    benchmark::DoNotOptimize(setup.builder.RowList().size());
  }
  // Compares the builder's criteria with the controller's filter once, after all the round trips.
  if (!setup.builder.Criteria().HasSameContent(setup.controller.Filter(), false))
    state.SkipWithError("the rows wrote another filter");
  state.SetItemsProcessed(state.iterations() * kGroups * kConditionsPerGroup);
}
BENCHMARK(BM_FilterRowsBuildAndApply)->Unit(benchmark::kMillisecond);

void BM_FilterRowsBaselineCopy(benchmark::State& state) {
  TBenchController controller;
  FillCriteria(controller);
  TlxDataFilterCriteria& criteria = controller.Filter();
  for (auto _ : state) {
    TMemoryStream stream;
    criteria.WriteToStream(stream);
    // Writing leaves the position at the end of the stream, so it must go back to the start before
    // loading.
    stream.SetPosition(0);
    criteria.LoadFromBinaryStream(stream);
    benchmark::DoNotOptimize(criteria.Root().ItemCount());
  }
  // The root's direct items are the groups, so an intact copy counts 100 here. The criteria are
  // reloaded in place on each pass, and a load that added to the old content would show up as a
  // higher count.
  if (criteria.Root().ItemCount() != kGroups)
    state.SkipWithError("the copy lost conditions");
  state.SetItemsProcessed(state.iterations() * kGroups * kConditionsPerGroup);
}
BENCHMARK(BM_FilterRowsBaselineCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
