#include "app/name_dialog_win.h"

#include "app/file_selections.h"
#include "app/form_description.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/message_dialog.h"
#include "platform/toolkit/speed_button.h"

namespace {

constexpr int32_t kGlyphSize = 16;

// The buttons' glyphs, drawn here rather than shipped as pictures: two
// images side by side, the mark in its colour and in grey for a disabled
// button, on fuchsia that the button shows see-through.
template <typename DrawMark>
void SetTwoImageGlyph(TSpeedButton& button, TColor color, DrawMark draw_mark) {
  TBitmap glyph(2 * kGlyphSize, kGlyphSize);
  TCanvas& canvas = glyph.Canvas();
  canvas.Brush().SetColor(clFuchsia);
  canvas.FillRect(TRect(0, 0, 2 * kGlyphSize, kGlyphSize));
  canvas.Pen().SetWidth(2);
  canvas.Pen().SetColor(color);
  draw_mark(canvas, 0);
  canvas.Pen().SetColor(clGray);
  draw_mark(canvas, kGlyphSize);
  button.SetGlyph(glyph);
  button.SetNumGlyphs(2);
}

void DrawCheckMark(TCanvas& canvas, int32_t left) {
  canvas.Polyline({TPoint(left + 3, 8), TPoint(left + 6, 11), TPoint(left + 12, 4)});
}

void DrawCross(TCanvas& canvas, int32_t left) {
  canvas.MoveTo(left + 4, 4);
  canvas.LineTo(left + 12, 12);
  canvas.MoveTo(left + 12, 4);
  canvas.LineTo(left + 4, 12);
}

}  // namespace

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
  // The glyphs are drawn, not stored.
  SetTwoImageGlyph(*sbOK, clGreen, DrawCheckMark);
  SetTwoImageGlyph(*sbCancel, clMaroon, DrawCross);
}

void TfmSpeichernLaden::FormCreate(TObject*) { selected_name_.clear(); }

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
  struct FreeOnExit {
    TfmSpeichernLaden* form;
    ~FreeOnExit() { form->Free(); }
  } free_on_exit{dialog};
  dialog->SetMode(mode);
  if (dialog->ShowModal() != mrOk)
    return {};
  return dialog->SelectedName();
}
