#pragma once
// Helpers for tests that write forms as people read them: a form's text
// turned into the stored binary form, a component written out as text, and
// components read back from text.

#include <memory>
#include <string>

#include "platform/rtl/component.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/string_stream.h"

namespace test_support {

inline std::string FormTextToBinary(const std::string& text) {
  TStringStream input(text);
  TStringStream output;
  ObjectTextToBinary(input, output);
  return output.DataString();
}

inline std::string ComponentToFormText(TComponent& component) {
  TStringStream binary;
  binary.WriteComponent(component);
  binary.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(binary, text);
  return text.DataString();
}

// Reads the components of `text` into `root`, a form made by the caller.
inline void ReadFormTextInto(TComponent& root, const std::string& text) {
  TStringStream stream(FormTextToBinary(text));
  stream.ReadComponent(&root);
}

// The root read from text; the caller names the class it expects.
template <typename T>
std::unique_ptr<T> ReadComponentFromFormText(const std::string& text) {
  TStringStream stream(FormTextToBinary(text));
  return std::unique_ptr<T>(static_cast<T*>(stream.ReadComponent(nullptr)));
}

}  // namespace test_support
