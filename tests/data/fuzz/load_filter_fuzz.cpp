// Filter streams from outside (user-picked filter files): every input
// either loads or fails with the stream's read error leaving the criteria
// as it was; a loaded tree writes a stream that loads back to the same tree,
// builds its texts, and evaluates records of typed columns (text, integer,
// double, Boolean, date, currency, decimal, null) without an error once
// conversion failures count as a failed condition. Operands that do not fit
// their operator (a list for "<", one value for BETWEEN, NaN) must be
// refused while reading: they would fail those steps.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/filter/filter_criteria.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fmt_bcd.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/memory_stream.h"
#include "tests/data/filter_test_criteria.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition)
    return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Written(filter_test::TTestCriteria& criteria) {
  TMemoryStream stream;
  criteria.SaveToBinaryStream(stream, 0);
  return stream.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TScopedLocale locale("en-US");
  filter_test::TTestCriteria criteria;
  criteria.SetVersion(3);
  criteria.AddColumn(1, "Name", "Name");
  criteria.AddColumn(2, "", "Size");
  criteria.AddColumn(3, "Aktiv", "Aktiv");
  criteria.AddColumn(4, "Datum", "Datum");
  criteria.AddColumn(5, "Preis", "Preis");
  criteria.AddColumn(6, "Menge", "Menge");
  criteria.table = {
      {{1, Variant("Größe")},
       {2, Variant(3)},
       {3, Variant(true)},
       {4, Variant::FromDate(45000.5)},
       {5, Variant(Currency::FromRaw(12345))},
       {6, Variant::FromBcd(IntegerToBcd(7))}},
      {{1, Variant(u"wide")}, {2, Variant(2.5)}, {3, Variant(false)}, {4, Variant::FromDate(-1)}},
      {},
  };
  criteria.AddItem(nullptr, criteria.columns[0].get(), fokEqual, Variant("x"), "x");
  const std::vector<uint8_t> before = Written(criteria);

  TMemoryStream input;
  input.WriteBuffer(data, static_cast<int64_t>(size));
  input.SetPosition(0);
  try {
    criteria.LoadFromBinaryStream(input);
  } catch (const EReadError&) {
    Check(Written(criteria) == before, "a failed load changed the tree");
    Check(criteria.LockCount() == 0, "a failed load left a change bracket open");
    return 0;
  }
  const std::vector<uint8_t> loaded = Written(criteria);
  TMemoryStream again;
  again.WriteBuffer(loaded.data(), static_cast<int64_t>(loaded.size()));
  again.SetPosition(0);
  criteria.LoadFromBinaryStream(again);
  Check(Written(criteria) == loaded, "a written tree does not load back");
  // Texts never fail for a loaded tree, nor does evaluating it.
  criteria.BuildCaptionText();
  criteria.BuildExpressionText();
  criteria.SetOptions(criteria.Options() | lxFilterOption(fcoSoftCompare));
  for (int32_t record = 0; record < static_cast<int32_t>(criteria.table.size()); ++record)
    (void)criteria.EvaluateRecord(record);
  return 0;
}
