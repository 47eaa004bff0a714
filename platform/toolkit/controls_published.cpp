// The published properties of the toolkit's controls: what a form
// description stores of them. Bounds have no default (they are what the
// form looks like); colour and font are stored only when not taken from
// the parent; a caption or text is stored by the classes that show one.

#include <string>

#include "platform/rtl/property.h"
#include "platform/rtl/strings.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/picture.h"
#include "platform/toolkit/progress_bar.h"
#include "platform/toolkit/published_bevels.h"
#include "platform/toolkit/published_ctl3d.h"
#include "platform/toolkit/speed_button.h"

namespace {

const std::vector<std::string> kAlignNames{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
// The check box and the radio button publish the same two names for Alignment, so an edit here
// reaches both.
const std::vector<std::string> kLeftRightNames{"taLeftOfText", "taRightOfText"};
const std::vector<std::string> kCharCaseNames{"ecNormal", "ecUpperCase", "ecLowerCase"};

// Caption and Text read the window's text, which only a non-const
// control can do.
template <class T>
void PublishCaption(TTypedPropertyBuilder<T>& p, const char* name = "Caption") {
  // TEdit and TComboBox pass "Text" as the name, so one pair of accessors serves both spellings.
  // In TControl, Caption and Text come from the same GetText, and SetCaption is SetText.
  p.String(
      name, [](const T& control) { return const_cast<T&>(control).Caption(); },
      [](T& control, const std::string& text) { control.SetCaption(text); });
}

// Publishes Color with the default of the class and a rule on top of it: while the control follows
// its parent, the colour is not stored, whatever it is. A panel with ParentColor true and a red
// colour therefore leaves Color out; with ParentColor false the red is written. The rule is
// attached to the property that Integer returns, so it has to be set in the same statement or
// through a kept reference.
template <class T>
void PublishColorDefault(TTypedPropertyBuilder<T>& p, TColor default_color) {
  p.Integer("Color", &T::Color, &T::SetColor, default_color).Stored = [](const TPersistent& self) {
    return !static_cast<const T&>(self).ParentColor();
  };
}

// For the classes that take their parent's colour unless told otherwise.
template <class T>
void PublishParentColorByDefault(TTypedPropertyBuilder<T>& p) {
  // TControl publishes this property with the default false; only the default differs here. The
  // callers put it before PublishColorDefault, because reading a colour switches ParentColor off
  // and a ParentColor read afterwards would undo that.
  p.Boolean("ParentColor", &T::ParentColor, &T::SetParentColor, true);
}

// There is a getter but no setter: the getter hands out the address of the control's own list, so
// the strings are read straight into the live object. The const_cast is needed because Items can
// only be called on a non-const control.
template <class T>
void PublishItems(TTypedPropertyBuilder<T>& p) {
  p.Persistent("Items", TStrings::kClass, [](const T& control) { return &const_cast<T&>(control).Items(); });
}

}  // namespace

// The defaults given here repeat the initial values of the fields in control.h: alNone, crDefault,
// dkDrag, dmManual, enabled, visible, clWindow, ParentColor false, ParentFont true, ShowHint
// false. A value equal to its default is left out of a description and comes back only because the
// constructor sets it, so the two places have to change together. A class further down that names
// one of these properties again does so to give it another default or another storing rule.
void TControl::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TControl>();
  p.Enumeration("Align", &TControl::Align, &TControl::SetAlign, kAlignNames, std::optional<TAlign>(alNone));
  // Stands after Align, so that anchors given in a description are set last and win over those the
  // alignment implies. The mask keeps the four bits that the four names cover: 0x13 is taken as
  // 0x3.
  p.SetOf(
       "Anchors", [](const TControl& control) { return control.Anchors().Bits(); },
       [](TControl& control, uint32_t bits) { control.SetAnchors(TAnchors::FromBits(bits & 0xF)); },
       {"akLeft", "akTop", "akRight", "akBottom"})
      .Stored = [](const TPersistent& self) {
    // Reading the alignment puts back the anchors it implies.
    const auto& control = static_cast<const TControl&>(self);
    // With alNone the implied anchors are left and top, so a control that has just these stores
    // nothing. Add akRight and the sets differ, so Anchors is written.
    return control.Anchors() != AnchorsOfAlign(control.Align());
  };
  // Each of the four setters calls SetBounds with the other three values as they are at that
  // moment. A plain control starting from zeros and reading 10, 20, 100 and 30 passes through (10,
  // 0, 0, 0), (10, 20, 0, 0) and (10, 20, 100, 0) before it reaches its final bounds, so SetBounds
  // and its overrides must cope with empty sizes.
  p.Integer("Left", &TControl::Left, &TControl::SetLeft);
  p.Integer("Top", &TControl::Top, &TControl::SetTop);
  p.Integer("Width", &TControl::Width, &TControl::SetWidth);
  p.Integer("Height", &TControl::Height, &TControl::SetHeight);
  p.Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault);
  p.Enumeration("DragKind", &TControl::DragKind, &TControl::SetDragKind, {"dkDrag", "dkDock"},
                std::optional<TDragKind>(dkDrag));
  p.Enumeration("DragMode", &TControl::DragMode, &TControl::SetDragMode, {"dmManual", "dmAutomatic"},
                std::optional<TDragMode>(dmManual));
  p.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
  // Before Color and Font: reading those switches the parent's off.
  p.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
  // TForm, TPanel, TLabel and the button classes publish Color again with clBtnFace; the edit, the
  // list box and the combo box keep this default.
  PublishColorDefault(p, clWindow);
  p.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
  // The control's own TFont is handed out and filled in place, so there is no setter. Storing
  // depends on ParentFont alone: a font that happens to equal the parent's is still written when
  // ParentFont is false.
  p.Persistent("Font", TFont::kClass, [](const TControl& control) {
     return &const_cast<TControl&>(control).Font();
   }).Stored = [](const TPersistent& self) { return !static_cast<const TControl&>(self).ParentFont(); };
  p.String("Hint", &TControl::Hint, &TControl::SetHint);
  p.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
  // The type is as wide as the field: any component may act as the context menu, so no menu class
  // is needed here.
  p.Reference<TComponent>("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  p.Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true);
  // Events are given as pointers to the public members themselves. There are no accessors, so
  // attaching a handler runs no code of the control.
  p.Event("OnClick", &TControl::OnClick);
  p.Event("OnDblClick", &TControl::OnDblClick);
  p.Event("OnMouseDown", &TControl::OnMouseDown);
  p.Event("OnMouseMove", &TControl::OnMouseMove);
  p.Event("OnMouseUp", &TControl::OnMouseUp);
  p.Event("OnMouseEnter", &TControl::OnMouseEnter);
  p.Event("OnMouseLeave", &TControl::OnMouseLeave);
  p.Event("OnResize", &TControl::OnResize);
  p.Event("OnContextPopup", &TControl::OnContextPopup);
  p.Event("OnDragDrop", &TControl::OnDragDrop);
  p.Event("OnDragOver", &TControl::OnDragOver);
  p.Event("OnEndDrag", &TControl::OnEndDrag);
  p.Event("OnStartDrag", &TControl::OnStartDrag);
  p.Event("OnMouseWheel", &TControl::OnMouseWheel);
  p.Event("OnMouseWheelDown", &TControl::OnMouseWheelDown);
  p.Event("OnMouseWheelUp", &TControl::OnMouseWheelUp);
}

void TWinControl::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TWinControl>();
  p.Integer("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, 0);
  // -1 outside a parent; read back once all siblings are there (Loaded).
  p.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1);
  // TButton, TCheckBox, TRadioButton, TComboBox, TEdit and TListBox publish TabStop again with
  // true; a panel or a progress bar keeps false.
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false);
  // Focus and keyboard events start at this class, because a control without a window cannot take
  // the focus.
  p.Event("OnEnter", &TWinControl::OnEnter);
  p.Event("OnExit", &TWinControl::OnExit);
  p.Event("OnKeyDown", &TWinControl::OnKeyDown);
  p.Event("OnKeyPress", &TWinControl::OnKeyPress);
  p.Event("OnKeyUp", &TWinControl::OnKeyUp);
}

void TForm::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TForm>();
  PublishCaption(p);
  PublishColorDefault(p, clBtnFace);
  p.Enumeration("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle,
                {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
                std::optional<TFormBorderStyle>(bsSizeable));
  // The default holds three of the four icons. A form that also has biHelp, or lacks one of the
  // three, differs from it and stores the whole set. The mask 0xF drops any bits beyond the four
  // names.
  p.SetOf(
      "BorderIcons", [](const TForm& form) { return form.BorderIcons().Bits(); },
      [](TForm& form, uint32_t bits) { form.SetBorderIcons(TBorderIcons::FromBits(bits & 0xF)); },
      {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"},
      TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits());
  p.Enumeration("Position", &TForm::Position, &TForm::SetPosition,
                {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                 "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"},
                std::optional<TPosition>(poDesigned));
  p.Boolean("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview, false);
  // A form has no parent to follow: its own value, set by default.
  p.Boolean("Ctl3D", &TForm::Ctl3D, &TForm::SetCtl3D, true);
  // A form stores its client area, which is what its controls are laid
  // out in; the outer size follows from the frame of the system it runs
  // on. A description may still give the outer size, which reads as ever.
  const auto not_stored = [](const TPersistent&) { return false; };
  // Publishes the two sizes again with a rule that is never true. The setters stay in place, which
  // is what lets a description that gives the outer size still be read.
  p.Integer("Width", &TForm::Width, &TForm::SetWidth).Stored = not_stored;
  p.Integer("Height", &TForm::Height, &TForm::SetHeight).Stored = not_stored;
  // Reading goes to SetLoadedClientWidth and not to SetClientWidth, which would call SetClientSize
  // at once with the current client height, before the stored height has been read.
  p.Integer(
      "ClientWidth", [](const TForm& form) { return const_cast<TForm&>(form).ClientWidth(); },
      &TForm::SetLoadedClientWidth);
  p.Integer(
      "ClientHeight", [](const TForm& form) { return const_cast<TForm&>(form).ClientHeight(); },
      &TForm::SetLoadedClientHeight);
  // FormMenu and SetFormMenu are free functions, so two lambdas give them the shape of a getter
  // and a setter.
  p.Reference<TMainMenu>(
      "Menu", [](const TForm& form) { return FormMenu(form); },
      [](TForm& form, TMainMenu* menu) { SetFormMenu(form, menu); });
  p.Event("OnCreate", &TForm::OnCreate);
  p.Event("OnDestroy", &TForm::OnDestroy);
  p.Event("OnShow", &TForm::OnShow);
  p.Event("OnClose", &TForm::OnClose);
}

void TPanel::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TPanel>();
  PublishCtl3D(p);
  PublishCaption(p);
  PublishColorDefault(p, clBtnFace);
  // TLabel takes its names from the same AlignmentNames but has another default: a centred panel
  // stores nothing, while a centred label stores taCenter.
  p.Enumeration("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, AlignmentNames(),
                std::optional<TAlignment>(taCenter));
  // One list serves both bevels, but their defaults differ. A panel with both set to bvNone leaves
  // BevelInner out and writes BevelOuter, whose default is bvRaised.
  const std::vector<std::string>& bevels = BevelCutNames();
  p.Enumeration("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, bevels, std::optional<TBevelCut>(bvNone));
  p.Enumeration("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, bevels, std::optional<TBevelCut>(bvRaised));
  p.Integer("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1);
}

void TLabel::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TLabel>();
  PublishCaption(p);
  PublishParentColorByDefault(p);
  PublishColorDefault(p, clBtnFace);
  p.Enumeration("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, AlignmentNames(),
                std::optional<TAlignment>(taLeftJustify));
  p.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true);
  // Narrowed to TWinControl, since only a control with a window can receive the focus.
  p.Reference<TWinControl>("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
  p.Enumeration("Layout", &TLabel::Layout, &TLabel::SetLayout, {"tlTop", "tlCenter", "tlBottom"},
                std::optional<TTextLayout>(tlTop));
  p.Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true);
  p.Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false);
  p.Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
}

void TButton::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TButton>();
  PublishCaption(p);
  PublishParentColorByDefault(p);
  PublishColorDefault(p, clBtnFace);
  p.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
  p.Boolean("Default", &TButton::Default, &TButton::SetDefault, false);
  p.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0);
  p.Boolean("TabStop", &TButton::TabStop, &TButton::SetTabStop, true);
  p.Boolean("WordWrap", &TButton::WordWrap, &TButton::SetWordWrap, false);
}

void TCheckBox::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TCheckBox>();
  PublishCtl3D(p);
  PublishCaption(p);
  PublishParentColorByDefault(p);
  PublishColorDefault(p, clBtnFace);
  p.Enumeration("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, kLeftRightNames,
                std::optional<TLeftRight>(taRightOfText));
  p.Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false);
  // A Boolean could not keep cbGrayed, so the state is published as an enumeration. It follows
  // AllowGrayed, so the permission is already set when a grayed state is read.
  p.Enumeration("State", &TCheckBox::State, &TCheckBox::SetState, {"cbUnchecked", "cbChecked", "cbGrayed"},
                std::optional<TCheckBoxState>(cbUnchecked));
  p.Boolean("TabStop", &TCheckBox::TabStop, &TCheckBox::SetTabStop, true);
}

void TRadioButton::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TRadioButton>();
  PublishCtl3D(p);
  PublishCaption(p);
  PublishParentColorByDefault(p);
  PublishColorDefault(p, clBtnFace);
  p.Enumeration("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, kLeftRightNames,
                std::optional<TLeftRight>(taRightOfText));
  // Two states are enough here, so a Boolean does where the check box needs its State.
  p.Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
  p.Boolean("TabStop", &TRadioButton::TabStop, &TRadioButton::SetTabStop, true);
}

void TComboBox::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TComboBox>();
  PublishCtl3D(p);
  // The style first: it decides whether the text is free or an item's.
  p.Enumeration("Style", &TComboBox::Style, &TComboBox::SetStyle,
                {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"},
                std::optional<TComboBoxStyle>(csDropDown));
  p.Enumeration("CharCase", &TComboBox::CharCase, &TComboBox::SetCharCase, kCharCaseNames,
                std::optional<TEditCharCase>(ecNormal));
  p.Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8);
  p.Integer("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength, 0);
  p.Boolean("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, false);
  p.Boolean("TabStop", &TComboBox::TabStop, &TComboBox::SetTabStop, true);
  // Items come after Style and Sorted, so the list is filled with both already in force.
  PublishItems(p);
  // Text has to follow Items: in a style where the text is an item's, there is nothing to match it
  // with until the list is filled.
  PublishCaption(p, "Text");
  p.Event("OnChange", &TComboBox::OnChange);
  p.Event("OnSelect", &TComboBox::OnSelect);
}

void TEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TEdit>();
  PublishCtl3D(p);
  p.Enumeration("CharCase", &TEdit::CharCase, &TEdit::SetCharCase, kCharCaseNames,
                std::optional<TEditCharCase>(ecNormal));
  p.Integer("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0);
  p.Boolean("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, false);
  p.Boolean("TabStop", &TEdit::TabStop, &TEdit::SetTabStop, true);
  // Last of the values, so the letter case, the length limit and the read-only flag are already
  // set when the text arrives.
  PublishCaption(p, "Text");
  p.Event("OnChange", &TEdit::OnChange);
}

void TListBox::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TListBox>();
  PublishCtl3D(p);
  p.Enumeration("Style", &TListBox::Style, &TListBox::SetStyle,
                {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"},
                std::optional<TListBoxStyle>(lbStandard));
  p.Boolean("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, true);
  p.Boolean("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, false);
  p.Boolean("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false);
  p.Boolean("TabStop", &TListBox::TabStop, &TListBox::SetTabStop, true);
  // After Sorted, as in the combo box: the strings arrive in a list that already knows whether it
  // sorts.
  PublishItems(p);
}

void TProgressBar::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TProgressBar>();
  // The range before the position, which it bounds.
  p.Integer("Min", &TProgressBar::Min, &TProgressBar::SetMin, 0);
  p.Integer("Max", &TProgressBar::Max, &TProgressBar::SetMax, 100);
  // With Max 500 and Position 300 in a description, reading the position first would meet the
  // initial range of 0 to 100, in which 300 does not fit.
  p.Integer("Position", &TProgressBar::Position, &TProgressBar::SetPosition, 0);
  p.Integer("Step", &TProgressBar::Step, &TProgressBar::SetStep, 10);
  p.Enumeration("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation,
                {"pbHorizontal", "pbVertical"}, std::optional<TProgressBarOrientation>(pbHorizontal));
  p.Boolean("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth, false);
}

void TImage::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TImage>();
  p.Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false);
  p.Boolean("Center", &TImage::Center, &TImage::SetCenter, false);
  // The picture is filled in place like the font of TControl, through the address of the image's
  // own object. AutoSize and Center are read before it; Proportional, Stretch and Transparent
  // follow, so their setters can run with a picture already loaded.
  p.Persistent("Picture", TPicture::kClass, [](const TImage& image) { return &const_cast<TImage&>(image).Picture(); });
  p.Boolean("Proportional", &TImage::Proportional, &TImage::SetProportional, false);
  p.Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch, false);
  p.Boolean("Transparent", &TImage::Transparent, &TImage::SetTransparent, false);
}

void TSpeedButton::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TSpeedButton>();
  PublishCaption(p);
  PublishParentColorByDefault(p);
  PublishColorDefault(p, clBtnFace);
  p.Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false);
  p.Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0);
  // Read after AllowAllUp and GroupIndex, so the button's group is known by the time it is set
  // down.
  p.Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false);
  p.Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false);
  // The button's own bitmap is handed out for reading in place. Layout, NumGlyphs and Spacing come
  // later, so their setters must accept a button whose glyph is already there.
  p.Persistent("Glyph", TBitmap::kClass,
               [](const TSpeedButton& button) { return &const_cast<TSpeedButton&>(button).Glyph(); });
  p.Enumeration("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout,
                {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"},
                std::optional<TButtonLayout>(blGlyphLeft));
  p.Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1);
  p.Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4);
}
