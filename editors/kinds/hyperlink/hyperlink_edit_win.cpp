/*
 * Gives the link editor its look and behaviour on Windows: colour, underline, hand cursor, and the
 * key or click that opens the link. The key and mouse handlers lead to DoStart, which calls the
 * assigned OnStartClick handlers or, if there are none, hands LinkText to the shell. The active
 * properties are read afresh at each event, so a changed setting counts from the next one. Mouse
 * handlers take an alive token before calling the base, because the editor may be destroyed during
 * that call.
 */
#include "editors/kinds/hyperlink/hyperlink_edit_win.h"

#include <shellapi.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/screen.h"
#include "ui/foundation/system/library_cursors.h"

// --- the style ---------------------------------------------------------------------------

TColor TlxHyperLinkStyle::GetTextColor() const {
  if (DirectAccessMode())
    return TlxEditStyle::GetTextColor();
  auto* edit = dynamic_cast<TlxCustomHyperLinkEdit*>(GetOwnerContainer());
  // Without a usable editor there are no properties to ask, so the colour falls back to blue, the
  // initial LinkColor.
  if (edit == nullptr || edit->Properties() == nullptr || edit->IsBeingDestroyed())
    return clBlue;
  return edit->ActiveLinkProperties()->LinkColor();
}

TFontStyles TlxHyperLinkStyle::GetTextStyle() const {
  TFontStyles styles = TlxEditStyle::GetTextStyle();
  styles.Include(fsUnderline);
  return styles;
}

// --- the view info --------------------------------------------------------------------------

bool TlxHyperLinkEditViewInfo::SingleClick() const {
  // Null properties and properties of another kind both end as a null cast, hence no single click.
  const auto* properties = dynamic_cast<const TlxCustomHyperLinkEditProperties*>(Properties);
  return properties != nullptr && properties->SingleClick();
}

bool TlxHyperLinkEditViewInfo::HasHotButton() const {
  return TlxCustomTextEditViewInfo::HasHotButton() || SingleClick();
}

// Every point counts as the button once there is one, so with single click the whole area reacts
// and not just a part of it.
bool TlxHyperLinkEditViewInfo::IsPointOnButton(const TPoint& /*point*/) const { return HasHotButton(); }

void TlxHyperLinkEditViewInfo::GetLookAndFeelColors(TColor& content_color, TColor& text_color) const {
  TlxCustomTextEditViewInfo::GetLookAndFeelColors(content_color, text_color);
  // The base is called for the content colour; its text colour is dropped.
  text_color = clDefault;
}

void TlxHyperLinkEditViewInfo::DrawText(TlxCanvas& canvas) {
  // An editor's style already gives the link colour and the underline.
  if (OwnedByEditor) {
    lxDrawTextEditText(canvas, *this);
    return;
  }
  // The empty test must come first, as front() needs at least one character.
  if (Text.empty() || Text.front() == '\0')
    return;
  if (Font != nullptr)
    canvas.AssignFont(*Font);
  TFontStyles styles = canvas.Font().Style();
  canvas.Font().SetStyle(styles.Include(fsUnderline));
  const auto* properties = dynamic_cast<const TlxCustomHyperLinkEditProperties*>(Properties);
  const TColor link_color = properties != nullptr ? properties->LinkColor() : clBlue;
  // Selected text takes TextColor, so the link colour shows only while unselected.
  canvas.Font().SetColor(Selected ? TextColor : link_color);
  lxDrawTextEditTextRows(canvas, *this);
}

// --- the editor ----------------------------------------------------------------------------

TlxCustomHyperLinkEdit::TlxCustomHyperLinkEdit(TComponent* owner, const TClass& properties_class)
    : TlxCustomTextEdit(owner, properties_class, TlxEditDataBinding::kClass, nullptr, TlxCustomInnerTextEdit::kClass,
                        lxStyleClassOf<TlxHyperLinkStyle>()) {
  // FireStartClick casts the own properties statically to the hyperlink class, which is valid only
  // because other classes are refused here.
  if (!properties_class.InheritsFrom(&TlxCustomHyperLinkEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no hyperlink properties class");
  // Makes DrawText leave colour and underline to the editor's style.
  if (auto* info = dynamic_cast<TlxHyperLinkEditViewInfo*>(&GetViewInfo()))
    info->OwnedByEditor = true;
  saved_cursor_ = crDefault;
}

// Calls the editor's own handler first, then the one of a repository item; with both assigned,
// both run. Returns true if either was assigned, which keeps DoStart from opening the shell.
bool TlxCustomHyperLinkEdit::FireStartClick() {
  auto* own = static_cast<TlxCustomHyperLinkEditProperties*>(GetOwnProperties());
  TlxCustomHyperLinkEditProperties* active = ActiveLinkProperties();
  // Both flags are read before any handler runs, since a handler may destroy the editor; the
  // return value then needs only locals.
  const bool own_assigned = static_cast<bool>(own->OnStartClick);
  const bool item_assigned = RepositoryItem() != nullptr && static_cast<bool>(active->OnStartClick);
  TAliveToken alive = AliveToken();
  if (own_assigned)
    own->OnStartClick(this);
  if (alive.Alive() && item_assigned)
    active->OnStartClick(this);
  return own_assigned || item_assigned;
}

std::string TlxCustomHyperLinkEdit::LinkText() {
  std::string text;
  GetDisplayText(text);
  text = std::string(TrimBlanks(text));
  const TlxCustomHyperLinkEditProperties* properties = ActiveLinkProperties();
  // Both upAlways and upOnlyOnExecute add the prefix here; upNever opens the trimmed text as it
  // stands.
  if (properties->UsePrefix() != upNever)
    text = properties->AddPrefix(text);
  return text;
}

void TlxCustomHyperLinkEdit::DoStart() {
  // A handler may have destroyed the editor, so nothing of it is touched after this returns true.
  if (FireStartClick())
    return;
  const std::string link = LinkText();
  if (link.empty())
    return;
  // The shell reports failures by a dialog of its own; the result is not
  // the editor's business.
  const std::u16string wide = Utf8ToUtf16(link);
  // The cast works because wchar_t is 16 bits wide on Windows, like char16_t.
  ShellExecuteW(nullptr, L"OPEN", reinterpret_cast<const wchar_t*>(wide.c_str()), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void TlxCustomHyperLinkEdit::HandleKeyDown(uint16_t& key, TShiftState shift) {
  const TShortCut pressed = ShortCut(key, shift);
  // The zero test keeps a StartKey of 0 from matching a key press that yields no shortcut.
  if (pressed != 0 && pressed == ActiveLinkProperties()->StartKey()) {
    DoStart();
    // Marks the key as used. It belongs to the caller, so writing it is valid even if DoStart
    // ended the editor.
    key = 0;
    return;
  }
  TlxCustomTextEdit::HandleKeyDown(key, shift);
}

void TlxCustomHyperLinkEdit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TlxCustomTextEdit::MouseDown(button, shift, x, y);
  if (!alive.Alive() || button != mbLeft || !shift.Contains(ssDouble) || !IsInClientRect(x, y))
    return;
  // Double clicks open the link only while SingleClick is off; otherwise MouseUp does it, so one
  // gesture does not open it twice.
  if (!ActiveLinkProperties()->SingleClick())
    DoStart();
}

// Single click acts on release, when the selection is known: dragging over three characters leaves
// a length of 3 and opens nothing.
void TlxCustomHyperLinkEdit::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TlxCustomTextEdit::MouseUp(button, shift, x, y);
  if (!alive.Alive() || button != mbLeft || !IsInClientRect(x, y))
    return;
  // A drag that selected text is no click on the link.
  if (ActiveLinkProperties()->SingleClick() && GetSelLength() == 0)
    DoStart();
}

// The inner control covers the editor's text area and needs the cursor too, if it exists. The
// final Windows call changes the pointer at once; otherwise it would wait for the next mouse move.
void TlxCustomHyperLinkEdit::SetLinkCursor(TCursor cursor) {
  if (IlxInnerTextEdit* inner = GetInnerTextEdit())
    inner->GetControl()->SetCursor(cursor);
  SetCursor(cursor);
  ::SetCursor(Screen->Cursors(cursor));
}

void TlxCustomHyperLinkEdit::ShowLinkCursor() {
  // Only the default cursor is replaced. A repeated call finds the hand already set and returns,
  // so saved_cursor_ is not overwritten with the hand.
  if (!ActiveLinkProperties()->SingleClick() || Cursor() != crDefault)
    return;
  saved_cursor_ = Cursor();
  SetLinkCursor(lxHandCursor);
}

void TlxCustomHyperLinkEdit::DoMouseEnter(TControl* control) {
  TlxCustomTextEdit::DoMouseEnter(control);
  ShowLinkCursor();
}

void TlxCustomHyperLinkEdit::DoMouseLeave(TControl* control) {
  TlxCustomTextEdit::DoMouseLeave(control);
  if (ActiveLinkProperties()->SingleClick())
    SetLinkCursor(saved_cursor_);
}

void TlxCustomHyperLinkEdit::ActivateByMouse(TShiftState shift, int32_t x, int32_t y,
                                             std::unique_ptr<TlxCustomEditData>& edit_data) {
  // The pointer is already over an editor opened in place by a click, so the hand is set without
  // waiting for DoMouseEnter.
  if (IsInplace())
    ShowLinkCursor();
  TlxCustomTextEdit::ActivateByMouse(shift, x, y, edit_data);
}

// MouseUp opens the link only when nothing is selected, so a full selection made on activation
// would block that click.
void TlxCustomHyperLinkEdit::SelectAll() {
  // In place a single click opens the link: selecting would swallow it.
  if (IsInplace() && ActiveLinkProperties()->SingleClick())
    return;
  TlxCustomTextEdit::SelectAll();
}

// The style looks up LinkColor only when asked, so it has to be told of the change; during
// destruction this is skipped.
void TlxCustomHyperLinkEdit::PropertiesChanged(TlxCustomEditProperties* properties) {
  TlxCustomTextEdit::PropertiesChanged(properties);
  // A new link colour shows at once.
  if (!IsBeingDestroyed())
    HandleStyleChange(GetStyle());
}

void TlxHyperLinkEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxHyperLinkEdit>();
  p.Persistent("Properties", TlxHyperLinkEditProperties::kClass, &TlxHyperLinkEdit::GetProperties);
  PublishTextControlMembers(properties, true);
}
