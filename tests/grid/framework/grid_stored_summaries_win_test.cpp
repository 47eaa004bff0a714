// A saved layout keeps the view's summaries: with the summaries stored, a
// table view lists its footer items, default group items, summary groups
// with their items and links as named children, and a restore creates each
// of them again from its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "grid/framework/grid_stored_values.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_file_list_form_win.h"

namespace grid_stored_summaries_win_test {

// What a layout store keeps of a child: its name and class, and for a
// summary item or link the values it reads from it.
struct TStoredChild {
  std::string name;
  std::string class_name;
  TlxSummaryKind kind = skNone;
  std::string format;
  std::string column;

  bool operator==(const TStoredChild&) const = default;
};

class StoredSummariesTest : public grid_file_list_form::FlatFileListGridTest {
 protected:
  void BuildView() override {
    UseFileListColumns(3);
    nr_->SetName("colNr");
    datei_->SetName("colDatei");
    groesse_->SetName("colGroesse");
    datum_->SetName("colDatum");
  }

  TlxDataSummary& Summary() const { return view_->DataController()->Summary(); }

  static TlxGridDBTableSummaryItem* AddItem(TlxDataSummaryItems& items, TlxGridColumn* column, TlxSummaryKind kind,
                                            const std::string& format) {
    auto* item = dynamic_cast<TlxGridDBTableSummaryItem*>(items.AddSummaryItem());
    item->SetColumn(column);
    item->SetKind(kind);
    item->SetFormat(format);
    return item;
  }

  // Two footer items, a default group item, and one summary group with an
  // item and a link to the column it groups by.
  void AddSummaries() {
    AddItem(Summary().FooterSummaryItems(), groesse_, skSum, "Summe: 0");
    AddItem(Summary().FooterSummaryItems(), datei_, skCount, "");
    AddItem(Summary().DefaultGroupSummaryItems(), groesse_, skMax, "Größte: 0");
    TlxDataSummaryGroup* group = Summary().SummaryGroups().AddGroup();
    AddItem(group->SummaryItems(), datum_, skMin, "");
    static_cast<TlxGridTableSummaryGroupItemLink*>(group->Links().AddLink())->SetColumn(nr_);
  }

  std::vector<TStoredChild> Save() const {
    std::vector<TlxGridStoredChild> children;
    view_->GetStoredChildren(children);
    std::vector<TStoredChild> stored;
    for (const TlxGridStoredChild& child : children) {
      TStoredChild entry{child.name, std::string(child.object->ClassName())};
      if (auto* item = dynamic_cast<TlxGridDBTableSummaryItem*>(child.object)) {
        entry.kind = item->Kind();
        entry.format = item->Format();
        entry.column = VarToStr(item->GetStoredColumn());
      } else if (auto* link = dynamic_cast<TlxGridTableSummaryGroupItemLink*>(child.object)) {
        entry.column = VarToStr(link->GetStoredColumn());
      }
      stored.push_back(entry);
    }
    return stored;
  }

  // Creates every stored child that is no column (the columns are there)
  // and gives it its values back.
  void Restore(const std::vector<TStoredChild>& stored) {
    for (const TStoredChild& entry : stored) {
      if (view_->FindItemByName(entry.name) != nullptr)
        continue;
      TObject* object = view_->CreateStoredObject(entry.name, entry.class_name);
      ASSERT_NE(object, nullptr) << entry.name;
      if (auto* item = dynamic_cast<TlxGridDBTableSummaryItem*>(object)) {
        item->SetStoredColumn(Variant(entry.column));
        item->SetKind(entry.kind);
        item->SetFormat(entry.format);
      } else if (auto* link = dynamic_cast<TlxGridTableSummaryGroupItemLink*>(object)) {
        link->SetStoredColumn(Variant(entry.column));
      }
    }
  }

  static std::vector<std::string> Names(const std::vector<TStoredChild>& stored) {
    std::vector<std::string> names;
    for (const TStoredChild& entry : stored)
      names.push_back(entry.name);
    return names;
  }
};

TEST_F(StoredSummariesTest, SummariesAreStoredChildrenOnlyWithTheSummaryOption) {
  AddSummaries();
  EXPECT_EQ(Names(Save()), (std::vector<std::string>{"colNr", "colDatei", "colGroesse", "colDatum"}));
  EXPECT_EQ(view_->CreateStoredObject("FooterSummaryItem2", "TlxGridDBTableSummaryItem"), nullptr);
  EXPECT_EQ(Summary().FooterSummaryItems().Count(), 2);

  view_->SetStorageOptions(gsoSummary);
  EXPECT_EQ(Names(Save()),
            (std::vector<std::string>{"colNr", "colDatei", "colGroesse", "colDatum", "FooterSummaryItem0",
                                      "FooterSummaryItem1", "DefaultGroupSummaryItem0", "SummaryGroup0",
                                      "SummaryGroup0_Item0", "SummaryGroup0_Link0"}));
}

TEST_F(StoredSummariesTest, ALayoutRestoredOverEmptySummariesBringsEveryOneBack) {
  AddSummaries();
  view_->SetStorageOptions(gsoSummary);
  const std::vector<TStoredChild> saved = Save();

  Summary().FooterSummaryItems().Clear();
  Summary().DefaultGroupSummaryItems().Clear();
  Summary().SummaryGroups().Clear();
  ASSERT_EQ(Names(Save()).size(), 4u);

  Restore(saved);
  EXPECT_EQ(Save(), saved);
  ASSERT_EQ(Summary().SummaryGroups().Count(), 1);
  EXPECT_EQ(Summary().SummaryGroups().GroupAt(0)->SummaryItems().Count(), 1);
  EXPECT_EQ(Summary().SummaryGroups().GroupAt(0)->Links().Count(), 1);
}

TEST_F(StoredSummariesTest, NamesThatAskForNoSummaryObjectCreateNone) {
  view_->SetStorageOptions(gsoSummary);
  Summary().SummaryGroups().AddGroup();
  const char* const refused[] = {"SummaryGroup7_Item0", "SummaryGroup1_Link0", "SummaryGroupX", "SummaryGroup_Item0",
                                 "Unbekannt"};
  for (const char* name : refused)
    EXPECT_EQ(view_->CreateStoredObject(name, "TlxGridDBTableSummaryItem"), nullptr) << name;
  EXPECT_EQ(Summary().SummaryGroups().Count(), 1);
  EXPECT_EQ(Summary().SummaryGroups().GroupAt(0)->SummaryItems().Count(), 0);
  EXPECT_EQ(Summary().FooterSummaryItems().Count(), 0);
}

}  // namespace grid_stored_summaries_win_test
