#pragma once
// The root look-and-feel as a test found it, put back at the test's end.
// Make it before the editors start: a look-and-feel made before the root
// exists never follows it.

#include "ui/foundation/look_and_feel/look_and_feel_win.h"

namespace editor_kinds_table {

class RootLookScope {
 public:
  RootLookScope() : root_(*lxGetRootLookAndFeel()), assigned_(root_.AssignedValues()) {
    kind_ = root_.Kind();
    native_ = root_.NativeStyle();
  }
  ~RootLookScope() {
    root_.SetKind(kind_);
    root_.SetNativeStyle(native_);
    root_.SetAssignedValues(assigned_);
  }
  RootLookScope(const RootLookScope&) = delete;
  RootLookScope& operator=(const RootLookScope&) = delete;

 private:
  TlxLookAndFeel& root_;
  TlxLookAndFeelValues assigned_;
  TlxLookAndFeelKind kind_;
  bool native_;
};

}  // namespace editor_kinds_table
