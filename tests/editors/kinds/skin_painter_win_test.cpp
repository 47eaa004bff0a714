// Editors drawn through a skin painter: a test skin with colours of its own
// and a record of the operations asked, registered under a name and chosen
// through the editors' look-and-feel SkinName.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editors/container_win.h"
#include "editors/edit_paint_utils_win.h"
#include "editors/edit_style_win.h"
#include "editors/edit_view_info_win.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/button_edit_win.h"
#include "editors/kinds/check_box_view_win.h"
#include "editors/kinds/group_box_win.h"
#include "platform/rtl/scope.h"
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

constexpr TColor Rgb(int r, int g, int b) { return static_cast<TColor>(RGB(r, g, b)); }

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

constexpr int32_t kCaptionBand = 18;
constexpr int32_t kSkinBorder = 2;
const TRect kGroupBorder(4, 5, 6, 7);

// A skin that paints every part it is asked for in a colour of its own and
// records the request.
class TTestSkinPainter : public TlxStandardLookAndFeelPainter {
 public:
  TColor GetContainerFrameColor(bool highlighted) const override { return highlighted ? kHotFrame : kFrame; }
  TColor GetDefaultEditorBackgroundColor(bool disabled) const override {
    return disabled ? kDisabledContent : kContent;
  }
  TColor GetDefaultEditorTextColor(bool /*disabled*/) const override { return kText; }
  TColor GetEditButtonTextColor() const override { return kButtonText; }
  void PaintEditorButton(TlxCanvas& canvas, const TRect& rect, int32_t kind, TlxButtonState state) const override {
    Record("button " + std::to_string(kind) + " " + std::to_string(int(state)));
    canvas.FillRectColor(rect, kButtonFace);
  }
  TSize GetCheckButtonSize() const override { return TSize{15, 15}; }
  void PaintCheckButton(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                        TlxCheckBoxState check_state) const override {
    Record("check " + std::to_string(int(state)) + " " + std::to_string(int(check_state)));
    canvas.FillRectColor(rect, kCheckFace);
  }
  int32_t GetBorderSize() const override { return kSkinBorder; }
  // The caption part of a top or left caption is a band of its own; the
  // frame part is the group's border.
  TlxMargins GetGroupBoxBorderSize(bool caption, int32_t caption_position) const override {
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

  bool Asked(const std::string& call) const {
    for (const std::string& done : calls_)
      if (done == call)
        return true;
    return false;
  }
  void Forget() const { calls_.clear(); }

 private:
  void Record(std::string call) const { calls_.push_back(std::move(call)); }

  // The painter is one shared constant instance; its record is not part
  // of what it paints.
  mutable std::vector<std::string> calls_;
};

const TTestSkinPainter& Skin() { return lxPainter<TTestSkinPainter>(); }

// Registers the test skin for the life of the object.
class SkinRegistration {
 public:
  SkinRegistration() {
    TlxExtendedStylePainters& skins = lxExtendedStylePainters();
    skins.Add(new TlxExtendedStylePainter("SkinTest", nullptr, &Skin()));
    Skin().Forget();
  }
  ~SkinRegistration() {
    TlxExtendedStylePainters& skins = lxExtendedStylePainters();
    skins.Delete(skins.IndexOfName("SkinTest"));
  }
  SkinRegistration(const SkinRegistration&) = delete;
  SkinRegistration& operator=(const SkinRegistration&) = delete;
};

void UseSkin(TlxLookAndFeel* look_and_feel, const char* name = "SkinTest") {
  look_and_feel->SetNativeStyle(false);
  look_and_feel->SetSkinName(name);
}

void Refresh(TlxCustomEdit* edit) {
  edit->RecalculateAtCursor();
  edit->Invalidate();
  PumpMessagesUntilIdle();
}

bool Same(COLORREF pixel, TColor color) { return test_support::ColorsNear(pixel, ColorToColorRef(color), 2); }

TEST(SkinPainterTest, ALookAndFeelHasASkinPainterOnlyForARegisteredNameOutsideTheNativeStyle) {
  SkinRegistration registration;
  TlxLookAndFeel look_and_feel(nullptr);
  look_and_feel.SetNativeStyle(false);
  EXPECT_EQ(lxGetSkinPainter(&look_and_feel), nullptr);
  look_and_feel.SetSkinName("skintest");
  EXPECT_EQ(lxGetSkinPainter(&look_and_feel), &Skin()) << "names match regardless of case";
  look_and_feel.SetNativeStyle(true);
  EXPECT_EQ(lxGetSkinPainter(&look_and_feel), nullptr);
  look_and_feel.SetNativeStyle(false);
  look_and_feel.SetSkinName("Unbekannt");
  EXPECT_EQ(lxGetSkinPainter(&look_and_feel), nullptr);
  EXPECT_EQ(lxGetSkinPainter(nullptr), nullptr);
}

TEST(SkinPainterTest, ButtonCodesFollowTheSkinTables) {
  EXPECT_EQ(lxSkinEditButtonKind(bkEllipsis), 3);
  EXPECT_EQ(lxSkinEditButtonKind(bkDown), 1);
  EXPECT_EQ(lxSkinEditButtonKind(bkGlyph), 2);
  EXPECT_EQ(lxSkinEditButtonKind(bkText), 2);
  EXPECT_EQ(lxSkinEditButtonState(kLxButtonStateDisabled), lxbsDisabled);
  EXPECT_EQ(lxSkinEditButtonState(kLxButtonStateNormal), lxbsNormal);
  EXPECT_EQ(lxSkinEditButtonState(kLxButtonStatePressed), lxbsPressed);
  EXPECT_EQ(lxSkinEditButtonState(kLxButtonStateHot), lxbsHot);
}

// --- a plain container --------------------------------------------------------------------------

TEST(SkinnedContainerTest, AContainerTakesTheSkinFrameOfOnePixelInTheSkinColours) {
  SkinRegistration registration;
  lxEditorsInitialize();
  TScopeExit finalize([] { lxEditorsFinalize(); });
  SetCursorPos(0, 0);
  TForm* form = new TForm(nullptr);
  TScopeExit free_form([form] {
    form->Free();
    PumpMessagesUntilIdle();
  });
  form->SetBounds(60, 60, 300, 200);
  form->SetColor(kParent);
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
  EXPECT_EQ(container->ViewInfo().BorderRect, TRect(2, 2, 118, 58));

  UseSkin(container->GetStyle()->LookAndFeel());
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
  const TlxBorders all{bLeft, bTop, bRight, bBottom};
  // Hot tracking raises a single border to a thick one while focused or
  // hot; the skin's frame then stays two pixels wide in every state, so
  // that the content does not jump.
  const Case cases[] = {
      {ebsSingle, false, all, TRect(1, 1, 1, 1)},    {ebsSingle, true, all, TRect(2, 2, 2, 2)},
      {ebs3D, true, all, TRect(1, 1, 1, 1)},         {ebsFlat, true, all, TRect(1, 1, 1, 1)},
      {ebsUltraFlat, true, all, TRect(1, 1, 1, 1)},  {ebsThick, false, all, TRect(2, 2, 2, 2)},
      {ebsNone, true, all, TRect()},                 {ebs3D, false, {bTop, bBottom}, TRect(0, 1, 0, 1)},
  };
  for (const Case& c : cases) {
    edit->GetStyle()->SetBorderStyle(c.style);
    edit->GetStyle()->SetHotTrack(c.hot_track);
    edit->GetStyle()->SetEdges(c.edges);
    Refresh(edit);
    const TlxCustomEditViewInfo& info = edit->GetViewInfo();
    ASSERT_EQ(info.SkinPainter, &Skin());
    EXPECT_EQ(info.BorderExtent, c.extent) << int(c.style) << " hot track " << c.hot_track;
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
  EXPECT_TRUE(Same(pixels.At(edit->Width() - 1, 0), kFrame));
  EXPECT_TRUE(Same(pixels.At(button.Left + 1, button.Top + 1), kButtonFace));
  // The inner edit takes the skin's content colour.
  EXPECT_TRUE(Same(pixels.At(info.ClientRect.Right - 2, info.ClientRect.Bottom - 2), kContent));

  // Focused, the skin's highlighted frame.
  fixture.FocusEdit();
  Refresh(edit);
  EXPECT_EQ(edit->GetViewInfo().BorderColor, kHotFrame);
  EXPECT_TRUE(Same(test_support::WindowPixels::Capture(edit->Handle()).At(0, edit->Height() / 2), kHotFrame));
}

TEST(SkinnedEditTest, AnAssignedStyleColourWinsOverTheSkin) {
  SkinRegistration registration;
  edit_test::EditForm<TlxButtonEdit> fixture;
  TlxButtonEdit* edit = fixture.edit;
  UseSkin(edit->GetStyle()->LookAndFeel());
  edit->GetStyle()->SetColor(clAqua);
  Refresh(edit);
  EXPECT_EQ(edit->GetViewInfo().BackgroundColor, clAqua);
  EXPECT_EQ(edit->GetViewInfo().TextColor, kText) << "the text colour is still the skin's";
  // Disabled, the skin's disabled text and the assigned colour stay apart.
  edit->GetStyle()->SetAssignedValues({});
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
  Skin().Forget();
  Refresh(edit);
  ASSERT_EQ(edit->GetViewInfo().ButtonCount(), 1);
  EXPECT_EQ(edit->GetViewInfo().Button(0).TextColor, kButtonText);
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
  const Case cases[] = {
      {Variant(true), TPoint(-1, -1), "check 1 1"},
      {Variant(false), TPoint(-1, -1), "check 1 0"},
      {Variant(true), TPoint(10, 10), "check 2 1"},
  };
  for (const Case& c : cases) {
    Skin().Forget();
    surface.Clear();
    data.Calculate(surface.canvas(), TRect(0, 0, 121, 21), c.point, kLxNoMouseButton, {}, info, false);
    data.ApplyEditValueToViewInfo(surface.canvas(), c.value, info);
    info.Draw(surface.canvas());
    EXPECT_EQ(info.CheckRect.Width(), 15) << c.call;
    EXPECT_EQ(info.CheckRect.Height(), 15) << c.call;
    EXPECT_EQ(info.CheckBorderOffset, 0);
    EXPECT_TRUE(Skin().Asked(c.call)) << c.call;
    EXPECT_TRUE(Same(surface.At(info.CheckRect.Left + 7, info.CheckRect.Top + 7), kCheckFace)) << c.call;
  }
  // The skin supplies a text colour, so the caption is never embossed.
  EXPECT_TRUE(info.TextColorAssigned);
  // Measured, the skin's check size counts too.
  data.ControlCaption.clear();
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
  TlxCustomCheckBoxViewData data(&properties, &style, true);
  data.InplaceFrameExtent = TRect(1, 1, 1, 1);
  TlxCustomCheckBoxViewInfo info;
  data.Calculate(surface.canvas(), TRect(0, 0, 40, 20), TPoint(-1, -1), kLxNoMouseButton, {}, info, false);
  data.ApplyEditValueToViewInfo(surface.canvas(), Variant(false), info);
  info.Draw(surface.canvas());
  EXPECT_TRUE(Skin().Asked("check 1 0"));
  for (const TPoint& edge : {TPoint(0, 10), TPoint(20, 0), TPoint(39, 10), TPoint(20, 19)})
    EXPECT_TRUE(Same(surface.At(edge.X, edge.Y), kParent)) << edge.X << "," << edge.Y;
}

// --- the group box ----------------------------------------------------------------------------

class GroupBoxForm {
 public:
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

  void Skinned() {
    group->GetStyle()->SetBorderStyle(ebsSingle);
    UseSkin(group->GetStyle()->LookAndFeel());
    PumpMessagesUntilIdle();
  }
  TRect ClientArea() const {
    RECT client{};
    GetClientRect(group->Handle(), &client);
    return TRect(client);
  }
  // A pixel of the whole window, frame included.
  COLORREF WindowPixel(int32_t x, int32_t y) const {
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
  EXPECT_EQ(fixture.ClientArea(), TRect(0, 0, 200, 120 - kCaptionBand));

  // WM_NCCALCSIZE asked directly gives the same answer.
  RECT window{0, 0, 200, 120};
  SendMessageW(group->Handle(), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&window));
  EXPECT_EQ(TRect(window), TRect(0, kCaptionBand, 200, 120));

  // The band shows the skin's caption picture; the text in the skin's colour.
  Skin().Forget();
  RedrawWindow(group->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  PumpMessagesUntilIdle();
  EXPECT_TRUE(Skin().Asked("caption 0"));
  EXPECT_TRUE(Skin().Asked("content 0"));
  EXPECT_EQ(group->GroupViewInfo().CaptionColor, kCaptionText);
  EXPECT_TRUE(Same(fixture.WindowPixel(195, 2), kCaptionFace));
  EXPECT_TRUE(Same(fixture.WindowPixel(100, kCaptionBand + 60), kGroupContent));

  // The children sit inside the skin's group border, moved by its border.
  const TRect& client = group->GroupViewInfo().ClientRect;
  EXPECT_EQ(client, TRect(kGroupBorder.Left + kSkinBorder, kGroupBorder.Top + kSkinBorder,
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
  const Step steps[] = {
      {"emptied caption", [&] { group->SetCaption(""); }, TRect(0, 0, 200, 120)},
      {"caption back", [&] { group->SetCaption("Optionen"); }, TRect(0, 0, 200, 120 - kCaptionBand)},
      {"left side", [&] { group->SetAlignment(alLeftCenter); }, TRect(0, 0, 200 - kCaptionBand, 120)},
      {"panel mode", [&] { group->PanelStyle().SetActive(true); }, TRect(0, 0, 200, 120)},
      {"skin off", [&] {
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
  group->GetStyle()->SetEdges({bLeft, bRight, bBottom});
  fixture.Skinned();
  group->RecalculateAtCursor();
  const TlxGroupBoxViewInfo& info = group->GroupViewInfo();
  // One pixel on each present edge; the caption is not in the client area.
  EXPECT_EQ(info.BorderRect, TRect(1, 0, 199, 120 - kCaptionBand - 1));
  EXPECT_EQ(info.CaptionRect, TRect(0, -kCaptionBand, 200, 0));
  int32_t asked = -1;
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
  const int32_t band = std::max(text_height, qq_height) + kCaptionBand;
  struct Case {
    TlxCaptionAlignment alignment;
    int32_t text_left;
  };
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
  EXPECT_EQ(info.ClientRect.Top, qq_height + kGroupBorder.Top + kSkinBorder + 3);
  EXPECT_EQ(info.ClientRect.Left, kGroupBorder.Left + kSkinBorder);
  Skin().Forget();
  group->Invalidate();
  PumpMessagesUntilIdle();
  EXPECT_TRUE(Skin().Asked("caption 0"));
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(group->Handle());
  EXPECT_TRUE(Same(pixels.At(2, band - 2), kCaptionFace));
  EXPECT_TRUE(Same(pixels.At(100, 100), kGroupContent));
}

TEST(SkinnedGroupBoxTest, TheHooksTakeOverTheCaptionAndTheSkinBackground) {
  SkinRegistration registration;
  GroupBoxForm fixture;
  TlxCustomGroupBox* group = fixture.group;
  int caption_calls = 0;
  TRect caption_bounds;
  group->OnCustomDrawCaption = [&](TObject*, TlxCanvas& canvas, bool& done, const TRect& bounds) {
    ++caption_calls;
    caption_bounds = bounds;
    canvas.FillRectColor(bounds, clLime);
    done = true;
  };
  int background_calls = 0;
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
  EXPECT_TRUE(Same(test_support::WindowPixels::Capture(group->Handle()).At(caption.Left + 1, caption.Top + 1), clLime));

  fixture.Skinned();
  Skin().Forget();
  RedrawWindow(group->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  PumpMessagesUntilIdle();
  EXPECT_GT(background_calls, 0);
  EXPECT_FALSE(Skin().Asked("content 0")) << "the hook drew the background";
  EXPECT_FALSE(Skin().Asked("caption 0")) << "the hook drew the caption";
  EXPECT_TRUE(Same(test_support::WindowPixels::Capture(group->Handle()).At(100, 60), clFuchsia));
}

}  // namespace skin_painter_win_test
