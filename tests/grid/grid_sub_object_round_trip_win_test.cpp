// A grid form moved off its defaults: every setting of the grid, its level,
// a table view and a dataset view, a column, and of their stored
// sub-objects (option objects, filtering, filter box, special rows,
// preview, date handling, navigator buttons, the column's options, binding
// and summary, the level tabs and level options), and of a tab control's
// slants and tabs is given a value other than its declared default, the
// form is written and read into a fresh one, and every published value
// must come back. A setting that cannot leave its default is named in a table with
// the reason, so a member that silently refuses its values fails here.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tests/grid/library_modules_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/published_properties.h"
#include "ui/foundation/styles/styles_win.h"

namespace grid_sub_object_round_trip_win_test {

// Settings that cannot leave their default in this form, by the path the
// walk gives them, with the reason.
const std::map<std::string, std::string>& HeldAtDefault() {
  static const std::map<std::string, std::string> held = {
      {"Grid1.ParentColor", "Color, set after it, is the grid's own colour"},
      {"Sheet2.ParentColor", "Color, set after it, is the sheet's own colour"},
      {"View1.OptionsSelection.CellSelect", "CellMultiSelect, set before it, holds cell selection on"},
      {"DBView1.OptionsSelection.CellSelect", "CellMultiSelect, set before it, holds cell selection on"},
      {"ColFirst.Summary.SortByGroupFooterSummary",
       "the groups sort by one summary: SortByGroupSummary, set after it, takes that place"},
  };
  return held;
}

// Colours take a plain colour: the declared default plus a step would be
// no colour at all.
bool IsColour(const TPropInfo& property) { return property.Name.find("Color") != std::string::npos; }

// Values that constrain what a setting takes, by the setting's name: an
// editor properties class and a value type must exist, a text column sums
// nothing but counts, a page moves only among the pages there are.
const std::map<std::string, std::string>& TextValues() {
  static const std::map<std::string, std::string> values = {
      {"PropertiesClassName", "TlxTextEditProperties"},
      {"ValueType", "Integer"},
  };
  return values;
}

const std::map<std::string, int64_t>& OrdinalValues() {
  static const std::map<std::string, int64_t> values = {
      {"FooterKind", skCount},
      {"GroupFooterKind", skCount},
      {"GroupKind", skCount},
      {"PageIndex", 0},
  };
  return values;
}

// A value of `property` other than its declared default (or, without one,
// other than what it holds now).
void MoveOffDefault(TPersistent& instance, const TPropInfo& property) {
  if (property.Kind == TTypeKind::tkString) {
    const auto text = TextValues().find(property.Name);
    property.SetStr(instance, text != TextValues().end() ? text->second : "Wert " + property.Name);
    return;
  }
  const auto ordinal = OrdinalValues().find(property.Name);
  if (ordinal != OrdinalValues().end()) {
    property.SetOrd(instance, ordinal->second);
    return;
  }
  const int64_t base = property.Default.value_or(property.GetOrd(instance));
  switch (property.Kind) {
    case TTypeKind::tkBoolean:
      property.SetOrd(instance, base == 0 ? 1 : 0);
      return;
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      property.SetOrd(instance, IsColour(property) ? (base == clRed ? clBlue : clRed) : base + 7);
      return;
    case TTypeKind::tkEnumeration:
      property.SetOrd(instance, (base + 1) % static_cast<int64_t>(property.ElementNames.size()));
      return;
    case TTypeKind::tkSet:
      property.SetOrd(instance, base ^ 1);
      return;
    default:
      return;
  }
}

bool IsScalar(const TPropInfo& property) {
  switch (property.Kind) {
    case TTypeKind::tkBoolean:
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
    case TTypeKind::tkString:
      return true;
    default:
      return false;
  }
}

bool AtDeclaredDefault(const TPersistent& instance, const TPropInfo& property) {
  if (property.Kind == TTypeKind::tkString)
    return property.GetStr(instance) == property.StringDefault;
  return property.Default.has_value() && property.GetOrd(instance) == *property.Default;
}

// The library's own sub-objects below a grid or tab control; platform and
// data objects have walks of their own.
bool IsWalkedClass(const TClass& cls) {
  const std::string name(cls.ClassName());
  for (const char* prefix : {"TlxGrid", "TlxNavigator", "TlxTab"}) {
    if (name.rfind(prefix, 0) == 0)
      return true;
  }
  return false;
}

// Moves every scalar setting of `instance` and of its walked sub-objects
// off its default; collects the paths of those moved.
void MoveAllOffDefault(TPersistent& instance, const std::string& path, std::vector<std::string>& moved) {
  for (const TPropInfo& property : instance.ClassType()->Properties().Items()) {
    const std::string name = path + property.Name;
    if (IsScalar(property)) {
      MoveOffDefault(instance, property);
      moved.push_back(name);
      continue;
    }
    if (property.Kind != TTypeKind::tkClass || property.IsReference())
      continue;
    auto* sub_object = dynamic_cast<TPersistent*>(property.GetObj(instance));
    if (sub_object != nullptr && IsWalkedClass(*sub_object->ClassType()))
      MoveAllOffDefault(*sub_object, name + ".", moved);
  }
}

// The published property at `path` below `root` and its owner.
const TPropInfo* Resolve(TPersistent& root, const std::string& path, TPersistent*& owner) {
  owner = &root;
  std::string rest = path;
  for (;;) {
    const size_t dot = rest.find('.');
    const TPropInfo* property = owner->ClassType()->Properties().Find(rest.substr(0, dot));
    if (property == nullptr || dot == std::string::npos)
      return property;
    owner = dynamic_cast<TPersistent*>(property->GetObj(*owner));
    if (owner == nullptr)
      return nullptr;
    rest = rest.substr(dot + 1);
  }
}

template <class T>
TPersistent* AsPersistent(T* object) {
  return object;
}

template <class T>
TPersistent* AsPersistent(T& object) {
  return &object;
}

class GridSubObjectRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_modules::Start();
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetName("Form1");
  }
  void TearDown() override {
    form_.reset();
    loaded_.reset();
    test_support::PumpMessagesUntilIdle();
    library_modules::End();
  }

  // A grid with a table view of two columns, a dataset view of one and a
  // level, and a tab control with two tabs.
  void BuildForm() {
    grid_ = new TlxGrid(form_.get());
    grid_->SetName("Grid1");
    grid_->SetParent(form_.get());
    view_ = lxCreateGridView<TlxGridTableView>(form_.get());
    view_->SetName("View1");
    view_->SetParentComponent(grid_);
    first_ = view_->CreateColumn();
    first_->SetName("ColFirst");
    second_ = view_->CreateColumn();
    second_->SetName("ColSecond");
    db_view_ = lxCreateGridView<TlxGridDBTableView>(form_.get());
    db_view_->SetName("DBView1");
    db_view_->SetParentComponent(grid_);
    db_view_->CreateColumn()->SetName("DBColFirst");
    level_ = new TlxGridLevel(form_.get());
    level_->SetName("Level1");
    level_->SetParentComponent(grid_);
    level_->SetGridView(view_);
    tabs_ = new TlxTabControl(form_.get());
    tabs_->SetName("Tabs1");
    tabs_->SetParent(form_.get());
    tabs_->Tabs().Add("Eins");
    tabs_->Tabs().Add("Zwei");
    // The standard painter marks only the chosen tab selected.
    tabs_->SetTabIndex(1);
    pages_ = new TlxPageControl(form_.get());
    pages_->SetName("Pages1");
    pages_->SetParent(form_.get());
    for (const char* name : {"Sheet1", "Sheet2"}) {
      auto* sheet = new TlxTabSheet(form_.get());
      sheet->SetName(name);
      sheet->SetPageControl(pages_);
    }
  }

  // Every setting of the walked parts moved off its default.
  std::vector<std::string> MoveEverythingOffDefault() {
    std::vector<std::string> moved;
    struct Part {
      TPersistent* object;
      std::string path;
    };
    const std::vector<Part> parts = {
        {grid_, "Grid1."},
        {view_, "View1."},
        {db_view_, "DBView1."},
        {first_, "ColFirst."},
        {level_, "Level1."},
        {tabs_, "Tabs1."},
        {pages_, "Pages1."},
        {form_->FindComponent("Sheet2"), "Sheet2."},
        {AsPersistent(tabs_->Tabs().GetTab(1)), "Tabs1.Tabs[1]."},
    };
    for (const Part& part : parts)
      MoveAllOffDefault(*part.object, part.path, moved);
    // The references, to parts of the form.
    view_->OptionsBehavior()->SetIncSearchItem(second_);
    view_->Preview()->SetColumn(second_);
    return moved;
  }

  TPersistent& Root(const std::string& path, TForm& form) {
    const std::string name = path.substr(0, path.find('.'));
    if (name.rfind("Tabs1", 0) == 0 && path.find("Tabs[1]") != std::string::npos)
      return *static_cast<TlxTabControl*>(form.FindComponent("Tabs1"))->Tabs().GetTab(1);
    return *form.FindComponent(name);
  }

  // Where `path` below its component lies ("View1.OptionsView.Footer"
  // gives "OptionsView.Footer").
  static std::string Below(const std::string& path) {
    const size_t tab_items = path.find("Tabs[1].");
    if (tab_items != std::string::npos)
      return path.substr(tab_items + 8);
    return path.substr(path.find('.') + 1);
  }

  void WriteAndRead() {
    TMemoryStream stream;
    stream.WriteComponent(*form_);
    stream.SetPosition(0);
    loaded_ = std::make_unique<TForm>(nullptr);
    stream.ReadComponent(loaded_.get());
  }

  std::unique_ptr<TForm> form_;
  std::unique_ptr<TForm> loaded_;
  TlxGrid* grid_ = nullptr;
  TlxGridTableView* view_ = nullptr;
  TlxGridDBTableView* db_view_ = nullptr;
  TlxGridColumn* first_ = nullptr;
  TlxGridColumn* second_ = nullptr;
  TlxGridLevel* level_ = nullptr;
  TlxTabControl* tabs_ = nullptr;
  TlxPageControl* pages_ = nullptr;
};

// Each setting left its default once all were set, but those the table
// names, and the form read back holds every value the written one held.
TEST_F(GridSubObjectRoundTripTest, EverySettingOffItsDefaultComesBack) {
  BuildForm();
  const std::vector<std::string> moved = MoveEverythingOffDefault();
  ASSERT_FALSE(moved.empty());
  std::set<std::string> held_found;
  for (const std::string& path : moved) {
    TPersistent* owner = nullptr;
    const TPropInfo* property = Resolve(Root(path, *form_), Below(path), owner);
    ASSERT_NE(property, nullptr) << path;
    const auto held = HeldAtDefault().find(path);
    if (held != HeldAtDefault().end()) {
      held_found.insert(path);
      EXPECT_TRUE(AtDeclaredDefault(*owner, *property)) << path << " now leaves its default: " << held->second;
      continue;
    }
    EXPECT_FALSE(AtDeclaredDefault(*owner, *property)) << path << " keeps its default";
  }
  EXPECT_EQ(held_found.size(), HeldAtDefault().size()) << "a setting named as held was not walked";

  ASSERT_NO_THROW(WriteAndRead());
  for (const char* name :
       {"Grid1", "View1", "DBView1", "ColFirst", "ColSecond", "Level1", "Tabs1", "Pages1", "Sheet1", "Sheet2"}) {
    SCOPED_TRACE(name);
    TComponent* written = form_->FindComponent(name);
    TComponent* read = loaded_->FindComponent(name);
    ASSERT_NE(read, nullptr);
    test_support::ExpectSamePublished(*written, *read, std::string(name) + ".");
  }
  auto* loaded_tabs = static_cast<TlxTabControl*>(loaded_->FindComponent("Tabs1"));
  ASSERT_EQ(loaded_tabs->Tabs().Count(), 2);
  for (int32_t i = 0; i < 2; ++i)
    test_support::ExpectSamePublished(*tabs_->Tabs().GetTab(i), *loaded_tabs->Tabs().GetTab(i),
                                      "Tabs1.Tabs[" + std::to_string(i) + "].");
}

// A table view style sheet writes the styles it holds; read back, it holds
// the read styles and the view that uses it draws with them.
TEST_F(GridSubObjectRoundTripTest, AStyleSheetKeepsItsStylesAndTheViewItsSheet) {
  BuildForm();
  auto* repository = new TlxStyleRepository(form_.get());
  repository->SetName("Repository1");
  auto* header = static_cast<TlxStyle*>(repository->AddOwnedStyleOfClass(&TlxStyle::kClass, form_.get()));
  header->SetName("StyleHeader");
  header->SetColor(clTeal);
  auto* sheet = static_cast<TlxGridTableViewStyleSheet*>(
      repository->CreateStyleSheetEx(&TlxGridTableViewStyleSheet::kClass, form_.get()));
  sheet->SetName("StyleSheet1");
  sheet->StylesObject()->SetStyle(TlxGridTableViewStyles::kHeader, header);
  view_->Styles()->SetStyleSheet(sheet);

  ASSERT_NO_THROW(WriteAndRead());
  auto* loaded_sheet = dynamic_cast<TlxGridTableViewStyleSheet*>(loaded_->FindComponent("StyleSheet1"));
  ASSERT_NE(loaded_sheet, nullptr);
  TComponent* loaded_header = loaded_->FindComponent("StyleHeader");
  ASSERT_NE(loaded_header, nullptr);
  EXPECT_EQ(loaded_sheet->StylesObject()->GetStyle(TlxGridTableViewStyles::kHeader), loaded_header);
  auto* loaded_view = static_cast<TlxGridTableView*>(loaded_->FindComponent("View1"));
  EXPECT_EQ(loaded_view->Styles()->StyleSheet(), loaded_sheet);
  TlxPaintParams params;
  static_cast<TlxGridColumn*>(loaded_->FindComponent("ColFirst"))->Styles()->GetHeaderParams(params);
  EXPECT_EQ(params.Color, clTeal);
}

// A grid's size limits and drag cursor are written and read back, and the
// read grid keeps its size inside the limits.
TEST_F(GridSubObjectRoundTripTest, AGridKeepsItsSizeLimitsAndDragCursor) {
  BuildForm();
  grid_->SetBounds(0, 0, 400, 200);
  grid_->ConstraintsObject()->SetMaxWidth(300);
  grid_->ConstraintsObject()->SetMinHeight(120);
  grid_->SetDragCursor(crHandPoint);
  EXPECT_EQ(grid_->Width(), 300);

  ASSERT_NO_THROW(WriteAndRead());
  auto* loaded_grid = static_cast<TlxGrid*>(loaded_->FindComponent("Grid1"));
  EXPECT_EQ(loaded_grid->Constraints().MaxWidth, 300);
  EXPECT_EQ(loaded_grid->Constraints().MinHeight, 120);
  EXPECT_EQ(loaded_grid->DragCursor(), crHandPoint);
  loaded_grid->SetBounds(0, 0, 500, 50);
  EXPECT_EQ(loaded_grid->Width(), 300);
  EXPECT_EQ(loaded_grid->Height(), 120);
}

}  // namespace grid_sub_object_round_trip_win_test
