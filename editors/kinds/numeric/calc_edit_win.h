/*
 * Splits the editor into settings, window and calculator, and each of the first two again into a
 * custom class with the behavior and a derived one that publishes it. The properties turn a value
 * into text and the editor turns text into a value. The editor owns the calculator, which keeps a
 * plain pointer back to it. Each class carries a kClass record with its name, parent and, where
 * given, its creating and publishing functions, which the module start registers.
 */
#pragma once
// The calculator editor: a numeric text editor whose drop-down is a pocket
// calculator working directly on the editor's text. Focused, the value
// shows with Precision significant digits (general or exponent form);
// unfocused an assigned DisplayFormat rules. Closing the calculator posts
// its result; an "Error" left on the display becomes 0.

#include <windows.h>

#include <string>

#include "editors/edit_repository_items.h"
#include "editors/core/filter_edit_helper.h"
#include "editors/popups/filter_drop_down_edit_helper.h"
#include "editors/kinds/check/flag_properties_values.h"
#include "editors/kinds/numeric/calculator_win.h"
#include "editors/popups/popup_edit_win.h"
#include "editors/text/text_edit_control_win.h"

// The text flags plus Precision.
class TlxCalcEditPropertiesValues : public TlxFlagPropertiesValues<TlxCalcEditPropertiesValues> {
 public:
  static void Publish(TPropertyListBuilder& properties);
  // The record names the text flags as parent, although the C++ base is a helper template, so
  // run-time class tests see the text flags and not the template.
  static constexpr TClass kClass{"TlxCalcEditPropertiesValues", &TlxTextEditPropertiesValues::kClass,
                                 &ConstructInstance<TlxCalcEditPropertiesValues>,
                                 &TlxCalcEditPropertiesValues::Publish};
  const TClass* ClassType() const override { return &kClass; }

  using TlxFlagPropertiesValues::TlxFlagPropertiesValues;

  // Tells whether a precision was assigned, not how large it is; the number itself is kept in the
  // properties.
  bool Precision() const { return precision_; }
  void SetPrecision(bool value) { StoreFlag(precision_, value); }

 private:
  // The template base reaches the private list of flags below through this friendship. A flag
  // added to the class has to be added to that list too.
  friend class TlxFlagPropertiesValues<TlxCalcEditPropertiesValues>;
  static constexpr auto Flags() { return std::array{&TlxCalcEditPropertiesValues::precision_}; }

  bool precision_ = false;
};

// The settings of the calculator editor and the way from value to text. The popup control is the
// one part tied to a single editor, which is why Assign keeps it and each editor binds it anew
// before dropping down.
class TlxCustomCalcEditProperties : public TlxCustomPopupEditProperties {
 public:
  static constexpr TClass kClass{"TlxCustomCalcEditProperties", &TlxCustomPopupEditProperties::kClass,
                                 &ConstructInstance<TlxCustomCalcEditProperties>};
  const TClass* ClassType() const override { return &kClass; }
  using TOwnerType = TPersistent;

  explicit TlxCustomCalcEditProperties(TPersistent* owner);

  void Assign(const TPersistent* source) override;

  // Has to name the class of the flags object the constructor installs, since AssignedCalcValues
  // casts to it.
  const TClass& GetAssignedValuesClass() const override { return TlxCalcEditPropertiesValues::kClass; }
  const TClass* GetEditControlClass() const override;
  bool IsEditValueValid(Variant& edit_value, bool edit_focused) const override;
  void ConvertToDisplayValue(const Variant& edit_value, Variant& display_value, bool edit_focused) const override;
  void ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                            IlxEditControl* edit) override;
  int32_t CanUseFieldDisplayFormat(bool edit_focused) const override;
  bool ShowsThousandSeparators(bool /*refreshing_display*/) const override {
    // The exponent form has no groups of thousands, so ScientificFormat overrules the separator
    // setting. The setting itself is kept and works again once the exponent form is switched off.
    return use_thousand_separator_ && !scientific_format_;
  }
  bool IsNumericValue() const override { return true; }
  // Takes any new text: typed characters are already filtered one by one in IsValidDataChar, and a
  // text that is no number becomes Null on conversion.
  bool IsNewTextAcceptable(Variant& /*value*/, bool /*edit_focused*/) const override { return true; }
  bool PostsValueAfterPopupClosed() const override { return true; }
  bool PopupAdjustsToWorkArea() const override { return false; }

  TlxCalcEditPropertiesValues* AssignedCalcValues() const;
  // The assigned value, else the bound data's suggestion, else 15; 16 or
  // more read as 15.
  int32_t Precision() const;
  void SetPrecision(int32_t value);
  bool PrecisionNeedsStoring() const { return AssignedCalcValues()->Precision(); }
  bool QuickClose() const { return quick_close_; }
  void SetQuickClose(bool value) { Store(quick_close_, value); }
  bool ScientificFormat() const { return scientific_format_; }
  void SetScientificFormat(bool value) { Store(scientific_format_, value); }
  bool UseThousandSeparator() const { return use_thousand_separator_; }
  void SetUseThousandSeparator(bool value) { Store(use_thousand_separator_, value); }

 private:
  // Counts only while the Precision flag is raised; without it Precision() passes this number
  // over.
  int32_t precision_ = 15;
  bool quick_close_ = false;
  bool scientific_format_ = false;
  bool use_thousand_separator_ = false;
};

class TlxCalcEditProperties : public TlxCustomCalcEditProperties {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxCalcEditProperties", &TlxCustomCalcEditProperties::kClass,
                                 &ConstructInstance<TlxCalcEditProperties>, &TlxCalcEditProperties::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomCalcEditProperties::TlxCustomCalcEditProperties;
};

// Named ahead because the calculator and the editor point to each other.
class TlxCustomCalcEdit;

// The calculator of the editor's drop-down: its display is the editor's
// text, its keys close the drop-down.
class TlxPopupCalculator : public TlxCustomCalculator {
 public:
  // The record has no creating function, because a calculator of this kind cannot be made without
  // its editor.
  static constexpr TClass kClass{"TlxPopupCalculator", &TlxCustomCalculator::kClass};
  const TClass* ClassType() const override { return &kClass; }

  TlxPopupCalculator(TComponent* owner, TlxCustomCalcEdit* edit);

  TlxPainterClass GetCalculatorPainter() override;
  void GetDisplayText(std::string& text) override;
  void SetDisplayText(const std::string& text) override;
  // The key-held button is forgotten when the popup shows.
  void ResetKeyButton();
  // Lays the buttons out for the current font.
  void FitToFont();

  TlxCustomCalcEdit* Edit() const { return edit_; }

 protected:
  bool IsPopupMode() const override { return true; }
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char16_t& key) override;

 private:
  // Not owned. The editor passes itself in and, as the owner of the calculator, is there for as
  // long as it is used.
  TlxCustomCalcEdit* edit_;
};

// The editor with its calculator. On typing, HandleKeyPress maps and filters the key, and
// ConvertDisplayToEditValue later makes the value from the text. On dropping down, DoInitPopup
// binds the calculator, SetupPopupWindow fits it to the font, PopupWindowShowed releases a held
// button, and PopupWindowClosed settles the value. The overrides call the base class before or
// after their own step on purpose, so keep that order when changing them.
class TlxCustomCalcEdit : public TlxCustomPopupEdit {
 public:
  static constexpr TClass kClass{"TlxCustomCalcEdit", &TlxCustomPopupEdit::kClass,
                                 &ConstructInstance<TlxCustomCalcEdit>};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxCustomCalcEdit(TComponent* owner) : TlxCustomCalcEdit(owner, TlxCustomCalcEditProperties::kClass) {}

  Variant GetEditingValue() override;
  bool IsValidDataChar(char16_t ch) override;
  void PropertiesChanged(TlxCustomEditProperties* properties) override;
  void PasteFromClipboard() override;
  void ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value, bool edit_focused) override;
  void RefreshAfterPropertiesChange() override;
  bool CanDropDown() override;
  void CreatePopupWindow() override;
  void DoInitPopup() override;
  void SetupPopupWindow() override;
  void DoEditEnter() override;
  void HandleKeyPress(char16_t& key) override;
  void PopupWindowShowed() override;
  void PopupWindowClosed(int32_t reason) override;
  bool CanEditText() override { return AllowsTextEditing(); }

  TlxCustomCalcEditProperties* ActiveCalcProperties() const {
    return static_cast<TlxCustomCalcEditProperties*>(GetActiveProperties());
  }
  TlxPopupCalculator* Calculator() const { return calculator_; }
  // 0 for Null and the empty string, else the edit value as a number.
  double Value() const;
  void SetValue(double value);

 protected:
  // Lets a derived editor bring its own properties class, which must descend from
  // TlxCustomCalcEditProperties; any other raises EInvalidOperation.
  TlxCustomCalcEdit(TComponent* owner, const TClass& properties_class);

  void DoExit() override;

 private:
  // Runs at the end of construction, after property changes, and on both sides of the base class's
  // popup initialization.
  void BindCalculator();

  // Null until the constructor has made it, which PropertiesChanged has to allow for.
  TlxPopupCalculator* calculator_ = nullptr;  // a component of the editor
};

// The editor as it is registered and streamed. Its constructor fixes the properties class to
// TlxCalcEditProperties, and the cast in GetProperties relies on that.
class TlxCalcEdit : public TlxCustomCalcEdit {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxCalcEdit", &TlxCustomCalcEdit::kClass, &ConstructInstance<TlxCalcEdit>,
                                 &TlxCalcEdit::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxCalcEdit(TComponent* owner) : TlxCustomCalcEdit(owner, TlxCalcEditProperties::kClass) {}

  TlxCalcEditProperties* GetProperties() const { return static_cast<TlxCalcEditProperties*>(Properties()); }
  void SetProperties(const TlxCalcEditProperties* value) { AssignOwnProperties(value); }
};

// The filter builder's calculator operands: the numeric operators, the
// drop-down button stays, and the calculator closes on '='.
class TlxFilterCalcEditHelper : public TlxFilterDropDownEditHelper {
 public:
  // The class adds no fields, which lets the module register a single shared instance for all
  // filters.
  static constexpr TClass kClass{"TlxFilterCalcEditHelper", &TlxFilterDropDownEditHelper::kClass};
  const TClass* ClassType() const override { return &kClass; }

  TClassRef GetValueEditorClass() const override;
  void GetSupportedOperators(const TlxCustomEditProperties* properties, TlxValueTypeClass value_type,
                             TlxFilterConditionOperators& operators, bool extended) const override;
  void InitValueEditorProperties(TlxCustomEditProperties* properties, const TlxCustomEditProperties* source_properties,
                                 bool keep_buttons) const override;
};

// The module start and end: the editor kind and its filter helper.
void lxCalcEditModuleStart();
// To be called once for each start, as the module keeps a count.
void lxCalcEditModuleEnd();

// The repository item of the calculator edit: named, shareable TlxCalcEditProperties.
class TlxEditRepositoryCalcItem : public TlxEditRepositoryItemOf<TlxEditRepositoryCalcItem, TlxCalcEditProperties> {
 public:
  static constexpr TClass kClass{"TlxEditRepositoryCalcItem", &TlxEditRepositoryItem::kClass,
                                 &ConstructInstance<TlxEditRepositoryCalcItem>, &TlxEditRepositoryCalcItem::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxEditRepositoryItemOf::TlxEditRepositoryItemOf;
};
