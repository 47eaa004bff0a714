/*
 * Drives the toolkit's controls through their public calls and through real window messages, then
 * compares bounds, focus, window handles, stacking and the order of notifications. The helper
 * controls write what reaches them into a log that the test owns and then hand the call to their
 * base class, so the toolkit's own behaviour stays in place. A test builds a form, adds children,
 * shows the form where focus, painting or real window sizes matter, clears the log of setup noise
 * and then makes the change it checks. Messages sent with SendMessageW are handled before the call
 * returns, while work left in the queue needs Pump or PumpUntil first.
 */
#include "platform/toolkit/control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/win_control.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/window_moves.h"

namespace {

using form_fixture::MakeForm;
using form_fixture::Pump;
using form_fixture::PumpUntil;

// Records the toolkit notifications a control receives, in order.
class RecordingControl : public TCustomControl {
 public:
  // The log is borrowed and may be null, in which case nothing is recorded. It has to outlive the
  // control, so tests declare it before the form. The tab stop is switched on here so that these
  // controls take part in Tab navigation unless a test turns it off.
  explicit RecordingControl(TComponent* owner, std::vector<std::string>* log = nullptr)
      : TCustomControl(owner), log_(log) {
    SetTabStop(true);
  }

  std::vector<std::string>* log_;

 protected:
  // Builds entries such as "First:enter" from the name the control has at that moment, so a
  // control must be named before its notifications can be told apart.
  void Note(const std::string& what) {
    if (log_ != nullptr)
      log_->push_back(Name() + ":" + what);
  }
  // Like the overrides below, this notes the message before calling the base class. If the base
  // handling sets off further notifications, they land after this entry and the log keeps the
  // order of arrival.
  void CMEnter(TMessage& message) override {
    Note("enter");
    TCustomControl::CMEnter(message);
  }
  void CMExit(TMessage& message) override {
    Note("exit");
    TCustomControl::CMExit(message);
  }
  void CMColorChanged(TMessage& message) override {
    Note("color");
    TCustomControl::CMColorChanged(message);
  }
  void CMFontChanged(TMessage& message) override {
    Note("font");
    TCustomControl::CMFontChanged(message);
  }
  // Sent when the parent's colour changes, as opposed to CMColorChanged for the control's own
  // colour. The two have separate entries so that a log tells the cause from the effect.
  void CMParentColorChanged(TMessage& message) override {
    Note("parentcolor");
    TCustomControl::CMParentColorChanged(message);
  }
  void CMVisibleChanged(TMessage& message) override {
    Note("visible");
    TCustomControl::CMVisibleChanged(message);
  }
  void CMEnabledChanged(TMessage& message) override {
    Note("enabled");
    TCustomControl::CMEnabledChanged(message);
  }
  void CMTextChanged(TMessage& message) override {
    Note("text");
    TCustomControl::CMTextChanged(message);
  }
  void CMCursorChanged(TMessage& message) override {
    Note("cursor");
    TCustomControl::CMCursorChanged(message);
  }
};

// A form that records which control each focus change names. It notes the message before the base
// class handles it, and the base call must stay because it passes the message on to the children.
class RecordingForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<std::string> focus_log;

 protected:
  void CMFocusChanged(TMessage& message) override {
    // The message carries the newly focused control as a pointer in LParam. A null pointer is
    // logged as "-" so that the name is not read through it.
    auto* control = reinterpret_cast<TControl*>(message.LParam);
    focus_log.push_back("focuschanged:" + (control != nullptr ? control->Name() : std::string("-")));
    TForm::CMFocusChanged(message);
  }
};

// Creates a recording control with the parent as its owner too, so callers keep a plain pointer
// and do not delete it. The name goes first so that later notifications are logged under it, and
// the bounds are set before the parent so that the control is already in place when it joins the
// parent's layout.
TWinControl* AddPanel(TWinControl* parent, const std::string& name, TRect bounds,
                      std::vector<std::string>* log = nullptr) {
  auto* control = new RecordingControl(parent, log);
  control->SetName(name);
  control->SetBoundsRect(bounds);
  control->SetParent(parent);
  return control;
}

TEST(ControlTest, HandlesAreCreatedOnlyWhenNeeded) {
  auto form = MakeForm();
  TWinControl* child = AddPanel(form.get(), "Child", Bounds(10, 10, 50, 50));
  // HandleAllocated only asks and creates nothing. These checks have to come before the first
  // Handle() call, which makes the window on demand.
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_FALSE(child->HandleAllocated());
  HWND child_window = child->Handle();  // needs the parent's window too
  EXPECT_NE(child_window, nullptr);
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(GetParent(child_window), form->WindowHandle());
  EXPECT_EQ(FindControl(child_window), child);
  // Creating the window for the child's sake must not show the form.
  EXPECT_FALSE(IsWindowVisible(form->WindowHandle()));
}

TEST(ControlTest, RecreatingKeepsChildrenTextAndBounds) {
  auto form = MakeForm();
  form->SetCaption("Größe");
  TWinControl* child = AddPanel(form.get(), "Child", Bounds(10, 12, 50, 40));
  form_fixture::ShowAndSettle(*form);
  // The old handles are kept as plain values, to be compared with the new ones once their windows
  // are gone.
  HWND old_form = form->Handle();
  HWND old_child = child->Handle();
  form->SetBorderStyle(bsSingle);  // a new style needs a new window
  Pump();
  ASSERT_TRUE(form->HandleAllocated());
  EXPECT_NE(form->WindowHandle(), old_form);
  // Destroying a window destroys its child windows as well, so the child's window has to be made
  // anew although only the form's style changed.
  EXPECT_FALSE(IsWindow(old_child));
  // Asks HandleAllocated rather than Handle(), because Handle() would create the missing window
  // and hide that the form had not brought its child back.
  ASSERT_TRUE(child->HandleAllocated());
  EXPECT_EQ(GetParent(child->WindowHandle()), form->WindowHandle());
  EXPECT_EQ(form->Caption(), "Größe");
  EXPECT_EQ(child->BoundsRect(), Bounds(10, 12, 50, 40));
  EXPECT_TRUE(IsWindowVisible(child->WindowHandle()));
  EXPECT_NE(GetWindowLongPtrW(form->WindowHandle(), GWL_STYLE) & WS_CAPTION, 0);
}

TEST(ControlTest, AlignmentFillsEdgesInOrder) {
  auto form = MakeForm(400, 300);
  TWinControl* top = AddPanel(form.get(), "Top", Bounds(0, 0, 10, 30));
  TWinControl* bottom = AddPanel(form.get(), "Bottom", Bounds(0, 0, 10, 20));
  TWinControl* left = AddPanel(form.get(), "Left", Bounds(0, 0, 50, 10));
  TWinControl* client = AddPanel(form.get(), "Client", Bounds(0, 0, 10, 10));
  // Top and bottom panels take the full width first, the left panel gets the height between them
  // and the client panel the rest. Only the size across the filled direction survives: Top keeps
  // its height of 30, Left its width of 50.
  top->SetAlign(alTop);
  bottom->SetAlign(alBottom);
  left->SetAlign(alLeft);
  client->SetAlign(alClient);
  const TRect area = form->ClientRect();
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, area.Right, 30));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, area.Bottom - 20, area.Right, area.Bottom));
  // Left starts under Top at 30 and ends above Bottom, 20 short of the client area's lower edge.
  // Its own height of 10 is replaced.
  EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, area.Bottom - 20));
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, area.Right, area.Bottom - 20));

  // The window's real resize realigns the same way.
  form_fixture::ShowAndSettle(*form);
  form->SetBounds(40, 40, 500, 260);
  Pump();
  const TRect resized = form->ClientRect();
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, resized.Right, resized.Bottom - 20));
  // Bounds kept by the control could be right while its window lags behind, so the real window is
  // measured too. Left takes 50 of the width, which leaves resized.Right - 50.
  RECT window_rect{};
  GetWindowRect(client->Handle(), &window_rect);
  EXPECT_EQ(window_rect.right - window_rect.left, resized.Right - 50);

  // A second top panel placed below the first stays below it.
  TWinControl* second = AddPanel(form.get(), "Second", Bounds(0, 100, 10, 15));
  // The old Top of 100 puts this panel after the first one, which starts at 0. It moves up to 30,
  // where the first ends, and its height of 15 pushes Left down to 30 + 15 = 45.
  second->SetAlign(alTop);
  EXPECT_EQ(second->Top(), 30);
  EXPECT_EQ(left->Top(), 45);

  // Border width keeps aligned children off the edges.
  form->SetBorderWidth(4);
  // The border of 4 shifts the panel to 4, 4 and takes 4 from the right edge. The height stays 30,
  // so the lower edge is at 34. The area in resized still holds because the form's size has not
  // changed.
  EXPECT_EQ(top->BoundsRect(), Rect(4, 4, resized.Right - 4, 34));
}

TEST(ControlTest, AnchorsKeepDistancesToTheirEdges) {
  // The form is not shown in this test, so the anchors have to work from the controls' bounds
  // alone.
  auto form = MakeForm(300, 200);
  TWinControl* right = AddPanel(form.get(), "Right", Bounds(250, 10, 40, 20));
  // Without akLeft the control keeps its width and moves with the right edge. Opposite anchors
  // together, as on Stretch below, make it change its size instead.
  right->SetAnchors({akTop, akRight});
  TWinControl* stretch = AddPanel(form.get(), "Stretch", Bounds(10, 50, 280, 20));
  stretch->SetAnchors({akLeft, akTop, akRight, akBottom});
  // The form grows by 100 across and 50 down. Right moves from 250 to 350, and Stretch grows from
  // 280 to 380 in width and from 20 to 70 in height.
  form->SetBounds(40, 40, 400, 250);
  EXPECT_EQ(right->Left(), 350);
  EXPECT_EQ(stretch->Width(), 380);
  EXPECT_EQ(stretch->Height(), 70);
  // Going back to the first size must give the first bounds exactly, so that repeated resizing
  // does not let controls drift.
  form->SetBounds(40, 40, 300, 200);
  EXPECT_EQ(right->Left(), 250);
  EXPECT_EQ(stretch->BoundsRect(), Bounds(10, 50, 280, 20));
}

TEST(ControlTest, NotificationsArriveForEachChange) {
  std::vector<std::string> log;
  auto form = MakeForm();
  TWinControl* control = AddPanel(form.get(), "C", Bounds(0, 0, 10, 10), &log);
  // Starts from a control that follows its parent, so that the checks below show SetColor ending
  // that. The log is cleared afterwards because this call may add entries of its own.
  control->SetParentColor(true);
  log.clear();
  control->SetColor(clRed);
  control->Font().SetHeight(-20);
  control->SetVisible(false);
  control->SetEnabled(false);
  control->SetText("x");
  control->SetCursor(crHandPoint);
  control->SetColor(clRed);  // no change, no notification
  // Compares the whole list, so a missing, doubled or reordered notification fails as well. The
  // second SetColor(clRed) finds the colour already set and adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"C:color", "C:font", "C:visible", "C:enabled", "C:text", "C:cursor"}));
  // A colour or font change made on the control itself stops it from following the parent.
  EXPECT_FALSE(control->ParentColor());
  EXPECT_FALSE(control->ParentFont());

  // Parent colour and font flow down to children that take them.
  log.clear();
  control->SetParentColor(true);
  form->SetColor(clYellow);
  EXPECT_EQ(control->Color(), clYellow);
  // A colour that comes from the parent must not count as the control's own, or the control would
  // stop following after the first change. The same goes for the font below.
  EXPECT_TRUE(control->ParentColor());
  control->SetParentFont(true);
  form->Font().SetName("Courier New");
  EXPECT_EQ(control->Font().Name(), "Courier New");
  EXPECT_TRUE(control->ParentFont());
}

TEST(ControlTest, FocusMovesWithTabInTabOrderWithEnterAndExit) {
  std::vector<std::string> log;
  // Built by hand instead of with MakeForm because the test needs the recording subclass.
  form_fixture::FormPtr<RecordingForm> form(new RecordingForm(nullptr));
  form->SetBorderStyle(bsNone);
  form->SetBounds(40, 40, 300, 200);
  TWinControl* first = AddPanel(form.get(), "First", Bounds(0, 0, 50, 20), &log);
  TWinControl* second = AddPanel(form.get(), "Second", Bounds(0, 30, 50, 20), &log);
  TWinControl* third = AddPanel(form.get(), "Third", Bounds(0, 60, 50, 20), &log);
  // Moving Third to 0 pushes the others up by one: First goes from 0 to 1 and Second from 1 to 2.
  third->SetTabOrder(0);  // third, first, second
  EXPECT_EQ(third->TabOrder(), 0);
  EXPECT_EQ(first->TabOrder(), 1);
  second->SetTabStop(false);
  form_fixture::ShowAndSettle(*form);
  // Without an active form the focus checks below would say nothing about the toolkit, so the test
  // stops here.
  ASSERT_TRUE(form->Active());

  // The form starts on the first control in tab order.
  EXPECT_EQ(form->ActiveControl(), third);
  EXPECT_TRUE(PumpUntil([&] { return third->Focused(); }));

  // Showing the form has already moved the focus to Third. Both logs are emptied so that they hold
  // the Tab step alone.
  log.clear();
  form->focus_log.clear();
  // Tab through the loop the program uses: CN_KEYDOWN first.
  EXPECT_EQ(third->Perform(CN_KEYDOWN, VK_TAB, 0), 1);
  EXPECT_TRUE(first->Focused());
  // The old control is told to leave before the new one is entered, while the form hears of the
  // move once, with the new control.
  EXPECT_EQ(log, (std::vector<std::string>{"Third:exit", "First:enter"}));
  EXPECT_EQ(form->focus_log, (std::vector<std::string>{"focuschanged:First"}));
  EXPECT_EQ(Screen->ActiveControl(), first);

  // Second has no tab stop: Tab goes round to Third.
  first->Perform(CN_KEYDOWN, VK_TAB, 0);
  EXPECT_TRUE(third->Focused());

  // Shift+Tab goes backwards (key state through the keyboard state).
  BYTE keys[256];
  GetKeyboardState(keys);
  // The high bit of a key's entry marks it as held down, which is what Shift+Tab detection reads.
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  // Going back from Third, first in the order, wraps round to the end. Second is skipped for want
  // of a tab stop, so First gets the focus.
  third->Perform(CN_KEYDOWN, VK_TAB, 0);
  // Shift is released again at once. The state belongs to the thread and would otherwise colour
  // later key handling, also in other tests.
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_TRUE(first->Focused());

  // Disabled and invisible controls cannot take the focus.
  second->SetEnabled(false);
  EXPECT_FALSE(second->CanFocus());
  // Asking for the impossible raises an error rather than being ignored, both through the control
  // and, below, through the form.
  EXPECT_THROW(second->SetFocus(), EInvalidOperation);
  third->SetVisible(false);
  EXPECT_THROW(form->SetActiveControl(third), EInvalidOperation);
  third->SetVisible(true);
  // Once visible, the same control takes the focus again, so the refusal left no lasting mark, and
  // the form's active control follows.
  third->SetFocus();
  EXPECT_TRUE(third->Focused());
  EXPECT_EQ(form->ActiveControl(), third);
}

// Notes every CM_FOCUSCHANGED that reaches it, with the control it names.
template <class Base>
class FocusWatcher : public Base {
 public:
  // The log is held by reference and has to outlive the control. Base is a template parameter so
  // that windowed and graphic controls can be watched with the same code.
  FocusWatcher(TComponent* owner, std::vector<std::string>& log) : Base(owner), log_(log) {}

 protected:
  void CMFocusChanged(TMessage& message) override {
    auto* focused = reinterpret_cast<TControl*>(message.LParam);
    // An entry reads receiver:focused, as in "Inner:Leaf". The explicit this-> is needed because
    // Name comes from a base class that depends on the template parameter.
    log_.push_back(this->Name() + ":" + (focused != nullptr ? focused->Name() : std::string("-")));
    // Called after logging: the base class passes the message to the children, so a container
    // appears in the log ahead of what it contains.
    Base::CMFocusChanged(message);
  }

 private:
  std::vector<std::string>& log_;
};

// Works like AddPanel, with the parent as owner, but returns the concrete watcher type, which need
// not have a window.
template <class Watcher>
Watcher* AddWatcher(TWinControl* parent, const std::string& name, TRect bounds, std::vector<std::string>& log) {
  auto* control = new Watcher(parent, log);
  control->SetName(name);
  control->SetBoundsRect(bounds);
  control->SetParent(parent);
  return control;
}

TEST(ControlTest, FocusChangesReachEveryControlDepthFirst) {
  std::vector<std::string> log;
  form_fixture::FormPtr<RecordingForm> form(new RecordingForm(nullptr));
  form->SetBorderStyle(bsNone);
  form->SetBounds(40, 40, 300, 200);
  using WindowedWatcher = FocusWatcher<TCustomControl>;
  using GraphicWatcher = FocusWatcher<TGraphicControl>;
  // The tree is three levels deep, with a graphic child at two of them and a sibling beside the
  // deepest branch. That lets the log tell depth-first order from level by level.
  auto* outer = AddWatcher<WindowedWatcher>(form.get(), "Outer", Bounds(0, 0, 150, 150), log);
  auto* inner = AddWatcher<WindowedWatcher>(outer, "Inner", Bounds(10, 10, 100, 100), log);
  auto* leaf = AddWatcher<WindowedWatcher>(inner, "Leaf", Bounds(10, 10, 40, 40), log);
  leaf->SetTabStop(true);
  AddWatcher<GraphicWatcher>(inner, "InnerMark", Bounds(60, 60, 10, 10), log);
  AddWatcher<WindowedWatcher>(outer, "Sibling", Bounds(120, 120, 20, 20), log);
  auto* last = AddWatcher<WindowedWatcher>(form.get(), "Last", Bounds(200, 0, 50, 50), log);
  AddWatcher<GraphicWatcher>(form.get(), "FormMark", Bounds(200, 100, 10, 10), log);
  // The form starts on Last.
  last->SetTabStop(true);
  // Last is added late but put first in the tab order, so the later move to Leaf is a real change
  // of focus between two branches.
  last->SetTabOrder(0);
  form_fixture::ShowAndSettle(*form);
  ASSERT_TRUE(PumpUntil([&] { return last->Focused(); }));

  log.clear();
  form->focus_log.clear();
  leaf->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return leaf->Focused(); }));
  EXPECT_EQ(form->focus_log, (std::vector<std::string>{"focuschanged:Leaf"}));
  // The form passes it to each child, each container to its own children
  // before the next sibling; graphic children come first, as in Controls.
  EXPECT_EQ(log, (std::vector<std::string>{"FormMark:Leaf", "Outer:Leaf", "Inner:Leaf", "InnerMark:Leaf", "Leaf:Leaf",
                                           "Sibling:Leaf", "Last:Leaf"}));
}

TEST(ControlTest, KeyEventsAndKeyPreview) {
  auto form = MakeForm();
  TWinControl* control = AddPanel(form.get(), "Keys", Bounds(0, 0, 50, 20));
  form_fixture::ShowAndSettle(*form);
  control->SetFocus();
  std::vector<std::string> log;
  // The handlers get the key by reference, so a handler can change it for whoever comes next.
  // Setting it to 0 ends its processing.
  control->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { log.push_back("control:" + std::to_string(key)); };
  control->OnKeyPress = [&](TObject*, char16_t& key) { log.push_back(std::string("press:") + static_cast<char>(key)); };
  form->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    log.push_back("form:" + std::to_string(key));
    if (key == 'Q')
      key = 0;  // eaten by the form
  };
  // Sent straight to the window procedure, so the handlers have run when the call returns. No
  // message loop translates the key, so no WM_CHAR follows by itself.
  SendMessageW(control->Handle(), WM_KEYDOWN, 'A', 0);
  // The form has a handler too, but without key preview it is not asked.
  EXPECT_EQ(log, (std::vector<std::string>{"control:65"}));
  form->SetKeyPreview(true);
  log.clear();
  SendMessageW(control->Handle(), WM_KEYDOWN, 'A', 0);
  SendMessageW(control->Handle(), WM_KEYDOWN, 'Q', 0);
  SendMessageW(control->Handle(), WM_CHAR, 'a', 0);
  // With preview the form comes first. It passes 'A' (65) on and eats 'Q' (81), so "control:81" is
  // absent. The "press" entry comes from the WM_CHAR sent above.
  EXPECT_EQ(log, (std::vector<std::string>{"form:65", "control:65", "form:81", "press:a"}));
}

// A control without a window that counts its clicks and paints itself red.
class Spot : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int clicks = 0;
  std::vector<TPoint> downs;

 protected:
  void Click() override {
    // Counted before the base call, which runs OnClick. That handler may delete this control, and
    // no member may be touched afterwards.
    ++clicks;
    TGraphicControl::Click();
  }
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    downs.push_back({x, y});
    TGraphicControl::MouseDown(button, shift, x, y);
  }
  void Paint() override {
    Canvas().Brush().SetColor(clRed);
    // ClientRect is in the control's own coordinates, so painting the right place in the parent's
    // window relies on the parent shifting the origin.
    Canvas().FillRect(ClientRect());
  }
};

TEST(ControlTest, GraphicChildGetsMouseAndCaptureThroughItsParent) {
  auto form = MakeForm();
  form->SetColor(clWhite);
  auto* spot = new Spot(form.get());
  spot->SetBounds(20, 30, 40, 40);
  spot->SetParent(form.get());
  form_fixture::ShowAndSettle(*form);

  // The spot has no window, so its mouse messages go to the form's window in the form's
  // coordinates.
  HWND window = form->Handle();
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 35));
  // Stops here if no press arrived, since the next line reads the first entry. The form's point
  // 25, 35 less the spot's corner 20, 30 gives 5, 5.
  ASSERT_EQ(spot->downs.size(), 1u);
  EXPECT_EQ(spot->downs[0], TPoint(5, 5));  // in the spot's own coordinates
  // The spot holds the capture on its parent's window.
  EXPECT_EQ(GetCapture(), window);
  EXPECT_TRUE(spot->MouseCapture());
  EXPECT_EQ(GetCaptureControl(), spot);
  // A release outside still reaches it (no click then).
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
  EXPECT_EQ(spot->clicks, 0);
  EXPECT_FALSE(spot->MouseCapture());
  EXPECT_EQ(GetCapture(), nullptr);

  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 35));
  // The point 26, 36 lies inside the spot, which spans 20 to 60 and 30 to 70, so press and release
  // together make a click.
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(26, 36));
  EXPECT_EQ(spot->clicks, 1);

  // Painted by the parent, within its bounds only.
  form->Invalidate();
  Pump();
  EXPECT_TRUE(test_support::ColorsNear(form_fixture::PixelOf(window, 30, 40), RGB(255, 0, 0)));
  EXPECT_TRUE(test_support::ColorsNear(form_fixture::PixelOf(window, 10, 10), RGB(255, 255, 255)));
  // The spot covers 40 pixels from x = 20, so it ends before 60 and x = 61 has to show the form's
  // colour.
  EXPECT_TRUE(test_support::ColorsNear(form_fixture::PixelOf(window, 61, 40), RGB(255, 255, 255)));
}

TEST(ControlTest, MouseEnterAndLeaveNameTheControl) {
  auto form = MakeForm();
  TWinControl* panel = AddPanel(form.get(), "Panel", Bounds(10, 10, 100, 100));
  auto* spot = new Spot(form.get());
  spot->SetName("Spot");
  spot->SetBounds(150, 10, 40, 40);
  spot->SetParent(form.get());
  std::vector<std::string> log;
  panel->OnMouseEnter = [&](TObject*) { log.push_back("enter panel"); };
  panel->OnMouseLeave = [&](TObject*) { log.push_back("leave panel"); };
  spot->OnMouseEnter = [&](TObject*) { log.push_back("enter spot"); };
  spot->OnMouseLeave = [&](TObject*) { log.push_back("leave spot"); };
  std::vector<std::string> form_log;
  // Wraps the form's message handler. The previous one is captured by value, before the assignment
  // replaces it, and gets each message afterwards so that the form keeps working.
  form->WindowProc = [&, previous = form->WindowProc](TMessage& message) {
    if (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE)
      form_log.push_back(std::string(message.Msg == CM_MOUSEENTER ? "enter " : "leave ") +
                         reinterpret_cast<TControl*>(message.LParam)->Name());
    previous(message);
  };
  form_fixture::ShowAndSettle(*form);

  SendMessageW(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  // The form receives this move and finds the spot, which spans 150 to 190 across, under the
  // point. The panel is left before the spot is entered.
  SendMessageW(form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(160, 20));
  SendMessageW(form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(161, 21));  // no change, no message
  // Clears the control under the mouse by hand, which yields the last leave without a real mouse
  // movement.
  Application->SetMouseControl(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"enter panel", "leave panel", "enter spot", "leave spot"}));
  // The parent hears of its children's changes with the child in LParam.
  EXPECT_EQ(form_log, (std::vector<std::string>{"enter Panel", "leave Panel", "enter Spot", "leave Spot"}));
}

TEST(ControlTest, AControlFreedByItsOwnClickHandlerIsNotTouchedAfterwards) {
  auto form = MakeForm();
  auto* spot = new Spot(form.get());
  spot->SetBounds(0, 0, 40, 40);
  spot->SetParent(form.get());
  bool mouse_up_after_free = false;
  // The sender is the spot itself, so it is gone while the toolkit is still handling the release
  // that caused the click.
  spot->OnClick = [&](TObject* sender) { delete sender; };
  spot->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { mouse_up_after_free = true; };
  form_fixture::ShowAndSettle(*form);
  SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // OnMouseUp would follow the click. It must not run, because the control and its handlers no
  // longer exist.
  EXPECT_FALSE(mouse_up_after_free);
  // The deleted control has also taken itself out of the form's list of children.
  EXPECT_EQ(form->ControlCount(), 0);
}

TEST(ControlTest, ReflectedNotificationsReachTheChild) {
  auto form = MakeForm();
  TWinControl* child = AddPanel(form.get(), "Child", Bounds(0, 0, 20, 20));
  std::vector<UINT> received;
  child->WindowProc = [&, previous = child->WindowProc](TMessage& message) {
    // Reflected messages are window messages shifted up by CN_BASE. The range stops at WM_USER, so
    // other traffic to the child stays out of the list.
    if (message.Msg >= CN_BASE && message.Msg < CN_BASE + WM_USER)
      received.push_back(message.Msg);
    previous(message);
  };
  HWND parent = form->Handle();
  HWND child_window = child->Handle();
  // The child is found by the window handle in the message and not by its window class, so a plain
  // custom control can stand in for a button or an edit.
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(child_window));
  // WM_NOTIFY names its sender inside the header, unlike WM_COMMAND, which carries the handle in
  // lParam.
  NMHDR header{child_window, 1, 0};
  SendMessageW(parent, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header));
  HDC dc = GetDC(child_window);
  const LRESULT brush =
      SendMessageW(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child_window));
  ReleaseDC(child_window, dc);
  EXPECT_EQ(received, (std::vector<UINT>{CN_COMMAND, CN_NOTIFY, CN_CTLCOLOREDIT}));
  // The parent has to return the child's own answer, here the brush for its background, as the
  // result of the message it was sent.
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), child->Brush().Handle());
}

TEST(ControlTest, ScaleControlsScalesBoundsAndFonts) {
  auto form = MakeForm(400, 300);
  TWinControl* child = AddPanel(form.get(), "Child", Bounds(10, 20, 100, 50));
  // The font must be the control's own for this check, so that the scaled height comes from the
  // control and not from the form.
  child->SetParentFont(false);
  child->Font().SetHeight(-12);
  form->ScaleControls(3, 2);
  // Each value is multiplied by 3 and divided by 2: 10 gives 15, 20 gives 30, 100 gives 150 and 50
  // gives 75. The font height goes from -12 to -18, keeping its sign.
  EXPECT_EQ(child->BoundsRect(), Bounds(15, 30, 150, 75));
  EXPECT_EQ(child->Font().Height(), -18);
}

TEST(ControlTest, ParentLoopsAreRefused) {
  auto form = MakeForm();
  TWinControl* outer = AddPanel(form.get(), "Outer", Bounds(0, 0, 50, 50));
  TWinControl* inner = AddPanel(outer, "Inner", Bounds(0, 0, 20, 20));
  // Inner already lies inside Outer, so this would close a circle with no top. A control as its
  // own parent, tried next, is the shortest such circle.
  EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
  EXPECT_THROW(outer->SetParent(outer), EInvalidOperation);
  // A refused call leaves the old parent in place.
  EXPECT_EQ(outer->Parent(), form.get());
}

// Windows lie in the order of their controls; a control already at the end
// it is moved to leaves its window alone.
TEST(ControlTest, FrontAndBackMoveTheWindowsOnlyWhenTheyAreNotThereYet) {
  auto form = MakeForm();
  TWinControl* first = AddPanel(form.get(), "First", Bounds(0, 0, 50, 50));
  TWinControl* second = AddPanel(form.get(), "Second", Bounds(25, 25, 50, 50));
  HWND first_window = first->Handle();
  HWND second_window = second->Handle();
  // The control added last lies on top.
  EXPECT_EQ(GetTopWindow(form->WindowHandle()), second_window);

  first->BringToFront();
  EXPECT_EQ(GetTopWindow(form->WindowHandle()), first_window);
  second->BringToFront();
  EXPECT_EQ(GetTopWindow(form->WindowHandle()), second_window);
  second->SendToBack();
  EXPECT_EQ(GetTopWindow(form->WindowHandle()), first_window);
  EXPECT_EQ(GetWindow(first_window, GW_HWNDNEXT), second_window);

  // Moved once to the front, then already there: the window is asked to
  // change its place once.
  test_support::WindowMoveWatch watch(second_window);
  second->BringToFront();
  EXPECT_EQ(watch.ZOrderChanges(), 1);
  second->BringToFront();
  EXPECT_EQ(watch.ZOrderChanges(), 1);
  EXPECT_EQ(GetTopWindow(form->WindowHandle()), second_window);
  EXPECT_EQ(GetWindow(second_window, GW_HWNDNEXT), first_window);
}

// A window made again takes its control's place between its siblings'
// windows: below the next control's, above the one before.
TEST(ControlTest, AWindowMadeAgainLiesBetweenItsNeighbours) {
  auto form = MakeForm();
  TWinControl* first = AddPanel(form.get(), "First", Bounds(0, 0, 50, 50));
  TWinControl* second = AddPanel(form.get(), "Second", Bounds(10, 10, 50, 50));
  TWinControl* third = AddPanel(form.get(), "Third", Bounds(20, 20, 50, 50));
  // Walks from the topmost child window downwards, which is the reverse of the order in which the
  // controls were added.
  const auto windows_from_the_top = [&form] {
    std::vector<HWND> windows;
    for (HWND window = GetTopWindow(form->WindowHandle()); window != nullptr; window = GetWindow(window, GW_HWNDNEXT))
      windows.push_back(window);
    return windows;
  };
  EXPECT_EQ(windows_from_the_top(), (std::vector<HWND>{third->Handle(), second->Handle(), first->Handle()}));

  second->RecreateWnd();
  // The handles are asked for again because the recreated control has a new one. Second has
  // neighbours on both sides, while First, tried next, has to go to the very bottom.
  EXPECT_EQ(windows_from_the_top(), (std::vector<HWND>{third->Handle(), second->Handle(), first->Handle()}));
  first->RecreateWnd();
  EXPECT_EQ(windows_from_the_top(), (std::vector<HWND>{third->Handle(), second->Handle(), first->Handle()}));
}

TEST(ControlTest, ControlAtPosFindsTheTopmostVisibleChild) {
  auto form = MakeForm();
  auto* lower = new Spot(form.get());
  lower->SetBounds(0, 0, 50, 50);
  lower->SetParent(form.get());
  auto* upper = new Spot(form.get());
  upper->SetBounds(25, 25, 50, 50);
  upper->SetParent(form.get());
  // The point lies in both spots and the one added later wins. The point 10, 10 is covered by the
  // lower spot alone.
  EXPECT_EQ(form->ControlAtPos({30, 30}, false), upper);
  EXPECT_EQ(form->ControlAtPos({10, 10}, false), lower);
  upper->SetEnabled(false);
  EXPECT_EQ(form->ControlAtPos({30, 30}, false), lower);
  // The second argument lets disabled controls count. Without it the search goes through the
  // disabled spot to the one beneath.
  EXPECT_EQ(form->ControlAtPos({30, 30}, true), upper);
  lower->BringToFront();
  // Enabled again, so that the next result can only come from the changed order.
  upper->SetEnabled(true);
  EXPECT_EQ(form->ControlAtPos({30, 30}, false), lower);
  EXPECT_EQ(form->ControlAtPos({200, 200}, false), nullptr);
}

}  // namespace
