/*
 * Builds a modal form around a filter control and runs it. lxRunFilterBuilderDialog creates both,
 * passes the control to the form through InitDialog, then sets look, font, link, colours and
 * events before it shows the form. The buttons lead to the Ac methods, which apply, load or save
 * through RunGuarded, so a toolkit exception is reported and the dialog stays usable. FormClose
 * puts the bounds into a record shared by the whole process, and RestoreRememberedBounds reads
 * them at the next opening.
 */
#include "editors/kinds/filter/filter_control_dialog_win.h"

#include <memory>

#include "editors/core/filter_control_strings.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "editors/kinds/filter/filter_painter_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/format.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/file_dialogs.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/screen.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/system/control_unit_win.h"

namespace {

// The smallest size, in pixels, to which the user can drag the whole window, frame included.
// WndProc hands both values to Windows.
constexpr int32_t kMinWidth = 560;
constexpr int32_t kMinHeight = 165;

// The owner frees the button, so callers keep a plain pointer and must not delete it.
TlxButton* MakeButton(TWinControl& parent, TComponent& owner, int32_t left, int32_t tab_order) {
  auto* button = new TlxButton(&owner);
  button->SetParent(&parent);
  button->SetBounds(left, 8, 100, 23);
  button->SetTabOrder(tab_order);
  return button;
}

TPanel* MakePanel(TWinControl& parent, TComponent& owner, TAlign align, int32_t width, int32_t height) {
  auto* panel = new TPanel(&owner);
  panel->SetParent(&parent);
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(0, 0, width, height);
  // The alignment decides the place and one dimension. Of the bounds set before, the height counts
  // for a bottom panel and the width for a right one.
  panel->SetAlign(align);
  return panel;
}

}  // namespace

// One record serves all dialogs of the process. It is created at the first call and lasts until
// the program ends, so the bounds do not outlive a run.
TlxFilterControlDialogBounds& lxFilterControlDialogBounds() {
  static TlxFilterControlDialogBounds bounds;
  return bounds;
}

TfmFilterControlDialog::TfmFilterControlDialog(TComponent* owner) : TForm(owner) { BuildControls(); }

TfmFilterControlDialog::~TfmFilterControlDialog() {
  // The control was created without an owner, so the form's component ownership does not cover it.
  // It goes before the base destructor takes the form apart.
  delete filter_control_;
  filter_control_ = nullptr;
}

void TfmFilterControlDialog::BuildControls() {
  SetBorderIcons({biSystemMenu});
  // Lets the form see keys before the focused control does, on which FormKeyDown and FormKeyPress
  // rely for Escape.
  SetKeyPreview(true);
  SetPosition(poDefault);
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetClientSize(552, 316);
  pnl_bottom_ = MakePanel(*this, *this, alBottom, 552, 38);
  bt_open_ = MakeButton(*pnl_bottom_, *this, 6, 0);
  bt_open_->SetHint("Open|Opens an existing filter");
  bt_save_ = MakeButton(*pnl_bottom_, *this, 112, 1);
  bt_save_->SetHint("Save As|Saves the active filter with a new name");
  // 318 holds three buttons of 100 at 0, 106 and 212, plus a margin of 6. Aligned right, the group
  // stays at the right edge when the form is resized.
  pnl_bottom_right_ = MakePanel(*pnl_bottom_, *this, alRight, 318, 38);
  bt_ok_ = MakeButton(*pnl_bottom_right_, *this, 0, 0);
  bt_ok_->SetModalResult(mrOk);
  bt_cancel_ = MakeButton(*pnl_bottom_right_, *this, 106, 1);
  bt_cancel_->SetModalResult(mrCancel);
  bt_cancel_->SetCancel(true);
  bt_apply_ = MakeButton(*pnl_bottom_right_, *this, 212, 2);
  open_dialog_ = new TOpenDialog(this);
  save_dialog_ = new TSaveDialog(this);
  save_dialog_->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});
  bt_open_->OnClick = [this](TObject*) { AcOpenExecute(); };
  bt_save_->OnClick = [this](TObject*) { AcSaveExecute(); };
  bt_ok_->OnClick = [this](TObject*) { AcOkExecute(); };
  bt_apply_->OnClick = [this](TObject*) { AcApplyExecute(); };
  OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { FormKeyDown(); };
  OnKeyPress = [this](TObject*, char16_t& key) { FormKeyPress(key); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
}

void TfmFilterControlDialog::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // Added after the base class has filled in the style, which would otherwise overwrite it.
  params.Style |= WS_POPUP;
}

void TfmFilterControlDialog::WndProc(TMessage& message) {
  // The base class handles the message first, so the limits written below are the ones Windows
  // gets.
  TForm::WndProc(message);
  if (message.Msg != WM_GETMINMAXINFO)
    return;
  MINMAXINFO& info = TGetMinMaxInfoMessage(message).Info();
  info.ptMinTrackSize.x = kMinWidth;
  info.ptMinTrackSize.y = kMinHeight;
}

void TfmFilterControlDialog::InitDialog(TlxCustomFilterControl* filter_control, const std::string& initial_dir) {
  // From here on the form owns the control. A null control is accepted, and the handlers test for
  // it.
  filter_control_ = filter_control;
  SetFileName(lxFilterControlResString(lxSFilterControlDialogNewFile));
  const std::string default_ext = lxFilterControlResString(lxSFilterControlDialogFileExt);
  const std::string filter = lxFilterControlResString(lxSFilterControlDialogFileFilter);
  open_dialog_->SetInitialDir(initial_dir);
  open_dialog_->SetTitle(lxFilterControlResString(lxSFilterControlDialogOpenDialogCaption));
  open_dialog_->SetDefaultExt(default_ext);
  open_dialog_->SetFilter(filter);
  save_dialog_->SetInitialDir(initial_dir);
  save_dialog_->SetTitle(lxFilterControlResString(lxSFilterControlDialogSaveDialogCaption));
  save_dialog_->SetDefaultExt(default_ext);
  save_dialog_->SetFilter(filter);
  bt_save_->SetCaption(lxFilterControlResString(lxSFilterControlDialogActionSaveCaption));
  bt_open_->SetCaption(lxFilterControlResString(lxSFilterControlDialogActionOpenCaption));
  bt_apply_->SetCaption(lxFilterControlResString(lxSFilterControlDialogActionApplyCaption));
  bt_ok_->SetCaption(lxFilterControlResString(lxSFilterControlDialogActionOkCaption));
  bt_cancel_->SetCaption(lxFilterControlResString(lxSFilterControlDialogActionCancelCaption));
  if (filter_control_ != nullptr) {
    filter_control_->SetAlign(alClient);
    filter_control_->SetParent(this);
    // First in the tab order, so the form focuses it when it shows.
    filter_control_->SetTabOrder(0);
  }
  // Comes last, so that the remembered size replaces the one set in BuildControls.
  RestoreRememberedBounds();
}

void TfmFilterControlDialog::RestoreRememberedBounds() {
  const TlxFilterControlDialogBounds& remembered = lxFilterControlDialogBounds();
  // -1 in either coordinate counts as not remembered yet, and the form is centred.
  if (remembered.Left == -1 || remembered.Top == -1) {
    SetPosition(poScreenCenter);
  } else {
    // Gives up automatic placement, which would otherwise move the form away from the given bounds
    // when it shows.
    SetPosition(poDesigned);
    SetBounds(remembered.Left, remembered.Top, Width(), Height());
  }
  // Width and height are restored one by one, each call passing the other values as they are now.
  // A value still at -1 leaves the built size.
  if (remembered.Width > 0)
    SetBounds(Left(), Top(), remembered.Width, Height());
  if (remembered.Height > 0)
    SetBounds(Left(), Top(), Width(), remembered.Height);
}

void TfmFilterControlDialog::SetDialogLookAndFeel(TlxLookAndFeel& look_and_feel) {
  for (TlxButton* button : {bt_ok_, bt_cancel_, bt_apply_, bt_open_, bt_save_})
    button->LookAndFeel().SetMaster(&look_and_feel);
  if (filter_control_ != nullptr)
    filter_control_->LookAndFeel().SetMaster(&look_and_feel);
}

void TfmFilterControlDialog::SetFileName(const std::string& name) {
  save_dialog_->SetFileName(name);
  // The name "a.flt" gives a title that ends in " - [a.flt]".
  SetCaption(Format("%s - [%s]", {lxFilterControlResString(lxSFilterControlDialogCaption), name}));
}

// Only exceptions derived from Exception are caught here, others pass through to the caller.
bool TfmFilterControlDialog::RunGuarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception&) {
    // Called inside the catch block, while the exception is still the current one, since it is not
    // passed along.
    GetApplication()->HandleException(this);
    return false;
  }
  return true;
}

// Leaves the modal result alone, so the dialog stays open whether the filter was accepted or not.
void TfmFilterControlDialog::AcApplyExecute() {
  if (filter_control_ != nullptr)
    RunGuarded([this] { filter_control_->ApplyFilter(); });
}

void TfmFilterControlDialog::AcOkExecute() {
  // The button set the modal result first; a refused filter keeps the
  // dialog open with the rows as the user left them.
  if (filter_control_ != nullptr && !RunGuarded([this] { filter_control_->ApplyFilter(); }))
    SetModalResult(mrNone);
}

void TfmFilterControlDialog::AcOpenExecute() {
  open_dialog_->SetFileName("");
  if (filter_control_ == nullptr || !open_dialog_->Execute())
    return;
  const std::string file_name = open_dialog_->FileName();
  // A file that cannot be loaded leaves the caption and the proposed name for saving as they were.
  if (RunGuarded([this, &file_name] { filter_control_->LoadFromFile(file_name); }))
    SetFileName(file_name);
}

void TfmFilterControlDialog::AcSaveExecute() {
  if (filter_control_ == nullptr || !save_dialog_->Execute())
    return;
  const std::string file_name = save_dialog_->FileName();
  // After a successful save the new name appears in the caption and is proposed for the next one.
  if (RunGuarded([this, &file_name] { filter_control_->SaveToFile(file_name); }))
    SetFileName(file_name);
}

// Runs before the key press of the same key. By then Escape may already have closed the popup, so
// its state has to be noted now.
void TfmFilterControlDialog::FormKeyDown() {
  TWinControl* active = ActiveControl();
  popup_was_open_ = active != nullptr && lxControlHasOpenPopup(active);
}

void TfmFilterControlDialog::FormKeyPress(char16_t key) {
  // An Escape that was meant for an open popup does not cancel the dialog. The next one does.
  if (key == u'\x1b' && !popup_was_open_)
    SetModalResult(mrCancel);
}

// Records the bounds whichever way the dialog is closed, Cancel included.
void TfmFilterControlDialog::FormClose() {
  TlxFilterControlDialogBounds& remembered = lxFilterControlDialogBounds();
  remembered.Left = Left();
  remembered.Top = Top();
  remembered.Width = Width();
  remembered.Height = Height();
}

bool lxRunFilterBuilderDialog(const TClass& filter_control_class, TComponent* component, TlxLookAndFeel* look_and_feel,
                              TColor color, const TFont* font, const std::string& initial_dir, TNotifyEvent on_show,
                              TNotifyEvent on_apply) {
  // The static_cast below relies on this test. It comes first, so nothing has been created when it
  // throws.
  if (!filter_control_class.InheritsFrom(&TlxCustomFilterControl::kClass))
    throw EInvalidOperation(std::string(filter_control_class.ClassName()) + " is no filter control class");
  std::unique_ptr<TfmFilterControlDialog> dialog = std::make_unique<TfmFilterControlDialog>(GetApplication());
  auto* filter_control = static_cast<TlxCustomFilterControl*>(filter_control_class.CreateInstance(nullptr));
  // Holds the control until InitDialog takes it over, so an exception in between does not leak it.
  std::unique_ptr<TlxCustomFilterControl> pending(filter_control);
  filter_control->SetParent(dialog.get());
  dialog->InitDialog(pending.release(), initial_dir);
  if (look_and_feel != nullptr)
    dialog->SetDialogLookAndFeel(*look_and_feel);
  if (font != nullptr) {
    lxScaleFormToFont(dialog.get(), *font);
    // The remembered bounds were those of a scaled dialog already: scaled
    // once more, every opening with the grid's font would grow it.
    dialog->RestoreRememberedBounds();
  }
  // A control class without this interface is shown all the same, just not linked to the
  // component.
  if (auto* target = dynamic_cast<IlxFilterControlLinkTarget*>(filter_control))
    target->SetLinkComponent(component);
  if (color != clDefault)
    filter_control->SetColor(color);
  // Worked out after the look and feel and the colour are set, because it is derived from both.
  const TColor panel_color = lxFilterSkinColor(filter_control->LookAndFeel(), filter_control->Color());
  dialog->PnlBottom().SetColor(panel_color);
  dialog->PnlBottomRight().SetColor(panel_color);
  // Attached after the control is linked and coloured, so that set-up runs without the caller's
  // handlers.
  filter_control->OnApplyFilter = std::move(on_apply);
  dialog->OnShow = std::move(on_show);
  return dialog->ShowModal() == mrOk;
}

bool lxShowFilterBuilderDialog(TComponent* component, TlxLookAndFeel* look_and_feel, TColor color, const TFont* font,
                               const std::string& initial_dir, TNotifyEvent on_show, TNotifyEvent on_apply) {
  return lxRunFilterBuilderDialog(TlxFilterControl::kClass, component, look_and_feel, color, font, initial_dir,
                                  std::move(on_show), std::move(on_apply));
}
