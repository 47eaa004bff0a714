/*
 * Translates the number of a message type into its short name. The number is used directly as an
 * index into one constant table, so the order of the table is the whole mapping. There is no state
 * to set up, and a lookup can be made at any time.
 */
#include "logging/message_types.h"

#include <array>

namespace {

// The position is the type number: "Info" is 0, "Error" is 2, "Enter" is 9 and "Hierarchy", the
// last, is 44. Inserting or removing a name in the middle renumbers all that follow, so a new one
// belongs at the end. The size has to be raised with it: too many names do not compile, but too
// few compile and leave empty names at the end.
constexpr std::array<std::string_view, 45> kTypeNames = {"Info",
                                                         "Warning",
                                                         "Error",
                                                         "CheckPoint",
                                                         "Object",
                                                         "CompAsText",
                                                         "StringList",
                                                         "Property",
                                                         "Note",
                                                         "Enter",
                                                         "Exit",
                                                         "Separator",
                                                         "InactSep",
                                                         "Clear",
                                                         "ScratchPad",
                                                         "SaveLog",
                                                         "Bitmap",
                                                         "TextFile",
                                                         "Window",
                                                         "Memory",
                                                         "MemStatus",
                                                         "Text",
                                                         "Properties",
                                                         "Reminder",
                                                         "Level1",
                                                         "Level2",
                                                         "Level3",
                                                         "Level4",
                                                         "Level5",
                                                         "Level6",
                                                         "Level7",
                                                         "Color",
                                                         "Registry",
                                                         "SysInfo",
                                                         "VerInfo",
                                                         "XmlData",
                                                         "StackTrace",
                                                         "Exception",
                                                         "Table",
                                                         "ResetSep",
                                                         "AppStrtSep",
                                                         "Collection",
                                                         "CollapsedMethod",
                                                         "ExitMethodCollapse",
                                                         "Hierarchy"};

}  // namespace

// The bounds check makes every value acceptable: 44 gives "Hierarchy", while 45 and above give an
// empty view. A negative number converted to the parameter's type becomes very large and ends
// there too. Since no entry in the table is empty, an empty result means an unknown type. The view
// points at a string literal, so it stays valid for the whole run and must not be freed.
std::string_view LogWireMsgTypeName(uint32_t type) {
  return type < kTypeNames.size() ? kTypeNames[type] : std::string_view();
}
