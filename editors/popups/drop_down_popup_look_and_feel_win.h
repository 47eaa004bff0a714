#pragma once
// TlxEditPopupControlLookAndFeel: the look-and-feel a drop-down editor hands
// to what its popup holds (list, calendar, calculator). The contents sit
// beside the editor's buttons and must look like them, so its values are
// read from the editor rather than assigned: the kind of the editor's
// buttons, the native flag of its view info and the skin name of its
// style's look-and-feel. Contents take it as their master.

#include "ui/foundation/look_and_feel/look_and_feel_win.h"

class TlxCustomEdit;

class TlxEditPopupControlLookAndFeel : public TlxLookAndFeel {
 public:
  static constexpr TClass kClass{"TlxEditPopupControlLookAndFeel", &TlxLookAndFeel::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // Reads the editor's values at once; the editor outlives the object.
  explicit TlxEditPopupControlLookAndFeel(TlxCustomEdit& edit);

  // Reads the editor's values again and tells the contents what changed.
  void Refresh();

 protected:
  TlxLookAndFeelKind ResolveKind() const override;
  bool ResolveNativeStyle() const override;
  TlxSkinName ResolveSkinName() const override;
  TlxPainterClass ResolveSkinPainter() const override;

 private:
  TlxCustomEdit& edit_;
};
