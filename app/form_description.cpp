/*
 * Converts a form's text into a binary stream, rewinds it and reads it into the given root
 * component.
 */
#include "app/form_description.h"

#include <string>

#include "platform/rtl/form_text.h"
#include "platform/rtl/string_stream.h"

void ReadFormDescription(TComponent& root, std::string_view description) {
  TStringStream text{std::string(description)};
  TStringStream binary;
  ObjectTextToBinary(text, binary);
  binary.SetPosition(0);
  binary.ReadComponent(&root);
}
