/*
 * Runs a multi-line text editor around an inner memo control: it measures and paints the text,
 * sorts out which keys belong to the text, and keeps bounds, scroll bars and streamed lines in
 * step with that control. Text changes made through the editor go to the inner control first, and
 * AfterTextChange then brings the edit value along unless the user-change flag is up.
 * ScrollContent hands a bar request to the inner window, reads the resulting position back and
 * syncs the bars. Several handlers take an alive token before calling the base, because the editor
 * may be gone when that call returns.
 */
#include "editors/kinds/memo/memo_win.h"

#include <algorithm>

#include "editors/kinds/memo/memo_rules.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"
#include "ui/foundation/system/control_unit.h"
#include "ui/foundation/system/scroll_bar_metrics_win.h"

namespace {

// The inner control's own sunken border, kept outside the client rect.
constexpr int32_t kInnerBorder = 2;

bool IsHorizontalBar(TScrollStyle bars) { return bars == ssHorizontal || bars == ssBoth; }

}  // namespace

// --- view data and view info ----------------------------------------------------------

TlxCustomMemoProperties* TlxCustomMemoViewData::MemoProperties() const {
  // The cast is unchecked, so this view data may only be used with properties of a memo class.
  return static_cast<TlxCustomMemoProperties*>(Properties());
}

TlxTextOutFlags TlxCustomMemoViewData::GetDrawTextFlags() const {
  const TlxCustomMemoProperties* properties = MemoProperties();
  // MeasureValueContentSize measures with these same flags, so alignment, wrapping and scroll bars
  // count there too.
  return lxMemoDrawTextFlags(HorzAlignment, properties->WordWrap(), properties->ScrollBars());
}

void TlxCustomMemoViewData::GetTextAreaInsets(TRect& insets) const {
  insets = IsInplace() ? TRect(1, 1, 1, 1) : TRect(1, 1, 1, 3);
}

TSize TlxCustomMemoViewData::MemoInsetsSize() const {
  TRect insets;
  GetTextAreaInsets(insets);
  // The TRect holds four distances, not a rectangle, so each axis is a sum and not a difference: 2
  // by 2 in place, 2 by 4 stand-alone.
  return TSize{insets.Left + insets.Right, insets.Top + insets.Bottom};
}

int32_t TlxCustomMemoViewData::GetMaxLineCount() const {
  const int32_t visible = MemoProperties()->VisibleLineCount();
  // Zero or less means that no line count is set, and the text editor's own limit applies.
  return visible > 0 ? visible : TlxCustomTextEditViewData::GetMaxLineCount();
}

void TlxCustomMemoViewData::MeasureFrameFromViewInfo(TlxCanvas& canvas, const TlxCustomEditViewInfo& view_info,
                                                     TSize& size, TSize& min_content_size) const {
  // The base fills in both sizes first; the steps below only add to them.
  TlxCustomTextEditViewData::MeasureFrameFromViewInfo(canvas, view_info, size, min_content_size);
  const TlxCustomMemoProperties* properties = MemoProperties();
  // Only an editor shows scroll bars; a cell being drawn has none.
  if (Edit != nullptr && IsHorizontalBar(properties->ScrollBars()))
    size.cy += lxScrollBarMetrics().cy;
  // Without a line count the minimum height stays as the base measured it.
  const int32_t visible = properties->VisibleLineCount();
  if (visible <= 0)
    return;
  // The line height below is taken from the canvas, so the style's font must be selected before
  // measuring.
  if (TFont* font = GetEditStyle()->GetTextFont())
    canvas.AssignFont(*font);
  // Three visible lines of 13 pixels in place need 2 + 3 * 13 = 41 pixels.
  const int32_t lines_height = MemoInsetsSize().cy + visible * canvas.MeasureTextHeight("Zg");
  min_content_size.cy = std::max(min_content_size.cy, lines_height);
}

TSize TlxCustomMemoViewData::MeasureValueContentSize(TlxCanvas& canvas, const Variant& edit_value,
                                                     const TlxEditSizeProperties& limits) const {
  std::string text;
  // The text comes from the value passed in, so a value can be measured without being the one on
  // show.
  GetDrawText(edit_value, text);
  return lxTextEditMeasureDisplayText(canvas, *this, text, GetDrawTextFlags(), limits,
                                      MemoProperties()->VisibleLineCount(), true);
}

void TlxCustomMemoViewInfo::DrawText(TlxCanvas& canvas) { lxDrawMemoText(canvas, *this); }

void lxDrawMemoText(TlxCanvas& canvas, TlxCustomTextEditViewInfo& view_info) {
  // A text that begins with #0 has nothing before its end and counts as empty.
  if (view_info.Text.empty() || view_info.Text.front() == '\0')
    return;
  if (view_info.Font != nullptr)
    canvas.AssignFont(*view_info.Font);
  // The colour is set after the font, so the view info's text colour wins over one that came with
  // the font.
  canvas.Font().SetColor(view_info.TextColor);
  lxDrawTextEditTextRows(canvas, view_info);
}

// --- the editor -------------------------------------------------------------------------

TlxCustomMemo::TlxCustomMemo(TComponent* owner, const TClass& properties_class)
    : TlxCustomTextEdit(owner, properties_class, TlxEditDataBinding::kClass, nullptr, TlxCustomInnerMemo::kClass) {
  // ActiveMemoProperties casts without a check, so a properties class outside the memo family is
  // refused here.
  if (!properties_class.InheritsFrom(&TlxCustomMemoProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no memo properties class");
  SetBounds(Left(), Top(), 185, 89);
  last_scroll_position_ = 0;
}

// Gives null when there is no inner control or when it does not offer the memo interface; callers
// have to test for it.
IlxInnerMemo* TlxCustomMemo::GetInnerMemo() const { return dynamic_cast<IlxInnerMemo*>(GetInnerTextEdit()); }

TStrings* TlxCustomMemo::Lines() const {
  IlxInnerMemo* inner = GetInnerMemo();
  return inner != nullptr ? &inner->GetLines() : nullptr;
}

void TlxCustomMemo::SetLines(const TStrings* lines) {
  // A null list is ignored and leaves the present lines as they are; it does not clear them.
  if (TStrings* own = Lines(); own != nullptr && lines != nullptr)
    own->Assign(lines);
}

// In place the size is not the memo's to choose, so auto-sizing needs a stand-alone editor with at
// least one visible line set.
bool TlxCustomMemo::IsAutoSizeActive() const { return !IsInplace() && ActiveMemoProperties()->VisibleLineCount() >= 1; }

bool TlxCustomMemo::IsMemoEditKey(uint16_t key, TShiftState shift, bool allow_tab) {
  const TlxCustomMemoProperties* properties = ActiveMemoProperties();
  return lxIsMemoEditKey(lxMapKeyCode(key), shift.Contains(ssCtrl), allow_tab, properties->WantReturns(),
                         properties->WantTabs());
}

bool TlxCustomMemo::IsEditingKey(uint16_t key, TShiftState shift) {
  // Tab is not allowed outright here, so it counts as an editing key through WantTabs or the
  // base's own answer.
  return TlxCustomTextEdit::IsEditingKey(key, shift) || IsMemoEditKey(key, shift, false);
}

bool TlxCustomMemo::WantsTabKey() const {
  return TlxCustomTextEdit::WantsTabKey() || ActiveMemoProperties()->WantTabs();
}

// --- keys ---------------------------------------------------------------------------------

void TlxCustomMemo::HandleKeyDown(uint16_t& key, TShiftState shift) {
  // Cleared on each key-down, so an Enter taken earlier cannot swallow the character of a later
  // key.
  enter_taken_ = false;
  // In place, the Enter that types a line break never reaches the base,
  // which would end editing with it.
  if (IsInplace() && key == VK_RETURN &&
      lxMemoTypesEnterInPlace(shift.Contains(ssCtrl), ActiveMemoProperties()->WantReturns())) {
    ProcessEditKeyDown(key, shift);
    return;
  }
  // Noted before the base call, which may set the key to 0 and so hide that it was Enter.
  const bool enter = key == VK_RETURN;
  TAliveToken alive = AliveToken();
  TlxCustomTextEdit::HandleKeyDown(key, shift);
  // A key of 0 after the base call means that it was taken. The flag is a member, so it may be
  // written only while the editor is alive.
  if (alive.Alive())
    enter_taken_ = IsInplace() && enter && key == 0;
}

void TlxCustomMemo::HandleKeyPress(char16_t& key) {
  // The system still makes a line-break character of an Enter whose
  // key-down the host took to end the edit (Ctrl+Enter in a grid cell): it
  // types nothing.
  const bool enter_taken = enter_taken_;
  // The flag serves one key press only; the next character is typed normally.
  enter_taken_ = false;
  if (enter_taken && (key == u'\r' || key == u'\n')) {
    key = 0;
    return;
  }
  TlxCustomTextEdit::HandleKeyPress(key);
}

void TlxCustomMemo::ProcessEditKeyDown(uint16_t& key, TShiftState shift) {
  TAliveToken alive = AliveToken();
  TlxCustomTextEdit::ProcessEditKeyDown(key, shift);
  // Only plain Ctrl+A goes on from here. If the base has already used the key up, it no longer
  // equals 'A' and nothing is selected.
  if (!alive.Alive() || key != 'A' || !shift.Contains(ssCtrl) || shift.Contains(ssShift) || shift.Contains(ssAlt))
    return;
  IlxInnerMemo* inner = GetInnerMemo();
  if (inner == nullptr || inner->GetLines().Count() < 1)
    return;
  inner->SelectAll();
  // The key is cleared after this call, so that the call still sees 'A'. Nothing after it touches
  // a member of the editor.
  FireAfterKeyDown(key, shift);
  key = 0;
}

// --- text changes the editor makes ------------------------------------------------------

void TlxCustomMemo::AfterTextChange() {
  // ClearSelection and SetSelText set the user-change flag before the edit and restore it only
  // when they return, so the flag read here is theirs. For a user change the value and the
  // modified state are left alone.
  if (IsUserChange())
    return;
  LeaveLookupTextMode();
  RefreshEditValue();
  SetModifiedAfterEnter(false);
}

void TlxCustomMemo::ClearSelection() {
  IlxInnerMemo* inner = GetInnerMemo();
  if (inner == nullptr || GetSelLength() == 0)
    return;
  // Focus decides whether this counts as the user's doing: then editing must be allowed to start,
  // while a call without focus goes straight ahead.
  const bool focused = IsFocusWithin();
  if (focused && !TryStartEditing())
    return;
  const bool was = IsUserChange();
  SetUserChange(focused);
  // Restores the previous flag on every way out, an exception included, so that nested changes
  // keep their own setting.
  TScopeExit restore([this, was] { SetUserChange(was); });
  {
    // IsClearing reports true during the inner call only; the flag is down again before
    // AfterTextChange runs.
    TStateScope<bool> clearing(clearing_, true);
    inner->ClearSelection();
  }
  AfterTextChange();
}

void TlxCustomMemo::CutToClipboard() {
  IlxInnerMemo* inner = GetInnerMemo();
  if (inner == nullptr || GetSelLength() == 0)
    return;
  // Copying must come first, since ClearSelection removes the text. If editing may not start, the
  // text stays and the cut ends as a copy.
  inner->CopyToClipboard();
  ClearSelection();
}

void TlxCustomMemo::SetSelText(const std::string& text) {
  IlxInnerMemo* inner = GetInnerMemo();
  if (inner == nullptr)
    return;
  const bool focused = IsFocusWithin();
  std::string fitting = text;
  // The length limit is applied only with focus; without it the text goes in whole.
  if (focused) {
    std::optional<std::string> fitted = lxFitMemoInsertion(GetSelStart(), text, ActiveProperties()->MaxLength());
    // This comes before TryStartEditing, so a text with no room does not start an edit.
    if (!fitted)
      return;
    fitting = std::move(*fitted);
  }
  // Text that comes from the interface counts as the user's even without focus, and then needs
  // leave to edit as well.
  const bool by_user = focused || TextFromInterface();
  if (by_user && !TryStartEditing())
    return;
  const bool was = IsUserChange();
  SetUserChange(by_user);
  TScopeExit restore([this, was] { SetUserChange(was); });
  inner->SetSelText(fitting);
  AfterTextChange();
}

// --- properties ---------------------------------------------------------------------------

void TlxCustomMemo::PropertiesChanged(TlxCustomEditProperties* properties) {
  // Without a usable inner control nothing is passed on, not even to the base.
  if (IsInnerControlUnavailable())
    return;
  IlxInnerMemo* inner = GetInnerMemo();
  const TlxCustomMemoProperties* memo_properties = ActiveMemoProperties();
  if (inner != nullptr) {
    // Both windows are rebuilt for a new bar setting: CreateParams of the editor reads it, and the
    // inner control must hold it before its own window is made again.
    if (inner->GetScrollBars() != memo_properties->ScrollBars()) {
      scroll_bars_in_use_ = true;
      SyncScrollBarControls();
      inner->SetScrollBars(memo_properties->ScrollBars());
      if (HandleAllocated())
        RecreateWnd();
      // Asked only now, because destroying a parent window also destroys its child windows.
      if (inner->GetControl()->HandleAllocated())
        inner->GetControl()->RecreateWnd();
    }
    inner->SetWantReturns(memo_properties->WantReturns());
    inner->SetWantTabs(memo_properties->WantTabs());
    inner->SetWordWrap(memo_properties->WordWrap());
  }
  // The base comes last, so the inner control already has its memo settings when the base reacts.
  TlxCustomTextEdit::PropertiesChanged(properties);
}

void TlxCustomMemo::InnerEditChanged(TObject* sender) {
  TAliveToken alive = AliveToken();
  TlxCustomTextEdit::InnerEditChanged(sender);
  if (alive.Alive() && !IsBeingDestroyed())
    RequestScrollBarsSync();
}

void TlxCustomMemo::RaiseOnEditValueChanged() {
  // The notice is dropped and not kept for later; UnlockChangeEventsDroppingEditValueChanged
  // raises this flag around its unlock.
  if (dropping_edit_value_changed_)
    return;
  TlxCustomTextEdit::RaiseOnEditValueChanged();
}

void TlxCustomMemo::UnlockChangeEventsDroppingEditValueChanged() {
  // The pending events are raised inside the unlock call, so the flag has to stand for exactly
  // that long.
  TStateScope<bool> dropping(dropping_edit_value_changed_, true);
  LockChangeEvents(false);
}

// --- placement and scroll bars ------------------------------------------------------------

void TlxCustomMemo::AdjustInnerControlBounds() {
  IlxInnerMemo* inner = GetInnerMemo();
  // Setting the bounds can lead back here through the resulting notifications; the guard ends that
  // loop.
  if (inner == nullptr || bounds_guard_)
    return;
  TStateScope<bool> guard(bounds_guard_, true);
  // The control is made larger than the client rect by its border: a client rect of (3, 3, 180,
  // 80) gives (1, 1, 182, 82). ApplyInnerControlRegion then hides the surplus.
  const TRect wanted = GetViewInfo().ClientRect.Inflate(kInnerBorder, kInnerBorder);
  TWinControl* control = inner->GetControl();
  if (control->BoundsRect() != wanted)
    control->SetBounds(wanted.Left, wanted.Top, wanted.Width(), wanted.Height());
  // Done even when the bounds stay the same, because a newly created window has no region yet.
  ApplyInnerControlRegion();
}

void TlxCustomMemo::ApplyInnerControlRegion() {
  IlxInnerMemo* inner = GetInnerMemo();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  TWinControl* control = inner->GetControl();
  // The part of the control inside the client rect, in its window's
  // coordinates: the border lies outside.
  const TRect client = GetViewInfo().ClientRect;
  // A client rect of (3, 3, 180, 80) in a control at (1, 1) becomes (2, 2, 179, 79).
  const TRect visible = client.Intersect(control->BoundsRect()).Offset(-control->Left(), -control->Top());
  HRGN region = CreateRectRgn(visible.Left, visible.Top, visible.Right, visible.Bottom);
  // The system owns the region from here on.
  if (SetWindowRgn(control->Handle(), region, TRUE) == 0)
    DeleteObject(region);
}

void TlxCustomMemo::CreateParams(TCreateParams& params) {
  TlxCustomTextEdit::CreateParams(params);
  const TlxCustomMemoProperties* properties = ActiveMemoProperties();
  // With this class style Windows repaints the whole window on each height change. The redraw on
  // width changes is dropped only where width cannot move line breaks: with a horizontal bar or
  // without word wrap.
  params.WindowClass.style &= ~static_cast<UINT>(CS_VREDRAW);
  if (IsHorizontalBar(properties->ScrollBars()) || !properties->WordWrap())
    params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW);
}

bool TlxCustomMemo::HasScrollBars() {
  // PropertiesChanged raises the in-use flag once the bar setting differs from the inner
  // control's. Properties must be tested for null before the active properties are read.
  return scroll_bars_in_use_ && Properties() != nullptr && !IsBeingDestroyed() &&
         ActiveMemoProperties()->ScrollBars() != ssNone;
}

// The position is both input and result: it carries the requested place in and the place the inner
// window really reached out.
void TlxCustomMemo::ScrollContent(TScrollBarKind kind, TScrollCode code, int32_t& position) {
  IlxInnerMemo* inner = GetInnerMemo();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  const HWND window = inner->GetControl()->Handle();
  // The scroll messages carry the code in the low word and the position in the high word, so
  // TScrollCode has to match the system's codes.
  const auto request = static_cast<WPARAM>(MAKEWPARAM(code, static_cast<uint16_t>(position)));
  if (kind == sbHorizontal) {
    const HWND bar = HScrollBar() != nullptr && HScrollBar()->HandleAllocated() ? HScrollBar()->Handle() : nullptr;
    inner->CallDefWndProc(WM_HSCROLL, request, reinterpret_cast<LPARAM>(bar));
    position = GetScrollPos(window, SB_HORZ);
  } else {
    // Single line steps are sent as a scroll by -1 or 1 lines; the other codes go through the
    // scroll message.
    if (code == scLineUp || code == scLineDown) {
      SendMessageW(window, EM_LINESCROLL, 0, code == scLineUp ? -1 : 1);
    } else {
      const HWND bar = VScrollBar() != nullptr && VScrollBar()->HandleAllocated() ? VScrollBar()->Handle() : nullptr;
      inner->CallDefWndProc(WM_VSCROLL, request, reinterpret_cast<LPARAM>(bar));
    }
    position = GetScrollPos(window, SB_VERT);
  }
  // Dragging can report the same place repeatedly, so the repaint and the spell checker notice
  // wait for a real move.
  if (code == scTrack && position != last_scroll_position_) {
    NotifySpellCheckerLayoutChanged();
    inner->GetControl()->Invalidate();
  }
  last_scroll_position_ = position;
  SyncScrollBarsWithInnerControl(false);
}

// --- messages and loading -----------------------------------------------------------------

void TlxCustomMemo::WndProc(TMessage& message) {
  TAliveToken alive = AliveToken();
  TlxCustomTextEdit::WndProc(message);
  if (!alive.Alive() || IsBeingDestroyed())
    return;
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE:
    case CM_WININICHANGE:
      RequestScrollBarsSync();
      return;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
      SyncScrollBarsWithInnerControl(false);
      return;
    case WM_COMMAND: {
      IlxInnerMemo* inner = GetInnerMemo();
      const TCommandMessage command(message);
      // An EDIT control reports its own scrolling to its parent with these two notifications; the
      // editor's bars then follow.
      if (inner != nullptr && inner->GetControl()->HandleAllocated() && command.IsFrom(inner->GetControl()->Handle()) &&
          (command.NotifyCode() == EN_HSCROLL || command.NotifyCode() == EN_VSCROLL))
        SyncScrollBarsWithInnerControl(false);
      return;
    }
    default:
      return;
  }
}

void TlxCustomMemo::Loaded() {
  // The loaded lines are the value; the base's display refresh would
  // otherwise replace them with the empty value.
  std::string loaded_text;
  IlxInnerMemo* inner = GetInnerMemo();
  const bool has_lines = inner != nullptr && inner->GetLines().Count() >= 1;
  if (has_lines)
    loaded_text = inner->GetControl()->Text();
  TlxCustomTextEdit::Loaded();
  // Without loaded lines, what the base has set up stays in force.
  if (!has_lines || IsBeingDestroyed())
    return;
  Variant value;
  ConvertDisplayToEditValue(Variant(loaded_text), value, IsFocusedForFormatting());
  LockChangeEvents(true);
  // Ends the lock even if SetEditValue throws.
  TScopeExit unlock([this] { LockChangeEvents(false, false); });
  SetEditValue(value);
}

void TlxCustomMemo::DefineProperties(TFiler& filer) {
  TlxCustomTextEdit::DefineProperties(filer);
  IlxInnerMemo* inner = GetInnerMemo();
  if (inner == nullptr)
    return;
  TWinControl* control = inner->GetControl();
  // Both lambdas hold the bare control pointer, so the filer must use them while the inner control
  // exists. The lines are written only if there is text.
  filer.DefineProperty(
      "Lines",
      [control](TReader& reader) {
        std::string text;
        reader.ReadListBegin();
        // The break goes between items, not after the last: "a" and "b" give "a\r\nb". The control
        // gets the joined text in one step.
        for (bool first = true; !reader.EndOfList(); first = false)
          text += (first ? "" : "\r\n") + reader.ReadString();
        reader.ReadListEnd();
        control->SetText(text);
      },
      [control](TWriter& writer) {
        const std::string text = control->Text();
        writer.WriteListBegin();
        size_t start = 0;
        // The start may equal the size, so that a trailing break yields a last empty line: "a\r\n"
        // is written as "a" and "", which reads back as the same text.
        while (start <= text.size()) {
          size_t end = text.find_first_of("\r\n", start);
          if (end == std::string::npos)
            end = text.size();
          writer.WriteString(text.substr(start, end - start));
          if (end == text.size())
            break;
          // CR LF is one break, as are a lone CR and a lone LF.
          start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        writer.WriteListEnd();
      },
      !control->Text().empty());
}

// --- the leaf class --------------------------------------------------------------------------

void TlxMemo::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxMemo>();
  p.Persistent("Properties", TlxMemoProperties::kClass, &TlxMemo::GetProperties);
  PublishImeMembers(properties);
}
