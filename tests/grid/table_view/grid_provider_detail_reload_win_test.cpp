// A master/detail grid whose records come from the program's own record
// sources (no dataset): customers as master rows, their order lines as the
// detail. The user types a name into a line's cell and, before the line
// is left, the master reloads. The reload frees the detail with the master
// records it belongs to, and no dataset holds the line's edit meanwhile:
// the typed value must be posted into its own line first, or the post's
// error told and the edit kept, never dropped; also when the program's
// BeforePost of the line, as the user leaves it, is what reloads.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_provider.h"
#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/grid/table_view/grid_real_input_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_provider_detail_reload_win_test {

using Names = std::vector<std::string>;

// Records kept by the program: each a number and a name, under a handle.
// The customers' source lists all of its records; the lines' source lists
// those of the master record its current provider's detail belongs to.
class TRecordSource : public TlxExternalDataSource {
 public:
  struct TRecord {
    int32_t nr = 0;
    std::string name;
    int32_t owner = -1;  // the master record of a line
  };

  explicit TRecordSource(bool lines_of_master) : lines_of_master_(lines_of_master) {}

  THandle Add(int32_t nr, const std::string& name, int32_t owner = -1) {
    const THandle handle = ++last_;
    records_[handle] = TRecord{nr, name, owner};
    order_.push_back(handle);
    return handle;
  }

  void SetCurrentProvider(TlxCustomDataProvider* provider) override { provider_ = provider; }
  THandle AppendRecord() override { return Add(0, ""); }
  THandle InsertRecord(THandle) override { return Add(0, ""); }
  void DeleteRecord(THandle handle) override {
    records_.erase(handle);
    std::erase(order_, handle);
  }
  std::string GetDisplayText(THandle handle, int32_t item) override { return VarToStr(GetValue(handle, item)); }
  Variant GetValue(THandle handle, int32_t item) override {
    const TRecord& record = records_.at(handle);
    return item == 0 ? Variant(record.nr) : Variant(record.name);
  }
  void SetValue(THandle handle, int32_t item, const Variant& value) override {
    if (!refusal.empty())
      throw Exception(refusal);
    TRecord& record = records_.at(handle);
    if (item == 0)
      record.nr = value.IsNull() ? 0 : static_cast<int32_t>(value.AsInt64());
    else
      record.name = VarToStr(value);
  }
  void LoadRecordHandles() override {
    const int32_t master = lines_of_master_ ? provider_->DataController().GetMasterRecordIndex() : -1;
    for (THandle handle : order_)
      if (!lines_of_master_ || records_.at(handle).owner == master)
        provider_->AppendRecordHandle(handle);
  }
  void SetRecordCount(int32_t) override {}

  // The names of every record, in the order they were added.
  Names AllNames() const {
    Names names;
    for (THandle handle : order_)
      names.push_back(records_.at(handle).name);
    return names;
  }

  // Set, the source refuses every value written to it with this text.
  std::string refusal;

 private:
  const bool lines_of_master_;
  TlxCustomDataProvider* provider_ = nullptr;
  std::map<THandle, TRecord> records_;
  std::vector<THandle> order_;
  THandle last_ = 0;
};

const Names kLines = {"Zeile 1.1", "Zeile 1.2", "Zeile 1.3", "Zeile 2.1", "Zeile 2.2"};

// Three customers; customer 1 (master record 0) has three lines, customer
// 2 two. Customer 1's row is expanded, the grid has the focus.
class ProviderDetailGridTest : public ::testing::Test {
 public:
  void SetUp() override {
    for (int32_t nr = 1; nr <= 3; ++nr)
      customers_.Add(nr, "Kunde " + std::to_string(nr));
    for (int32_t line = 1; line <= 3; ++line)
      lines_.Add(line, "Zeile 1." + std::to_string(line), 0);
    for (int32_t line = 1; line <= 2; ++line)
      lines_.Add(line, "Zeile 2." + std::to_string(line), 1);

    const auto parts = grid_view_form::BuildGridViewForm<TlxGridTableView>({700, 500}, {620, 440});
    form_ = parts.form;
    grid_ = parts.grid;
    view_ = parts.view;
    SetUpView(*view_);
    pattern_ = lxCreateGridView<TlxGridTableView>(form_);
    pattern_->SetParentComponent(grid_);
    auto* level = new TlxGridLevel(form_);
    level->SetParentComponent(parts.level);
    level->SetGridView(pattern_);
    line_name_ = SetUpView(*pattern_);
    pattern_->DataController()->OnBeforePost = [this](TlxCustomDataController*) { events_.push_back("BeforePost"); };
    pattern_->DataController()->OnAfterPost = [this](TlxCustomDataController*) { events_.push_back("AfterPost"); };
    pattern_->DataController()->OnAfterCancel = [this](TlxCustomDataController*) { events_.push_back("AfterCancel"); };
    pattern_->DataController()->Provider().SetCustomDataSource(&lines_);
    view_->DataController()->Provider().SetCustomDataSource(&customers_);
    form_->Show();
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();

    grid_pages_detail::MasterRow(*view_, 0)->Expand(false);
    test_support::PumpMessagesUntilIdle();
  }

  void TearDown() override {
    if (form_ != nullptr)
      form_->Free();
    test_support::PumpMessagesUntilIdle();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }

  TlxGridTableView* DetailOf(int32_t row) const { return grid_pages_detail::DetailOf(*view_, row); }
  TlxCustomDataController& Master() const { return *view_->DataController(); }

  // The user's click on line `row` of customer 1's name cell, then `text`
  // typed there: the first character opens the editor, the rest goes into
  // it. The line is not left.
  void TypeIntoLine(int32_t row, const std::string& text) {
    TlxGridTableView* detail = DetailOf(0);
    ASSERT_NE(detail, nullptr);
    view_->Site()->SetFocus();
    detail->SetFocused(true);
    detail->DataController()->SetFocusedRowIndex(row);
    detail->Controller()->SetFocusedItem(detail->Columns(line_name_->Index()));
    test_support::PumpMessagesUntilIdle();
    test_support::SendText(GetFocus(), text.substr(0, 1));
    test_support::PumpMessagesUntilIdle();
    test_support::SendText(GetFocus(), text.substr(1));
    test_support::PumpMessagesUntilIdle();
  }

  Names ErrorsOf(const std::function<void()>& action) { return told_.During(action); }

  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TlxGridTableView* view_ = nullptr;
  TlxGridTableView* pattern_ = nullptr;
  TlxGridColumn* line_name_ = nullptr;
  Names events_;
  TRecordSource customers_{false};
  TRecordSource lines_{true};

 private:
  // "Nr" and "Name" columns, editable by the user in their cells; answers
  // the name column.
  static TlxGridColumn* SetUpView(TlxGridTableView& view) {
    view.OptionsView()->SetGroupByBox(false);
    view.OptionsData()->SetEditing(true);
    view.OptionsData()->SetInserting(false);
    view.OptionsData()->SetAppending(false);
    view.OptionsSelection()->SetCellSelect(true);
    TlxGridColumn* nr = view.CreateColumn();
    nr->SetCaption("Nr");
    nr->DataBinding()->SetValueTypeClass(lxValueTypeClass<TlxIntegerValueType>());
    TlxGridColumn* name = view.CreateColumn();
    name->SetCaption("Name");
    name->DataBinding()->SetValueTypeClass(lxValueTypeClass<TlxStringValueType>());
    name->SetWidth(200);
    return name;
  }

  grid_real_input::TToldErrors told_;
};

// How the master reloads while line 1.2's typed name sits in its editor.
struct MasterReload {
  const char* what;
  void (*run)(ProviderDetailGridTest& test);
};

void PrintTo(const MasterReload& reload, std::ostream* out) { *out << reload.what; }

namespace master_reload {

// The program's source tells of a change of every record.
void TheSourcesDataChanged(ProviderDetailGridTest& test) { test.Master().Provider().DataChanged(dckAll, -1, -1); }

// The source's records changed their shape (a field more or less).
void TheSourcesLayoutChanged(ProviderDetailGridTest& test) { test.Master().Provider().LayoutChanged(0); }

// The program tells the master's controller itself.
void TheControllersDataChanged(ProviderDetailGridTest& test) { test.Master().DataChanged(dckAll, -1, -1); }

}  // namespace master_reload

const MasterReload kReloads[] = {
    {"the source's DataChanged", master_reload::TheSourcesDataChanged},
    {"the source's LayoutChanged", master_reload::TheSourcesLayoutChanged},
    {"the controller's DataChanged", master_reload::TheControllersDataChanged},
};

class DetailEditReloadTest : public ProviderDetailGridTest, public ::testing::WithParamInterface<MasterReload> {};

// The typed value is posted into its own line before the master's records
// go, with the program's BeforePost and AfterPost, as leaving the line
// would post it.
TEST_P(DetailEditReloadTest, TheTypedValueIsPostedIntoItsLine) {
  TypeIntoLine(1, "Neu");
  ASSERT_TRUE(DetailOf(0)->DataController()->IsEditing());
  events_.clear();

  EXPECT_EQ(ErrorsOf([this] { GetParam().run(*this); }), Names{});

  Names expected = kLines;
  expected[1] = "Neu";
  EXPECT_EQ(lines_.AllNames(), expected) << "the typed value in its own line";
  EXPECT_EQ(events_, (Names{"BeforePost", "AfterPost"})) << "posted, not dropped";
  EXPECT_EQ(Master().GetRecordCount(), 3);
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr) << "customer 1 stays expanded";
  EXPECT_FALSE(detail->DataController()->IsEditing());
  EXPECT_EQ(detail->DataController()->GetRecordCount(), 3);
}

// The program's BeforePost refuses the line: the reload stops with that
// error, and the line's edit stays open with the typed value.
TEST_P(DetailEditReloadTest, ARefusedPostStopsTheReloadAndKeepsTheEdit) {
  TypeIntoLine(1, "Neu");
  ASSERT_TRUE(DetailOf(0)->DataController()->IsEditing());
  pattern_->DataController()->OnBeforePost = [](TlxCustomDataController*) { throw Exception("Zeile abgelehnt"); };
  DetailOf(0)->DataController()->OnBeforePost = pattern_->DataController()->OnBeforePost;

  EXPECT_EQ(ErrorsOf([this] { GetParam().run(*this); }), Names{"Zeile abgelehnt"});

  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr);
  TlxCustomDataController& lines = *detail->DataController();
  EXPECT_TRUE(lines.IsEditing()) << "the edit is kept";
  EXPECT_EQ(VarToStr(lines.GetValue(lines.GetRowInfo(1).RecordIndex, line_name_->Index())), "Neu");
}

INSTANTIATE_TEST_SUITE_P(Reloads, DetailEditReloadTest, ::testing::ValuesIn(kReloads));

// The user leaves the line by Down; its post asks the program's
// BeforePost, which reloads the master (once). The reload finishes the
// line's post before the line goes: posted once, with its AfterPost.
TEST_F(ProviderDetailGridTest, AReloadInsideTheLinesBeforePostPostsTheLineOnce) {
  TypeIntoLine(1, "Neu");
  TlxCustomDataController& lines = *DetailOf(0)->DataController();
  ASSERT_TRUE(lines.IsEditing());
  events_.clear();
  bool reloaded = false;
  lines.OnBeforePost = [this, &reloaded](TlxCustomDataController*) {
    events_.push_back("BeforePost");
    if (!std::exchange(reloaded, true))
      Master().Provider().DataChanged(dckAll, -1, -1);
  };

  EXPECT_EQ(ErrorsOf([] { test_support::InputKey(VK_DOWN); }), Names{});

  EXPECT_TRUE(reloaded);
  Names expected = kLines;
  expected[1] = "Neu";
  EXPECT_EQ(lines_.AllNames(), expected) << "the typed value in its own line";
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "AfterPost"), 1) << "posted once, not cut short";
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(detail->DataController()->IsEditing());
}

// The user types a new name into the expanded customer 1's own row, Enter
// closes the editor and the program posts the row; then the program's source tells of a change of every
// record. The edit's saved copy of the row must not take the row's detail
// with it: freeing the copy would free the detail the row still shows.
TEST_F(ProviderDetailGridTest, AMasterRowPostedWhileExpandedReloadsWithItsValue) {
  view_->Site()->SetFocus();
  Master().SetFocusedRowIndex(0);
  view_->Controller()->SetFocusedItem(view_->Columns(1));
  test_support::PumpMessagesUntilIdle();
  test_support::SendText(GetFocus(), "K");
  test_support::PumpMessagesUntilIdle();
  test_support::SendText(GetFocus(), "x");
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(ErrorsOf([] { test_support::InputKey(VK_RETURN); }), Names{});
  EXPECT_EQ(ErrorsOf([this] { Master().Post(); }), Names{});
  ASSERT_FALSE(Master().IsEditing());

  EXPECT_EQ(ErrorsOf([this] { Master().Provider().DataChanged(dckAll, -1, -1); }), Names{});

  EXPECT_EQ(customers_.AllNames(), (Names{"Kx", "Kunde 2", "Kunde 3"}));
  EXPECT_EQ(lines_.AllNames(), kLines);
  ASSERT_EQ(Master().GetRecordCount(), 3);
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr) << "customer 1 stays expanded";
  EXPECT_EQ(detail->DataController()->GetRecordCount(), 3);
}

}  // namespace grid_provider_detail_reload_win_test
