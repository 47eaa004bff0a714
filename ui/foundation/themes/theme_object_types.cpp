/*
 * Maps themed types to class names and holds the text and version tests around them, with no
 * system calls and no changing state. The stock-style test chains two of the helpers: it strips
 * the folder, then upper-cases the rest before comparing.
 */
#include "ui/foundation/themes/theme_object_types.h"

#include <array>
#include <string>

namespace {

// Indexed by enum value, so the order must follow TlxThemedObjectType: totScrollBar is 12 and so
// is the index of "ScrollBar". One name too few would still compile and leave the last element
// empty.
constexpr std::array<std::u16string_view, kThemedObjectTypeCount> kClassNames{
    u"Button",     u"Clock",      u"ComboBox", u"Edit",     u"ExplorerBar", u"Header",    u"ListBox",
    u"ListView",   u"Menu",       u"Page",     u"Progress", u"Rebar",       u"ScrollBar", u"Spin",
    u"StartPanel", u"Status",     u"Tab",      u"TaskBand", u"TaskBar",     u"ToolBar",   u"ToolTip",
    u"TrackBar",   u"TrayNotify", u"TreeView", u"Window"};

}  // namespace

TlxThemedObjectTypes lxThemedObjectTypes(std::initializer_list<TlxThemedObjectType> types) {
  TlxThemedObjectTypes set;
  for (TlxThemedObjectType type : types)
    set.set(type);
  return set;
}

std::u16string_view lxThemedObjectClassName(TlxThemedObjectType type) {
  if (type >= kThemedObjectTypeCount)
    return {};
  return kClassNames[type];
}

bool lxIsXPOrLaterVersion(uint32_t major_version, uint32_t minor_version) {
  // Version 5.0 fails, 5.1 passes, and 6.0 passes on its major number alone.
  return major_version > 5 || (major_version == 5 && minor_version >= 1);
}

std::u16string_view lxFileNameWithoutPath(std::u16string_view path) {
  const size_t separator = path.find_last_of(u"\\/");
  if (separator == std::u16string_view::npos)
    return path;
  // A path that ends in a separator gives an empty view; the result points into the caller's text.
  return path.substr(separator + 1);
}

std::u16string lxUpperCaseAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z')
      c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

bool lxIsStockVisualStyleFileName(std::u16string_view style_file) {
  const std::u16string name = lxUpperCaseAscii(lxFileNameWithoutPath(style_file));
  return name == u"LUNA.MSSTYLES" || name == u"ROYALE.MSSTYLES";
}
