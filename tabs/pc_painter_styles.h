/*
 * Gives the tab styles their numbers, names and answers about look-and-feels, with inheritance
 * supplying what a class does not override. The painter registry asks these questions from the
 * last registered class back to the first, so a derived style must override an inherited yes that
 * is wrong for it. GetStandardStyle also steers the button-like answers through
 * TlxPCStandardPainterClass.
 */
#pragma once
// The class answers of the nine registered tab styles, in the hierarchy of
// their painters. Each painter adds its virtual constructor in a final class
// of its own, so these answers hold also where no painter can be made.

#include "tabs/pc_painter_class.h"

// Keeps column 0, so its main row stays near the page and several tabs cannot be selected.
class TlxPCTabsStyle : public TlxPCStandardPainterClass {
 public:
  const char* ClassName() const override { return "TlxPCTabsPainter"; }
  TlxPCStyleID GetStyleID() const override { return 1; }
  std::string GetStyleName() const override { return "Tabs"; }
  bool SuitsLookAndFeel(const TlxPCLookAndFeelInfo& look_and_feel) const override {
    return look_and_feel.TabPainterStyle == kPCLookAndFeelStandard ||
           look_and_feel.TabPainterStyle == kPCLookAndFeelWinXP;
  }
  bool IsDefaultForLookAndFeel(const TlxPCLookAndFeelInfo& look_and_feel) const override {
    // Looks at NativeStyle alone, so the default is style 1 whatever TabPainterStyle says.
    return look_and_feel.NativeStyle;
  }
};

class TlxPCFlatStyle : public TlxPCTabsStyle {
 public:
  const char* ClassName() const override { return "TlxPCFlatPainter"; }
  TlxPCStyleID GetStyleID() const override { return 7; }
  std::string GetStyleName() const override { return "Flat"; }
  bool SuitsLookAndFeel(const TlxPCLookAndFeelInfo& look_and_feel) const override {
    return look_and_feel.TabPainterStyle == kPCLookAndFeelFlat;
  }
  // Without this override the inherited answer would apply: Flat is registered after Tabs, so the
  // backward search would return 7 instead of 1 under NativeStyle.
  bool IsDefaultForLookAndFeel(const TlxPCLookAndFeelInfo&) const override { return false; }
};

class TlxPCButtonsStyle : public TlxPCStandardPainterClass {
 public:
  const char* ClassName() const override { return "TlxPCButtonsPainter"; }
  // Column 1 turns on multiple selection and the button-like answer, and lets the main row stay
  // away from the page.
  int32_t GetStandardStyle() const override { return 1; }
  TlxPCStyleID GetStyleID() const override { return 2; }
  std::string GetStyleName() const override { return "Buttons"; }
};

class TlxPCFlatButtonsStyle : public TlxPCStandardPainterClass {
 public:
  const char* ClassName() const override { return "TlxPCFlatButtonsPainter"; }
  // Same class answers as column 1, but the painter's tables give it other metrics, such as a gap
  // of 10 along the row instead of 3.
  int32_t GetStandardStyle() const override { return 2; }
  TlxPCStyleID GetStyleID() const override { return 3; }
  std::string GetStyleName() const override { return "FlatButtons"; }
};

class TlxPCExtraFlatStyle : public TlxPCStandardPainterClass {
 public:
  const char* ClassName() const override { return "TlxPCExtraFlatPainter"; }
  TlxPCStyleID GetStyleID() const override { return 5; }
  std::string GetStyleName() const override { return "ExtraFlat"; }
};

class TlxPCUltraFlatStyle : public TlxPCExtraFlatStyle {
 public:
  const char* ClassName() const override { return "TlxPCUltraFlatPainter"; }
  TlxPCStyleID GetStyleID() const override { return 6; }
  std::string GetStyleName() const override { return "UltraFlat"; }
  bool SuitsLookAndFeel(const TlxPCLookAndFeelInfo& look_and_feel) const override {
    return look_and_feel.TabPainterStyle == kPCLookAndFeelUltraFlat;
  }
};

class TlxPCOffice11Style : public TlxPCUltraFlatStyle {
 public:
  const char* ClassName() const override { return "TlxPCOffice11Painter"; }
  TlxPCStyleID GetStyleID() const override { return 8; }
  std::string GetStyleName() const override { return "Office11"; }
  bool SuitsLookAndFeel(const TlxPCLookAndFeelInfo& look_and_feel) const override {
    // Replaces UltraFlat's test, so code 2 still gives style 6 and code 4 gives style 8. With a
    // skin painter active, code 4 suits none of these styles and the registry answers -1.
    return !look_and_feel.SkinPainterActive && look_and_feel.TabPainterStyle == kPCLookAndFeelOffice11;
  }
};

class TlxPCSlantedStyle : public TlxPCStandardPainterClass {
 public:
  const char* ClassName() const override { return "TlxPCSlantedPainter"; }
  TlxPCStyleID GetStyleID() const override { return 9; }
  std::string GetStyleName() const override { return "Slanted"; }
};

class TlxPCOneNoteStyle : public TlxPCSlantedStyle {
 public:
  const char* ClassName() const override { return "TlxPCOneNotePainter"; }
  TlxPCStyleID GetStyleID() const override { return 10; }
  std::string GetStyleName() const override { return "OneNote"; }
  bool CanRotateTabs() const override { return false; }
};
