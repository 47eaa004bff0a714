/*
 * Exercises two kinds of drag: the library's own operation, driven by mouse messages sent straight
 * to a control's window, and the toolkit's drag between two controls, driven by injected system
 * input. In the first kind the control creates an object of the class it was given, and that
 * object writes each step to a shared log which the tests compare in order. The second kind runs
 * in modal loops, so its input is a script played by a timer while messages are pumped. Log and
 * script are globals and have to be cleared before each use.
 */
#include "ui/foundation/controls/drag_and_drop_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/application.h"
#include "platform/toolkit/screen.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "tests/ui/foundation/controls/control_test_support_win.h"
#include "ui/foundation/system/library_cursors.h"

namespace {

using control_test::ControlFixture;
using control_test::PointParam;
using control_test::ScriptedControl;

// Outlives the drag objects, so a test can still read "free" after the control has destroyed its
// object.
std::vector<std::string> drag_log;

// Logs every step of an operation; accepts a move to the right half.
class RecordingDragObject : public TlxDragAndDropObject {
 public:
  // The control is handed this class record, not an instance, and creates the object itself when
  // the button goes down.
  static constexpr TClass kClass{"RecordingDragObject", &TlxDragAndDropObject::kClass,
                                 &ConstructInstance<RecordingDragObject>};
  const TClass* ClassType() const override { return &kClass; }
  explicit RecordingDragObject(TlxControl* control) : TlxDragAndDropObject(control) { drag_log.push_back("create"); }
  ~RecordingDragObject() override { drag_log.push_back("free"); }

  void BeginDragAndDrop() override {
    drag_log.push_back("begin");
    TlxDragAndDropObject::BeginDragAndDrop();
  }
  void DragAndDrop(const TPoint& point, bool& accepted) override {
    // The verdict is set before the base call and the cursor read after it, so cursor_seen belongs
    // to this very move: x 150 gives crDrag, x 40 gives crNoDrop.
    accepted = point.X >= 100;
    drag_log.push_back(accepted ? "move accepted" : "move refused");
    TlxDragAndDropObject::DragAndDrop(point, accepted);
    cursor_seen = Screen->Cursor();
  }
  void EndDragAndDrop(bool accepted) override {
    drag_log.push_back(accepted ? "end accepted" : "end refused");
    TlxDragAndDropObject::EndDragAndDrop(accepted);
  }
  void AfterDragAndDrop(bool) override { drag_log.push_back("after"); }

  // Static, so tests can read it without casting the object the control owns. It is not reset
  // between tests and means something only after a move.
  static inline TCursor cursor_seen = crDefault;
};

class ImmediateDragObject : public RecordingDragObject {
 public:
  static constexpr TClass kClass{"ImmediateDragObject", &RecordingDragObject::kClass,
                                 &ConstructInstance<ImmediateDragObject>};
  const TClass* ClassType() const override { return &kClass; }
  explicit ImmediateDragObject(TlxControl* control) : RecordingDragObject(control) {}
  // Skips the pending phase: the operation begins with the button press instead of waiting for the
  // mouse to leave the threshold.
  bool StartsImmediately() override { return true; }
};

class LibraryDragTest : public ::testing::Test {
 public:
  void SetUp() override {
    drag_log.clear();
    control().drag_and_drop_here = true;
    control().SetDragDropObjectClass(&RecordingDragObject::kClass);
    window_ = control().Handle();
    // A known starting cursor, so that a test can tell whether the drag put back the one from
    // before.
    Screen->SetCursor(crDefault);
  }
  ScriptedControl& control() { return *fixture_.control; }
  // SendMessageW returns only after the window has handled the message, so phase and log can be
  // checked on the next line. The coordinates are client coordinates.
  void Send(UINT message, int32_t x, int32_t y, WPARAM keys = 0) {
    SendMessageW(window_, message, keys, PointParam(x, y));
  }

  ControlFixture fixture_;
  HWND window_ = nullptr;
};

TEST_F(LibraryDragTest, ClickWithoutMovingNeverBegins) {
  Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  EXPECT_EQ(control().DragDropPhase(), dpPending);
  Send(WM_MOUSEMOVE, 21, 21, MK_LBUTTON);  // inside the threshold
  EXPECT_EQ(control().DragDropPhase(), dpPending);
  Send(WM_LBUTTONUP, 21, 21);
  EXPECT_EQ(control().DragDropPhase(), dpIdle);
  EXPECT_EQ(control().DragDropObject(), nullptr);
  // The object exists from the button press on, but a click that stays pending frees it without
  // begin, end or after.
  EXPECT_EQ(drag_log, (std::vector<std::string>{"create", "free"}));
}

TEST_F(LibraryDragTest, LeavingTheThresholdBeginsAndReleaseAccepts) {
  Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  // This one move both begins the operation and is delivered as its first move; x 60 is below 100,
  // so it is logged as refused.
  Send(WM_MOUSEMOVE, 60, 20, MK_LBUTTON);
  EXPECT_EQ(control().DragDropPhase(), dpDragging);
  EXPECT_TRUE(control().MouseCapture());
  Send(WM_MOUSEMOVE, 150, 20, MK_LBUTTON);
  EXPECT_EQ(RecordingDragObject::cursor_seen, crDrag);
  Send(WM_MOUSEMOVE, 40, 20, MK_LBUTTON);
  EXPECT_EQ(RecordingDragObject::cursor_seen, crNoDrop);
  EXPECT_EQ(control().DragDropObject()->CurrentMousePos(), TPoint(40, 20));
  EXPECT_EQ(control().DragDropObject()->PrevMousePos(), TPoint(150, 20));
  // The end is logged as accepted although the last move, at x 40, was refused: the flag tells a
  // release from a cancel, not whether the last point was welcome.
  Send(WM_LBUTTONUP, 40, 20);
  EXPECT_EQ(control().DragDropPhase(), dpIdle);
  EXPECT_EQ(Screen->Cursor(), crDefault);  // the cursor from before comes back
  EXPECT_FALSE(control().MouseCapture());
  EXPECT_EQ(drag_log, (std::vector<std::string>{"create", "begin", "move refused", "move accepted", "move refused",
                                                "end accepted", "after", "free"}));
}

TEST_F(LibraryDragTest, ImmediateObjectBeginsAtTheButtonAndMovesOnTheFirstMove) {
  control().SetDragDropObjectClass(&ImmediateDragObject::kClass);
  Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  EXPECT_EQ(control().DragDropPhase(), dpDragging);
  // Beginning at the button does not deliver a move; the first one is logged only when the mouse
  // moves, even by a single pixel inside the threshold.
  EXPECT_EQ(drag_log, (std::vector<std::string>{"create", "begin"}));
  Send(WM_MOUSEMOVE, 21, 20, MK_LBUTTON);
  EXPECT_EQ(drag_log.back(), "move refused");
  Send(WM_LBUTTONUP, 21, 20);
}

TEST_F(LibraryDragTest, EscapeCancelModeAndOtherButtonsEndWithoutAccepting) {
  struct EndCase {
    const char* what;
    std::function<void(LibraryDragTest&)> end;
  };
  const EndCase cases[] = {
      {"Esc as the form passes it on", [](LibraryDragTest& t) { t.control().Perform(CN_KEYDOWN, VK_ESCAPE, 0); }},
      {"Esc pressed", [](LibraryDragTest& t) { SendMessageW(t.window_, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"cancel mode", [](LibraryDragTest& t) { SendMessageW(t.window_, WM_CANCELMODE, 0, 0); }},
      {"right button", [](LibraryDragTest& t) { t.Send(WM_RBUTTONDOWN, 60, 20, MK_RBUTTON | MK_LBUTTON); }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    drag_log.clear();
    Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    // x 150 is an accepted position, so the refused end below can come only from the way the
    // operation is ended.
    Send(WM_MOUSEMOVE, 150, 20, MK_LBUTTON);
    ASSERT_EQ(control().DragDropPhase(), dpDragging);
    c.end(*this);
    EXPECT_EQ(control().DragDropPhase(), dpIdle);
    EXPECT_EQ(control().DragDropObject(), nullptr);
    ASSERT_GE(drag_log.size(), 3u);
    // A finished operation closes the log with end, after and free, which puts the end third from
    // last.
    EXPECT_EQ(drag_log[drag_log.size() - 3], "end refused");
    // Releases both buttons, so that the next case starts from a fresh press.
    Send(WM_RBUTTONUP, 60, 20);
    Send(WM_LBUTTONUP, 60, 20);
  }
}

TEST_F(LibraryDragTest, KeysDoNotReachTheToolkitWhileAnOperationRuns) {
  int key_downs = 0;
  control().OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++key_downs; };
  Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  // A result of 1 marks the key as handled. The pending phase is enough for that, and a key other
  // than Esc leaves the phase as it is.
  EXPECT_EQ(control().Perform(CN_KEYDOWN, 'A', 0), 1);
  EXPECT_EQ(key_downs, 0);
  EXPECT_EQ(control().DragDropPhase(), dpPending);
  Send(WM_LBUTTONUP, 20, 20);
  EXPECT_EQ(control().Perform(CN_KEYDOWN, 'A', 0), 0);  // idle: the key goes its normal way
}

TEST_F(LibraryDragTest, DoubleClickNeverStarts) {
  Send(WM_LBUTTONDBLCLK, 20, 20, MK_LBUTTON);
  EXPECT_EQ(control().DragDropPhase(), dpIdle);
  EXPECT_TRUE(drag_log.empty());
  Send(WM_LBUTTONUP, 20, 20);
}

TEST_F(LibraryDragTest, LosingThePendingCaptureCancels) {
  Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  ASSERT_EQ(control().DragDropPhase(), dpPending);
  // Taking the capture and then giving it up makes the control lose it without any button message.
  control().SetMouseCaptureObject(&control());
  control().SetMouseCaptureObject(nullptr);
  EXPECT_EQ(control().DragDropPhase(), dpIdle);
  EXPECT_EQ(control().DragDropObject(), nullptr);
}

TEST(LibraryDragFreeTest, ControlFreedWhileTheOperationEnds) {
  drag_log.clear();
  ControlFixture fixture;
  ScriptedControl* control = fixture.control;
  control->drag_and_drop_here = true;
  control->SetDragDropObjectClass(&ImmediateDragObject::kClass);
  HWND window = control->Handle();
  // The handler is freed with the control: nothing of it is read after
  // the delete.
  control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    // The exchange clears the test's pointer before the delete runs, which also lets the check
    // below see that the handler was called.
    delete std::exchange(control, nullptr);
  };
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(20, 20));
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, PointParam(90, 20));
  SendMessageW(window, WM_LBUTTONUP, 0, PointParam(90, 20));
  EXPECT_EQ(control, nullptr);
  // The drag object must be freed even though its control is destroyed in the middle of handling
  // the release.
  EXPECT_EQ(drag_log.back(), "free");
}

// --- the toolkit's drag between two controls ------------------------------

// A source that paints a red drag image of 24 x 24 px.
class ImageSource : public ScriptedControl {
 public:
  // Automatic mode lets the toolkit start the drag from the button press, so the test never calls
  // for one itself.
  explicit ImageSource(TComponent* owner) : ScriptedControl(owner) { SetDragMode(dmAutomatic); }
  bool HasDragImages() override { return true; }
  TPoint GetDragImagesSize() override { return TPoint(24, 24); }
  // A white frame (the bottom-left pixel is the see-through colour) around
  // a red square.
  void DrawDragImage(TlxCanvas& canvas, const TRect& rect) override {
    canvas.FillRectColor(rect, clWhite);
    // Inset by 2 on each side, the red square covers pixels 2 to 21 of the 24 in both directions.
    canvas.FillRectColor(rect.Inflate(-2, -2), clRed);
  }
  // This Wine does not report a Ctrl key given through SendInput to
  // GetAsyncKeyState; the source stands in for the key held.
  bool copy = false;
  bool IsCopyDragDrop() override { return copy; }
};

// Carries no position: the button acts wherever the cursor stands, so the cursor has to be moved
// first.
void InputButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(INPUT));
}

void InputMove(const TPoint& point) { test_support::InputMouseAt(POINT{point.X, point.Y}); }

// Input played one step per timer tick, so that the modal loops of drag
// detection and of the drag itself see it arrive as a user's would.
std::vector<std::function<void()>> input_script;
size_t input_step = 0;

void CALLBACK PlayNextInput(HWND, UINT, UINT_PTR timer, DWORD) {
  if (input_step >= input_script.size()) {
    KillTimer(nullptr, timer);
    return;
  }
  // The index advances before the step runs, so a tick arriving while a step is still busy would
  // go on to the next step and not repeat this one.
  input_script[input_step++]();
}

TEST(ToolkitDragTest, DragBetweenTwoControlsWithImageAndCopyCursor) {
  GetApplication();
  auto* form = new TForm(nullptr);
  form->SetBounds(60, 60, 420, 240);
  auto* source = new ImageSource(form);
  source->SetParent(form);
  source->SetBounds(10, 10, 150, 150);
  auto* target = new ScriptedControl(form);
  target->SetParent(form);
  target->SetBounds(220, 10, 150, 150);
  target->ControlStyle().Include(csDisplayDragImage);
  target->SetColor(clWhite);
  form->Show();
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(source->ControlStyle().Contains(csDisplayDragImage));

  TCursor cursor_over_target = crDefault;
  const TClass* dropped = nullptr;
  COLORREF image_pixel = CLR_INVALID;
  target->OnDragOver = [&](TObject*, TObject* drag, int32_t x, int32_t y, TDragState state, bool& accept) {
    accept = true;
    // A leave is not a move over the target; measuring there would overwrite the cursor and pixel
    // taken from the last real move.
    if (state == dsDragLeave)
      return;
    cursor_over_target = static_cast<TDragObject*>(drag)->GetDragCursor(true, x, y);
    EXPECT_EQ(lxCurrentDragObject(), drag);
    // The image shows on the form where the previous move put it, its
    // corner at that point of the cursor: red just right of and below it.
    const TPoint at = target->ClientToParent(TPoint(x, y), form);
    const auto pixels = test_support::WindowPixels::Capture(form->Handle());
    // The closing moves are 10 px apart on one row, so the image corner is still at at.X - 10.
    // Adding 12 both ways samples the middle of the red square: with the cursor at over.X + 20,
    // the corner is at over.X + 10 and the pixel at over.X + 22.
    image_pixel = pixels.At(at.X - 10 + 12, at.Y + 12);
  };
  target->OnDragDrop = [&](TObject*, TObject* drag, int32_t, int32_t) { dropped = drag->ClassType(); };

  source->copy = true;
  const TPoint start = source->ClientToScreen(TPoint(40, 40));
  const TPoint over = target->ClientToScreen(TPoint(60, 60));
  // The press is injected without coordinates, so the cursor must already stand on the source.
  SetCursorPos(start.X, start.Y);
  test_support::PumpMessagesUntilIdle();
  input_script.clear();
  input_step = 0;
  input_script.push_back([] { InputButton(MOUSEEVENTF_LEFTDOWN); });
  // The points are 230 px apart, so each of the ten steps moves 23 px along the source's row; the
  // move to the target's row comes after them.
  for (int step = 1; step <= 10; ++step)
    input_script.push_back([=] { InputMove(TPoint(start.X + (over.X - start.X) * step / 10, start.Y)); });
  input_script.push_back([=] { InputMove(over); });
  input_script.push_back([=] { InputMove(TPoint(over.X + 10, over.Y)); });
  input_script.push_back([=] { InputMove(TPoint(over.X + 20, over.Y)); });
  input_script.push_back([] { InputButton(MOUSEEVENTF_LEFTUP); });
  // A timer without a window is served by whichever message loop is running on the thread, the
  // modal ones included. The 15 steps at 30 ms take about half a second, well within the wait of
  // 5000 ms.
  SetTimer(nullptr, 0, 30, PlayNextInput);
  test_support::PumpUntil([&] { return input_step >= input_script.size(); }, 5000);
  // The script counts as played once the release is injected, but the drop is handled later, so it
  // needs a wait of its own.
  test_support::PumpUntil([&] { return dropped != nullptr; }, 3000);

  EXPECT_EQ(dropped, &TlxDragControlObject::kClass);
  EXPECT_EQ(cursor_over_target, crLxDragCopy);
  source->copy = false;
  // With copying off, an accepted point shows the source's own drag cursor and a refused one
  // crNoDrop.
  TlxDragControlObject plain(source);
  EXPECT_EQ(plain.GetDragCursor(true, 0, 0), source->DragCursor());
  EXPECT_EQ(plain.GetDragCursor(false, 0, 0), crNoDrop);
  // The system blends the moving image a little into what lies below.
  EXPECT_GT(GetRValue(image_pixel), 128) << std::hex << image_pixel;
  EXPECT_LT(GetGValue(image_pixel), 64) << std::hex << image_pixel;
  EXPECT_LT(GetBValue(image_pixel), 64) << std::hex << image_pixel;
  EXPECT_EQ(lxCurrentDragObject(), nullptr);
  EXPECT_EQ(source->DragImageList(), nullptr);  // freed when the drag ended
  form->Free();
  test_support::PumpMessagesUntilIdle();
}

TEST(ToolkitDragTest, WithoutAnImageSizeThereAreNoDragImages) {
  ControlFixture fixture;
  EXPECT_EQ(fixture.control->GetDragImages(), nullptr);
  struct Sized : ScriptedControl {
    explicit Sized(TComponent* owner) : ScriptedControl(owner) {}
    bool HasDragImages() override { return true; }
  };
  auto* sized = new Sized(fixture.form);
  EXPECT_EQ(sized->GetDragImages(), nullptr);  // size (0, 0): nothing to show
  // Asking for images creates the list even when the size is (0, 0); it stays empty, and the
  // caller gets null in its place.
  ASSERT_NE(sized->DragImageList(), nullptr);
  EXPECT_EQ(sized->DragImageList()->Count(), 0);
  EXPECT_EQ(sized->DragImageList()->ClassType(), &TlxDragImageList::kClass);
}

}  // namespace
