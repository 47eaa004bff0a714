/*
 * Keeps the settings and items of a button group and works out its grid of buttons and its
 * arrow-key moves. An item setter that stores a new value reports through the collection, which
 * notes the index and kind of the change while it calls the owner's Changed(). A change of the
 * whole collection, or one inside the owner's update bracket, reaches the owner without such a
 * note. The layout functions at the end work on plain numbers and hold no state.
 */
#include "editors/kinds/button/button_group_properties.h"

#include <algorithm>

#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"

namespace {

// Capabilities of a button group; items add the buttons bit.
constexpr uint32_t kButtonGroupCapabilities = 1423;

}  // namespace

// --- TlxButtonGroupItem --------------------------------------------------------------------------

void TlxButtonGroupItem::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxButtonGroupItem>();
  p.String("Caption", &TlxButtonGroupItem::Caption, &TlxButtonGroupItem::SetCaption);
  p.Boolean("Enabled", &TlxButtonGroupItem::Enabled, &TlxButtonGroupItem::SetEnabled, true);
  p.Integer("Tag", &TlxButtonGroupItem::Tag, &TlxButtonGroupItem::SetTag, 0);
}

void TlxButtonGroupItem::Assign(const TPersistent* source) {
  // The cast gives null for a null source as well as for another class, and both go to the base
  // class. Otherwise the setters do the copying, so that only values that differ are reported.
  const auto* other = dynamic_cast<const TlxButtonGroupItem*>(source);
  if (other == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  SetCaption(other->caption_);
  SetEnabled(other->enabled_);
  SetTag(other->tag_);
}

void TlxButtonGroupItem::SetCaption(const std::string& value) {
  if (value == caption_)
    return;
  caption_ = value;
  ReportChanged();
}

void TlxButtonGroupItem::SetEnabled(bool value) {
  if (value == enabled_)
    return;
  enabled_ = value;
  ReportChanged();
}

void TlxButtonGroupItem::SetTag(int32_t value) {
  if (value == tag_)
    return;
  tag_ = value;
  ReportChanged();
}

// --- TlxButtonGroupItems -------------------------------------------------------------------------

TlxButtonGroupItems::TlxButtonGroupItems(TlxCustomButtonGroupProperties* owner, const TClass& item_class)
    : TCollection(item_class, owner), owner_(owner) {
  SetPropName("Items");
}

TlxButtonGroupItems::~TlxButtonGroupItems() { destroying_ = true; }

void TlxButtonGroupItems::Notify(TCollectionItem* item, TCollectionNotification action) {
  TCollection::Notify(item, action);
  // The toolkit's collection reports an addition once the item is in the
  // list and an extraction while it still is: the recorded index is the
  // item's own in both cases.
  if (action == cnAdded)
    ReportItemChange(item->Index(), TlxButtonGroupChange::kAdded);
  else if (action == cnExtracting)
    ReportItemChange(destroying_ ? -1 : item->Index(), TlxButtonGroupChange::kRemoved);
}

void TlxButtonGroupItems::Update(TCollectionItem* item) {
  TCollection::Update(item);
  if (item != nullptr) {
    ReportItemChange(item->Index(), TlxButtonGroupChange::kChanged);
    return;
  }
  if (owner_ != nullptr && !destroying_)
    owner_->Changed();
}

void TlxButtonGroupItems::ReportItemChange(int32_t index, TlxButtonGroupChange kind) {
  if (owner_ == nullptr || destroying_)
    return;
  // Inside the properties' update bracket the change still counts for the
  // bracket's one notification, only without a record of its own.
  if (owner_->IsChangeLocked()) {
    owner_->Changed();
    return;
  }
  // The index and kind must be in place before Changed() runs, as listeners read them during that
  // call. They keep their values afterwards, so only Notifying() tells whether they are current;
  // the scope exit clears it even when the call throws.
  changed_index_ = index;
  change_kind_ = kind;
  notifying_ = true;
  TScopeExit done([this] { notifying_ = false; });
  owner_->Changed();
}

// --- TlxCustomButtonGroupProperties ---------------------------------------------------------------

TlxCustomButtonGroupProperties::TlxCustomButtonGroupProperties(TPersistent* owner)
    : TlxCustomGroupBoxProperties(owner) {
  // A virtual call in a constructor reaches this class's own CreateItems and not an override,
  // hence ReplaceItems for derived kinds.
  items_ = CreateItems();
}

TlxCustomButtonGroupProperties::~TlxCustomButtonGroupProperties() = default;

std::unique_ptr<TlxButtonGroupItems> TlxCustomButtonGroupProperties::CreateItems() {
  return std::make_unique<TlxButtonGroupItems>(this, TlxButtonGroupItem::kClass);
}

void TlxCustomButtonGroupProperties::ReplaceItems(std::unique_ptr<TlxButtonGroupItems> items) {
  items_ = std::move(items);
}

int32_t TlxCustomButtonGroupProperties::GetColumnCount() const {
  return lxButtonGroupColumnCount(columns_, items_->Count());
}

int32_t TlxCustomButtonGroupProperties::GetRowCount() const {
  // Counts with the shrunken columns, not the requested ones; without items the column count is 0
  // and the result is 1.
  return lxButtonGroupRowCount(items_->Count(), GetColumnCount());
}

void TlxCustomButtonGroupProperties::SetColumns(int32_t value) { Store(columns_, std::max(value, 1)); }

void TlxCustomButtonGroupProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomButtonGroupProperties*>(source);
  if (other == nullptr) {
    TlxCustomGroupBoxProperties::Assign(source);
    return;
  }
  TUpdateScope end_update(*this);
  TlxCustomGroupBoxProperties::Assign(source);
  // The requested number is copied, not the shrunken one, so that it takes effect again when more
  // items are added.
  SetColumns(other->columns_);
  SetItems(*other->items_);
  SetWordWrap(other->word_wrap_);
}

std::unique_ptr<TlxCustomEditProperties> TlxCustomButtonGroupProperties::CreateSameKind() const {
  std::unique_ptr<TlxCustomEditProperties> sample = TlxCustomGroupBoxProperties::CreateSameKind();
  auto* group = dynamic_cast<TlxCustomButtonGroupProperties*>(sample.get());
  if (group == nullptr)
    return sample;
  group->BeginUpdate();
  for (const char* caption : {"A", "B", "C"})
    group->Items().Add()->SetCaption(caption);
  group->SetColumns(3);
  group->EndUpdate(false);
  return sample;
}

uint32_t TlxCustomButtonGroupProperties::GetEditCapabilities() const {
  return kButtonGroupCapabilities | (items_->Count() > 0 ? kLxEditCapButtons : 0u);
}

// --- layout arithmetic ---------------------------------------------------------------------------

int32_t lxButtonGroupColumnCount(int32_t columns, int32_t item_count) {
  // Ten items with six columns requested need (10 + 5) / 6 = 2 rows, and two rows of ten items
  // fill (10 + 1) / 2 = 5 columns. Without items the request is cut to 0 and returned before it
  // can become a divisor.
  const int32_t requested = std::min(std::max(columns, 1), item_count);
  if (item_count <= 0)
    return requested;
  const int32_t rows = (item_count + requested - 1) / requested;
  return (item_count + rows - 1) / rows;
}

int32_t lxButtonGroupRowCount(int32_t item_count, int32_t column_count) {
  if (column_count <= 0)
    return 1;
  // Rounds up: seven items in three columns take (3 + 7 - 1) / 3 = 3 rows.
  return (column_count + item_count - 1) / column_count;
}

TRect lxButtonGroupButtonBounds(const TlxButtonGroupGrid& grid, int32_t index) {
  const int32_t columns = std::max(grid.Columns, 1);
  const int32_t rows = std::max(grid.Rows, 1);
  // Content of 200 by 101 at the origin with two columns, three rows and a spacing of 10 gives
  // buttons (200 - 10) / 2 = 95 wide and 33 high; index 4 is column 1, row 1, at left 105 and top
  // 1 + 33 = 34.
  const int32_t width = (grid.Content.Width() + grid.ColumnCorrection - (columns - 1) * grid.ColumnSpacing) / columns;
  const int32_t height = grid.Content.Height();
  const int32_t row_height = height / rows;
  const int32_t first_top = grid.Content.Top + (height % rows) / 2;
  const int32_t column = index / rows;
  const int32_t row = index % rows;
  const int32_t left = grid.Content.Left + (width + grid.ColumnSpacing) * column + grid.ColumnOffset;
  const int32_t top = first_top + row_height * row;
  return TRect(left, top, left + width, top + row_height);
}

int32_t lxButtonGroupMoveFocus(int32_t focused, int32_t item_count, int32_t rows, TlxButtonGroupMove move) {
  if (focused < 0 || focused >= item_count || rows <= 0)
    return -1;
  const int32_t column = focused / rows;
  const int32_t row = focused % rows;
  // A partial last column holds fewer buttons than the others.
  const int32_t in_column = std::min(rows, item_count - (focused - row));
  switch (move) {
    case TlxButtonGroupMove::kLeft:
      return column > 0 ? focused - rows : -1;
    case TlxButtonGroupMove::kUp:
      return row > 0 ? focused - 1 : -1;
    case TlxButtonGroupMove::kRight:
      // With seven items and three rows, right of button 4 would be 7, which does not exist, so
      // the focus stays where it is.
      return focused + rows < item_count ? focused + rows : -1;
    case TlxButtonGroupMove::kDown:
      // Button 6 of seven in three rows stands alone in its column: min(3, 7 - 6) = 1, so nothing
      // lies below it.
      return row < in_column - 1 ? focused + 1 : -1;
  }
  return -1;
}
