/*
 * Asks for the name of a saved file selection in a modal window. AskSelectionName creates the
 * form, prepares it with SetMode, shows it, and reads the accepted name before freeing it. SetMode
 * must run before the window is shown: it fills both the combo box and the copy of the stored
 * selections that the OK handler checks a new name against.
 */
#include "app/name_dialog_win.h"

#include "app/file_selections.h"
#include "app/form_description.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/message_dialog.h"
#include "platform/toolkit/speed_button.h"

void TfmSpeichernLaden::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TfmSpeichernLaden>();
  p.Method("FormCreate", &TfmSpeichernLaden::FormCreate);
  p.Method("sbOKClick", &TfmSpeichernLaden::sbOKClick);
  p.Method("sbCancelClick", &TfmSpeichernLaden::sbCancelClick);
}

TfmSpeichernLaden::TfmSpeichernLaden(TComponent* owner) : TForm(owner) {
  RegisterStreamableClasses({&TLabel::kClass, &TComboBox::kClass, &TSpeedButton::kClass});
  ReadFormDescription(*this, NameDialogFormDescription());
  laName = &ComponentNamed<TLabel>(*this, "laName");
  cbName = &ComponentNamed<TComboBox>(*this, "cbName");
  sbOK = &ComponentNamed<TSpeedButton>(*this, "sbOK");
  sbCancel = &ComponentNamed<TSpeedButton>(*this, "sbCancel");
}

void TfmSpeichernLaden::FormCreate(TObject*) { selected_name_.clear(); }

// Any mode other than "SAVE" and "DELETE" is treated as loading. Only csDropDown lets the user
// type; csDropDownList restricts the choice to stored names.
void TfmSpeichernLaden::SetMode(const std::string& mode) {
  mode_ = mode;
  if (mode == "SAVE") {
    SetCaption("Speichern unter...");
    sbOK->SetCaption("Speichern");
    cbName->SetStyle(csDropDown);
  } else if (mode == "DELETE") {
    SetCaption("Löschen Auswahl...");
    sbOK->SetCaption("Löschen");
    cbName->SetStyle(csDropDownList);
  } else {
    SetCaption("Laden...");
    sbOK->SetCaption("Laden");
    cbName->SetStyle(csDropDownList);
  }
  cbName->SetText("");
  cbName->Items().Clear();
  stored_ = SavedSelections();
  for (const SavedSelection& entry : stored_)
    cbName->Items().Add(entry.name);
}

void TfmSpeichernLaden::sbOKClick(TObject*) {
  const std::string name(TrimBlanks(cbName->Text()));
  // Only saving may bring a new name; loading and deleting pick a stored
  // one, which is taken as it stands.
  const std::string problem = mode_ == "SAVE" ? SelectionSaveProblem(name, stored_)
                              : name.empty()  ? kNoSelectionNameMessage
                                              : "";
  // Returning without a modal result keeps the dialog open for another try. A name of blanks only
  // is empty after trimming.
  if (!problem.empty()) {
    MessageDlg(problem, mtError, {mbOK}, 0);
    return;
  }
  selected_name_ = name;
  SetModalResult(mrOk);
}

void TfmSpeichernLaden::sbCancelClick(TObject*) { SetModalResult(mrCancel); }

std::string AskSelectionName(const std::string& mode) {
  TfmSpeichernLaden* dialog = nullptr;
  Application->CreateForm(dialog);
  // Frees the form on every way out, exceptions included. The returned name is copied before this
  // destructor runs.
  struct FreeOnExit {
    TfmSpeichernLaden* form;
    ~FreeOnExit() { form->Free(); }
  } free_on_exit{dialog};
  dialog->SetMode(mode);
  if (dialog->ShowModal() != mrOk)
    return {};
  return dialog->SelectedName();
}
