/*
 * Holds the default texts of the extended editors and four fixed lists of colour names, all built
 * at compile time. The texts go two ways: a caller can read the table directly, or the initialize
 * function registers it under the product key and the finalize function unregisters that key. Both
 * of these go through one shared start counter, so they have to be called as a pair. The colour
 * lists take no part in registration and can be read at any time, before initialization or after
 * finalization.
 */
#include "editors/kinds/other/ext_edit_strings.h"

#include "ui/foundation/base/module_start_count.h"

namespace {

// Each text sits beside the address of its resource, so the pairing does not depend on row order.
// In the repository item rows a bar divides a short name from a description: "Label|Represents a
// Label" gives "Label" and "Represents a Label". The spaces around " is already associated with "
// and after ": " and "; " belong to the text, since these pieces are joined to others. An
// ampersand marks the menu access key; the seven RichEdit commands use U, R, T, C, P, D and A, so
// a new one needs another letter.
constexpr TlxStringResource kExtEditTexts[] = {
    {&slxSEditRepositoryColorComboBoxItem, "ColorComboBox |Represents a editor with color functionality"},
    {&slxSEditRepositoryFontNameComboBoxItem, "FontNameComboBox |Represents a editor with font functionality"},
    {&slxSEditRepositoryLabelItem, "Label|Represents a Label"},
    {&slxSEditRepositoryProgressBarItem, "ProgressBar|Represents a ProgressBar"},
    {&slxSEditRepositoryTrackBarItem, "TrackBar|Represents a TrackBar"},
    {&slxSEditRepositorySpinButtonItem, "SpinButton|Represents a SpinButton"},
    {&slxSEditRepositoryCheckComboBox, "CheckComboBox|Represents a CheckComboBox"},
    {&slxSEditRepositoryShellComboBoxItem, "ShellComboBox|Represents a combo box with a dropdown shell tree view"},
    {&slxSEditRepositoryCheckGroupItem, "CheckGroup|Represents a group of check boxes"},
    {&slxUDAssociated, " is already associated with "},
    {&slxHotZoneStyleMediaPlayer9, "MediaPlayer9"},
    {&slxHotZoneStyleMediaPlayer8, "MediaPlayer8"},
    {&slxHotZoneStyleXPTaskBar, "XPTaskBar"},
    {&slxHotZoneStyleSimple, "Simple"},
    {&slxLoadingFonts, "Loading ..."},
    {&lxSEditCheckGroupCaptionStateDelimiter, ": "},
    {&lxSEditCheckGroupFilterColumnSeparator, "; "},
    {&lxSEditCheckGroupChecked, "Checked"},
    {&lxSEditCheckGroupGrayed, "Grayed"},
    {&lxSEditCheckGroupUnchecked, "Unchecked"},
    {&lxSCheckComboBoxStatesItemsPropertyDlgCaption, "lxCheckComboBox - CheckStates editor"},
    {&lxSCheckGroupStatesItemsPropertyDlgCaption, "lxCheckGroup - CheckStates editor"},
    {&lxSCheckComboBoxEmptySelectionText, "None selected"},
    {&lxSColorComboBoxDefaultDescription, "Color not selected"},
    {&lxSEditRichEditLibraryError, "Cannot load a RichEdit library"},
    {&lxSEditRichEditLineInsertionError, "RichEdit line insertion error"},
    {&lxSEditRichEditLoadFail, "Failed to Load Stream"},
    {&lxSEditRichEditSaveFail, "Failed to Save Stream"},
    {&lxSEditRichEditSelectionSaveFail, "Failed to selection Save Stream"},
    {&lxSEditRichEditOleInterfaceFail, "RichEdit: failed to get IRichEditOle interface"},
    {&lxSEditRichEditCallBackFail, "RichEdit: failed to set callback"},
    {&lxSEditRichEditLinkFail, "RichEdit: cannot link to an invalid source"},
    {&slxSEditRepositoryRichEditItem, "RichEdit|RichEdit control"},
    {&lxSEditRichEditUndoCaption, "&Undo"},
    {&lxSEditRichEditRedoCaption, "&Redo"},
    {&lxSEditRichEditCutCaption, "Cu&t"},
    {&lxSEditRichEditCopyCaption, "&Copy"},
    {&lxSEditRichEditPasteCaption, "&Paste"},
    {&lxSEditRichEditDeleteCaption, "&Delete"},
    {&lxSEditRichEditSelectAllCaption, "Select &All"},
};

// Identifiers with their "cl" prefix. Removing it does not always give a web name: clBlack becomes
// Black, but clMoneyGreen and clBtnFace have no match in the web lists. clDefault and clNone are
// special values rather than real colours. The order is not alphabetical, so a search has to be
// linear.
constexpr std::string_view kPlatformColorNames[] = {
    "clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple", "clTeal", "clGray", "clSilver",
    "clRed", "clLime", "clYellow", "clBlue", "clFuchsia", "clAqua", "clWhite", "clMoneyGreen", "clSkyBlue",
    "clCream", "clMedGray", "clActiveBorder", "clActiveCaption", "clAppWorkSpace", "clBackground",
    "clBtnFace", "clBtnHighlight", "clBtnShadow", "clBtnText", "clCaptionText", "clDefault",
    "clGradientActiveCaption", "clGradientInactiveCaption", "clGrayText", "clHighlight", "clHighlightText",
    "clHotLight", "clInactiveBorder", "clInactiveCaption", "clInactiveCaptionText", "clInfoBk", "clInfoText",
    "clMenu", "clMenuBar", "clMenuHighlight", "clMenuText", "clNone", "clScrollBar", "cl3DDkShadow",
    "cl3DLight", "clWindow", "clWindowFrame", "clWindowText",
};

// The 16 basic HTML 4 names, each of which also occurs in both web lists. They are not sorted by
// name either.
constexpr std::string_view kHtml4ColorNames[] = {
    "Black", "Silver", "Gray", "White", "Maroon", "Red", "Purple", "Fuchsia", "Green", "Lime", "Olive",
    "Yellow", "Navy", "Blue", "Teal", "Aqua",
};

// 140 names in strict alphabetical order; a new name has to go in its sorted place to keep that
// true. Aqua and Cyan are the same colour, as are Fuchsia and Magenta, so a search by colour value
// can match two names. LightGrey is spelled with an "e", unlike DarkGray, DimGray and the other
// grays, which matters to exact comparisons.
constexpr std::string_view kWebColorNamesByName[] = {
    "AliceBlue", "AntiqueWhite", "Aqua", "Aquamarine", "Azure", "Beige", "Bisque", "Black", "BlanchedAlmond",
    "Blue", "BlueViolet", "Brown", "BurlyWood", "CadetBlue", "Chartreuse", "Chocolate", "Coral",
    "CornflowerBlue", "Cornsilk", "Crimson", "Cyan", "DarkBlue", "DarkCyan", "DarkGoldenrod", "DarkGray",
    "DarkGreen", "DarkKhaki", "DarkMagenta", "DarkOliveGreen", "DarkOrange", "DarkOrchid", "DarkRed",
    "DarkSalmon", "DarkSeaGreen", "DarkSlateBlue", "DarkSlateGray", "DarkTurquoise", "DarkViolet", "DeepPink",
    "DeepSkyBlue", "DimGray", "DodgerBlue", "FireBrick", "FloralWhite", "ForestGreen", "Fuchsia", "Gainsboro",
    "GhostWhite", "Gold", "Goldenrod", "Gray", "Green", "GreenYellow", "Honeydew", "HotPink", "IndianRed",
    "Indigo", "Ivory", "Khaki", "Lavender", "LavenderBlush", "LawnGreen", "LemonChiffon", "LightBlue",
    "LightCoral", "LightCyan", "LightGoldenrodYellow", "LightGreen", "LightGrey", "LightPink", "LightSalmon",
    "LightSeaGreen", "LightSkyBlue", "LightSlateGray", "LightSteelBlue", "LightYellow", "Lime", "LimeGreen",
    "Linen", "Magenta", "Maroon", "MediumAquamarine", "MediumBlue", "MediumOrchid", "MediumPurple",
    "MediumSeaGreen", "MediumSlateBlue", "MediumSpringGreen", "MediumTurquoise", "MediumVioletRed",
    "MidnightBlue", "MintCream", "MistyRose", "Moccasin", "NavajoWhite", "Navy", "OldLace", "Olive",
    "OliveDrab", "Orange", "OrangeRed", "Orchid", "PaleGoldenrod", "PaleGreen", "PaleTurquoise",
    "PaleVioletRed", "PapayaWhip", "PeachPuff", "Peru", "Pink", "Plum", "PowderBlue", "Purple", "Red",
    "RosyBrown", "RoyalBlue", "SaddleBrown", "Salmon", "SandyBrown", "SeaGreen", "Seashell", "Sienna",
    "Silver", "SkyBlue", "SlateBlue", "SlateGray", "Snow", "SpringGreen", "SteelBlue", "Tan", "Teal",
    "Thistle", "Tomato", "Turquoise", "Violet", "Wheat", "White", "WhiteSmoke", "Yellow", "YellowGreen",
};

// The same 140 names arranged by hue, with the neutrals from White to Black at the end. An index
// is not interchangeable between the two lists: LightPink is 0 here and 69 by name, Black is 139
// here and 7 by name. A name added to one list must be added to the other to keep the sets equal.
constexpr std::string_view kWebColorNamesByHue[] = {
    "LightPink", "Pink", "Crimson", "LavenderBlush", "PaleVioletRed", "HotPink", "DeepPink",
    "MediumVioletRed", "Orchid", "Thistle", "Plum", "Violet", "Magenta", "Fuchsia", "DarkMagenta", "Purple",
    "MediumOrchid", "DarkViolet", "DarkOrchid", "Indigo", "BlueViolet", "MediumPurple", "MediumSlateBlue",
    "SlateBlue", "DarkSlateBlue", "Lavender", "GhostWhite", "Blue", "MediumBlue", "MidnightBlue", "DarkBlue",
    "Navy", "RoyalBlue", "CornflowerBlue", "LightSteelBlue", "LightSlateGray", "SlateGray", "DodgerBlue",
    "AliceBlue", "SteelBlue", "LightSkyBlue", "SkyBlue", "DeepSkyBlue", "LightBlue", "PowderBlue",
    "CadetBlue", "Azure", "LightCyan", "PaleTurquoise", "Cyan", "Aqua", "DarkTurquoise", "DarkSlateGray",
    "DarkCyan", "Teal", "MediumTurquoise", "LightSeaGreen", "Turquoise", "Aquamarine", "MediumAquamarine",
    "MediumSpringGreen", "MintCream", "SpringGreen", "MediumSeaGreen", "SeaGreen", "Honeydew", "LightGreen",
    "PaleGreen", "DarkSeaGreen", "LimeGreen", "Lime", "ForestGreen", "Green", "DarkGreen", "Chartreuse",
    "LawnGreen", "GreenYellow", "DarkOliveGreen", "YellowGreen", "OliveDrab", "Beige", "LightGoldenrodYellow",
    "Ivory", "LightYellow", "Yellow", "Olive", "DarkKhaki", "LemonChiffon", "PaleGoldenrod", "Khaki", "Gold",
    "Cornsilk", "Goldenrod", "DarkGoldenrod", "FloralWhite", "OldLace", "Wheat", "Moccasin", "Orange",
    "PapayaWhip", "BlanchedAlmond", "NavajoWhite", "AntiqueWhite", "Tan", "BurlyWood", "Bisque", "DarkOrange",
    "Linen", "Peru", "PeachPuff", "SandyBrown", "Chocolate", "SaddleBrown", "Seashell", "Sienna",
    "LightSalmon", "Coral", "OrangeRed", "DarkSalmon", "Tomato", "MistyRose", "Salmon", "Snow", "LightCoral",
    "RosyBrown", "IndianRed", "Red", "Brown", "FireBrick", "DarkRed", "Maroon", "White", "WhiteSmoke",
    "Gainsboro", "LightGrey", "Silver", "DarkGray", "Gray", "DimGray", "Black",
};

// The counter is a local static, so it is built on the first call and is ready even when another
// module's static initialization gets here first.
TlxModuleStartCount& ExtEditStringsModuleStart() {
  static TlxModuleStartCount start;
  // Returned by reference so that starts and ends act on the same count; a copy would separate
  // them.
  return start;
}

}  // namespace

// Gives the very table that initialization registers, and works without registration. The span
// takes its length from the array, so added rows need no count updated.
std::span<const TlxStringResource> lxExtEditStringTable() { return kExtEditTexts; }

void lxExtEditStringsInitialize() {
  // Registration is handed over as a callback instead of being called directly, leaving the
  // counter to decide when it runs.
  ExtEditStringsModuleStart().Start([] { lxRegisterProductStrings(kLxExtEditProductKey, kExtEditTexts); });
}

// Counterpart of the initialize function; each call should answer one earlier start.
void lxExtEditStringsFinalize() {
  // Removes by product key, not by table, so the key must be the one used to register.
  ExtEditStringsModuleStart().End([] { lxGetResourceStringsRepository().UnregisterProduct(kLxExtEditProductKey); });
}

// This view and the three below refer to static arrays of literals, so they stay valid for the
// whole run and callers own nothing.
std::span<const std::string_view> lxPlatformColorNames() { return kPlatformColorNames; }
std::span<const std::string_view> lxHtml4ColorNames() { return kHtml4ColorNames; }
std::span<const std::string_view> lxWebColorNamesByName() { return kWebColorNamesByName; }
std::span<const std::string_view> lxWebColorNamesByHue() { return kWebColorNamesByHue; }
