/*
 * Adds the values only editors have to the container style and gives the style controller editor
 * styles to hand out. A value is read through FindEditValue, which looks either in the style
 * itself or along its chain, and is written through StoreOnMaster, which puts it on the master
 * style. The bit in the assigned set, not the field's content, decides whether a style has a value
 * of its own. TlxEditStyleController names TlxEditStyle as its item class, and its typed accessors
 * depend on that.
 */
#pragma once
// Editor styles: the container style with the values only editors have
// (button style and transparency, popup border, gradients), and the style
// controller whose styles are editor styles. A process-wide default
// controller stands behind every stand-alone editor.

#include "editors/container/container_style_win.h"
#include "editors/core/edit_style_types.h"
#include "editors/core/edit_view_classes.h"

class TlxEditStyleController;

class TlxCustomEditStyle : public TlxContainerStyle {
 public:
  static constexpr TClass kClass{"TlxCustomEditStyle", &TlxContainerStyle::kClass};
  const TClass* ClassType() const override { return &kClass; }

  TlxCustomEditStyle(TPersistent* owner, bool direct_access, TlxContainerStyle* parent = nullptr,
                     TlxContainerStateItem state = csNormal);

  void Assign(const TPersistent* source) override;

  // Virtual operations, in the order of their slots.
  virtual TlxEditButtonStyle DefaultButtonStyle() const;
  virtual TlxEditButtonTransparency DefaultButtonTransparency() const;
  virtual bool DefaultGradient() const;
  virtual bool DefaultGradientButtons() const;
  virtual TlxEditGradientDirection DefaultGradientDirection() const;
  virtual TlxEditPopupBorderStyle DefaultPopupBorderStyle() const;

  // Editor values share one numbering with the container's values, since both kinds of id go
  // through the same assigned set and ValueNeedsStoring. The count therefore has to cover the
  // inherited ids as well as the editors' own.
  int32_t GetValueCount() const override { return kLxEditStyleValueCount; }
  bool GetValueName(int32_t value, std::string& name) const override;
  bool IsValueAssigned(TlxContainerStyleValue value) const override;
  TlxStyleController* GetFallbackStyleController() const override;
  TlxContainerStyleValues GetUnpublishedValues() const override;

  TlxEditButtonStyle GetButtonStyle() const;
  void SetButtonStyle(TlxEditButtonStyle value);
  TlxEditButtonTransparency GetButtonTransparency() const;
  void SetButtonTransparency(TlxEditButtonTransparency value);
  bool GetGradient() const;
  void SetGradient(bool value);
  bool GetGradientButtons() const;
  TlxEditGradientDirection GetGradientDirection() const;
  void SetGradientDirection(TlxEditGradientDirection value);
  TlxEditPopupBorderStyle GetPopupBorderStyle() const;
  void SetPopupBorderStyle(TlxEditPopupBorderStyle value);
  bool GetPopupCloseButton() const;
  void ChangePopupCloseButton(bool value);
  // The border style lives in the container style, and the editor enumeration is only another view
  // of it. Both casts need the two enumerations to give the same number to the same border.
  TlxEditBorderStyle GetBorderStyle() const { return static_cast<TlxEditBorderStyle>(BorderStyle()); }
  void SetBorderStyle(TlxEditBorderStyle value) {
    TlxContainerStyle::SetBorderStyle(static_cast<TlxContainerBorderStyle>(value));
  }
  // The static cast checks nothing: the master style must itself be an editor style.
  TlxCustomEditStyle* GetMasterEditStyle() { return static_cast<TlxCustomEditStyle*>(GetMasterStyle()); }
  const TlxCustomEditStyle* GetMasterEditStyle() const {
    return static_cast<const TlxCustomEditStyle*>(GetMasterStyle());
  }

  bool FindAssignedButtonStyle(TlxEditButtonStyle& value) const;
  bool FindAssignedButtonTransparency(TlxEditButtonTransparency& value) const;
  bool FindAssignedGradient(bool& value) const;
  bool FindAssignedGradientButtons(bool& value) const;
  bool FindAssignedGradientDirection(TlxEditGradientDirection& value) const;
  bool FindAssignedPopupBorderStyle(TlxEditPopupBorderStyle& value) const;

  bool ButtonStyleNeedsStoring() const { return ValueNeedsStoring(esvButtonStyle); }
  bool ButtonTransparencyNeedsStoring() const { return ValueNeedsStoring(esvButtonTransparency); }
  bool GradientNeedsStoring() const { return ValueNeedsStoring(esvGradient); }
  bool GradientDirectionNeedsStoring() const { return ValueNeedsStoring(esvGradientDirection); }
  bool PopupBorderStyleNeedsStoring() const { return ValueNeedsStoring(esvPopupBorderStyle); }
  bool BorderStyleNeedsStoring() const { return ValueNeedsStoring(csvBorderStyle); }

  // Links the style to the controller it falls back on; the owner calls it
  // once it knows whether it edits in place.
  void RelinkFallbackController();

 private:
  // Finds an assigned value by its id and the member that holds it, so one body serves each value
  // type. The id and the member must belong together, because the id selects the assigned bit and
  // the member supplies the result.
  template <class T>
  bool FindEditValue(uint8_t value, T TlxCustomEditStyle::*field, T& result) const {
    // In direct access mode only the style's own assignment counts. If the bit is not set the
    // method returns false and leaves the result as the caller passed it.
    if (DirectAccessMode()) {
      if (!AssignedValues().Contains(value))
        return false;
      result = this->*field;
      return true;
    }
    return FindOnChain(value, field, result);
  }
  template <class T>
  void StoreOnMaster(uint8_t value, T TlxCustomEditStyle::*field, const T& new_value) {
    // The member pointer is applied to the master, not to this style, so that the old value handed
    // to StoreValue comes from the same object that receives the new one.
    TlxCustomEditStyle* master = GetMasterEditStyle();
    master->StoreValue(value, master->*field, new_value);
  }

  // These are only starting values. A style still holding them has assigned nothing until the
  // matching bit is set, even where a field equals a value someone could choose.
  TlxEditButtonStyle button_style_ = btsDefault;
  TlxEditButtonTransparency button_transparency_ = ebtNone;
  TlxEditPopupBorderStyle popup_border_style_ = epbsDefault;
  bool gradient_buttons_ = false;
  bool gradient_ = false;
  TlxEditGradientDirection gradient_direction_ = dirDown;
  bool popup_close_button_ = true;
};

class TlxEditStyle : public TlxCustomEditStyle {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxEditStyle", &TlxCustomEditStyle::kClass, nullptr, &TlxEditStyle::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomEditStyle::TlxCustomEditStyle;
};

// The style class of an editor kind whose style is `T`.
template <class T>
TlxEditStyleClass lxEditStyleClassOf() {
  // The lambda captures nothing, so it converts to the plain function pointer the record holds. T
  // must derive from TlxEditStyle, and the style is made without a parent and for csNormal, the
  // constructor's defaults.
  return {&T::kClass, [](TPersistent* owner, bool direct_access) -> std::unique_ptr<TlxEditStyle> {
            return std::make_unique<T>(owner, direct_access);
          }};
}

class TlxEditStyleController : public TlxStyleController {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxEditStyleController", &TlxStyleController::kClass,
                                 &ConstructInstance<TlxEditStyleController>, &TlxEditStyleController::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxEditStyleController(TComponent* owner);

  // The accessors below cast without a check, so a derived controller that returns another class
  // here must keep it derived from TlxEditStyle.
  TlxContainerStyleClass GetStyleItemClass() const override { return lxStyleClassOf<TlxEditStyle>(); }

  TlxEditStyle* Style() const { return static_cast<TlxEditStyle*>(GetNormalStyle()); }
  // Assigns into the style the controller already has instead of replacing the object, so pointers
  // to that style stay valid. The setters for the other states work the same way.
  void SetStyle(const TlxEditStyle* value) { Style()->Assign(value); }
  TlxEditStyle* StyleDisabled() const { return static_cast<TlxEditStyle*>(GetStateStyle(csDisabled)); }
  void SetStyleDisabled(const TlxEditStyle* value) { StyleDisabled()->Assign(value); }
  TlxEditStyle* StyleFocused() const { return static_cast<TlxEditStyle*>(GetStateStyle(csActive)); }
  void SetStyleFocused(const TlxEditStyle* value) { StyleFocused()->Assign(value); }
  TlxEditStyle* StyleHot() const { return static_cast<TlxEditStyle*>(GetStateStyle(csHotTrack)); }
  void SetStyleHot(const TlxEditStyle* value) { StyleHot()->Assign(value); }
};

// The default controller, created at the editor module's start (or on
// first use) and also the container styles' fallback controller.
TlxEditStyleController* lxGetDefaultEditStyleController();
void lxFreeDefaultEditStyleController();
// A controller's style for a state.
TlxCustomEditStyle* lxGetControllerStateStyle(TlxStyleController* controller, TlxContainerStateItem state);
// The style's active controller.
TlxStyleController* lxGetEffectiveStyleControllerOf(const TlxContainerStyle* style);
