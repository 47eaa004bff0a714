/*
 * Keeps a most-recently-used list in the lookup items of a combo box. The editor passes its text
 * to AddItemText on Enter, on a lookup selection, on an accepted close-up and on a committed
 * display value. AddItemText announces a text that is not yet listed and hands it to the
 * properties' AddItem, which works under the item limit. The properties also look after the
 * drop-down button at index 0 and the ellipsis at index 1, setting their kinds again on each
 * change.
 */
#include "editors/kinds/mru/mru_edit_win.h"

#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "editors/core/filter_edit_helper.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/base/module_start_count.h"

// --- TlxCustomMRUEditProperties ---------------------------------------------------------------------

TlxCustomMRUEditProperties::TlxCustomMRUEditProperties(TPersistent* owner) : TlxCustomComboBoxProperties(owner) {
  // Gathers the changes below into one update. The button added here must end up at index
  // kEllipsisButton, so the drop-down button has to exist already.
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxEditButton* ellipsis = Buttons()->AddButton();
  ellipsis->SetKind(bkEllipsis);
  ellipsis->SetDefault(true);
  SetGlyphButtonIndex(kEllipsisButton);
  SetDropDownListStyle(lsEditList);
  SetImmediateDropDown(true);
  SetDropDownRows(8);
  SetClickKey(16397);  // Ctrl+Enter
  SetMRUMode(true);
}

void TlxCustomMRUEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomMRUEditProperties*>(source);
  // A source of another class has no MRU settings, so the base alone decides what to copy.
  if (other == nullptr) {
    TlxCustomComboBoxProperties::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomComboBoxProperties::Assign(source);
  // Set after the base has copied its share, so the limit acts on the list as it stands then.
  SetMaxItemCount(other->max_item_count_);
  SetShowEllipsis(other->show_ellipsis_);
  OnButtonClick = other->OnButtonClick;
  OnDeleteLookupItem = other->OnDeleteLookupItem;
}

void TlxCustomMRUEditProperties::Changed() {
  // The buttons are put right before the base passes the change on.
  UpdateButtonKinds();
  TlxCustomComboBoxProperties::Changed();
}

void TlxCustomMRUEditProperties::UpdateButtonKinds() {
  // Setting a kind notifies again; the second round has nothing to do.
  if (updating_buttons_ || Buttons()->Count() <= kEllipsisButton)
    return;
  TStateScope<bool> updating(updating_buttons_, true);
  const int32_t glyph_index = GlyphButtonIndex();
  for (int32_t index : {0, kEllipsisButton}) {
    TlxEditButton* button = Buttons()->GetButton(index);
    // With a usable glyph and glyph index 1, button 0 gets bkDown and button 1 bkGlyph; without
    // the glyph, button 1 falls back to bkEllipsis.
    TlxEditButtonKind kind = index == kEllipsisButton ? bkEllipsis : bkDown;
    if (index == glyph_index && HasUsableGlyph())
      kind = bkGlyph;
    if (button->Kind() != kind)
      button->SetKind(kind);
  }
  TlxEditButton* ellipsis = Buttons()->GetButton(kEllipsisButton);
  if (ellipsis->Visible() != show_ellipsis_)
    ellipsis->SetVisible(show_ellipsis_);
}

const TClass* TlxCustomMRUEditProperties::GetEditControlClass() const { return &TlxMRUEdit::kClass; }

void TlxCustomMRUEditProperties::PropagateTo(TlxCustomEditProperties* properties) const {
  // Properties of another class are passed over without an error.
  if (auto* other = dynamic_cast<TlxCustomMRUEditProperties*>(properties))
    other->SetLookupItems(LookupItems());
}

void TlxCustomMRUEditProperties::DoNewLookupDisplayText(const std::string& text) {
  if (OnNewLookupDisplayText)
    OnNewLookupDisplayText(this, text);
}

void TlxCustomMRUEditProperties::DoDeleteLookupItem(int32_t index) {
  if (OnDeleteLookupItem)
    OnDeleteLookupItem(this, index);
}

TlxMRUListEvents TlxCustomMRUEditProperties::ListEvents() {
  // The callbacks hold this object's pointer, so the events must not outlive it; each list
  // operation gets a fresh set. They go through the virtual methods, so overrides take part.
  TlxMRUListEvents events;
  events.OnNewText = [this](const std::string& text) { DoNewLookupDisplayText(text); };
  events.OnDeleteItem = [this](int32_t index) { DoDeleteLookupItem(index); };
  return events;
}

void TlxCustomMRUEditProperties::AddItem(const std::string& text, bool fire_new) {
  lxMRUAddItem(*LookupItems(), text, max_item_count_, fire_new, ListEvents());
}

void TlxCustomMRUEditProperties::SetMaxItemCount(int32_t value) {
  // Clamped before the comparison: -5 becomes 0, and if the limit is 0 already, nothing is cut or
  // notified.
  value = std::max(value, 0);
  if (value == max_item_count_)
    return;
  max_item_count_ = value;
  lxMRUApplyLimit(*LookupItems(), max_item_count_, ListEvents());
  Changed();
}

void TlxCustomMRUEditProperties::SetShowEllipsis(bool value) {
  if (value == show_ellipsis_)
    return;
  TUpdateScope<TlxCustomEditProperties> update(*this);
  // Stored before the calls below, because UpdateButtonKinds reads it when a change is notified.
  // The glyph index moves to the drop-down button when the ellipsis is hidden, so it does not
  // point at an invisible button.
  show_ellipsis_ = value;
  SetGlyphButtonIndex(value ? kEllipsisButton : 0);
  Changed();
}

void TlxMRUEditProperties::Publish(TPropertyListBuilder& properties) {
  TlxComboBoxProperties::Publish(properties);
  using P = TlxCustomMRUEditProperties;
  auto p = properties.For<P>();
  // Ctrl+Enter clicks the ellipsis, the default button.
  p.Integer("ClickKey", &P::ClickKey, &P::SetClickKey, 16397);
  // These defaults have to agree with the initial values of a new object: no limit and a visible
  // ellipsis.
  p.Integer("MaxItemCount", &P::MaxItemCount, &P::SetMaxItemCount, 0);
  p.Boolean("ShowEllipsis", &P::ShowEllipsis, &P::SetShowEllipsis, true);
  p.Event("OnButtonClick", &P::OnButtonClick);
  p.Event("OnDeleteLookupItem", &P::OnDeleteLookupItem);
}

// --- TlxCustomMRUEdit -------------------------------------------------------------------------------

TlxCustomMRUEdit::TlxCustomMRUEdit(TComponent* owner, const TClass& properties_class)
    : TlxCustomComboBox(owner, properties_class) {
  // ActiveMRUProperties casts without a check, so other properties classes are refused here.
  if (!properties_class.InheritsFrom(&TlxCustomMRUEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no MRU editor properties class");
}

void TlxCustomMRUEdit::AddItemText(const std::string& text) {
  if (text.empty())
    return;
  TlxCustomMRUEditProperties* properties = ActiveMRUProperties();
  if (properties->LookupItems()->IndexOf(text) < 0) {
    // The notice can run a handler that destroys the editor; then nothing more may be touched.
    const TAliveToken alive = AliveToken();
    DoNewLookupDisplayText(text);
    if (!alive.Alive())
      return;
  }
  // The notice has already gone out above, hence false. A text already listed comes here too,
  // without a notice.
  properties->AddItem(text, false);
}

void TlxCustomMRUEdit::FireButtonClick(int32_t button_index) {
  if (button_index != TlxCustomMRUEditProperties::kEllipsisButton)
    return;
  // The editor's own properties fire first, then those of the repository item, so both handlers
  // run if both are set. The first may destroy the editor, so it is checked in between.
  const TAliveToken alive = AliveToken();
  if (auto* own = dynamic_cast<TlxCustomMRUEditProperties*>(Properties()); own != nullptr && own->OnButtonClick)
    own->OnButtonClick(this);
  if (!alive.Alive() || RepositoryItem() == nullptr)
    return;
  if (auto* item = dynamic_cast<TlxCustomMRUEditProperties*>(RepositoryItem()->Properties());
      item != nullptr && item->OnButtonClick)
    item->OnButtonClick(this);
}

void TlxCustomMRUEdit::ProcessEditKeyDown(uint16_t& key, TShiftState shift) {
  // Alt+Enter adds nothing and goes straight to the base.
  if (key == VK_RETURN && !shift.Contains(ssAlt)) {
    // Enter on an item of the open list is the combo box's selection.
    const bool list_choice = GetDroppedDown() && GetLookupData() != nullptr && GetLookupData()->ItemIndex() >= 0;
    if (!list_choice)
      AddItemText(Text());
  }
  TlxCustomComboBox::ProcessEditKeyDown(key, shift);
}

void TlxCustomMRUEdit::ApplyLookupSelection(TObject* sender) {
  // Read before the base call, which may change it. A selection that arrives while the editor is
  // changing the lookup itself adds nothing.
  const bool own_lookup = LookupChanging();
  TlxCustomComboBox::ApplyLookupSelection(sender);
  if (!own_lookup && TryStartEditing())
    AddItemText(Text());
}

void TlxCustomMRUEdit::CloseUp(int32_t reason) {
  // Must be read before the base closes the list; closing a list that was not open adds nothing.
  const bool was_open = GetDroppedDown();
  const TAliveToken alive = AliveToken();
  TlxCustomComboBox::CloseUp(reason);
  if (!alive.Alive() || !was_open || !lxCloseUpReasonAccepts(reason))
    return;
  if (GetLookupData() != nullptr && GetLookupData()->ItemIndex() >= 0 && TryStartEditing())
    AddItemText(Text());
}

void TlxCustomMRUEdit::CommitDisplayValue(const Variant& display_value) {
  // A null value turns into an empty text, which AddItemText ignores.
  AddItemText(VarToStrDef(display_value, ""));
  TlxCustomComboBox::CommitDisplayValue(display_value);
}

void TlxMRUEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxMRUEdit>();
  p.Persistent("Properties", TlxMRUEditProperties::kClass, &TlxMRUEdit::GetProperties);
  PublishValueControlMembers(properties, true);
}

// --- module ------------------------------------------------------------------------------------------

namespace {

TlxModuleStartCount& MRUEditModule() {
  // Built on first use, so the order in which static objects are set up does not matter.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxMRUEditModuleStart() {
  MRUEditModule().Start([] {
    RegisterStreamableClasses({&TlxMRUEditProperties::kClass, &TlxMRUEdit::kClass});
    RegisterStreamableClasses({&TlxEditRepositoryMRUItem::kClass});
    lxGetRegisteredEditProperties().AddClass(&TlxMRUEditProperties::kClass, lxEditResString(slxSEditRepositoryMRUItem));
    // The helper is a shared instance without state; lxMRUEditModuleEnd names the same one to
    // unregister it.
    lxGetFilterEditsController().RegisterHelper(&TlxMRUEditProperties::kClass,
                                                &StatelessInstance<TlxFilterTextEditHelper>());
  });
}

void lxMRUEditModuleEnd() {
  MRUEditModule().End([] {
    // Checked first, because the controller may already be gone when the module ends.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxMRUEditProperties::kClass,
                                                    &StatelessInstance<TlxFilterTextEditHelper>());
  });
}
