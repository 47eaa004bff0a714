// Menus in form descriptions: an item's published settings, and the tree
// of items written below the menu (each item below its parent item).

#include <vector>

#include "platform/rtl/property.h"
#include "platform/toolkit/menus.h"

namespace {

// The sub-items of `item` that `root` owns, in their order.
void ListOwnedItems(const TMenuItem& item, const TComponent* root, const TComponent::TGetChildProc& proc) {
  std::vector<TComponent*> items;
  for (int32_t i = 0; i < item.Count(); ++i) {
    if (root == nullptr || item.Items(i)->Owner() == root)
      items.push_back(item.Items(i));
  }
  for (TComponent* child : items)
    proc(child);
}

}  // namespace

void TMenuItem::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TMenuItem>();
  p.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  p.Boolean("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck, false);
  p.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
  p.Boolean("Default", &TMenuItem::Default, &TMenuItem::SetDefault, false);
  p.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
  p.Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0);
  p.String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  p.Integer("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1);
  p.Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false);
  // The key code with the shift bits, as the shortcut is held.
  p.Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0);
  p.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
  p.Event("OnClick", &TMenuItem::OnClick);
}

TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ == nullptr)
    return nullptr;
  // The menu's root item is the menu's own part: its entries sit on the menu.
  if (TMenu* menu = GetParentMenu(); menu != nullptr && &menu->Items() == parent_)
    return menu;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* menu = dynamic_cast<TMenu*>(parent))
    menu->Items().Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(parent))
    item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root) { ListOwnedItems(*this, root, proc); }

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) { ListOwnedItems(Items(), root, proc); }
