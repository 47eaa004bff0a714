// The stored form of a string list: its lines as one list value.

#include "platform/rtl/filer.h"
#include "platform/rtl/strings.h"

namespace {

bool SameLines(const TStrings& lines, const TStrings& other) {
  if (lines.Count() != other.Count())
    return false;
  for (int32_t i = 0; i < lines.Count(); ++i) {
    if (lines.Get(i) != other.Get(i))
      return false;
  }
  return true;
}

}  // namespace

void TStrings::DefineProperties(TFiler& filer) {
  TPersistent::DefineProperties(filer);
  const auto* ancestor = dynamic_cast<const TStrings*>(filer.Ancestor());
  const bool has_data = ancestor != nullptr ? !SameLines(*this, *ancestor) : Count() > 0;
  filer.DefineProperty(
      "Strings",
      [this](TReader& reader) {
        // The lines replace the list's only once all of them are read.
        std::vector<std::string> lines;
        reader.ReadListBegin();
        while (!reader.EndOfList())
          lines.push_back(reader.ReadString());
        reader.ReadListEnd();
        Clear();
        for (const std::string& line : lines)
          Add(line);
      },
      [this](TWriter& writer) {
        writer.WriteListBegin();
        for (int32_t i = 0; i < Count(); ++i)
          writer.WriteString(Get(i));
        writer.WriteListEnd();
      },
      has_data);
}
