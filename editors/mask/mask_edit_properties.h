#pragma once
// The mask edit's settings: which mask, of which kind, and how strictly a
// text must fill it. Display conversion and validation run the text
// through a mode of the mask's kind; without a mask everything is the text
// editor's.

#include <cstdint>
#include <memory>
#include <string>

#include "editors/mask/mask_mode.h"
#include "editors/text/text_edit_properties.h"

enum TlxEditMaskKind : uint8_t { emkStandard, emkRegExpr, emkRegExprEx };

class TlxCustomMaskEditProperties : public TlxCustomTextEditProperties {
 public:
  static constexpr TClass kClass{"TlxCustomMaskEditProperties", &TlxCustomTextEditProperties::kClass,
                                 &ConstructInstance<TlxCustomMaskEditProperties>};
  const TClass* ClassType() const override { return &kClass; }
  using TOwnerType = TPersistent;

  explicit TlxCustomMaskEditProperties(TPersistent* owner);
  ~TlxCustomMaskEditProperties() override;

  void Assign(const TPersistent* source) override;

  // The mode class of a mask kind; kinds with modes of their own override.
  virtual const TlxMaskModeClass& GetModeClass(TlxEditMaskKind kind) const;

  void Changed() override;
  // TlxMaskEdit; null natively.
  const TClass* GetEditControlClass() const override;
  uint32_t GetDisplayFormatOptions() const override;
  bool IsEditValueValid(Variant& edit_value, bool edit_focused) const override;
  bool UsesLookupData() const override;
  void MaxLengthChanged() override;
  void SetCharCase(TEditCharCase value) override;
  void ConvertToDisplayValue(const Variant& edit_value, Variant& display_value, bool edit_focused) const override;
  // The text a focused edit shows for `edit_value`: what
  // EditValueToDisplayValue gives, without the display value's round trip
  // through a variant and UTF-8. False, with `text` untouched, where that
  // conversion is not this class's own (an editor kind derived from it) or
  // there is no compiled mask: the caller converts the general way then.
  bool EditValueToEditingText(const Variant& edit_value, std::u16string& text) const;
  // A text that does not fill the mask fails with "The edit value is
  // invalid"; so does any text while the stored mask does not compile.
  void ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                            IlxEditControl* edit) override;

  bool AlwaysShowBlanksAndLiterals() const { return always_show_blanks_and_literals_; }
  void SetAlwaysShowBlanksAndLiterals(bool value);
  bool CaseInsensitive() const { return case_insensitive_ || CharCase() != ecNormal; }
  void SetCaseInsensitive(bool value);
  // The effective mask: the data's suggested mask for a blank standard mask.
  std::string EditMask() const;
  // Raises ElxMaskEditError for a mask that does not compile; nothing changes then.
  void SetEditMask(const std::string& value);
  // The own mask as set, for copying and storing.
  const std::string& OwnEditMask() const { return edit_mask_; }
  // A mask read from a stored form is taken as it is: one that does not
  // compile shows texts unmasked and fails every validation.
  void SetStoredEditMask(const std::string& value);
  bool IgnoreMaskBlank() const { return ignore_mask_blank_; }
  void SetIgnoreMaskBlank(bool value);
  TlxEditMaskKind MaskKind() const { return mask_kind_; }
  void SetMaskKind(TlxEditMaskKind value);
  // Asked at every keystroke: the own mask decides without a copy unless
  // the default values provider suggests one.
  bool IsMasked() const {
    if (UsesOwnEditMask())
      return !own_mask_blank_;
    return !lxIsBlankMask(EditMask());
  }
  const std::u16string& GetEmptyMaskText() const { return empty_mask_text_; }
  void SetEmptyMaskText(const std::u16string& text) { empty_mask_text_ = text; }
  // Whether the stored mask compiles (a form may hold one that does not).
  bool IsMaskValid() const;
  // A mode without an edit that has compiled the effective mask; null when
  // it does not compile.
  TlxMaskEditCustomMode* DisplayMode() const;
  // Empties the own mask without compiling (a kind change across families).
  void ClearOwnEditMask() { SetOwnEditMask(std::string()); }

 private:
  // A value's text as `mode` formats it for editing, as it reads back
  // through UTF-8.
  static std::u16string FormattedForEditing(TlxMaskEditCustomMode& mode, std::u16string_view value);
  // The own mask is the effective one: no copy of it is needed to use it.
  bool UsesOwnEditMask() const { return mask_kind_ != emkStandard || !own_mask_blank_; }
  void SetOwnEditMask(const std::string& value) {
    edit_mask_ = value;
    own_mask_blank_ = lxIsBlankMask(edit_mask_);
    ++own_mask_version_;
  }

  bool always_show_blanks_and_literals_ = false;
  bool case_insensitive_ = true;
  std::string edit_mask_;
  // Whether the own mask is blank, asked at every keystroke.
  bool own_mask_blank_ = true;
  std::u16string empty_mask_text_;
  bool ignore_mask_blank_ = false;
  TlxEditMaskKind mask_kind_ = emkStandard;
  bool max_length_changing_ = false;
  // The display conversion's mode, dropped at every change.
  mutable std::unique_ptr<TlxMaskEditCustomMode> display_mode_;
  // Counts the own mask's settings; the display mode keeps the count it
  // compiled the own mask at, or kNoOwnMaskVersion.
  static constexpr uint64_t kNoOwnMaskVersion = UINT64_MAX;
  uint64_t own_mask_version_ = 0;
  mutable uint64_t display_mode_own_mask_ = kNoOwnMaskVersion;
  // The kind the display mode was made for: a kind has one mode class.
  mutable TlxEditMaskKind display_mode_kind_ = emkStandard;
  mutable bool display_mode_failed_ = false;
  // The editing text of an empty value, which every cleared edit asks for:
  // kept beside the display mode that formatted it, and dropped with it
  // (a change of the locale, whose separators a mode may use, is a change
  // of the properties too).
  mutable std::u16string empty_editing_text_;
  mutable bool empty_editing_text_known_ = false;
};

class TlxMaskEditProperties : public TlxCustomMaskEditProperties {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxMaskEditProperties", &TlxCustomMaskEditProperties::kClass,
                                 &ConstructInstance<TlxMaskEditProperties>, &TlxMaskEditProperties::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomMaskEditProperties::TlxCustomMaskEditProperties;
};
