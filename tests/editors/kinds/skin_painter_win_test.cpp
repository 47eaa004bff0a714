// Editors drawn through a skin painter: a test skin with colours of its own
// and a record of the operations asked, registered under a name and chosen
// through the editors' look-and-feel SkinName.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "editors/popups/combo_box_win.h"
#include "editors/container/container_win.h"
#include "editors/core/edit_paint_utils_win.h"
#include "editors/popups/edit_popup_window_win.h"
#include "editors/core/edit_style_win.h"
#include "editors/core/edit_view_info_win.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/button/button_edit_win.h"
#include "editors/kinds/check/check_box_view_win.h"
#include "editors/kinds/group_box/group_box_win.h"
#include "editors/kinds/hyperlink/hyperlink_edit_win.h"
#include "editors/kinds/radio/radio_group_view_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "editors/kinds/numeric/spin_edit_view_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"
#include "ui/foundation/painters/extended_painters.h"
#include "ui/foundation/painters/standard_painters_win.h"

namespace skin_painter_win_test {

using test_support::PumpMessagesUntilIdle;

// RGB yields a COLORREF; the cast makes it a TColor, so the constants can be compared directly
// with the colours in the view infos.
constexpr TColor Rgb(int r, int g, int b) { return static_cast<TColor>(RGB(r, g, b)); }

// Each part has a colour of its own, and the colours lie much further apart than the tolerance in
// Same. A single pixel therefore tells which part was painted there.
constexpr TColor kFrame = Rgb(200, 0, 0);
constexpr TColor kHotFrame = Rgb(0, 0, 200);
constexpr TColor kContent = Rgb(240, 230, 140);
constexpr TColor kDisabledContent = Rgb(190, 190, 190);
constexpr TColor kText = Rgb(0, 100, 0);
constexpr TColor kButtonText = Rgb(128, 0, 128);
constexpr TColor kButtonFace = Rgb(0, 160, 160);
constexpr TColor kCheckFace = Rgb(255, 128, 0);
constexpr TColor kCaptionFace = Rgb(60, 60, 160);
constexpr TColor kCaptionText = Rgb(255, 255, 0);
constexpr TColor kGroupContent = Rgb(170, 220, 170);
constexpr TColor kParent = Rgb(250, 250, 250);
constexpr TColor kRadioFace = Rgb(220, 20, 120);
constexpr TColor kGripFace = Rgb(20, 120, 220);
constexpr TColor kCloseFace = Rgb(120, 220, 20);
constexpr TColor kWindowFace = Rgb(210, 180, 140);

constexpr int32_t kCaptionBand = 18;
constexpr int32_t kSkinBorder = 2;
// Odd, so that a fast spin button takes its extra pixel.
constexpr int32_t kSkinButtonHeight = 17;
constexpr int32_t kSkinRadioSize = 13;
// The four sides differ, so an exchange of left and right or top and bottom in a layout gives a
// wrong number instead of passing unseen.
const TRect kGroupBorder(4, 5, 6, 7);

// A skin that paints every part it is asked for in a colour of its own and
// records the request.
class TTestSkinPainter : public TlxStandardLookAndFeelPainter {
 public:
  TColor GetContainerFrameColor(bool highlighted) const override { return highlighted ? kHotFrame : kFrame; }
  // The disabled background differs from the normal one, so a test can tell which of the two the
  // editor asked for.
  TColor GetDefaultEditorBackgroundColor(bool disabled) const override {
    return disabled ? kDisabledContent : kContent;
  }
  TColor GetDefaultEditorTextColor(bool /*disabled*/) const override { return kText; }
  TColor GetEditButtonTextColor() const override { return kButtonText; }
  // Records a call as "button", the kind and the state. A normal ellipsis button gives "button 3
  // 1", and the tests compare with exactly this form.
  void PaintEditorButton(TlxCanvas& canvas, const TRect& rect, int32_t kind, TlxButtonState state) const override {
    Record("button " + std::to_string(kind) + " " + std::to_string(int(state)));
    canvas.FillRectColor(rect, kButtonFace);
  }
  TSize GetCheckButtonSize() const override { return TSize{15, 15}; }
  // Records the button's state and then the check state, so "check 2 1" is a hot, checked box.
  void PaintCheckButton(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                        TlxCheckBoxState check_state) const override {
    Record("check " + std::to_string(int(state)) + " " + std::to_string(int(check_state)));
    canvas.FillRectColor(rect, kCheckFace);
  }
  TSize GetEditButtonSize() const override { return TSize{kSkinButtonHeight, kSkinButtonHeight}; }
  TSize GetRadioButtonSize() const override { return TSize{kSkinRadioSize, kSkinRadioSize}; }
  // Keeps the background colour it was given without painting it, because a test wants to know
  // what the caller passed. The glyph is a plain square of 13 by 13 with x and y as its top left
  // corner.
  void PaintRadioButton(TlxCanvas& canvas, int32_t x, int32_t y, TlxButtonState state, bool checked, bool /*focused*/,
                        TColor background_color, bool /*designing*/) const override {
    Record("radio " + std::to_string(int(state)) + " " + std::to_string(int(checked)));
    radio_background_ = background_color;
    canvas.FillRectColor(TRect(x, y, x + kSkinRadioSize, y + kSkinRadioSize), kRadioFace);
  }
  // The grip picture fills the bottom-right quarter, the corner it points
  // into; the rest is the grip area's colour.
  void PaintSizeGrip(TlxCanvas& canvas, const TRect& rect, TColor background_color) const override {
    Record("grip");
    canvas.FillRectColor(rect, background_color);
    // The picture is lopsided on purpose: one quarter in the grip colour, three in the background.
    // A caller that needs another corner has to turn it, and the pixels show whether it did.
    const TPoint middle((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    canvas.FillRectColor(TRect(middle.X, middle.Y, rect.Right, rect.Bottom), kGripFace);
  }
  TColor GetDefaultSizeGripAreaColor() const override { return kWindowFace; }
  void PaintFilterCloseButton(TlxCanvas& canvas, const TRect& rect, TlxButtonState state) const override {
    Record("close " + std::to_string(int(state)));
    canvas.FillRectColor(rect, kCloseFace);
  }
  void PaintWindowContent(TlxCanvas& canvas, const TRect& rect) const override {
    Record("window content");
    canvas.FillRectColor(rect, kWindowFace);
  }
  int32_t GetBorderSize() const override { return kSkinBorder; }
  // The caption part of a top or left caption is a band of its own; the
  // frame part is the group's border.
  TlxMargins GetGroupBoxBorderSize(bool caption, int32_t caption_position) const override {
    // Answers two different questions. Without caption it gives the space the group's border
    // takes; with caption it gives the band a caption at that position adds, for example 18 at the
    // top for position 0.
    if (!caption)
      return kGroupBorder;
    switch (caption_position) {
      case 0:
        return TlxMargins(0, kCaptionBand, 0, 0);
      case 2:
        return TlxMargins(kCaptionBand, 0, 0, 0);
      default:
        return TlxMargins();
    }
  }
  TColor GetGroupBoxTextColor() const override { return kCaptionText; }
  void PaintGroupBoxCaption(TlxCanvas& canvas, const TRect& caption_rect, int32_t caption_position) const override {
    Record("caption " + std::to_string(caption_position));
    canvas.FillRectColor(caption_rect, kCaptionFace);
  }
  void PaintGroupBoxContent(TlxCanvas& canvas, const TRect& rect, int32_t caption_position,
                            TlxBorders /*borders*/) const override {
    Record("content " + std::to_string(caption_position));
    canvas.FillRectColor(rect, kGroupContent);
  }

  // Compares whole strings, so kind and state must both fit. It says neither how often nor in
  // which order a call came, only that it came since the last Forget.
  bool Asked(const std::string& call) const {
    for (const std::string& done : calls_)
      if (done == call)
        return true;
    return false;
  }
  // Clears the recorded calls only; the background of the last radio glyph stays. A test that
  // expects something not to be painted has to call this and then force a repaint.
  void Forget() const { calls_.clear(); }
  TColor RadioBackground() const { return radio_background_; }

 private:
  void Record(std::string call) const { calls_.push_back(std::move(call)); }

  // The painter is one shared constant instance; its record is not part
  // of what it paints.
  mutable std::vector<std::string> calls_;
  // Starts as clDefault, which differs from the clNone the tests expect, so a glyph that was never
  // painted cannot pass for one painted without a background.
  mutable TColor radio_background_ = clDefault;
};

// lxPainter hands out one shared instance, so the painter the editors find by name is the same
// object whose record the tests read. That is also why the tests can compare its address.
const TTestSkinPainter& Skin() { return lxPainter<TTestSkinPainter>(); }

// Registers the test skin for the life of the object.
class SkinRegistration {
 public:
  SkinRegistration() {
    TlxExtendedStylePainters& skins = lxExtendedStylePainters();
    skins.Add(new TlxExtendedStylePainter("SkinTest", nullptr, &Skin()));
    // The record outlives a single test because the instance is shared, so each registration
    // starts with an empty one.
    Skin().Forget();
  }
  // The position is looked up by name at the end, since it may have moved if other skins came or
  // went. The tests declare their registration first, so it is destroyed last, after the editors
  // that still refer to the painter.
  ~SkinRegistration() {
    TlxExtendedStylePainters& skins = lxExtendedStylePainters();
    skins.Delete(skins.IndexOfName("SkinTest"));
  }
  SkinRegistration(const SkinRegistration&) = delete;
  SkinRegistration& operator=(const SkinRegistration&) = delete;
};

// Both settings are needed: as long as the native style is on, a look-and-feel yields no skin
// painter, whatever its SkinName.
void UseSkin(TlxLookAndFeel* look_and_feel, const char* name = "SkinTest") {
  look_and_feel->SetNativeStyle(false);
  look_and_feel->SetSkinName(name);
}

// Brings an editor up to date after a change of style: the view info is calculated anew, and the
// pump then lets the pending paint message through. Without it a test could read the view info or
// the pixels of the earlier state.
void Refresh(TlxCustomEdit* edit) {
  edit->RecalculateAtCursor();
  edit->Invalidate();
  PumpMessagesUntilIdle();
}

// The TColor is first turned into a COLORREF, the form a captured pixel has. The tolerance of 2
// absorbs small rounding in the colours and is far too small to confuse two parts of the skin.
bool Same(COLORREF pixel, TColor color) { return test_support::ColorsNear(pixel, ColorToColorRef(color), 2); }

TEST(SkinPainterTest, ALookAndFeelHasASkinPainterOnlyForARegisteredNameOutsideTheNativeStyle) {
  SkinRegistration registration;
  TlxLookAndFeel look_and_feel(nullptr);
  // The native style is switched off before anything else, so the first null result can only come
  // from the missing name.
  look_and_feel.SetNativeStyle(false);
  EXPECT_EQ(lxGetSkinPainter(&look_and_feel), nullptr);
  look_and_feel.SetSkinName("skintest");
  EXPECT_EQ(lxGetSkinPainter(&look_and_feel), &Skin()) << "names match regardless of case";
  look_and_feel.SetNativeStyle(true);
  EXPECT_EQ(lxGetSkinPainter(&look_and_feel), nullptr);
  look_and_feel.SetNativeStyle(false);
  look_and_feel.SetSkinName("Unbekannt");
  EXPECT_EQ(lxGetSkinPainter(&look_and_feel), nullptr);
  // A null look-and-feel is a valid question and simply has no skin painter.
  EXPECT_EQ(lxGetSkinPainter(nullptr), nullptr);
}

TEST(SkinPainterTest, ButtonCodesFollowTheSkinTables) {
  EXPECT_EQ(lxSkinEditButtonKind(bkEllipsis), 3);
  EXPECT_EQ(lxSkinEditButtonKind(bkDown), 1);
  // Glyph and text buttons share kind 2: the skin draws only the empty button, and the picture or
  // caption comes on top.
  EXPECT_EQ(lxSkinEditButtonKind(bkGlyph), 2);
  EXPECT_EQ(lxSkinEditButtonKind(bkText), 2);
  // The editors' state constants are translated into the painter's states here. The recorded
  // strings in the tests below contain the latter as numbers, with 1 for normal, 2 for hot and 3
  // for pressed.
  EXPECT_EQ(lxSkinEditButtonState(kLxButtonStateDisabled), lxbsDisabled);
  EXPECT_EQ(lxSkinEditButtonState(kLxButtonStateNormal), lxbsNormal);
  EXPECT_EQ(lxSkinEditButtonState(kLxButtonStatePressed), lxbsPressed);
  EXPECT_EQ(lxSkinEditButtonState(kLxButtonStateHot), lxbsHot);
}

// --- a plain container --------------------------------------------------------------------------

TEST(SkinnedContainerTest, AContainerTakesTheSkinFrameOfOnePixelInTheSkinColours) {
  SkinRegistration registration;
  lxEditorsInitialize();
  // Scope exits run in reverse order of declaration: the form is freed first, then the editors are
  // finalized, and the skin is unregistered last. It also holds when an assertion leaves the test
  // early.
  TScopeExit finalize([] { lxEditorsFinalize(); });
  SetCursorPos(0, 0);
  TForm* form = new TForm(nullptr);
  TScopeExit free_form([form] {
    form->Free();
    PumpMessagesUntilIdle();
  });
  form->SetBounds(60, 60, 300, 200);
  form->SetColor(kParent);
  // This edit takes the focus, so the container stays unfocused and shows kFrame instead of the
  // highlighted frame colour.
  auto* focused = new TEdit(form);
  focused->SetParent(form);
  focused->SetBounds(10, 120, 80, 20);
  auto* container = new TlxContainer(form);
  container->SetParent(form);
  container->SetBounds(10, 10, 120, 60);
  container->GetStyle()->SetBorderStyle(cbs3D);
  container->GetStyle()->SetTransparentBorder(true);
  form->Show();
  focused->SetFocus();
  PumpMessagesUntilIdle();
  // Before the skin is chosen the border takes 2 pixels on each side: 120 by 60 becomes 2, 2 to
  // 118, 58. The same container with the skin gives 1, 1 to 119, 59 below.
  EXPECT_EQ(container->ViewInfo().BorderRect, TRect(2, 2, 118, 58));

  UseSkin(container->GetStyle()->LookAndFeel());
  // The view is recalculated at once, and the later Invalidate sees to the pixels. The assertions
  // need both, as they look at the view info as well as at the screen.
  container->RefreshViewNow();
  container->Invalidate();
  PumpMessagesUntilIdle();
  const TlxContainerViewInfo& info = container->ViewInfo();
  EXPECT_EQ(info.SkinPainter, &Skin());
  EXPECT_EQ(info.BorderWidth, 1);
  EXPECT_EQ(info.BorderColor, kFrame);
  // A transparent border counts only without a skin: the skin's frame is
  // one pixel wide.
  EXPECT_EQ(info.BorderRect, TRect(1, 1, 119, 59));
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(container->Handle());
  // Column 0 and the last row, 59, show the frame colour while column 1 does not, which fixes the
  // width at exactly one pixel.
  EXPECT_TRUE(Same(pixels.At(0, 30), kFrame));
  EXPECT_TRUE(Same(pixels.At(60, 59), kFrame));
  EXPECT_FALSE(Same(pixels.At(1, 30), kFrame));
}

// --- a stand-alone editor ---------------------------------------------------------------------

TEST(SkinnedEditTest, BorderExtentsFollowTheSkinWidthsAndTheEdges) {
  SkinRegistration registration;
  edit_test::EditForm<TlxButtonEdit> fixture;
  TlxButtonEdit* edit = fixture.edit;
  UseSkin(edit->GetStyle()->LookAndFeel());
  struct Case {
    TlxEditBorderStyle style;
    bool hot_track;
    TlxBorders edges;
    TRect extent;
  };
  // The extent lists the space taken on the left, top, right and bottom. An edge that is left out
  // takes none, so the case with only top and bottom expects 0, 1, 0, 1.
  const TlxBorders all{bLeft, bTop, bRight, bBottom};
  // Hot tracking raises a single border to a thick one while focused or
  // hot; the skin's frame then stays two pixels wide in every state, so
  // that the content does not jump.
  const Case cases[] = {
      {ebsSingle, false, all, TRect(1, 1, 1, 1)},
      {ebsSingle, true, all, TRect(2, 2, 2, 2)},
      {ebs3D, true, all, TRect(1, 1, 1, 1)},
      {ebsFlat, true, all, TRect(1, 1, 1, 1)},
      {ebsUltraFlat, true, all, TRect(1, 1, 1, 1)},
      {ebsThick, false, all, TRect(2, 2, 2, 2)},
      {ebsNone, true, all, TRect()},
      {ebs3D, false, {bTop, bBottom}, TRect(0, 1, 0, 1)},
  };
  for (const Case& c : cases) {
    edit->GetStyle()->SetBorderStyle(c.style);
    edit->GetStyle()->SetHotTrack(c.hot_track);
    edit->GetStyle()->SetEdges(c.edges);
    // The view info still describes the previous case until the editor is recalculated.
    Refresh(edit);
    const TlxCustomEditViewInfo& info = edit->GetViewInfo();
    ASSERT_EQ(info.SkinPainter, &Skin());
    EXPECT_EQ(info.BorderExtent, c.extent) << int(c.style) << " hot track " << c.hot_track;
    // Width and extent are separate: a single border with hot tracking reserves 2 pixels per side
    // but draws a frame of 1. Only the thick style draws 2.
    EXPECT_EQ(info.BorderWidth, c.style == ebsThick ? 2 : 1) << int(c.style);
  }
  // Without the skin the classic 3-D border is two pixels wide again.
  edit->GetStyle()->SetBorderStyle(ebs3D);
  edit->GetStyle()->SetEdges(all);
  edit->GetStyle()->LookAndFeel()->SetSkinName("");
  Refresh(edit);
  EXPECT_EQ(edit->GetViewInfo().SkinPainter, nullptr);
  EXPECT_EQ(edit->GetViewInfo().BorderExtent, TRect(2, 2, 2, 2));
}

TEST(SkinnedEditTest, TheSkinColoursFrameContentTextAndButtons) {
  SkinRegistration registration;
  edit_test::EditForm<TlxButtonEdit> fixture;
  TlxButtonEdit* edit = fixture.edit;
  edit->GetStyle()->SetBorderStyle(ebsSingle);
  // Hot tracking is off and the editor does not have the focus yet, so the plain frame colour is
  // expected first.
  edit->GetStyle()->SetHotTrack(false);
  UseSkin(edit->GetStyle()->LookAndFeel());
  Refresh(edit);
  const TlxCustomEditViewInfo& info = edit->GetViewInfo();
  EXPECT_EQ(info.BorderColor, kFrame);
  EXPECT_EQ(info.BackgroundColor, kContent);
  EXPECT_EQ(info.TextColor, kText);
  ASSERT_EQ(info.ButtonCount(), 1);
  EXPECT_TRUE(Skin().Asked("button 3 1")) << "the ellipsis button in its normal state";

  const TRect button = info.Button(0).Bounds;
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(edit->Handle());
  EXPECT_TRUE(Same(pixels.At(0, edit->Height() / 2), kFrame));
  // The top right corner belongs to the frame, so the button beside it must not reach over the
  // edge.
  EXPECT_TRUE(Same(pixels.At(edit->Width() - 1, 0), kFrame));
  EXPECT_TRUE(Same(pixels.At(button.Left + 1, button.Top + 1), kButtonFace));
  // The inner edit takes the skin's content colour.
  EXPECT_TRUE(Same(pixels.At(info.ClientRect.Right - 2, info.ClientRect.Bottom - 2), kContent));

  // Focused, the skin's highlighted frame.
  fixture.FocusEdit();
  // The frame colour is chosen when the view info is calculated, so gaining the focus is followed
  // by a refresh before the colour is read.
  Refresh(edit);
  EXPECT_EQ(edit->GetViewInfo().BorderColor, kHotFrame);
  EXPECT_TRUE(Same(test_support::WindowPixels::Capture(edit->Handle()).At(0, edit->Height() / 2), kHotFrame));
}

TEST(SkinnedEditTest, AnAssignedStyleColourWinsOverTheSkin) {
  SkinRegistration registration;
  edit_test::EditForm<TlxButtonEdit> fixture;
  TlxButtonEdit* edit = fixture.edit;
  UseSkin(edit->GetStyle()->LookAndFeel());
  // Setting a colour also marks it as assigned in the style. That mark, not the colour itself,
  // decides whether the skin's background is used.
  edit->GetStyle()->SetColor(clAqua);
  Refresh(edit);
  EXPECT_EQ(edit->GetViewInfo().BackgroundColor, clAqua);
  EXPECT_EQ(edit->GetViewInfo().TextColor, kText) << "the text colour is still the skin's";
  // Disabled, the skin's disabled text and the assigned colour stay apart.
  edit->GetStyle()->SetAssignedValues({});
  // With the assigned values emptied just above, clAqua no longer counts and the skin's background
  // for a disabled editor appears.
  edit->SetEnabled(false);
  Refresh(edit);
  EXPECT_EQ(edit->GetViewInfo().BackgroundColor, kDisabledContent);
}

TEST(SkinnedEditTest, TextButtonsTakeTheSkinButtonTextColour) {
  SkinRegistration registration;
  edit_test::EditForm<TlxButtonEdit> fixture;
  TlxButtonEdit* edit = fixture.edit;
  TlxEditButton* button = edit->GetProperties()->Buttons()->GetButton(0);
  button->SetKind(bkText);
  button->SetCaption("Los");
  button->SetWidth(30);
  UseSkin(edit->GetStyle()->LookAndFeel());
  // The button was an ellipsis button before, and calls recorded for it are dropped here, so only
  // painting after the change to a text button counts.
  Skin().Forget();
  Refresh(edit);
  ASSERT_EQ(edit->GetViewInfo().ButtonCount(), 1);
  EXPECT_EQ(edit->GetViewInfo().Button(0).TextColor, kButtonText);
  // Kind 2 is the one for text buttons, and state 1 is normal.
  EXPECT_TRUE(Skin().Asked("button 2 1"));
}

// --- the check box ----------------------------------------------------------------------------

TEST(SkinnedCheckBoxTest, TheCheckIsDrawnByTheSkinInItsSizeAndState) {
  SkinRegistration registration;
  TlxCheckBoxProperties properties(nullptr);
  TlxEditStyle style(nullptr, false);
  style.SetColor(kParent);
  style.SetHotTrack(false);
  style.SetBorderStyle(ebs3D);
  // Border style, transparent border and hot tracking are fixed explicitly, so the result does not
  // depend on the defaults of a new style.
  style.SetTransparentBorder(false);
  UseSkin(style.LookAndFeel());
  painter_test::Surface surface(121, 21);
  TlxCustomCheckBoxViewData data(&properties, &style, false);
  data.ControlCaption = "Drucken";
  TlxCustomCheckBoxViewInfo info;
  struct Case {
    Variant value;
    TPoint point;
    const char* call;
  };
  // The recorded call holds the state and then the check state. The point 10, 10 lies inside the
  // 121 by 21 area and makes the box hot, hence "check 2 1"; -1, -1 lies outside and leaves it
  // normal.
  const Case cases[] = {
      {Variant(true), TPoint(-1, -1), "check 1 1"},
      {Variant(false), TPoint(-1, -1), "check 1 0"},
      {Variant(true), TPoint(10, 10), "check 2 1"},
  };
  for (const Case& c : cases) {
    Skin().Forget();
    surface.Clear();
    // The same view info serves all the cases, so each one has to calculate, apply its value and
    // only then draw. Otherwise the picture would still show the state of the case before.
    data.Calculate(surface.canvas(), TRect(0, 0, 121, 21), c.point, kLxNoMouseButton, {}, info, false);
    data.ApplyEditValueToViewInfo(surface.canvas(), c.value, info);
    info.Draw(surface.canvas());
    EXPECT_EQ(info.CheckRect.Width(), 15) << c.call;
    EXPECT_EQ(info.CheckRect.Height(), 15) << c.call;
    EXPECT_EQ(info.CheckBorderOffset, 0);
    EXPECT_TRUE(Skin().Asked(c.call)) << c.call;
    // 7 pixels from the corner is the middle of a box of 15.
    EXPECT_TRUE(Same(surface.At(info.CheckRect.Left + 7, info.CheckRect.Top + 7), kCheckFace)) << c.call;
  }
  // The skin supplies a text colour, so the caption is never embossed.
  EXPECT_TRUE(info.TextColorAssigned);
  // Measured, the skin's check size counts too.
  data.ControlCaption.clear();
  // The caption was cleared, so only the box counts: 15 pixels from the skin and 4 more beside it,
  // 19 in all.
  EXPECT_EQ(data.MeasureValueContentSize(surface.canvas(), Variant(true), TlxEditSizeProperties{}).cx, 15 + 4);
}

TEST(SkinnedCheckBoxTest, AGridCellUnderASkinGetsNoFrame) {
  SkinRegistration registration;
  TlxCheckBoxProperties properties(nullptr);
  TlxEditStyle style(nullptr, false);
  style.SetColor(kParent);
  style.SetBorderStyle(ebsSingle);
  UseSkin(style.LookAndFeel());
  painter_test::Surface surface(40, 20);
  // The last argument makes this the view of a cell, where the grid lines around it belong to the
  // grid and not to the editor.
  TlxCustomCheckBoxViewData data(&properties, &style, true);
  data.InplaceFrameExtent = TRect(1, 1, 1, 1);
  TlxCustomCheckBoxViewInfo info;
  data.Calculate(surface.canvas(), TRect(0, 0, 40, 20), TPoint(-1, -1), kLxNoMouseButton, {}, info, false);
  data.ApplyEditValueToViewInfo(surface.canvas(), Variant(false), info);
  info.Draw(surface.canvas());
  EXPECT_TRUE(Skin().Asked("check 1 0"));
  // Probes the middle of each of the four sides. All four must show the style's own background,
  // although the border style is single and one pixel is set aside for a frame.
  for (const TPoint& edge : {TPoint(0, 10), TPoint(20, 0), TPoint(39, 10), TPoint(20, 19)})
    EXPECT_TRUE(Same(surface.At(edge.X, edge.Y), kParent)) << edge.X << "," << edge.Y;
}

// --- the group box ----------------------------------------------------------------------------

class GroupBoxForm {
 public:
  // The editors are started before the form and the group exist, and the destructor goes the other
  // way: form, pending messages, then lxEditorsFinalize. The group's size of 200 by 120 is the
  // base of the rectangles expected in the tests.
  GroupBoxForm() {
    lxEditorsInitialize();
    SetCursorPos(0, 0);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 360, 260);
    form->SetColor(kParent);
    group = new TlxCustomGroupBox(form);
    group->SetParent(form);
    group->SetBounds(10, 10, 200, 120);
    group->SetCaption("Optionen");
    form->Show();
    PumpMessagesUntilIdle();
  }
  ~GroupBoxForm() {
    form->Free();
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }
  GroupBoxForm(const GroupBoxForm&) = delete;
  GroupBoxForm& operator=(const GroupBoxForm&) = delete;

  // Kept apart from the constructor, so that a test can look at the unskinned group first. The
  // pump lets the window take over its new frame before the client area is read.
  void Skinned() {
    group->GetStyle()->SetBorderStyle(ebsSingle);
    UseSkin(group->GetStyle()->LookAndFeel());
    PumpMessagesUntilIdle();
  }
  // Asks the system for the client area instead of the group's view info, so it shows the frame
  // that is really in force.
  TRect ClientArea() const {
    RECT client{};
    GetClientRect(group->Handle(), &client);
    return TRect(client);
  }
  // A pixel of the whole window, frame included.
  COLORREF WindowPixel(int32_t x, int32_t y) const {
    // GetWindowDC counts from the window's outer corner. A client device context would begin below
    // the caption band and could not reach it.
    const HDC dc = GetWindowDC(group->Handle());
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(group->Handle(), dc);
    return pixel;
  }

  TForm* form = nullptr;
  TlxCustomGroupBox* group = nullptr;
};

TEST(SkinnedGroupBoxTest, TheCaptionMovesIntoTheWindowFrame) {
  SkinRegistration registration;
  GroupBoxForm fixture;
  TlxCustomGroupBox* group = fixture.group;
  EXPECT_FALSE(group->HasNonClientCaption());
  EXPECT_EQ(fixture.ClientArea(), TRect(0, 0, 200, 120));
  fixture.Skinned();
  ASSERT_TRUE(group->HasNonClientCaption());
  EXPECT_EQ(group->NonClientCaptionExtent(), TRect(0, kCaptionBand, 0, 0));
  // The band of 18 is taken from the height: 120 - 18 leaves 102, and the client area still starts
  // at 0, 0 because it has its own coordinates.
  EXPECT_EQ(fixture.ClientArea(), TRect(0, 0, 200, 120 - kCaptionBand));

  // WM_NCCALCSIZE asked directly gives the same answer.
  RECT window{0, 0, 200, 120};
  // With FALSE the message takes a single RECT: the window's rectangle goes in and the client
  // rectangle comes back in the same coordinates. So the top moves to 18 here, while GetClientRect
  // shows a smaller bottom.
  SendMessageW(group->Handle(), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&window));
  EXPECT_EQ(TRect(window), TRect(0, kCaptionBand, 200, 120));

  // The band shows the skin's caption picture; the text in the skin's colour.
  Skin().Forget();
  // The caption now lies in the frame, which a plain Invalidate does not repaint. RDW_FRAME
  // includes it, and RDW_UPDATENOW paints before the call returns.
  RedrawWindow(group->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  PumpMessagesUntilIdle();
  EXPECT_TRUE(Skin().Asked("caption 0"));
  EXPECT_TRUE(Skin().Asked("content 0"));
  EXPECT_EQ(group->GroupViewInfo().CaptionColor, kCaptionText);
  // The point 195, 2 is near the right end of the band, away from the caption text, so it shows
  // the bare picture.
  EXPECT_TRUE(Same(fixture.WindowPixel(195, 2), kCaptionFace));
  EXPECT_TRUE(Same(fixture.WindowPixel(100, kCaptionBand + 60), kGroupContent));

  // The children sit inside the skin's group border, moved by its border.
  const TRect& client = group->GroupViewInfo().ClientRect;
  // The skin's group border and its border size add up on each side: left 4 + 2 = 6, top 5 + 2 =
  // 7, right 200 - 6 - 2 = 192 and bottom 120 - 18 - 7 - 2 = 93.
  EXPECT_EQ(client,
            TRect(kGroupBorder.Left + kSkinBorder, kGroupBorder.Top + kSkinBorder,
                  200 - kGroupBorder.Right - kSkinBorder, 120 - kCaptionBand - kGroupBorder.Bottom - kSkinBorder));
}

TEST(SkinnedGroupBoxTest, TheFrameGivesTheCaptionBackWhenItGoesAway) {
  SkinRegistration registration;
  GroupBoxForm fixture;
  TlxCustomGroupBox* group = fixture.group;
  fixture.Skinned();
  ASSERT_EQ(fixture.ClientArea().Bottom, 120 - kCaptionBand);
  struct Step {
    const char* what;
    std::function<void()> change;
    TRect client;
  };
  // The steps build on each other, so their order matters. Each one starts from the group the
  // previous one left: the left caption needs the text put back in the step before, and takes its
  // 18 pixels from the width.
  const Step steps[] = {
      {"emptied caption", [&] { group->SetCaption(""); }, TRect(0, 0, 200, 120)},
      {"caption back", [&] { group->SetCaption("Optionen"); }, TRect(0, 0, 200, 120 - kCaptionBand)},
      {"left side", [&] { group->SetAlignment(alLeftCenter); }, TRect(0, 0, 200 - kCaptionBand, 120)},
      {"panel mode", [&] { group->PanelStyle().SetActive(true); }, TRect(0, 0, 200, 120)},
      {"skin off",
       [&] {
         // Panel mode alone already removes the band, so it is left again before the skin goes.
         // Otherwise the full client area would say nothing about the skin.
         group->PanelStyle().SetActive(false);
         group->GetStyle()->LookAndFeel()->SetSkinName("");
       },
       TRect(0, 0, 200, 120)},
  };
  for (const Step& step : steps) {
    step.change();
    PumpMessagesUntilIdle();
    EXPECT_EQ(fixture.ClientArea(), step.client) << step.what;
  }
}

TEST(SkinnedGroupBoxTest, TheBorderExtentIsTheSkinEdgesAndTheCaptionHookSetsItsThickness) {
  SkinRegistration registration;
  GroupBoxForm fixture;
  TlxCustomGroupBox* group = fixture.group;
  // The top edge is left out, so the border must start at 0 there and take one pixel on the other
  // three sides.
  group->GetStyle()->SetEdges({bLeft, bRight, bBottom});
  fixture.Skinned();
  group->RecalculateAtCursor();
  const TlxGroupBoxViewInfo& info = group->GroupViewInfo();
  // One pixel on each present edge; the caption is not in the client area.
  EXPECT_EQ(info.BorderRect, TRect(1, 0, 199, 120 - kCaptionBand - 1));
  // The caption is given in client coordinates although it lies above the client area, so its top
  // is negative: it runs from -18 to 0.
  EXPECT_EQ(info.CaptionRect, TRect(0, -kCaptionBand, 200, 0));
  int32_t asked = -1;
  // The hook receives the thickness the skin would use and may replace it. Here 18 comes in and 10
  // goes out, so the caption keeps its top at -18 and ends at -8.
  group->OnMeasureCaptionHeight = [&asked](TObject*, int32_t& thickness) {
    asked = thickness;
    thickness = 10;
  };
  group->RecalculateAtCursor();
  EXPECT_EQ(asked, kCaptionBand);
  EXPECT_EQ(group->GroupViewInfo().CaptionRect, TRect(0, -kCaptionBand, 200, -kCaptionBand + 10));
}

// A group box that keeps its caption inside, as the button group does.
class TInsideCaptionGroupBox : public TlxCustomGroupBox {
 public:
  using TlxCustomGroupBox::TlxCustomGroupBox;
  bool AllowsNonClientCaption() const override { return false; }
};

// Measures with the system's own function, so the expected sizes do not come from the code under
// test. The former font is selected back before the device context is released, and the width is
// optional.
int32_t TextHeightOf(TFont& font, const std::u16string& text, int32_t* width = nullptr) {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font.Handle());
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (width != nullptr)
    *width = size.cx;
  return size.cy;
}

TEST(SkinnedGroupBoxTest, AnInsideCaptionTakesItsBandAndPlacesTheTextByPosition) {
  SkinRegistration registration;
  lxEditorsInitialize();
  // The form has to go before the editors are finalized; being declared later, its scope exit runs
  // earlier.
  TScopeExit finalize([] { lxEditorsFinalize(); });
  SetCursorPos(0, 0);
  TForm* form = new TForm(nullptr);
  TScopeExit free_form([form] {
    form->Free();
    PumpMessagesUntilIdle();
  });
  form->SetBounds(60, 60, 360, 260);
  auto* group = new TInsideCaptionGroupBox(form);
  group->SetParent(form);
  group->SetBounds(10, 10, 200, 120);
  group->SetCaption("Optionen");
  group->GetStyle()->SetBorderStyle(ebsSingle);
  UseSkin(group->GetStyle()->LookAndFeel());
  form->Show();
  PumpMessagesUntilIdle();
  ASSERT_FALSE(group->HasNonClientCaption());
  int32_t text_width = 0;
  const int32_t text_height = TextHeightOf(group->CaptionFont(), u"Optionen", &text_width);
  const int32_t qq_height = TextHeightOf(group->CaptionFont(), u"Qq");
  // Inside the client area the caption needs room for its text as well as for the skin's band, so
  // the 18 pixels are added to the text height.
  const int32_t band = std::max(text_height, qq_height) + kCaptionBand;
  struct Case {
    TlxCaptionAlignment alignment;
    int32_t text_left;
  };
  // The caption spans the whole width of 200 in each case and only the text moves: to 0, to half
  // of the free space, or to all of it. A text 60 pixels wide would start at 0, 70 and 140.
  const Case cases[] = {
      {alTopLeft, 0},
      {alTopCenter, (200 - text_width) / 2},
      {alTopRight, 200 - text_width},
  };
  for (const Case& c : cases) {
    group->SetAlignment(c.alignment);
    PumpMessagesUntilIdle();
    const TlxGroupBoxViewInfo& info = group->GroupViewInfo();
    EXPECT_EQ(info.CaptionRect, TRect(0, 0, 200, band)) << int(c.alignment);
    EXPECT_EQ(info.TextRect.Left, c.text_left) << int(c.alignment);
    EXPECT_EQ(info.TextRect.Width(), text_width) << int(c.alignment);
  }
  const TlxGroupBoxViewInfo& info = group->GroupViewInfo();
  // The frame keeps half the caption's height on its side; the content
  // starts below the caption.
  EXPECT_EQ(info.BorderRect, TRect(1, qq_height / 2 + 1, 199, 119));
  // The content starts below the caption text, then follow the skin's top border of 5, its border
  // size of 2 and 3 more pixels.
  EXPECT_EQ(info.ClientRect.Top, qq_height + kGroupBorder.Top + kSkinBorder + 3);
  EXPECT_EQ(info.ClientRect.Left, kGroupBorder.Left + kSkinBorder);
  Skin().Forget();
  group->Invalidate();
  PumpMessagesUntilIdle();
  EXPECT_TRUE(Skin().Asked("caption 0"));
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(group->Handle());
  // Two pixels above the lower end of the band the caption picture is still there, at the left
  // edge, while a point well below shows the content.
  EXPECT_TRUE(Same(pixels.At(2, band - 2), kCaptionFace));
  EXPECT_TRUE(Same(pixels.At(100, 100), kGroupContent));
}

TEST(SkinnedGroupBoxTest, TheHooksTakeOverTheCaptionAndTheSkinBackground) {
  SkinRegistration registration;
  GroupBoxForm fixture;
  TlxCustomGroupBox* group = fixture.group;
  int caption_calls = 0;
  TRect caption_bounds;
  // Setting done tells the group that the caption is finished, so it leaves out its own drawing.
  // The bounds are kept to compare them with the calculated caption rectangle.
  group->OnCustomDrawCaption = [&](TObject*, TlxCanvas& canvas, bool& done, const TRect& bounds) {
    ++caption_calls;
    caption_bounds = bounds;
    canvas.FillRectColor(bounds, clLime);
    done = true;
  };
  int background_calls = 0;
  // This hook belongs to the skin's background. It is attached from the start to show that it is
  // not called as long as no skin is chosen.
  group->OnCustomDrawContentBackground = [&](TObject*, TlxCanvas& canvas, bool& done, const TRect& bounds) {
    ++background_calls;
    canvas.FillRectColor(bounds, clFuchsia);
    done = true;
  };
  // Without a skin the caption hook alone is asked.
  group->Invalidate();
  PumpMessagesUntilIdle();
  EXPECT_GT(caption_calls, 0);
  EXPECT_EQ(caption_bounds, group->GroupViewInfo().CaptionRect);
  EXPECT_EQ(background_calls, 0);
  const TRect caption = group->GroupViewInfo().CaptionRect;
  // The hook's colour must still be there after painting, which shows that nothing was drawn over
  // it.
  EXPECT_TRUE(Same(test_support::WindowPixels::Capture(group->Handle()).At(caption.Left + 1, caption.Top + 1), clLime));

  fixture.Skinned();
  Skin().Forget();
  // The caption has moved into the frame with the skin, so the repaint must include the frame.
  // Only then does the missing "caption 0" prove that the hook replaced the skin's drawing.
  RedrawWindow(group->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  PumpMessagesUntilIdle();
  EXPECT_GT(background_calls, 0);
  EXPECT_FALSE(Skin().Asked("content 0")) << "the hook drew the background";
  EXPECT_FALSE(Skin().Asked("caption 0")) << "the hook drew the caption";
  EXPECT_TRUE(Same(test_support::WindowPixels::Capture(group->Handle()).At(100, 60), clFuchsia));
}

// --- the spin edit ----------------------------------------------------------------------------

TEST(SkinnedSpinEditTest, TheSkinDrawsEachArrowButtonWithItsArrowKindStateAndWidth) {
  SkinRegistration registration;
  struct Case {
    TlxSpinEditButtonsPosition position;
    std::array<int32_t, 4> kinds;  // down, up, fast down, fast up
  };
  // A fast button takes the same arrow kind as its slow partner, so each pair appears twice.
  // Stacked buttons use 5 for down and 4 for up; both horizontal layouts use 6 for down and 7 for
  // up.
  const Case cases[] = {
      {sbpVert, {5, 4, 5, 4}},
      {sbpHorzRight, {6, 7, 6, 7}},
      {sbpHorzLeftRight, {6, 7, 6, 7}},
  };
  for (const Case& c : cases) {
    TlxSpinEditProperties properties(nullptr);
    properties.SpinButtons()->SetPosition(c.position);
    properties.SpinButtons()->SetShowFastButtons(true);
    TlxEditStyle style(nullptr, false);
    style.SetBorderStyle(ebsSingle);
    style.SetTransparentBorder(false);
    UseSkin(style.LookAndFeel());
    painter_test::Surface surface(160, 28);
    TlxSpinEditViewData data(&properties, &style, false);
    // The Up key spins: its button shows pressed, the others normal.
    data.KeyboardSpinState = kLxSpinUpButton + 1;
    TlxSpinEditViewInfo info;
    Skin().Forget();
    data.Calculate(surface.canvas(), TRect(0, 0, 160, 28), TPoint(-1, -1), kLxNoMouseButton, {}, info, false);
    info.Draw(surface.canvas());
    ASSERT_EQ(info.ButtonCount(), 4) << int(c.position);
    ASSERT_EQ(info.SkinPainter, &Skin());
    for (int32_t i = 0; i < 4; ++i) {
      // Only the up button is held by the keyboard; the fast up button next to it must stay normal
      // even though it uses the same arrow kind.
      const int32_t state = i == kLxSpinUpButton ? int(lxbsPressed) : int(lxbsNormal);
      const std::string call = "button " + std::to_string(c.kinds[size_t(i)]) + " " + std::to_string(state);
      EXPECT_TRUE(Skin().Asked(call)) << int(c.position) << " button " << i << ": " << call;
      const TRect bounds = info.Button(i).Bounds;
      EXPECT_TRUE(Same(surface.At((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2), kButtonFace))
          << int(c.position) << " button " << i;
    }
    // The widths come from the skin's button height and the arrow.
    const int32_t width = kSkinButtonHeight / 2 + info.ArrowSize;
    // The fast button is half as wide again as the slow one, with one pixel more because the
    // skin's height of 17 is odd. An arrow of 3 would give 17 / 2 + 3 = 11 and 11 * 3 / 2 + 1 =
    // 17, in whole numbers.
    EXPECT_EQ(info.Button(kLxSpinFastUpButton).Bounds.Width(), width * 3 / 2 + 1) << int(c.position);
    if (c.position != sbpVert) {
      EXPECT_EQ(info.Button(kLxSpinDownButton).Bounds.Width(), width) << int(c.position);
      EXPECT_EQ(info.Button(kLxSpinUpButton).Bounds.Width(), width) << int(c.position);
    }
  }
}

TEST(SkinnedSpinEditTest, SkinWidthsTakeTheExtraPixelOnlyForAnOddSkinHeight) {
  struct Case {
    int32_t skin_height;
    int32_t arrow;
    int32_t button;
    int32_t fast;
  };
  // All divisions drop the remainder. For 21 and 5 the button is 10 + 5 = 15 and the fast one 22 +
  // 1 = 23; for 16 and 3 they are 11 and 16, without the extra pixel. A height of 0 counts as even
  // and leaves just the arrow: 4 and 6.
  const Case cases[] = {{17, 3, 11, 17}, {16, 3, 11, 16}, {0, 4, 4, 6}, {21, 5, 15, 23}};
  for (const Case& c : cases) {
    const TlxSpinButtonWidths widths = lxSpinSkinButtonWidths(c.skin_height, c.arrow);
    EXPECT_EQ(widths.Button, c.button) << c.skin_height;
    EXPECT_EQ(widths.FastButton, c.fast) << c.skin_height;
  }
}

// --- the radio group --------------------------------------------------------------------------

TEST(SkinnedRadioGroupTest, ChildrenDrawTheSkinGlyphOverTheGroupsSkinnedFace) {
  SkinRegistration registration;
  GroupBoxForm host;  // the editors' unit and a form
  auto* group = new TlxRadioGroup(host.form);
  group->SetParent(host.form);
  // The host already has a group box that reaches to x = 210, so the radio group starts at 215 and
  // neither covers the other.
  group->SetBounds(215, 10, 125, 110);
  for (const char* caption : {"Rot", "Blau"}) {
    TlxRadioGroupItem* item = group->GetProperties().RadioItems().Add();
    item->SetCaption(caption);
  }
  group->GetStyle()->SetBorderStyle(ebsSingle);
  UseSkin(group->GetStyle()->LookAndFeel());
  group->SetItemIndex(1);
  PumpMessagesUntilIdle();
  ASSERT_EQ(group->ButtonCount(), 2);
  Skin().Forget();
  // The buttons are windows of their own, so RDW_ALLCHILDREN is needed to repaint them together
  // with the group.
  RedrawWindow(group->Handle(), nullptr, nullptr,
               RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpMessagesUntilIdle();
  // The second number tells the checked button from the other. Item 1 was selected, so one glyph
  // must be drawn unchecked and one checked, both in the normal state.
  EXPECT_TRUE(Skin().Asked("radio 1 0"));
  EXPECT_TRUE(Skin().Asked("radio 1 1"));
  EXPECT_EQ(Skin().RadioBackground(), clNone) << "the skin's glyph keeps its own see-through parts";
  TlxCustomRadioGroupButton& child = group->RadioButton(1);
  // The child's glyph area must take its size from the skin, 13 pixels, and not from the standard
  // painter.
  EXPECT_EQ(child.ButtonRect().Width(), kSkinRadioSize);
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(child.Handle());
  const TRect glyph = child.ButtonRect();
  EXPECT_TRUE(Same(pixels.At((glyph.Left + glyph.Right) / 2, (glyph.Top + glyph.Bottom) / 2), kRadioFace));
  // Beyond the caption the child shows the group's skinned face, painted
  // under it as the group itself, not as a copy.
  EXPECT_TRUE(Same(pixels.At(child.Width() - 2, child.Height() / 2), kGroupContent));
  EXPECT_FALSE(group->ChildPaintsBackground());
}

TEST(SkinnedRadioGroupTest, AWindowlessCellTakesTheSkinGlyphAndItsSize) {
  SkinRegistration registration;
  TlxRadioGroupProperties properties(nullptr);
  for (const char* caption : {"Rot", "Blau"}) {
    TlxRadioGroupItem* item = properties.RadioItems().Add();
    item->SetCaption(caption);
  }
  TlxEditStyle style(nullptr, true);
  style.SetColor(kParent);
  UseSkin(style.LookAndFeel());
  const std::unique_ptr<TlxCustomEditViewData> data = properties.CreateViewData(&style, true, false);
  const std::unique_ptr<TlxCustomEditViewInfo> info = properties.GetViewInfoClass().Create();
  auto& radio_info = dynamic_cast<TlxCustomRadioGroupViewInfo&>(*info);
  painter_test::Surface surface(200, 50);
  Skin().Forget();
  // The items have no values, so "Blau" is matched by caption and selects index 1.
  data->ApplyEditValueToViewInfo(surface.canvas(), Variant("Blau"), *info);
  data->Calculate(surface.canvas(), TRect(0, 0, 200, 50), TPoint(-1, -1), kLxNoMouseButton, {}, *info, false);
  info->Draw(surface.canvas());
  // The glyph size is settled during Calculate, so it is read only after that call.
  EXPECT_EQ(radio_info.GlyphSize, TSize(kSkinRadioSize, kSkinRadioSize));
  EXPECT_TRUE(Skin().Asked("radio 1 0"));
  EXPECT_TRUE(Skin().Asked("radio 1 1"));
  const TRect glyph = radio_info.GroupButton(1).GetGlyphRect(radio_info.GlyphSize, true, false);
  // The skin fills its whole square, so a point two pixels inside the corner already has the
  // glyph's colour.
  EXPECT_TRUE(Same(surface.At(glyph.Left + 2, glyph.Top + 2), kRadioFace));
}

TEST(SkinnedRadioGroupTest, AStandAloneRadioButtonLetsTheSkinGlyphShowItsParent) {
  SkinRegistration registration;
  GroupBoxForm host;
  auto* button = new TlxRadioButton(host.form);
  button->SetParent(host.form);
  button->SetBounds(220, 150, 120, 20);
  button->SetCaption("Ja");
  UseSkin(&button->LookAndFeel());
  PumpMessagesUntilIdle();
  struct Case {
    bool transparent;
    TColor background;
  };
  // A transparent button passes clNone, so that its parent shows around the glyph; an opaque one
  // passes its own colour.
  const Case cases[] = {{true, clNone}, {false, button->Color()}};
  for (const Case& c : cases) {
    button->SetTransparent(c.transparent);
    // The transparent case comes first and records the same call, so the record is emptied to make
    // sure that the second case really paints again.
    Skin().Forget();
    RedrawWindow(button->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpMessagesUntilIdle();
    EXPECT_TRUE(Skin().Asked("radio 1 0")) << c.transparent;
    EXPECT_EQ(Skin().RadioBackground(), c.background) << c.transparent;
    EXPECT_EQ(button->ButtonRect().Height(), kSkinRadioSize);
  }
}

// --- the hyperlink edit -----------------------------------------------------------------------

TEST(SkinnedHyperLinkEditTest, TheLinkKeepsItsColourUnderTheSkinsContent) {
  SkinRegistration registration;
  edit_test::EditForm<TlxHyperLinkEdit> fixture;
  TlxHyperLinkEdit* edit = fixture.edit;
  // An assigned link colour has to win over the skin's text colour, while the background still
  // comes from the skin.
  edit->GetProperties()->SetLinkColor(clFuchsia);
  UseSkin(edit->GetStyle()->LookAndFeel());
  Refresh(edit);
  const TlxCustomEditViewInfo& info = edit->GetViewInfo();
  ASSERT_EQ(info.SkinPainter, &Skin());
  EXPECT_EQ(info.BackgroundColor, kContent);
  EXPECT_EQ(info.TextColor, clFuchsia);
  // A plain editor beside it takes the skin's text colour.
  edit_test::EditForm<TlxButtonEdit> plain;
  // This editor has a style of its own, so the skin has to be chosen for it separately. It serves
  // as the comparison: without a link colour the text is the skin's.
  UseSkin(plain.edit->GetStyle()->LookAndFeel());
  Refresh(plain.edit);
  EXPECT_EQ(plain.edit->GetViewInfo().TextColor, kText);
}

// --- the edit popup window --------------------------------------------------------------------

TEST(SkinnedPopupTest, AFrameOfOnePixelAndTheClientEdgeOfTwoWhateverTheBorderStyle) {
  for (TlxEditPopupBorderStyle style : {epbsDefault, epbsSingle, epbsFrame3D, epbsFlat}) {
    TlxCustomEditPopupWindowViewInfo info;
    // The painter is set directly in the view info, so neither a registered name nor a popup
    // window is needed.
    info.SkinPainter = &Skin();
    info.PopupBorderStyle = style;
    info.ClientEdge = true;
    EXPECT_EQ(info.FrameWidth(), 1) << int(style);
    EXPECT_EQ(info.ClientEdgeWidth(), 2) << int(style);
    info.SysPanel = true;
    // Frame and client edge add up to 1 + 2 = 3 on every side. At the bottom the panel's height
    // and one row for the line are added.
    const int32_t panel = info.GetSysPanelHeight();
    // The panel keeps a row for its line in the skin's frame colour.
    EXPECT_EQ(info.CalcBorderExtent(), TRect(3, 3, 3, 3 + panel + 1)) << int(style);
  }
}

TEST(SkinnedPopupTest, ADropDownEditorHandsItsSkinToItsPopup) {
  SkinRegistration registration;
  edit_test::EditForm<TlxComboBox> fixture;
  TlxComboBox* combo = fixture.edit;
  TStringList items;
  items.Add("Alpha");
  items.Add("Beta");
  combo->GetProperties()->SetItems(&items);
  combo->GetStyle()->SetBorderStyle(ebsSingle);
  UseSkin(combo->GetStyle()->LookAndFeel());
  // The focus goes to the combo box before it drops down, as it would for a user.
  fixture.FocusEdit();
  combo->DropDown();
  PumpMessagesUntilIdle();
  // Declared after the fixture, so it runs before the fixture is destroyed, and the popup is
  // closed while its combo box still exists. It also runs when an assertion below ends the test.
  TScopeExit close([combo] {
    combo->CloseUp(0);
    PumpMessagesUntilIdle();
  });
  ASSERT_TRUE(combo->GetDroppedDown());
  TlxCustomEditPopupWindow* popup = combo->PopupWindow();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetViewInfo().SkinPainter, &Skin());
  EXPECT_EQ(popup->GetViewInfo().FrameWidth(), 1);
  RECT window{};
  GetWindowRect(popup->Handle(), &window);
  // The popup's frame may lie outside its client area, so the pixel is read through the window's
  // own device context: column 0 at half the height is the left frame.
  const HDC dc = GetWindowDC(popup->Handle());
  const COLORREF left = GetPixel(dc, 0, (window.bottom - window.top) / 2);
  ReleaseDC(popup->Handle(), dc);
  EXPECT_TRUE(Same(left, kFrame));
}

TEST(SkinnedPopupTest, TheSkinDrawsFrameLineGripCloseButtonAndContent) {
  struct Case {
    TlxPopupSizingCorner corner;
    int32_t close_state;
    const char* close_call;
  };
  // Each case joins a corner with a state of the close button, so three runs cover three corners
  // and all three states. The number in the call is the painter's state: 1 normal, 2 hot, 3
  // pressed.
  const Case cases[] = {
      {pscBottomRight, kLxPopupCloseButtonNormal, "close 1"},
      {pscTopLeft, kLxPopupCloseButtonHot, "close 2"},
      {pscBottomLeft, kLxPopupCloseButtonPressed, "close 3"},
  };
  for (const Case& c : cases) {
    TlxCustomEditPopupWindowViewInfo info;
    info.SkinPainter = &Skin();
    info.PopupBorderStyle = epbsFrame3D;
    info.SysPanel = true;
    info.Sizeable = true;
    info.CloseButton = true;
    info.CloseButtonState = c.close_state;
    info.SizingCorner = c.corner;
    info.Bounds = TRect(0, 0, 160, 120);
    // Calculate places the panel, the grip and the close button from the fields above, so it has
    // to come after they are set and before RenderFrame.
    info.Calculate();
    painter_test::Surface surface(160, 120);
    Skin().Forget();
    info.RenderFrame(surface.canvas());
    const std::string what = "corner " + std::to_string(int(c.corner));
    EXPECT_TRUE(Skin().Asked("grip")) << what;
    EXPECT_TRUE(Skin().Asked(c.close_call)) << what;
    EXPECT_TRUE(Skin().Asked("window content")) << what;
    // The frame.
    EXPECT_TRUE(Same(surface.At(0, 60), kFrame)) << what;
    EXPECT_TRUE(Same(surface.At(80, 119), kFrame)) << what;
    // The second column no longer has the frame's colour, so the frame is one pixel wide even for
    // the 3-D border style.
    EXPECT_FALSE(Same(surface.At(1, 60), kFrame)) << what;
    // The line between the client area and the panel.
    const int32_t line_y = info.SizingCornerIsTop() ? info.ClientRect.Top - 1 : info.ClientRect.Bottom;
    EXPECT_TRUE(Same(surface.At(80, line_y), kFrame)) << what;
    // Client area and the rest of the panel.
    EXPECT_TRUE(Same(surface.At(80, (info.ClientRect.Top + info.ClientRect.Bottom) / 2), kWindowFace)) << what;
    const TRect close = info.CloseButtonRect;
    EXPECT_TRUE(Same(surface.At((close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2), kCloseFace)) << what;
    // The grip points into the popup's corner.
    const TRect grip = info.SizeGripRect;
    // The outer point is the one nearest the popup's corner, the inner one lies diagonally
    // opposite. For the top left corner these are Left + 1, Top + 1 and Right - 2, Bottom - 2. The
    // skin paints its grip for the bottom right, so the first must have the grip's colour only if
    // the picture was turned.
    const int32_t outer_x = info.SizingCornerIsLeft() ? grip.Left + 1 : grip.Right - 2;
    const int32_t outer_y = info.SizingCornerIsTop() ? grip.Top + 1 : grip.Bottom - 2;
    const int32_t inner_x = info.SizingCornerIsLeft() ? grip.Right - 2 : grip.Left + 1;
    const int32_t inner_y = info.SizingCornerIsTop() ? grip.Bottom - 2 : grip.Top + 1;
    EXPECT_TRUE(Same(surface.At(outer_x, outer_y), kGripFace)) << what;
    EXPECT_TRUE(Same(surface.At(inner_x, inner_y), kWindowFace)) << what;
  }
}

}  // namespace skin_painter_win_test
