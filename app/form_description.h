#pragma once
// The program's windows are made from form descriptions that live in the
// source tree in their readable text form (app/forms) and are built into
// the program as text.

#include <string>
#include <string_view>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"

// The stored descriptions of the main window and the file-selection dialog.
std::string_view MainWindowFormDescription();
std::string_view NameDialogFormDescription();

// Reads the text form `description` into `root`: its properties, its
// components (by registered class) and its handlers (by the root's
// published methods). A description that does not fit raises EReadError.
void ReadFormDescription(TComponent& root, std::string_view description);

// The component of `root` named `name`, of class T, as its description
// made it; EReadError when the description left it out or gave it another
// class.
template <class T>
T& ComponentNamed(TComponent& root, std::string_view name) {
  auto* component = dynamic_cast<T*>(root.FindComponent(name));
  if (component == nullptr)
    throw EReadError("The form description of " + root.Name() + " lacks " + std::string(name));
  return *component;
}
