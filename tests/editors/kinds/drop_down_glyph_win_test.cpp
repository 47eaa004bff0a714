// The picture of a drop-down editor's button (ButtonGlyph) is the glyph of
// the button at GlyphButtonIndex in every drop-down kind: it is drawn in
// the button, the button is as wide as the picture and its margin, a click
// on it still opens the popup, and without a usable picture the arrow is
// back.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "editors/core/edit_button_view_info_win.h"
#include "editors/editors_module_win.h"
#include "editors/popups/drop_down_edit_win.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "tests/editors/drop_down_form_fixture_win.h"
#include "tests/editors/kinds/editor_kinds_table_win.h"
#include "tests/editors/kinds/root_look_scope_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace drop_down_glyph_win_test {

using editor_kinds_table::MakeComboBoxWithItems;
using editor_kinds_table::MakePopupEditWithContent;
using test_support::PumpMessagesUntilIdle;
using test_support::WindowPixels;

constexpr COLORREF kMark = RGB(255, 0, 0);
constexpr TColor kSeeThrough = 0xFF00FF;

// A picture of `width` by `height`, see-through (its bottom-left pixel) but
// for a red square of 4 by 4 in its middle.
void PaintGlyph(TBitmap& glyph, int32_t width, int32_t height) {
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(width, height);
  glyph.Canvas().Brush().SetColor(kSeeThrough);
  glyph.Canvas().FillRect(TRect(0, 0, width, height));
  glyph.Canvas().Brush().SetColor(static_cast<TColor>(kMark));
  const int32_t left = width / 2 - 2;
  const int32_t top = height / 2 - 2;
  glyph.Canvas().FillRect(TRect(left, top, left + 4, top + 4));
}

struct Marks {
  int32_t inside = 0;
  int32_t outside = 0;
};

// The red pixels the editor shows inside and outside `area`.
Marks CountMarks(const WindowPixels& pixels, const TRect& area) {
  Marks marks;
  for (int32_t y = 0; y < pixels.height(); ++y)
    for (int32_t x = 0; x < pixels.width(); ++x)
      if (pixels.At(x, y) == kMark)
        ++(area.Contains(TPoint(x, y)) ? marks.inside : marks.outside);
  return marks;
}

TWinControl* MakeImageComboWithItems(TForm* form) {
  auto* combo = new TlxImageComboBox(form);
  for (const char* description : {"Rot", "Grün"})
    combo->GetProperties()->Items()->Add()->SetDescription(description);
  return combo;
}

// The recently-used list without its ellipsis: the glyph sits on the
// drop-down button.
TWinControl* MakeMRUWithoutEllipsis(TForm* form) {
  auto* edit = new TlxMRUEdit(form);
  edit->GetProperties()->SetShowEllipsis(false);
  TStringList items;
  items.Add("Alpha");
  edit->GetProperties()->SetItems(&items);
  return edit;
}

struct DropDownKind {
  const char* name;
  TWinControl* (*create)(TForm* form);
  // Whether a click on the button opens the popup with nothing more set up
  // (the lookup combo needs a data source).
  bool opens;
};

std::vector<DropDownKind> DropDownKinds() {
  return {
      {"TlxComboBox", MakeComboBoxWithItems, true},
      {"TlxPopupEdit", MakePopupEditWithContent, true},
      {"TlxDateEdit", editor_kinds_table::Make<TlxDateEdit>, true},
      {"TlxCalcEdit", editor_kinds_table::Make<TlxCalcEdit>, true},
      {"TlxBlobEdit", editor_kinds_table::Make<TlxBlobEdit>, true},
      {"TlxImageComboBox", MakeImageComboWithItems, true},
      {"TlxMRUEdit", MakeMRUWithoutEllipsis, true},
      {"TlxLookupComboBox", editor_kinds_table::Make<TlxLookupComboBox>, false},
  };
}

class DropDownGlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    lxImageComboBoxModuleStart();
    SetCursorPos(5, 5);
  }
  void TearDown() override {
    PumpMessagesUntilIdle();
    lxImageComboBoxModuleEnd();
    lxEditorsFinalize();
  }

  // One editor of `kind` on a shown form, in the native look or not.
  struct Fixture {
    Fixture(const DropDownKind& kind, bool native) {
      form = new TForm(nullptr);
      // Each form a little further right: two clicks on the same spot in
      // quick succession would make the second a double click.
      static int32_t forms_made = 0;
      form->SetBounds(60 + (forms_made++ % 8) * 24, 60, 360, 260);
      edit = static_cast<TlxCustomDropDownEdit*>(kind.create(form));
      edit->SetParent(form);
      edit->SetBounds(10, 10, 160, 24);
      edit->GetStyle()->LookAndFeel()->SetNativeStyle(native);
      form->Show();
      SetForegroundWindow(form->Handle());
      edit->SetFocus();
      PumpMessagesUntilIdle();
    }
    ~Fixture() {
      form->Free();
      PumpMessagesUntilIdle();
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    TlxCustomDropDownEditProperties* properties() const { return edit->DropDownProperties(); }
    // The view info of the glyph button.
    const TlxEditButtonViewInfo* GlyphButton() const {
      const TlxCustomEditViewInfo& info = edit->GetViewInfo();
      for (int32_t i = 0; i < info.ButtonCount(); ++i)
        if (info.Button(i).ButtonIndex == properties()->GlyphButtonIndex())
          return &info.Button(i);
      return nullptr;
    }
    WindowPixels Pixels() const {
      edit->Invalidate();
      PumpMessagesUntilIdle();
      return WindowPixels::Draw(edit->Handle());
    }

    TForm* form;
    TlxCustomDropDownEdit* edit;
  };

  // Sets a 10 by 8 glyph on each kind and checks what the editor shows.
  void CheckEveryKind(bool native) {
    editor_kinds_table::RootLookScope root;
    for (const DropDownKind& kind : DropDownKinds()) {
      SCOPED_TRACE(kind.name);
      Fixture fixture(kind, native);
      const TlxEditButtonViewInfo* arrow = fixture.GlyphButton();
      ASSERT_NE(arrow, nullptr);
      const int32_t arrow_width = arrow->Bounds.Width();
      EXPECT_EQ(CountMarks(fixture.Pixels(), TRect(0, 0, 1000, 1000)).inside, 0) << "red before the glyph";

      TBitmap glyph;
      PaintGlyph(glyph, 10, 8);
      fixture.properties()->SetButtonGlyph(&glyph);
      PumpMessagesUntilIdle();
      const int32_t index = fixture.properties()->GlyphButtonIndex();
      EXPECT_EQ(fixture.properties()->Buttons()->GetButton(index)->Kind(), bkGlyph);
      const TlxEditButtonViewInfo* button = fixture.GlyphButton();
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->Kind, bkGlyph);
      EXPECT_EQ(button->Bounds.Width(), 10 + lxGetEditButtonContentMargin(button->NativeStyle));
      const TRect bounds = button->Bounds;
      const Marks marks = CountMarks(fixture.Pixels(), bounds);
      EXPECT_EQ(marks.inside, 16) << "the glyph's red square in the button";
      EXPECT_EQ(marks.outside, 0);

      if (kind.opens) {
        const POINT center{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2};
        drop_down_fixture::Click(fixture.edit->Handle(), center);
        // The popup shows itself from a posted message.
        EXPECT_TRUE(test_support::PumpUntil([&] { return fixture.edit->GetDroppedDown(); }))
            << "a click on the glyph button opens the popup";
        fixture.edit->SetDroppedDown(false);
        // Away from the editor, whose hot tracking keeps the queue busy.
        SetCursorPos(5, 5);
        PumpMessagesUntilIdle();
      }

      // No picture: the arrow and its width come back.
      fixture.properties()->SetButtonGlyph(nullptr);
      PumpMessagesUntilIdle();
      EXPECT_EQ(fixture.properties()->Buttons()->GetButton(index)->Kind(), bkDown);
      ASSERT_NE(fixture.GlyphButton(), nullptr);
      EXPECT_EQ(fixture.GlyphButton()->Bounds.Width(), arrow_width);
      EXPECT_EQ(CountMarks(fixture.Pixels(), TRect(0, 0, 1000, 1000)).inside, 0);
    }
  }
};

TEST_F(DropDownGlyphTest, EveryDropDownKindShowsItsButtonGlyphClassic) { CheckEveryKind(false); }

TEST_F(DropDownGlyphTest, EveryDropDownKindShowsItsButtonGlyphNative) {
  if (!lxThemeAvailableFor(totEdit) || !lxThemeAvailableFor(totButton))
    GTEST_SKIP() << "no visual style with edit and button classes is active";
  CheckEveryKind(true);
}

TEST_F(DropDownGlyphTest, BadGlyphsLeaveAWorkingButton) {
  const DropDownKind combo{"TlxComboBox", MakeComboBoxWithItems, true};
  struct Case {
    const char* name;
    int32_t width;
    int32_t height;
    bool usable;
  };
  // An empty picture is no glyph; one taller than the editor is cut to the
  // button.
  const Case cases[] = {{"empty", 0, 0, false}, {"taller than the editor", 10, 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture(combo, false);
    TBitmap glyph;
    if (c.width > 0)
      PaintGlyph(glyph, c.width, c.height);
    fixture.properties()->SetButtonGlyph(&glyph);
    PumpMessagesUntilIdle();
    EXPECT_EQ(fixture.properties()->HasUsableGlyph(), c.usable);
    const TlxEditButtonViewInfo* button = fixture.GlyphButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Kind, c.usable ? bkGlyph : bkDown);
    const Marks marks = CountMarks(fixture.Pixels(), button->Bounds);
    EXPECT_EQ(marks.outside, 0);
    EXPECT_EQ(marks.inside, c.usable ? 16 : 0);
    const TRect bounds = button->Bounds;
    drop_down_fixture::Click(fixture.edit->Handle(),
                             POINT{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
    EXPECT_TRUE(test_support::PumpUntil([&] { return fixture.edit->GetDroppedDown(); }));
    fixture.edit->SetDroppedDown(false);
    SetCursorPos(5, 5);
  }
}

TEST_F(DropDownGlyphTest, TheGlyphMovesWithItsIndexAndIgnoresAnIndexOutsideTheButtons) {
  const DropDownKind combo{"TlxComboBox", MakeComboBoxWithItems, true};
  Fixture fixture(combo, false);
  TlxCustomDropDownEditProperties* properties = fixture.properties();
  TlxEditButton* second = properties->Buttons()->AddButton();
  second->SetKind(bkEllipsis);
  TBitmap glyph;
  PaintGlyph(glyph, 10, 8);
  properties->SetButtonGlyph(&glyph);

  for (int32_t index : {-1, 2, 7}) {
    SCOPED_TRACE(index);
    properties->SetGlyphButtonIndex(index);
    EXPECT_EQ(properties->GlyphButtonIndex(), 0);
    EXPECT_EQ(properties->Buttons()->GetButton(0)->Kind(), bkGlyph);
  }

  properties->SetGlyphButtonIndex(1);
  PumpMessagesUntilIdle();
  EXPECT_EQ(properties->Buttons()->GetButton(0)->Kind(), bkDown);
  EXPECT_EQ(properties->Buttons()->GetButton(0)->GlyphIfCreated(), nullptr);
  EXPECT_EQ(properties->Buttons()->GetButton(1)->Kind(), bkGlyph);
  ASSERT_NE(properties->ButtonGlyph(), nullptr);
  EXPECT_EQ(properties->ButtonGlyph(), properties->Buttons()->GetButton(1)->GlyphIfCreated());
  EXPECT_EQ(properties->ButtonGlyph()->Width(), 10);
  const TlxEditButtonViewInfo* button = fixture.GlyphButton();
  ASSERT_NE(button, nullptr);
  const Marks marks = CountMarks(fixture.Pixels(), button->Bounds);
  EXPECT_EQ(marks.inside, 16);
  EXPECT_EQ(marks.outside, 0);

  // With the buttons gone there is no glyph button: nothing to read or set.
  properties->Buttons()->Clear();
  EXPECT_EQ(properties->ButtonGlyph(), nullptr);
  properties->SetButtonGlyph(&glyph);
  EXPECT_FALSE(properties->HasUsableGlyph());
}

TEST_F(DropDownGlyphTest, TheRecentlyUsedListMovesItsGlyphWithTheEllipsis) {
  const DropDownKind mru{"TlxMRUEdit", editor_kinds_table::Make<TlxMRUEdit>, false};
  Fixture fixture(mru, false);
  auto* properties = static_cast<TlxCustomMRUEditProperties*>(fixture.properties());
  TBitmap glyph;
  PaintGlyph(glyph, 10, 8);
  properties->SetButtonGlyph(&glyph);
  EXPECT_EQ(properties->Buttons()->GetButton(1)->Kind(), bkGlyph);
  EXPECT_EQ(properties->Buttons()->GetButton(0)->Kind(), bkDown);
  properties->SetShowEllipsis(false);
  EXPECT_EQ(properties->GlyphButtonIndex(), 0);
  EXPECT_EQ(properties->Buttons()->GetButton(0)->Kind(), bkGlyph);
  EXPECT_EQ(properties->Buttons()->GetButton(1)->Kind(), bkEllipsis);
  EXPECT_FALSE(properties->Buttons()->GetButton(1)->Visible());
}

}  // namespace drop_down_glyph_win_test
