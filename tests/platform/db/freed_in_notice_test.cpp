// A control told of a change frees what told it: the data source (the form
// that held both goes), or the field that was written. The source learns of
// its own end from the walk over its links and runs none of its handlers
// afterwards; a write whose field went ends with the closed dataset's error
// (the freed field closed its open dataset) and runs no OnChange.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/db/data_link.h"
#include "platform/db/db_errors.h"
#include "tests/platform/db/file_list.h"

namespace freed_in_notice_test {

using db_test::TFileList;

// Frees the source from the notice `frees_at` names, once.
class TSourceFreeingLink : public TDataLink {
 public:
  enum class TNotice { kRecordChanged, kEditingChanged, kDataSetScrolled };

  TSourceFreeingLink(TDataSource*& source, TNotice frees_at) : source_(source), frees_at_(frees_at) {}
  ~TSourceFreeingLink() override { SetDataSource(nullptr); }

 protected:
  void RecordChanged(TField* field) override {
    if (field != nullptr)
      FreeSourceAt(TNotice::kRecordChanged);
  }
  void EditingChanged() override { FreeSourceAt(TNotice::kEditingChanged); }
  void DataSetScrolled(int32_t /*distance*/) override { FreeSourceAt(TNotice::kDataSetScrolled); }

 private:
  void FreeSourceAt(TNotice notice) {
    if (notice != frees_at_ || source_ == nullptr)
      return;
    delete std::exchange(source_, nullptr);
  }

  TDataSource*& source_;
  TNotice frees_at_;
};

struct TFreedSourceCase {
  const char* name;
  TSourceFreeingLink::TNotice frees_at;
  // Whether the record is in edit before the change.
  bool editing;
  // The change whose notice frees the source.
  std::function<void(TFileList&)> change;
};

void PrintTo(const TFreedSourceCase& freed, std::ostream* out) { *out << freed.name; }

class FreedSourceTest : public testing::TestWithParam<TFreedSourceCase> {};

TEST_P(FreedSourceTest, TheSourceRunsNoHandlerOnceALinkFreedIt) {
  TFileList list;
  list.AddRows(3);
  list.cds->First();
  int handlers_run = 0;
  list.source->OnDataChange = [&handlers_run](TObject*, TField*) { ++handlers_run; };
  list.source->OnStateChange = [&handlers_run](TObject*) { ++handlers_run; };
  TSourceFreeingLink link(list.source, GetParam().frees_at);
  link.SetDataSource(list.source);
  if (GetParam().editing)
    list.cds->Edit();
  handlers_run = 0;

  GetParam().change(list);

  EXPECT_EQ(list.source, nullptr) << "the notice never reached the link";
  EXPECT_EQ(handlers_run, 0);
  EXPECT_EQ(link.DataSource(), nullptr);
  // The dataset goes on without the source.
  list.cds->Cancel();
  list.cds->Last();
  EXPECT_EQ(list.cds->RecNo(), 3);
}

INSTANTIATE_TEST_SUITE_P(Notices, FreedSourceTest,
                         testing::Values(TFreedSourceCase{"FieldWrite", TSourceFreeingLink::TNotice::kRecordChanged,
                                                          true, [](TFileList& list) { list.sortkey->SetAsInteger(7); }},
                                         TFreedSourceCase{"StateChange", TSourceFreeingLink::TNotice::kEditingChanged,
                                                          false, [](TFileList& list) { list.cds->Edit(); }},
                                         TFreedSourceCase{"Move", TSourceFreeingLink::TNotice::kDataSetScrolled, false,
                                                          [](TFileList& list) { list.cds->Next(); }}),
                         [](const testing::TestParamInfo<TFreedSourceCase>& tested) {
                           return std::string(tested.param.name);
                         });

// Frees the field each change names.
class TFieldFreeingLink : public TDataLink {
 public:
  ~TFieldFreeingLink() override { SetDataSource(nullptr); }

 protected:
  void RecordChanged(TField* field) override { delete field; }
};

TEST(FreedField, AWriteWhoseFieldAControlFreedEndsClosedAndRunsNoOnChange) {
  TFileList list;
  list.AddRows(2);
  list.cds->First();
  bool on_change_ran = false;
  list.sortkey->OnChange = [&on_change_ran](TField*) { on_change_ran = true; };
  TFieldFreeingLink link;
  link.SetDataSource(list.source);
  list.cds->Edit();
  TField* written = list.sortkey;
  list.sortkey = nullptr;

  EXPECT_THROW(written->SetAsInteger(5), EDatabaseError);

  EXPECT_FALSE(on_change_ran);
  EXPECT_FALSE(list.cds->Active());
  EXPECT_EQ(list.cds->FindField("Sortkey"), nullptr);
}

}  // namespace freed_in_notice_test
