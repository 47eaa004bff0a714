/*
 * Keeps trees of menu items and mirrors them in system menus, which are created when their handle
 * is first asked for and refilled when an item changes. A change climbs from the item to the menu
 * at its root, which rebuilds at once or, within BeginUpdate and EndUpdate, later. Window messages
 * take the other way: a form's hooked window procedure or the hidden popup window hands them to
 * HandleMenuMessage, which finds the item by handle, command number or item pointer and clicks,
 * measures or draws it. Handlers may free menus and forms, so code that runs after them checks an
 * alive token or touches only the message.
 */
#include "platform/toolkit/menus.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "platform/rtl/text.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/errors.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/image_list.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/utility_window.h"

namespace {

// --- command numbers -----------------------------------------------------------------
// Numbers from 0xF000 on belong to the system menu.
constexpr size_t kCommandLimit = 0xF000;

// One table for the process: a command number is unique across all menus, so a WM_COMMAND fits one
// item at most.
std::vector<bool>& UsedCommands() {
  static std::vector<bool> used(kCommandLimit, false);
  return used;
}

// The search goes on after the number given out last, so a released number comes back only when
// the search has gone round. 0 is not given out: TrackPopupMenu returns it for no choice, and
// FindItemByCommand takes it for no item.
uint16_t AllocateCommand() {
  static size_t next = 1;
  std::vector<bool>& used = UsedCommands();
  // The loop looks at each number from 1 to 0xEFFF once before it gives up; after 0xEFFF the
  // search wraps to 1.
  for (size_t tries = 1; tries < kCommandLimit; ++tries) {
    const size_t candidate = next;
    next = next + 1 < kCommandLimit ? next + 1 : 1;
    if (!used[candidate]) {
      used[candidate] = true;
      return static_cast<uint16_t>(candidate);
    }
  }
  throw EOutOfResources("Too many menu items");
}

void ReleaseCommand(uint16_t command) {
  if (command != 0 && command < kCommandLimit)
    UsedCommands()[command] = false;
}

// --- text ---------------------------------------------------------------------------------

// Names of the keys a shortcut text spells out, in the user's language:
// German for a German user interface, English otherwise. Keys without an
// entry take the keyboard layout's name.
struct KeyNames {
  const char* shift;
  const char* ctrl;
  const char* alt;
  // Both tables fill all 15 places. A place left out would hold key 0 with a null name, which
  // KeyName must not turn into a string.
  std::array<std::pair<uint16_t, const char*>, 15> keys;
};

constexpr KeyNames kEnglishNames{"Shift",
                                 "Ctrl",
                                 "Alt",
                                 {{{VK_BACK, "BkSp"},
                                   {VK_TAB, "Tab"},
                                   {VK_ESCAPE, "Esc"},
                                   {VK_RETURN, "Enter"},
                                   {VK_SPACE, "Space"},
                                   {VK_PRIOR, "PgUp"},
                                   {VK_NEXT, "PgDn"},
                                   {VK_END, "End"},
                                   {VK_HOME, "Home"},
                                   {VK_LEFT, "Left"},
                                   {VK_UP, "Up"},
                                   {VK_RIGHT, "Right"},
                                   {VK_DOWN, "Down"},
                                   {VK_INSERT, "Ins"},
                                   {VK_DELETE, "Del"}}}};

constexpr KeyNames kGermanNames{"Umschalt",
                                "Strg",
                                "Alt",
                                {{{VK_BACK, "Rück"},
                                  {VK_TAB, "Tab"},
                                  {VK_ESCAPE, "Esc"},
                                  {VK_RETURN, "Eingabe"},
                                  {VK_SPACE, "Leer"},
                                  {VK_PRIOR, "Bild auf"},
                                  {VK_NEXT, "Bild ab"},
                                  {VK_END, "Ende"},
                                  {VK_HOME, "Pos1"},
                                  {VK_LEFT, "Links"},
                                  {VK_UP, "Oben"},
                                  {VK_RIGHT, "Rechts"},
                                  {VK_DOWN, "Unten"},
                                  {VK_INSERT, "Einfg"},
                                  {VK_DELETE, "Entf"}}}};

const KeyNames& UserKeyNames() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN ? kGermanNames : kEnglishNames;
}

// The keyboard layout's name of a key without an entry in the tables.
std::string LayoutKeyName(uint16_t key) {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  if (scan == 0)
    return {};
  // GetKeyNameTextW takes the layout of a key message's LParam, where the scan code starts at bit
  // 16.
  const auto key_data = static_cast<LONG>(scan << 16);
  wchar_t name[64] = {};
  // A failure gives length 0 and so an empty name, which callers treat as a key without one.
  const int length = GetKeyNameTextW(key_data, name, 64);
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(length)));
}

std::string KeyName(uint16_t key, const KeyNames& names) {
  // The virtual-key codes of letters and digits are their ASCII codes, so the code is the name.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return std::string(1, static_cast<char>(key));
  // VK_F5 is 0x74 and VK_F1 is 0x70, which gives "F" + (4 + 1) = "F5".
  if (key >= VK_F1 && key <= VK_F24)
    return "F" + std::to_string(key - VK_F1 + 1);
  for (const auto& [code, name] : names.keys)
    if (code == key)
      return name;
  // Modifier keys alone are no shortcut.
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)
    return {};
  return LayoutKeyName(key);
}

// Ties a shortcut bit to the field of KeyNames that names it, so that one list serves both
// languages.
struct ModifierBit {
  TShortCut bit;
  const char* KeyNames::*name;
};
// The order is the order in a shortcut's text: Shift, then Ctrl, then Alt.
constexpr std::array<ModifierBit, 3> kModifiers{{
    {scShift, &KeyNames::shift},
    {scCtrl, &KeyNames::ctrl},
    {scAlt, &KeyNames::alt},
}};

bool StartsWithText(std::string_view text, std::string_view prefix) {
  // Compares without regard to case, so "ctrl+" is read as well as "Ctrl+".
  return !prefix.empty() && text.size() >= prefix.size() && AnsiSameText(text.substr(0, prefix.size()), prefix);
}

// --- the popup menus' window -------------------------------------------------------------

std::vector<TPopupMenu*>& LivePopupMenus() {
  // A popup menu enters itself in its constructor and leaves in its destructor. The hidden window
  // offers its messages to the menus in this list.
  static std::vector<TPopupMenu*> menus;
  return menus;
}

// The hidden window that owns every popup menu while it is tracked and
// receives its measuring, drawing and opening messages.
HWND PopupWindow() {
  static HWND window = nullptr;
  if (window == nullptr) {
    // Made at the first use and kept from then on, shared by all popup menus.
    window = AllocateHWnd([](TMessage& message) {
      // Walks a copy: a handler called from HandleMenuMessage may create or free popup menus,
      // which changes the list itself.
      const std::vector<TPopupMenu*> menus = LivePopupMenus();
      for (TPopupMenu* menu : menus)
        if (menu->HandleMenuMessage(message))
          return;
      CallDefaultWindowProc(window, message);
    });
  }
  return window;
}

}  // namespace

// --- shortcuts -------------------------------------------------------------------------------

TShortCut ShortCut(uint16_t key, TShiftState shift) {
  // A key above 0xFF would run into the modifier bits, so it gives no shortcut at all.
  if ((key & 0xFF00) != 0)
    return scNone;
  TShortCut result = key;
  if (shift.Contains(ssShift))
    result |= scShift;
  if (shift.Contains(ssCtrl))
    result |= scCtrl;
  if (shift.Contains(ssAlt))
    result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut shortcut, uint16_t& key, TShiftState& shift) {
  // The reverse of ShortCut: the low byte is the key, and shift is emptied first so that nothing
  // of the caller's old value stays.
  key = shortcut & 0xFF;
  shift = {};
  if ((shortcut & scShift) != 0)
    shift.Include(ssShift);
  if ((shortcut & scCtrl) != 0)
    shift.Include(ssCtrl);
  if ((shortcut & scAlt) != 0)
    shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut shortcut) {
  if ((shortcut & 0xFF) == 0)
    return {};  // no key: asked for every entry of every menu, without asking the system
  const KeyNames& names = UserKeyNames();
  const std::string key = KeyName(shortcut & 0xFF, names);
  // A key without a name gives no text, not a bare "Ctrl+".
  if (key.empty())
    return {};
  std::string text;
  // Shift, Ctrl and F5 give "Shift+Ctrl+F5" in English and "Umschalt+Strg+F5" in German.
  for (const ModifierBit& modifier : kModifiers)
    if ((shortcut & modifier.bit) != 0)
      text += std::string(names.*modifier.name) + "+";
  return text + key;
}

TShortCut TextToShortCut(std::string_view text) {
  // Both languages are read, whichever the user interface speaks.
  const std::array<const KeyNames*, 2> languages{&UserKeyNames(), &kEnglishNames};
  TShortCut modifiers = 0;
  // Modifiers may stand in any order, so passes repeat until one finds none. With the German
  // names, "Strg+Umschalt+F5" loses "Strg+" in the first pass and "Umschalt+" in the second; the
  // third finds nothing and "F5" is left. Each match shortens the text, so the loop ends.
  for (bool found = true; found;) {
    found = false;
    for (const ModifierBit& modifier : kModifiers) {
      for (const KeyNames* names : languages) {
        const std::string prefix = std::string(names->*modifier.name) + "+";
        if (StartsWithText(text, prefix)) {
          modifiers |= modifier.bit;
          text.remove_prefix(prefix.size());
          found = true;
          break;
        }
      }
    }
  }
  // Modifiers without a key are no shortcut.
  if (text.empty())
    return scNone;
  for (const KeyNames* names : languages) {
    // Tries each key's name against the rest of the text, so whatever ShortCutToText writes for a
    // key is found by the same name. The lowest code wins where two keys share a name. The counter
    // needs more than 8 bits: it has to pass 0xFF for the loop to end.
    for (uint16_t key = 0x08; key <= 0xFF; ++key) {
      const std::string name = KeyName(key, *names);
      if (!name.empty() && AnsiSameText(name, text))
        return static_cast<TShortCut>(key | modifiers);
    }
  }
  return scNone;
}

TShortCut ShortCutFromMessage(const TMessage& key_message) {
  TShiftState shift;
  // A negative value means the key is down, as of the message being handled and not of this
  // instant.
  if (GetKeyState(VK_SHIFT) < 0)
    shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0)
    shift.Include(ssCtrl);
  // The view reads a copy: the message itself stays untouched.
  TMessage copy = key_message;
  const TKeyMessage key(copy);
  // Alt counts from either source: FormMenuWindowProc passes child keys with empty key data, where
  // only the key state can tell.
  if (key.AltDown() || GetKeyState(VK_MENU) < 0)
    shift.Include(ssAlt);
  return ShortCut(static_cast<uint16_t>(key.CharCode() & 0xFF), shift);
}

std::string StripHotkey(std::string_view caption) {
  // "&Save && E&xit" gives "Save & Exit"; a single "&" at the very end is dropped.
  std::string result;
  result.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      result.push_back(caption[i]);
      continue;
    }
    // The mark goes; the character after it stays, even a second "&".
    if (i + 1 < caption.size())
      result.push_back(caption[++i]);
  }
  return result;
}

// --- TMenuItem ----------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), command_(AllocateCommand()) {}

// The order matters. Destroying silences MenuChanged for this item; the parent then takes this
// item's menu out of its own, so that nothing still points to it when DestroyMenu runs. The
// command number is released last, when the item can no longer be found in any tree.
TMenuItem::~TMenuItem() {
  Destroying();
  if (parent_ != nullptr)
    parent_->Remove(this);
  FreeItems();
  if (handle_ != nullptr)
    DestroyMenu(handle_);
  ReleaseCommand(command_);
}

TMenuItem* TMenuItem::Items(int32_t index) const {
  if (index < 0 || index >= Count())
    throw EListError::IndexOutOfBounds(index);
  return items_[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int32_t index, TMenuItem* item) {
  if (item == nullptr)
    throw EInvalidOperation("Cannot insert a nil menu item");
  if (index < 0 || index > Count())
    throw EListError::IndexOutOfBounds(index);
  // The walk starts at this item and goes up to the root. A cycle would keep GetParentMenu and the
  // tree searches from ending.
  for (const TMenuItem* ancestor = this; ancestor != nullptr; ancestor = ancestor->parent_)
    if (ancestor == item)
      throw EInvalidOperation("A menu item cannot hold itself");
  // An item hangs in one parent at a time, so inserting it elsewhere moves it.
  if (item->parent_ != nullptr)
    item->parent_->Remove(item);
  InsertItem(index, item);
}

void TMenuItem::InsertItem(int32_t index, TMenuItem* item) {
  // From here on this item owns the new one: FreeItems deletes what is in the list.
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  MenuChanged(true);
}

// The item's destructor takes it out of the list through Remove, so nothing is erased here.
void TMenuItem::Delete(int32_t index) { delete Items(index); }

// Takes the item out without freeing it; the caller has it from then on.
void TMenuItem::Remove(TMenuItem* item) {
  const auto found = std::find(items_.begin(), items_.end(), item);
  if (found == items_.end())
    throw EListError("Menu item not found");
  DetachItem(item);
}

void TMenuItem::DetachItem(TMenuItem* item) {
  // The item must be in the list, as Remove has checked: erase needs a valid position.
  items_.erase(std::find(items_.begin(), items_.end(), item));
  item->parent_ = nullptr;
  // The item's own system menu may hang in this one: take it out first.
  RemoveSystemEntries();
  // Fills the emptied system menu again with the items that are left. While this item is itself
  // being destroyed the call does nothing, and the menu stays empty.
  MenuChanged(true);
}

void TMenuItem::Clear() {
  if (items_.empty())
    return;
  // The items leave together and the menu is rebuilt once: freeing them
  // one by one would rebuild the whole system menu for each.
  FreeItems();
  MenuChanged(true);
}

void TMenuItem::FreeItems() {
  // The sub-items' entries leave the system menu before their own menus
  // are destroyed: destroying a menu destroys the menus hanging in it.
  RemoveSystemEntries();
  // The list is emptied and each parent_ cleared before the delete, so a child's destructor skips
  // Remove. Otherwise it would change the list during the walk and rebuild the menu for each
  // child.
  const std::vector<TMenuItem*> items = std::move(items_);
  items_.clear();
  for (TMenuItem* item : items) {
    item->parent_ = nullptr;
    delete item;
  }
}

void TMenuItem::RemoveSystemEntries() {
  if (handle_ == nullptr)
    return;
  // From the last: taking the first moves all the others each time.
  for (int count = GetMenuItemCount(handle_); count > 0; --count)
    RemoveMenu(handle_, static_cast<UINT>(count - 1), MF_BYPOSITION);
}

int32_t TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto found = std::find(items_.begin(), items_.end(), item);
  return found == items_.end() ? -1 : static_cast<int32_t>(found - items_.begin());
}

// Looks at the direct sub-items only, without regard to case and to the "&" marks: "open" finds
// "&Open". The first match wins.
TMenuItem* TMenuItem::Find(std::string_view caption) const {
  const std::string wanted = StripHotkey(caption);
  for (TMenuItem* item : items_)
    if (AnsiSameText(StripHotkey(item->caption_), wanted))
      return item;
  return nullptr;
}

void TMenuItem::SetMenuIndex(int32_t index) {
  if (parent_ == nullptr)
    return;
  TMenuItem* parent = parent_;
  const int32_t count = parent->Count();
  // An index out of range goes to the nearest end and does not raise.
  index = std::clamp(index, 0, count - 1);
  if (index == MenuIndex())
    return;
  // The index is the final place, counted after the item is taken out: with A, B, C, moving A to 2
  // leaves B, C and then gives B, C, A.
  parent->items_.erase(parent->items_.begin() + MenuIndex());
  parent->items_.insert(parent->items_.begin() + index, this);
  parent->MenuChanged(true);
}

// Only the root item that a TMenu creates has menu_ set, so the walk goes to the top first. A tree
// that hangs in no menu gives null.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->parent_ != nullptr)
    item = item->parent_;
  return item->menu_;
}

void TMenuItem::SetCaption(const std::string& caption) {
  if (caption == caption_)
    return;
  caption_ = caption;
  MenuChanged(true);
}

void TMenuItem::SetChecked(bool checked) {
  if (checked == checked_)
    return;
  checked_ = checked;
  // The siblings change before the one MenuChanged below, so the rebuilt menu shows the group in
  // its new state.
  if (checked && radio_item_)
    TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::TurnSiblingsOff() {
  if (parent_ == nullptr)
    return;
  // Writes the siblings' fields directly: SetChecked would rebuild the menu for each of them. Only
  // radio items of the same group under the same parent are touched.
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radio_item_ && sibling->group_index_ == group_index_)
      sibling->checked_ = false;
}

void TMenuItem::SetEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  enabled_ = enabled;
  MenuChanged(true);
}

void TMenuItem::SetVisible(bool visible) {
  if (visible == visible_)
    return;
  visible_ = visible;
  MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool value) {
  if (value == radio_item_)
    return;
  radio_item_ = value;
  // A checked item that joins the radio items wins over the one checked before.
  if (radio_item_ && checked_)
    TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::SetGroupIndex(uint8_t index) {
  if (index == group_index_)
    return;
  group_index_ = index;
  // The same holds for a checked item that comes into another group.
  if (radio_item_ && checked_)
    TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::SetDefault(bool value) {
  if (value == default_)
    return;
  // One default item per submenu.
  if (value && parent_ != nullptr)
    for (TMenuItem* sibling : parent_->items_)
      sibling->default_ = false;
  // Set after the loop, which clears this item's own flag too.
  default_ = value;
  MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut shortcut) {
  if (shortcut == shortcut_)
    return;
  shortcut_ = shortcut;
  MenuChanged(true);
}

void TMenuItem::SetImageIndex(int32_t index) {
  if (index == image_index_)
    return;
  image_index_ = index;
  MenuChanged(true);
}

TBitmap& TMenuItem::Bitmap() {
  if (!bitmap_) {
    // Made when first asked for. HasBitmap tells whether there is a picture without creating one.
    // The handler may keep `this`, because the item owns the bitmap.
    bitmap_ = std::make_unique<TBitmap>();
    bitmap_->OnChange = [this](TObject*) { MenuChanged(true); };
  }
  return *bitmap_;
}

bool TMenuItem::HasBitmap() const { return bitmap_ && !bitmap_->Empty(); }

TCustomImageList* TMenuItem::Images() const {
  const TMenu* menu = GetParentMenu();
  return menu == nullptr ? nullptr : menu->Images();
}

HMENU TMenuItem::Handle() {
  if (handle_ == nullptr) {
    // The root asks its menu, which makes a menu bar or a popup; any other item is a sub-menu and
    // so a popup. The handle is stored before Rebuild, which does nothing without one.
    handle_ = menu_ != nullptr ? menu_->CreateMenuHandle() : CreatePopupMenu();
    if (handle_ == nullptr)
      throw EOutOfResources("Out of system resources");
    Rebuild();
  }
  return handle_;
}

// InsertInto hands the system no picture, so an item with an image or a bitmap has to be drawn
// here, as does one with its own OnDrawItem.
bool TMenuItem::IsOwnerDraw() const {
  const TMenu* menu = GetParentMenu();
  if (menu != nullptr && menu->OwnerDraw())
    return true;
  // Entries of a menu bar show text only, unless the menu draws all.
  if (parent_ != nullptr && parent_->menu_ != nullptr && dynamic_cast<const TMainMenu*>(parent_->menu_) != nullptr)
    return false;
  const TCustomImageList* images = Images();
  return OnDrawItem != nullptr || (images != nullptr && image_index_ >= 0) || HasBitmap();
}

std::string TMenuItem::DisplayText() const {
  // The system sets what follows a tab in a column of its own at the right: "&Open\tCtrl+O".
  const std::string shortcut = ShortCutToText(shortcut_);
  return shortcut.empty() ? caption_ : caption_ + "\t" + shortcut;
}

void TMenuItem::Rebuild() {
  if (handle_ == nullptr)
    return;
  RemoveSystemEntries();
  // Counts visible items only, so a position in the system menu may be lower than the item's index
  // in the list.
  UINT position = 0;
  for (TMenuItem* item : items_)
    if (item->visible_)
      item->InsertInto(handle_, position++);
}

void TMenuItem::InsertInto(HMENU menu, UINT position) {
  // A sub-menu that lost its last entry is destroyed (it hangs nowhere
  // now: the parent emptied its own menu before appending).
  if (items_.empty() && handle_ != nullptr) {
    DestroyMenu(handle_);
    handle_ = nullptr;
  }
  HMENU sub_menu = nullptr;
  if (!items_.empty()) {
    // Handle() creates the sub-menu and fills it. One that exists is filled again by Rebuild,
    // under the same handle. Either way the whole tree below is renewed.
    if (handle_ == nullptr) {
      sub_menu = Handle();
    } else {
      Rebuild();
      sub_menu = handle_;
    }
  }
  // Has to live until InsertMenuItemW has run, since dwTypeData points into it.
  std::u16string text = Utf8ToUtf16(DisplayText());
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_SUBMENU;
  if (IsLine()) {
    info.fType = MFT_SEPARATOR;
  } else {
    info.fMask |= MIIM_STRING;
    info.fType = MFT_STRING;
    if (radio_item_)
      info.fType |= MFT_RADIOCHECK;
    info.dwTypeData = reinterpret_cast<wchar_t*>(text.data());
    info.cch = static_cast<UINT>(text.size());
  }
  // Makes the system send WM_MEASUREITEM and WM_DRAWITEM for this entry, which HandleMenuMessage
  // answers.
  if (IsOwnerDraw())
    info.fType |= MFT_OWNERDRAW;
  info.fState = (checked_ ? MFS_CHECKED : 0u) | (enabled_ ? 0u : MFS_DISABLED) | (default_ ? MFS_DEFAULT : 0u);
  info.wID = command_;
  // Comes back as itemData in the measuring and drawing messages, by which HandleMenuMessage finds
  // the item again. The command number above does the same for WM_COMMAND.
  info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  info.hSubMenu = sub_menu;
  InsertMenuItemW(menu, position, TRUE, &info);
}

void TMenuItem::MenuChanged(bool rebuild) {
  // An item being destroyed reports nothing, since its tree is coming apart. One outside any menu
  // has nobody to tell.
  if (ComponentState().Contains(csDestroying))
    return;
  if (TMenu* menu = GetParentMenu())
    menu->NoteChange(this, rebuild);
}

void TMenuItem::Click() {
  if (!enabled_)
    return;
  // The check mark changes before the handler runs, so OnClick sees the new state. Nothing of the
  // item is used after the handler, which may free it.
  if (auto_check_)
    SetChecked(!checked_);
  if (OnClick)
    OnClick(this);
}

void TMenuItem::MeasureItem(TCanvas& canvas, int32_t& width, int32_t& height) {
  if (IsLine()) {
    // These values, like those for text entries, are only a proposal: OnMeasureItem gets them
    // below and may change them.
    width = 10;
    height = GetSystemMetrics(SM_CYMENU) / 2;
  } else {
    // Measured without the "&" marks, which are not drawn as characters.
    const TSize text = canvas.TextExtent(StripHotkey(caption_));
    const std::string shortcut = ShortCutToText(shortcut_);
    int32_t glyph = GetSystemMetrics(SM_CXMENUCHECK);
    int32_t glyph_height = 0;
    if (TCustomImageList* images = Images(); images != nullptr && image_index_ >= 0) {
      glyph = std::max(glyph, images->Width());
      glyph_height = images->Height();
    } else if (HasBitmap()) {
      glyph = std::max(glyph, bitmap_->Width());
      glyph_height = bitmap_->Height();
    }
    // A glyph of 16, a caption of 60 and a shortcut of 40 give 16 + 8 + 60 + 16 + 40 = 140.
    // Without a shortcut its gap of 16 goes too: 84.
    width = glyph + 8 + text.cx + (shortcut.empty() ? 0 : 16 + canvas.TextWidth(shortcut));
    height = std::max({text.cy + 4, glyph_height + 4, static_cast<int32_t>(GetSystemMetrics(SM_CYMENU))});
  }
  if (OnMeasureItem)
    OnMeasureItem(this, canvas, width, height);
}

void TMenuItem::DrawItem(TCanvas& canvas, const TRect& rect, bool selected) {
  // A handler replaces the whole drawing, background included; it can call DefaultDraw itself for
  // the usual look.
  if (OnDrawItem) {
    OnDrawItem(this, canvas, rect, selected);
    return;
  }
  DefaultDraw(canvas, rect, selected);
}

void TMenuItem::DefaultDraw(TCanvas& canvas, const TRect& rect, bool selected) {
  canvas.Brush().SetStyle(bsSolid);
  // A disabled item keeps the plain background even when selected.
  canvas.Brush().SetColor(selected && enabled_ ? clHighlight : clMenu);
  canvas.FillRect(rect);
  if (IsLine()) {
    // A dark line directly above a light one looks engraved. In a row from 0 to 10 the middle is
    // 5, and the lines lie at 4 and 5.
    const int32_t middle = (rect.Top + rect.Bottom) / 2;
    canvas.Pen().SetColor(clBtnShadow);
    canvas.MoveTo(rect.Left + 2, middle - 1);
    canvas.LineTo(rect.Right - 2, middle - 1);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(rect.Left + 2, middle);
    canvas.LineTo(rect.Right - 2, middle);
    return;
  }

  int32_t glyph = GetSystemMetrics(SM_CXMENUCHECK);
  TCustomImageList* images = Images();
  // An index past the end of the list draws no image, and the item's own bitmap, if there is one,
  // takes its place.
  const bool has_image = images != nullptr && image_index_ >= 0 && image_index_ < images->Count();
  if (has_image) {
    glyph = std::max(glyph, images->Width());
    images->Draw(canvas, rect.Left + 2, rect.Top + (rect.Height() - images->Height()) / 2, image_index_, enabled_);
  } else if (HasBitmap()) {
    glyph = std::max(glyph, bitmap_->Width());
    canvas.Draw(rect.Left + 2, rect.Top + (rect.Height() - bitmap_->Height()) / 2, bitmap_.get());
  }
  if (checked_) {
    const int32_t check = GetSystemMetrics(SM_CXMENUCHECK);
    RECT mark = Bounds(rect.Left + 2, rect.Top + (rect.Height() - check) / 2, check, check);
    // The picture stands where the check mark would go, so a checked item with one gets a frame.
    // For a glyph of 16 the picture covers 2 to 17 from the left edge, and the frame's sides lie
    // at 1 and 18.
    if (has_image || HasBitmap()) {
      canvas.Brush().SetColor(clHighlight);
      canvas.FrameRect(Rect(rect.Left + 1, rect.Top + 1, rect.Left + glyph + 3, rect.Bottom - 1));
    } else {
      DrawFrameControl(canvas.Handle(), &mark, DFC_MENU, radio_item_ ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    }
  }

  // Text must not paint a background of its own over the highlight.
  canvas.Brush().SetStyle(bsClear);
  TFont& font = canvas.Font();
  font.SetColor(!enabled_ ? clGrayText : (selected ? clHighlightText : clMenuText));
  // Changes the font of the canvas passed in. HandleMenuMessage sets up a new canvas for each
  // entry, so bold does not carry over to the next.
  if (default_)
    font.SetStyle(font.Style() + TFontStyles{fsBold});
  const TRect text_area(rect.Left + glyph + 6, rect.Top, rect.Right - 4, rect.Bottom);
  TRect caption_rect = text_area;
  // Here "&" is read as a mark and underlines the next character. The shortcut below is drawn with
  // tfNoPrefix, so its text appears as it stands.
  canvas.TextRect(caption_rect, caption_, TTextFormat{tfSingleLine, tfVerticalCenter, tfLeft});
  const std::string shortcut = ShortCutToText(shortcut_);
  TRect shortcut_rect = text_area;
  if (!shortcut.empty())
    canvas.TextRect(shortcut_rect, shortcut, TTextFormat{tfSingleLine, tfVerticalCenter, tfRight, tfNoPrefix});
}

// --- TMenu -----------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(std::make_unique<TMenuItem>(nullptr)) {
  // The root is no entry itself but holds the top-level ones. Its menu_ is what GetParentMenu
  // finds at the end of its walk.
  items_->menu_ = this;
}

TMenu::~TMenu() {
  // Comes first so that the steps below, which report changes, neither rebuild the menu nor call
  // OnChange.
  Destroying();
  SetImages(nullptr);
  items_.reset();
}

HMENU TMenu::Handle() { return items_->Handle(); }

void TMenu::SetOwnerDraw(bool value) {
  if (value == owner_draw_)
    return;
  owner_draw_ = value;
  NoteChange(nullptr, true);
}

void TMenu::SetImages(TCustomImageList* images) {
  if (images == images_)
    return;
  if (images_ != nullptr) {
    // The old list must forget both the link and this menu, or it would go on reporting its
    // changes here.
    images_->UnRegisterChanges(images_link_.get());
    images_->RemoveFreeNotification(this);
  }
  images_ = images;
  if (images_ != nullptr) {
    if (!images_link_) {
      images_link_ = std::make_unique<TChangeLink>();
      // Another image size changes the room an item needs, so the entries are made anew and the
      // system measures them again.
      images_link_->OnChange = [this](TObject*) { NoteChange(nullptr, true); };
    }
    images_->RegisterChanges(images_link_.get());
    images_->FreeNotification(this);
  }
  NoteChange(nullptr, true);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The list is on its way out, so the pointer is just dropped; calling into the list again would
  // be wrong here.
  if (operation == opRemove && component == images_) {
    images_ = nullptr;
    NoteChange(nullptr, true);
  }
}

void TMenu::BeginUpdate() { update_batch_.Begin(); }

void TMenu::EndUpdate() {
  // The changes held back arrive as one, with no item named, since several may have changed. The
  // flag is cleared as it is read, so the next batch starts without it.
  update_batch_.End([this] { MenuChanged(nullptr, std::exchange(rebuild_pending_, false)); });
}

void TMenu::NoteChange(TMenuItem* item, bool rebuild) {
  // True lets the change through now. Otherwise only the need to rebuild is kept, and a later
  // change without one does not cancel it.
  if (update_batch_.Change()) {
    MenuChanged(item, rebuild);
    return;
  }
  rebuild_pending_ = rebuild_pending_ || rebuild;
}

void TMenu::MenuChanged(TMenuItem*, bool rebuild) {
  if (ComponentState().Contains(csDestroying) || !items_)
    return;
  // A menu without a handle is not built just because it changed; Handle() fills it from the
  // current items later. The rebuild keeps the root's handle, so a window goes on showing the same
  // menu.
  if (rebuild && items_->HandleAllocated())
    items_->Rebuild();
  if (OnChange)
    OnChange(this);
}

void TMenu::SetWindowHandle(HWND window) { window_handle_ = window; }

namespace {

template <class Predicate>
TMenuItem* FindInTree(TMenuItem& item, const Predicate& matches) {
  if (matches(item))
    return &item;
  for (int32_t i = 0; i < item.Count(); ++i)
    if (TMenuItem* found = FindInTree(*item.Items(i), matches))
      return found;
  return nullptr;
}

// An item below a disabled one cannot be reached with the mouse, so its shortcut must not work
// either.
bool EnabledWithParents(const TMenuItem& item) {
  for (const TMenuItem* current = &item; current != nullptr; current = current->Parent())
    if (!current->Enabled())
      return false;
  return true;
}

}  // namespace

TMenuItem* TMenu::FindItemByHandle(HMENU menu) {
  if (menu == nullptr)
    return nullptr;
  // HandleAllocated has to be asked first, because Handle() would create a system menu for each
  // item the search passes.
  return FindInTree(*items_, [menu](TMenuItem& item) { return item.HandleAllocated() && item.Handle() == menu; });
}

TMenuItem* TMenu::FindItemByCommand(uint16_t command) {
  if (command == 0)
    return nullptr;
  return FindInTree(*items_, [command](TMenuItem& item) { return item.Command() == command; });
}

TMenuItem* TMenu::FindItemByShortCut(TShortCut shortcut) {
  // Without this test the first item that has no shortcut would match.
  if (shortcut == scNone)
    return nullptr;
  return FindInTree(*items_, [shortcut](TMenuItem& item) { return item.ShortCut() == shortcut; });
}

bool TMenu::DispatchCommand(uint16_t command) {
  TMenuItem* item = FindItemByCommand(command);
  // The root has a command number as well, but it is no entry and is not clicked.
  if (item == nullptr || item == items_.get())
    return false;
  item->Click();
  // True says that the number belongs to this menu, even when the item is disabled and the click
  // did nothing.
  return true;
}

// Does more than ask: an enabled item with the shortcut is clicked, and true means the key is used
// up. Only the first item with the shortcut counts; if it or a parent is disabled, the key goes on
// to others.
bool TMenu::IsShortCut(const TMessage& key_message) {
  const TShortCut shortcut = ShortCutFromMessage(key_message);
  if ((shortcut & 0xFF) == 0)
    return false;
  TMenuItem* item = FindItemByShortCut(shortcut);
  if (item == nullptr || !EnabledWithParents(*item))
    return false;
  item->Click();
  return true;
}

bool TMenu::HandleMenuMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_COMMAND: {
      // Menus report with no control and code 0; accelerators with 1.
      TCommandMessage command(message);
      if (command.Control() != nullptr || command.NotifyCode() > 1)
        return false;
      // The click may free this menu, so only the message is touched after it.
      if (!DispatchCommand(command.ItemId()))
        return false;
      command.SetResult(0);
      return true;
    }
    case WM_INITMENUPOPUP: {
      TMenuItem* item = FindItemByHandle(TInitMenuPopupMessage(message).Menu());
      // A handle that is not in the tree belongs to another menu, such as the window's system menu
      // or another popup menu.
      if (item == nullptr)
        return false;
      // Opening a sub-menu clicks its item: handlers update the entries.
      if (item != items_.get())
        item->Click();
      message.Result = 0;
      return true;
    }
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* measure = TMeasureItemMessage(message).Item();
      if (measure == nullptr || measure->CtlType != ODT_MENU)
        return false;
      // The pointer from the message is only compared until a match in this tree proves it is one
      // of its items: several popup menus share the hidden window.
      TMenuItem* item = FindInTree(*items_, [measure](TMenuItem& candidate) {
        return reinterpret_cast<ULONG_PTR>(&candidate) == measure->itemData;
      });
      if (item == nullptr)
        return false;
      // WM_MEASUREITEM brings no device context, so the screen's is borrowed. The canvas lets go
      // of it before it is given back.
      HDC dc = GetDC(nullptr);
      TCanvas canvas;
      canvas.SetHandle(dc);
      // The same font as in WM_DRAWITEM, so that the measured width fits the drawn text.
      canvas.SetFont(GetScreen()->MenuFont());
      int32_t width = 0;
      int32_t height = 0;
      item->MeasureItem(canvas, width, height);
      canvas.SetHandle(nullptr);
      ReleaseDC(nullptr, dc);
      // OnMeasureItem may leave a negative size, which would turn into a huge unsigned one.
      measure->itemWidth = static_cast<UINT>(std::max(width, 0));
      measure->itemHeight = static_cast<UINT>(std::max(height, 0));
      message.Result = 1;
      return true;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = TDrawItemMessage(message).Item();
      if (draw == nullptr || draw->CtlType != ODT_MENU)
        return false;
      TMenuItem* item = FindInTree(
          *items_, [draw](TMenuItem& candidate) { return reinterpret_cast<ULONG_PTR>(&candidate) == draw->itemData; });
      if (item == nullptr)
        return false;
      // The context belongs to the system and is lent for one entry: the fonts, colours and modes
      // set while drawing are undone by RestoreDC.
      const int saved = SaveDC(draw->hDC);
      TCanvas canvas;
      canvas.SetHandle(draw->hDC);
      canvas.SetFont(GetScreen()->MenuFont());
      item->DrawItem(canvas, draw->rcItem, (draw->itemState & ODS_SELECTED) != 0);
      canvas.SetHandle(nullptr);
      RestoreDC(draw->hDC, saved);
      message.Result = 1;
      return true;
    }
    default:
      return false;
  }
}

// --- TMainMenu ---------------------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

// Has to happen here and not in the base's destructor, where virtual calls no longer reach this
// class's SetWindowHandle.
TMainMenu::~TMainMenu() {
  // A window destroys its menu bar with itself: the bar leaves the window
  // first so that it is destroyed once, by its items.
  SetWindowHandle(nullptr);
}

// A bar needs CreateMenu; CreatePopupMenu makes a drop-down menu.
HMENU TMainMenu::CreateMenuHandle() { return CreateMenu(); }

void TMainMenu::SetWindowHandle(HWND window) {
  const HWND old = WindowHandle();
  if (old == window)
    return;
  // The old window may be gone or show another menu by now; only this menu's own bar is taken off.
  // HandleAllocated keeps Handle() from creating a menu just for the comparison.
  if (old != nullptr && IsWindow(old) && Items().HandleAllocated() && GetMenu(old) == Items().Handle())
    SetMenu(old, nullptr);
  // Stored before SetMenu, which sends the window messages while it runs; their handlers already
  // find the new window here.
  TMenu::SetWindowHandle(window);
  if (window != nullptr) {
    SetMenu(window, Handle());
    DrawMenuBar(window);
  }
}

void TMainMenu::MenuChanged(TMenuItem* item, bool rebuild) {
  TMenu::MenuChanged(item, rebuild);
  // The system does not repaint a bar when its entries change.
  if (WindowHandle() != nullptr && IsWindow(WindowHandle()))
    DrawMenuBar(WindowHandle());
}

// --- forms and their menu bars ------------------------------------------------------------------

namespace {

// The menu of one form and the form's window procedure it was put in
// front of.
struct FormMenuBinding {
  // Both references are weak, so the form and the menu can be freed in either order.
  // FormMenuWindowProc then passes messages straight on.
  TWeakRef<TCustomForm> form;
  TWeakRef<TMainMenu> menu;
  std::function<void(TMessage&)> previous;
};

// Holds the bindings alive; the form's window procedure has only a weak pointer to its own.
std::vector<std::shared_ptr<FormMenuBinding>>& FormMenuBindings() {
  static std::vector<std::shared_ptr<FormMenuBinding>> bindings;
  return bindings;
}

std::shared_ptr<FormMenuBinding> FindBinding(const TCustomForm& form) {
  auto& bindings = FormMenuBindings();
  // Entries of freed forms are cleared out at each lookup, so the list does not keep growing.
  std::erase_if(bindings, [](const auto& binding) { return binding->form.Get() == nullptr; });
  for (const auto& binding : bindings)
    if (binding->form.Get() == &form)
      return binding;
  return nullptr;
}

void FormMenuWindowProc(FormMenuBinding& binding, TMessage& message) {
  TCustomForm* form = binding.form.Get();
  TMainMenu* menu = binding.menu.Get();
  if (form == nullptr || menu == nullptr) {
    binding.previous(message);
    return;
  }
  switch (message.Msg) {
    case WM_DESTROY:
      // Taken off before the system destroys the window and its menu bar.
      menu->SetWindowHandle(nullptr);
      break;
    // Keys of the form's controls arrive as CM_CHILDKEY; keys with Alt
    // reach the form itself only while it has the focus.
    case CM_CHILDKEY:
    case WM_SYSKEYDOWN: {
      // CM_CHILDKEY's LParam is the control, not key data.
      TMessage key{WM_KEYDOWN, message.WParam, 0, 0};
      // With key data copied, AltDown works on the new message. For a child's key it stays 0, and
      // ShortCutFromMessage relies on the key state.
      if (message.Msg == WM_SYSKEYDOWN)
        TKeyMessage(key).SetKeyData(TKeyMessage(message).KeyData());
      // IsShortCut runs the item's handler, which may free the form. The result is written only if
      // the form is still there.
      const TAliveToken alive = form->AliveToken();
      if (menu->IsShortCut(key)) {
        if (alive.Alive())
          message.Result = 1;
        return;
      }
      break;
    }
    default:
      // A message the menu has dealt with does not reach the form's former window procedure.
      if (menu->HandleMenuMessage(message))
        return;
      break;
  }
  // The former procedure goes first, so that a form has its window after WM_CREATE and the bar can
  // be put on it. It may also free the form, and the test of the message number keeps the form
  // from being touched after any other message.
  binding.previous(message);
  if (message.Msg == WM_CREATE && form->HandleAllocated())
    menu->SetWindowHandle(form->WindowHandle());
}

}  // namespace

void SetFormMenu(TCustomForm& form, TMainMenu* menu) {
  std::shared_ptr<FormMenuBinding> binding = FindBinding(form);
  // The form's window procedure is hooked once. Later calls only exchange the menu in the binding,
  // and a null menu leaves the hook in place, passing messages on.
  if (binding == nullptr) {
    if (menu == nullptr)
      return;
    binding = std::make_shared<FormMenuBinding>();
    binding->form = &form;
    binding->previous = form.WindowProc;
    std::weak_ptr<FormMenuBinding> weak = binding;
    form.WindowProc = [weak](TMessage& message) {
      // The lock keeps the binding alive to the end of the message, even if the form is freed in
      // it and a lookup drops the list's entry.
      if (auto locked = weak.lock())
        FormMenuWindowProc(*locked, message);
    };
    FormMenuBindings().push_back(binding);
  }
  // The old bar leaves the window before the new one goes on.
  if (TMainMenu* old = binding->menu.Get(); old != nullptr && old != menu)
    old->SetWindowHandle(nullptr);
  binding->menu = menu;
  // Without a window yet, the bar is put on when WM_CREATE arrives.
  if (menu != nullptr && form.HandleAllocated())
    menu->SetWindowHandle(form.WindowHandle());
  // Without a window the menu bar's room comes from the form's margins:
  // the client area changed, and the controls follow it. A window hears of
  // it from the system.
  if (!form.HandleAllocated())
    form.Realign();
}

TMainMenu* FormMenu(const TCustomForm& form) {
  std::shared_ptr<FormMenuBinding> binding = FindBinding(form);
  return binding == nullptr ? nullptr : binding->menu.Get();
}

// --- TPopupMenu ----------------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {
  // From now on the hidden window offers its messages to this menu too, so the items can be
  // measured and drawn while the menu is tracked.
  LivePopupMenus().push_back(this);
  TMenu::SetWindowHandle(PopupWindow());
}

TPopupMenu::~TPopupMenu() {
  // Leaves the list first, so that no message reaches a menu that is half destroyed.
  std::erase(LivePopupMenus(), this);
  SetPopupComponent(nullptr);
}

HMENU TPopupMenu::CreateMenuHandle() { return CreatePopupMenu(); }

void TPopupMenu::SetPopupComponent(TComponent* component) {
  if (component == popup_component_)
    return;
  // The notification moves from the old component to the new one. It clears the pointer when the
  // component is freed before the menu.
  if (popup_component_ != nullptr)
    popup_component_->RemoveFreeNotification(this);
  popup_component_ = component;
  if (popup_component_ != nullptr)
    popup_component_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == popup_component_)
    popup_component_ = nullptr;
}

void TPopupMenu::DoPopup() {
  if (OnPopup)
    OnPopup(this);
}

void TPopupMenu::Popup(int32_t x, int32_t y) {
  const TAliveToken alive = AliveToken();
  DoPopup();
  // OnPopup may free the menu, and after that no member may be touched. The same goes for the
  // handlers that run in the menu's own message loop, hence the second test below.
  if (!alive.Alive())
    return;
  // The choice comes back as the return value and not as a WM_COMMAND, so the item's handler runs
  // below, when the menu has closed and showing_ is false again.
  UINT flags = TPM_RETURNCMD;
  flags |= alignment_ == paRight ? TPM_RIGHTALIGN : alignment_ == paCenter ? TPM_CENTERALIGN : TPM_LEFTALIGN;
  flags |= track_button_ == tbLeftButton ? TPM_LEFTBUTTON : TPM_RIGHTBUTTON;
  showing_ = true;
  const HWND window = PopupWindow();
  // The position is in screen coordinates. Command numbers stay below 0xF000 and so fit 16 bits.
  const auto command = static_cast<uint16_t>(TrackPopupMenu(Handle(), flags, x, y, 0, window, nullptr));
  if (!alive.Alive())
    return;
  showing_ = false;
  // The menu loop may leave a click behind for the hidden window.
  PostMessageW(window, WM_NULL, 0, 0);
  // 0 means that nothing was chosen or the menu could not be shown.
  if (command != 0)
    DispatchCommand(command);
}

void TPopupMenu::PopupAt(TControl* control, int32_t x, int32_t y) {
  // Set before the menu opens, so OnPopup can tell which control it is for. The coordinates are
  // passed on as they are, relative to the screen and not to the control.
  SetPopupComponent(control);
  Popup(x, y);
}
