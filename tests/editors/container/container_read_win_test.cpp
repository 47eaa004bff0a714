// A container read from a form: the drag settings reach its inner control
// as they do when set in code, and a container that takes the focus, as
// every container does by default, stores no TabStop.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/text/list_box_win.h"
#include "tests/support/form_text.h"

namespace container_read_win_test {

struct DragCase {
  const char* line;
  TDragMode mode;
  TDragKind kind;
  TCursor cursor;
};

TEST(ContainerReadTest, DragSettingsReadReachTheInnerControl) {
  const std::vector<DragCase> cases = {
      {"  DragMode = dmAutomatic\n", dmAutomatic, dkDrag, crDrag},
      {"  DragKind = dkDock\n", dmManual, dkDock, crDrag},
      {"  DragCursor = -13\n", dmManual, dkDrag, -13},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.line);
    TlxListBox box(nullptr);
    test_support::ReadFormTextInto(box, std::string("object ListBox1: TlxListBox\n") + c.line + "end\n");
    ASSERT_NE(box.InnerControl(), nullptr);
    EXPECT_EQ(box.DragMode(), c.mode);
    EXPECT_EQ(box.InnerControl()->DragMode(), c.mode);
    EXPECT_EQ(box.InnerControl()->DragKind(), c.kind);
    EXPECT_EQ(box.InnerControl()->DragCursor(), c.cursor);
  }
}

TEST(ContainerReadTest, TabStopIsStoredOnlyWhenOff) {
  TlxListBox focusable(nullptr);
  focusable.SetName("ListBox1");
  EXPECT_EQ(test_support::ComponentToFormText(focusable).find("TabStop"), std::string::npos);

  TlxListBox skipped(nullptr);
  skipped.SetName("ListBox1");
  skipped.SetTabStop(false);
  const std::string text = test_support::ComponentToFormText(skipped);
  EXPECT_NE(text.find("TabStop = False"), std::string::npos) << text;
  TlxListBox read(nullptr);
  test_support::ReadFormTextInto(read, text);
  EXPECT_FALSE(read.TabStop());
}

}  // namespace container_read_win_test
