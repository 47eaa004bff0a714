// The published names of the editor controls, the list controls, the
// editor kinds' properties and their collection items, written down from
// what the classes promise, compared both ways with their property lists:
// a member or event that goes missing, or one that appears unasked, fails
// here. Names a control inherits from the toolkit's window control are
// taken from that class's own list; the toolkit has no bidirectional text
// mode, so BiDiMode and ParentBiDiMode appear nowhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/container/container_style_win.h"
#include "editors/core/edit_buttons.h"
#include "editors/core/edit_properties.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_style_win.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/editor_controls_registration_win.h"
#include "editors/kinds/editor_kind_modules_win.h"
#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/button/button_edit_win.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/button/button_group_properties.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/check/check_list_box_items.h"
#include "editors/kinds/check/check_list_box_win.h"
#include "editors/kinds/dates/clock_win.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/dates/date_edit_win.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "editors/kinds/dates/time_edit_win.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/hyperlink/hyperlink_edit_win.h"
#include "editors/kinds/image/blob_edit_win.h"
#include "editors/kinds/image/image_control_win.h"
#include "editors/kinds/image/image_properties_win.h"
#include "editors/kinds/image_combo/image_combo_box_win.h"
#include "editors/kinds/image_combo/image_combo_items.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/kinds/lookup/lookup_db_grid_win.h"
#include "editors/kinds/lookup/lookup_grid_win.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/memo/memo_win.h"
#include "editors/kinds/mru/mru_edit_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/numeric/currency_edit_win.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/numeric/spin_edit_win.h"
#include "editors/kinds/radio/radio_button_win.h"
#include "editors/kinds/radio/radio_group_properties.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "editors/mask/mask_edit_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/popups/popup_edit_win.h"
#include "editors/text/list_box_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/published_size_constraints.h"
#include "tests/support/published_names.h"

namespace editor_published_names_win_test {

// Checks, class by class, that a property list holds the names written here and no others. A row
// joins a class, the base class whose names are taken as given, and the names the class adds.
// Shared vocabularies are joined into rows, five functions hand out the tables, and the tests walk
// them through one comparing helper. The table tests read class descriptors and make no start-up
// calls; the repository item test is the exception, because it walks the registry and has to fill
// it first. A member added or removed on purpose needs the same edit in its row here.
struct ClassNames {
  // The class under test, held as a plain pointer to its static descriptor, which the row does not
  // own. The tests dereference this pointer and the base pointer without a check, so neither may
  // be null in a row.
  const TClass* cls;
  // The toolkit class whose published names it inherits as they are.
  const TClass* base;
  // The names the class adds on top of the base, properties and events together. The choice of
  // base decides how long this is: with a distant base such as TPersistent, the names from classes
  // in between have to be written out here too. Each row holds its own copy, so changing one row
  // never touches a shared vocabulary.
  std::vector<std::string> own;
};

// Appends the second list to a copy of the first and keeps the order. Nothing removes duplicates:
// the text vocabulary has 23 names and the mask vocabulary 6, and both hold ValidateOnEnter, so
// joining them gives 29 entries with 28 different names. The helper that compares the lists
// therefore receives such a repeat as it is.
std::vector<std::string> Joined(std::vector<std::string> names, const std::vector<std::string>& more) {
  // The first list was taken by value, so the insertion works on a private copy. The shared
  // vocabulary passed in stays as it was, and the second list cannot be the vector that is
  // growing, which would invalidate the range being inserted.
  names.insert(names.end(), more.begin(), more.end());
  // Returning the parameter moves it, so nested calls hand one growing vector outwards instead of
  // copying it again at each level. The vocabularies below are built this way when the program
  // starts, in the order they are written; a vocabulary must stay below the ones it is joined
  // from, or it would read a vector that is not yet constructed.
  return names;
}

// Every container (the editor controls and the bordered list controls):
// the styles, the drag cursor, and the platform members the toolkit's
// window control leaves out.
const std::vector<std::string> kContainerNames = {
    "FakeStyleController", "Style",       "StyleDisabled",  "StyleFocused", "StyleHot",
    "DragCursor",          "Constraints", "ParentShowHint", "OnStartDock",  "OnEndDock"};

// Every editor control: the container's, and the editor control's
// repository item, design-time placeholder and events.
const std::vector<std::string> kEditControlNames =
    Joined(kContainerNames, {"RepositoryItem", "PropertiesEvents", "OnFocusChanged", "OnEditing"});

// The input members of the text editor controls.
const std::vector<std::string> kInputNames = {"Properties", "AutoSize", "BeepOnEnter", "ImeMode", "ImeName"};

// The text, mask and drop-down controls, whose value is their text.
const std::vector<std::string> kTextControlNames = Joined(Joined(kEditControlNames, kInputNames), {"Text"});

// "The usual editor control properties": the value kinds, with EditValue.
const std::vector<std::string> kValueControlNames = Joined(Joined(kEditControlNames, kInputNames), {"EditValue"});

// What every text kind's properties publish (the text editor's vocabulary).
const std::vector<std::string> kTextPropertiesNames = {"Alignment",
                                                       "AssignedValues",
                                                       "AutoSelect",
                                                       "BeepOnError",
                                                       "CharCase",
                                                       "ClearKey",
                                                       "EchoMode",
                                                       "HideSelection",
                                                       "ImeMode",
                                                       "ImeName",
                                                       "IncrementalSearch",
                                                       "LookupItems",
                                                       "LookupItemsSorted",
                                                       "MaxLength",
                                                       "OEMConvert",
                                                       "PasswordChar",
                                                       "ReadOnly",
                                                       "UseLeftAlignmentOnEditing",
                                                       "ValidateOnEnter",
                                                       "OnChange",
                                                       "OnEditValueChanged",
                                                       "OnValidate",
                                                       "OnNewLookupDisplayText"};

// The mask editor's own six.
const std::vector<std::string> kMaskNames = {
    "MaskKind", "EditMask", "IgnoreMaskBlank", "CaseInsensitive", "AlwaysShowBlanksAndLiterals", "ValidateOnEnter"};

// The drop-down vocabulary the combo box and the popup edit share.
const std::vector<std::string> kDropDownNames = {"ButtonGlyph",
                                                 "ImmediateDropDown",
                                                 "ImmediatePost",
                                                 "PopupAlignment",
                                                 "PopupClientEdge",
                                                 "PopupSysPanelStyle",
                                                 "PostPopupValueOnTab",
                                                 "OnCloseQuery",
                                                 "OnCloseUp",
                                                 "OnInitPopup",
                                                 "OnPopup"};

// The popup's own size and opening, which the popup edit publishes.
const std::vector<std::string> kPopupSizeNames = {"ImmediatePopup", "PopupAutoSize", "PopupHeight", "PopupMinHeight",
                                                  "PopupMinWidth",  "PopupSizeable", "PopupWidth"};

// The combo box: the text, mask and drop-down vocabularies with the list's.
const std::vector<std::string> kComboBoxPropertiesNames =
    Joined(Joined(Joined(kTextPropertiesNames, kMaskNames), kDropDownNames),
           {"ImmediateUpdateText", "DropDownAutoWidth", "DropDownListStyle", "DropDownRows", "DropDownSizeable",
            "DropDownWidth", "ItemHeight", "Items", "Revertable", "Sorted", "OnDrawItem", "OnMeasureItem"});

// The two list controls: items, selection and the inner list's settings.
const std::vector<std::string> kListControlNames = {
    "AutoComplete", "AutoCompleteDelay", "Columns", "ImeMode",  "ImeName",    "IntegralHeight", "Items",
    "ReadOnly",     "ScrollWidth",       "Sorted",  "TabWidth", "OnDrawItem", "OnMeasureItem"};

// Expected names for the controls themselves, not for their Properties objects, which have their
// own table. Most rows start from a vocabulary and add what is special to the control: the combo
// box takes the 20 text control names and adds ItemIndex, which makes 21. The two list boxes start
// from the bare container names, so RepositoryItem, PropertiesEvents, OnFocusChanged and OnEditing
// are not expected of them.
const std::vector<ClassNames>& ControlTable() {
  // Choose the starting vocabulary by how the control shows its value. Text controls list Text,
  // value controls list EditValue, the time edit lists both, and the memo, check box, radio group
  // and image list neither. TlxButton, TlxRadioButton and TlxClock name a nearer base than
  // TWinControl, so names that come from that base are left out of their rows.
  static const std::vector<ClassNames> table = {
      {&TlxTextEdit::kClass, &TWinControl::kClass, kTextControlNames},
      {&TlxMaskEdit::kClass, &TWinControl::kClass, kTextControlNames},
      {&TlxButtonEdit::kClass, &TWinControl::kClass, kTextControlNames},
      {&TlxPopupEdit::kClass, &TWinControl::kClass, kTextControlNames},
      {&TlxHyperLinkEdit::kClass, &TWinControl::kClass, kTextControlNames},
      {&TlxComboBox::kClass, &TWinControl::kClass, Joined(kTextControlNames, {"ItemIndex"})},
      {&TlxSpinEdit::kClass, &TWinControl::kClass, Joined(kTextControlNames, {"Value"})},
      {&TlxTimeEdit::kClass, &TWinControl::kClass, Joined(kTextControlNames, {"EditValue", "Time"})},
      {&TlxCurrencyEdit::kClass, &TWinControl::kClass, Joined(kValueControlNames, {"Value"})},
      {&TlxDateEdit::kClass, &TWinControl::kClass, Joined(kValueControlNames, {"Date"})},
      {&TlxCalcEdit::kClass, &TWinControl::kClass, Joined(kValueControlNames, {"Value"})},
      {&TlxImageComboBox::kClass, &TWinControl::kClass, Joined(kValueControlNames, {"ItemIndex"})},
      {&TlxMRUEdit::kClass, &TWinControl::kClass, kValueControlNames},
      {&TlxBlobEdit::kClass, &TWinControl::kClass, kValueControlNames},
      {&TlxLookupComboBox::kClass, &TWinControl::kClass, kValueControlNames},
      {&TlxMemo::kClass, &TWinControl::kClass, Joined(kEditControlNames, {"Properties", "ImeMode", "ImeName"})},
      {&TlxCheckBox::kClass, &TWinControl::kClass,
       Joined(kEditControlNames,
              {"Action", "AutoSize", "Caption", "Checked", "State", "ParentBackground", "Properties", "Transparent"})},
      {&TlxRadioGroup::kClass, &TWinControl::kClass,
       Joined(kEditControlNames, {"Alignment", "Caption", "Ctl3D", "ParentCtl3D", "ItemIndex", "ParentBackground",
                                  "Properties", "Transparent"})},
      {&TlxImage::kClass, &TWinControl::kClass,
       Joined(kEditControlNames, {"AutoSize", "Picture", "Properties", "Transparent", "OnGetGraphicClass"})},
      // The push button keeps the toolkit button's members and republishes
      // its action, size limits and parent hints.
      {&TlxButton::kClass, &TButton::kClass, {"Action",         "AllowAllUp", "CanBeFocused",   "Colors",
                                              "Constraints",    "Down",       "DropDownMenu",   "Glyph",
                                              "GroupIndex",     "Kind",       "Layout",         "LookAndFeel",
                                              "Margin",         "NumGlyphs",  "ParentShowHint", "PopupAlignment",
                                              "PopupMenu",      "Spacing",    "UseSystemPaint", "OnDropDownMenuPopup",
                                              "OnGetDrawParams"}},
      {&TlxRadioButton::kClass, &TRadioButton::kClass, {"LookAndFeel", "ParentBackground", "PopupMenu", "Transparent"}},
      {&TlxClock::kClass, &TlxControl::kClass, {"Color", "MinuteDotColor", "Time"}},
      {&TlxListBox::kClass, &TWinControl::kClass,
       Joined(Joined(kContainerNames, kListControlNames),
              {"ExtendedSelect", "ItemHeight", "ListStyle", "MultiSelect", "OnData", "OnDataFind", "OnDataObject"})},
      // The filter builder: its part fonts, link and settings, with the
      // platform members the toolkit's window control leaves out.
      {&TlxFilterControl::kClass,
       &TWinControl::kClass,
       {"DragCursor", "ParentShowHint", "FontBoolOperator", "FontItem", "FontCondition", "FontValue",
        "HotTrackOnUnfocused", "LinkComponent", "LookAndFeel", "NullString", "ShowLevelLines", "SortItems", "WantTabs",
        "OnApplyFilter", "OnStartDock", "OnEndDock"}},
      {&TlxCheckListBox::kClass, &TWinControl::kClass,
       Joined(Joined(kContainerNames, kListControlNames),
              {"AllowDblClickToggle", "AllowGrayed", "EditValue", "EditValueFormat", "Glyph", "GlyphCount", "Images",
               "ImageLayout", "ShowChecks", "OnCheckStatesToEditValue", "OnClickCheck", "OnEditValueChanged",
               "OnEditValueToCheckStates"})},
  };
  // The table is a local static, built on the first call and kept until the program ends. The
  // reference therefore stays valid for the caller's loop, and the vocabularies above are already
  // constructed when a test makes that first call.
  return table;
}

// Expected names for the object behind each control's Properties member. Every row here names
// TPersistent as its base, even where one kind's list extends another's, so each list has to be
// complete. The MRU edit, for example, repeats all the combo box names and adds five of its own. A
// new name in a shared vocabulary thus changes the expectation for every kind joined from it.
const std::vector<ClassNames>& PropertiesTable() {
  // The joined rows are for kinds that take a whole vocabulary; the others are written out because
  // they publish only part of one. The popup edit joins 23 text, 6 mask, 11 drop-down and 7 popup
  // size names with PopupControl, which gives 48 entries and 47 different names, as
  // ValidateOnEnter comes twice. The lookup combo box joins just the drop-down names and spells
  // out its text settings, since names such as EchoMode and PasswordChar are not expected of it.
  static const std::vector<ClassNames> table = {
      {&TlxTextEditProperties::kClass, &TPersistent::kClass, kTextPropertiesNames},
      {&TlxMaskEditProperties::kClass, &TPersistent::kClass, Joined(kTextPropertiesNames, kMaskNames)},
      {&TlxButtonEditProperties::kClass, &TPersistent::kClass,
       Joined(Joined(kTextPropertiesNames, kMaskNames),
              {"Buttons", "ClickKey", "HideCursor", "ViewStyle", "OnButtonClick"})},
      {&TlxCurrencyEditProperties::kClass,
       &TPersistent::kClass,
       {"Alignment",
        "AssignedValues",
        "AutoSelect",
        "ClearKey",
        "DecimalPlaces",
        "DisplayFormat",
        "EchoMode",
        "EditFormat",
        "HideSelection",
        "ImeMode",
        "ImeName",
        "MaxLength",
        "MaxValue",
        "MinValue",
        "Nullable",
        "NullString",
        "PasswordChar",
        "ReadOnly",
        "UseDisplayFormatWhenEditing",
        "UseLeftAlignmentOnEditing",
        "UseThousandSeparator",
        "ValidateOnEnter",
        "OnChange",
        "OnEditValueChanged",
        "OnValidate"}},
      {&TlxDateEditProperties::kClass,
       &TPersistent::kClass,
       {"Alignment",
        "ArrowsForYear",
        "AssignedValues",
        "AutoSelect",
        "ButtonGlyph",
        "ClearKey",
        "DateButtons",
        "DateOnError",
        "ImeMode",
        "ImeName",
        "ImmediatePost",
        "InputKind",
        "Kind",
        "MaxDate",
        "MinDate",
        "PostPopupValueOnTab",
        "ReadOnly",
        "SaveTime",
        "ShowTime",
        "UseLeftAlignmentOnEditing",
        "ValidateOnEnter",
        "WeekNumbers",
        "YearsInMonthList",
        "OnChange",
        "OnCloseUp",
        "OnEditValueChanged",
        "OnInitPopup",
        "OnPopup",
        "OnValidate"}},
      {&TlxCalcEditProperties::kClass,
       &TPersistent::kClass,
       {"Alignment",
        "AssignedValues",
        "AutoSelect",
        "BeepOnError",
        "ButtonGlyph",
        "ClearKey",
        "DisplayFormat",
        "ImmediatePost",
        "Precision",
        "QuickClose",
        "ReadOnly",
        "ScientificFormat",
        "UseLeftAlignmentOnEditing",
        "UseThousandSeparator",
        "ValidateOnEnter",
        "OnChange",
        "OnCloseUp",
        "OnEditValueChanged",
        "OnInitPopup",
        "OnPopup",
        "OnValidate"}},
      {&TlxSpinEditProperties::kClass,
       &TPersistent::kClass,
       {"AssignedValues",
        "CanEdit",
        "ExceptionOnInvalidInput",
        "Increment",
        "LargeIncrement",
        "MaxValue",
        "MinValue",
        "SpinButtons",
        "UseCtrlIncrement",
        "ValueType",
        "OnGetValue",
        "Alignment",
        "AutoSelect",
        "BeepOnError",
        "ClearKey",
        "DisplayFormat",
        "EchoMode",
        "EditFormat",
        "HideSelection",
        "ImeMode",
        "ImeName",
        "ImmediatePost",
        "PasswordChar",
        "ReadOnly",
        "UseDisplayFormatWhenEditing",
        "UseLeftAlignmentOnEditing",
        "ValidateOnEnter",
        "OnChange",
        "OnEditValueChanged",
        "OnValidate"}},
      {&TlxTimeEditProperties::kClass,
       &TPersistent::kClass,
       {"TimeFormat",       "Use24HourFormat", "UseTimeFormatWhenUnfocused",
        "ShowDate",         "Circular",        "AutoCorrectHours",
        "UseCtrlIncrement", "Alignment",       "AssignedValues",
        "AutoSelect",       "BeepOnError",     "ClearKey",
        "HideSelection",    "ImeMode",         "ImeName",
        "ImmediatePost",    "ReadOnly",        "UseLeftAlignmentOnEditing",
        "ValidateOnEnter",  "OnChange",        "OnEditValueChanged",
        "OnValidate"}},
      {&TlxMemoProperties::kClass,
       &TPersistent::kClass,
       {"Alignment", "AssignedValues", "AutoSelect", "CharCase", "ClearKey", "HideSelection", "ImeMode", "ImeName",
        "MaxLength", "OEMConvert", "ReadOnly", "ScrollBars", "VisibleLineCount", "WantReturns", "WantTabs", "WordWrap",
        "OnChange", "OnEditValueChanged", "OnValidate"}},
      {&TlxHyperLinkEditProperties::kClass,
       &TPersistent::kClass,
       {"Alignment",  "AssignedValues",  "AutoComplete",      "AutoSelect",
        "ClearKey",   "ImeMode",         "ImeName",           "IncrementalSearch",
        "LinkColor",  "LookupItems",     "LookupItemsSorted", "Prefix",
        "ReadOnly",   "StartKey",        "SingleClick",       "UseLeftAlignmentOnEditing",
        "UsePrefix",  "ValidateOnEnter", "OnChange",          "OnEditValueChanged",
        "OnValidate", "OnStartClick"}},
      {&TlxImageComboBoxProperties::kClass,
       &TPersistent::kClass,
       {"Alignment",
        "AssignedValues",
        "ButtonGlyph",
        "ClearKey",
        "DropDownRows",
        "ImmediateDropDown",
        "ImmediatePost",
        "ImmediateUpdateText",
        "PopupAlignment",
        "PostPopupValueOnTab",
        "ReadOnly",
        "Revertable",
        "ValidateOnEnter",
        "OnButtonClick",
        "OnChange",
        "OnCloseQuery",
        "OnCloseUp",
        "OnEditValueChanged",
        "OnInitPopup",
        "OnPopup",
        "OnValidate",
        "DefaultDescription",
        "DefaultImageIndex",
        "ImageAlign",
        "Images",
        "Items",
        "LargeImages",
        "MultiLineText",
        "ShowDescriptions"}},
      {&TlxCheckBoxProperties::kClass,
       &TPersistent::kClass,
       {"Alignment",          "AllowGrayed",    "AssignedValues",   "Caption",
        "ClearKey",           "DisplayChecked", "DisplayUnchecked", "DisplayGrayed",
        "FullFocusRect",      "Glyph",          "GlyphCount",       "ImmediatePost",
        "MultiLine",          "NullStyle",      "ReadOnly",         "UseAlignmentWhenInplace",
        "ValueChecked",       "ValueGrayed",    "ValueUnchecked",   "OnChange",
        "OnEditValueChanged", "OnValidate"}},
      {&TlxRadioGroupProperties::kClass,
       &TPersistent::kClass,
       {"AssignedValues", "ClearKey", "Columns", "DefaultCaption", "DefaultValue", "ImmediatePost", "Items", "ReadOnly",
        "WordWrap", "OnChange", "OnEditValueChanged"}},
      {&TlxComboBoxProperties::kClass, &TPersistent::kClass, kComboBoxPropertiesNames},
      {&TlxPopupEditProperties::kClass, &TPersistent::kClass,
       Joined(Joined(Joined(Joined(kTextPropertiesNames, kMaskNames), kDropDownNames), kPopupSizeNames),
              {"PopupControl"})},
      {&TlxMRUEditProperties::kClass, &TPersistent::kClass,
       Joined(kComboBoxPropertiesNames,
              {"ClickKey", "MaxItemCount", "ShowEllipsis", "OnButtonClick", "OnDeleteLookupItem"})},
      {&TlxBlobEditProperties::kClass,
       &TPersistent::kClass,
       {"AlwaysSaveData",
        "BlobEditKind",
        "BlobPaintStyle",
        "ClearKey",
        "ImeMode",
        "ImeName",
        "ImmediatePopup",
        "ImmediatePost",
        "MemoAutoReplace",
        "MemoCharCase",
        "MemoMaxLength",
        "MemoOEMConvert",
        "MemoScrollBars",
        "MemoWantReturns",
        "MemoWantTabs",
        "MemoWordWrap",
        "PictureAutoSize",
        "PictureFilter",
        "PictureGraphicClassName",
        "PictureTransparency",
        "PopupHeight",
        "PopupWidth",
        "ReadOnly",
        "ShowExPopupItems",
        "ShowPicturePopup",
        "OnAssignPicture",
        "OnGetGraphicClass",
        "OnChange",
        "OnCloseQuery",
        "OnCloseUp",
        "OnEditValueChanged",
        "OnInitPopup",
        "OnPopup",
        "OnValidate"}},
      // The lookup combo box's own list, the text settings it keeps and the
      // drop-down vocabulary of the combo box it derives from.
      {&TlxLookupComboBoxProperties::kClass, &TPersistent::kClass,
       Joined(kDropDownNames, {"CaseSensitiveSearch",
                               "DropDownAutoSize",
                               "DropDownHeight",
                               "DropDownListStyle",
                               "DropDownRows",
                               "DropDownSizeable",
                               "DropDownWidth",
                               "GridMode",
                               "IncrementalFiltering",
                               "KeyFieldNames",
                               "ListColumns",
                               "ListFieldIndex",
                               "ListFieldNames",
                               "ListOptions",
                               "ListSource",
                               "OnNewLookupDisplayText",
                               "OnSortingChanged",
                               "Alignment",
                               "AutoSelect",
                               "AssignedValues",
                               "CharCase",
                               "ClearKey",
                               "HideSelection",
                               "ImeMode",
                               "ImeName",
                               "MaxLength",
                               "OEMConvert",
                               "ReadOnly",
                               "Revertable",
                               "UseLeftAlignmentOnEditing",
                               "ValidateOnEnter",
                               "OnChange",
                               "OnEditValueChanged",
                               "OnValidate"})},
      {&TlxImageProperties::kClass,
       &TPersistent::kClass,
       {"Caption", "Center", "CustomFilter", "GraphicClassName", "GraphicTransparency", "PopupMenuLayout",
        "Proportional", "ShowFocusRect", "Stretch", "ClearKey", "ImmediatePost", "ReadOnly", "AssignedValues",
        "OnAssignPicture", "OnCustomClick", "OnGetGraphicClass", "OnChange", "OnEditValueChanged"}},
  };
  // The rows hold copies of the joined names, so this static table does not depend on the
  // vocabularies once it is built. It is returned as const because later callers in the same run
  // get the very same object.
  return table;
}

// The looks: a container's and an editor's style, the controllers that
// share them, a button's colours and an editor's buttons.
const std::vector<std::string> kContainerStyleNames = {
    "AssignedValues", "BorderColor", "BorderStyle",      "Color",  "Edges",
    "Font",           "HotTrack",    "LookAndFeel",      "Shadow", "StyleController",
    "TextColor",      "TextStyle",   "TransparentBorder"};

// Expected names for the classes that carry appearance. The editor's style is measured from
// TPersistent, so it repeats the 13 container style names before its own five, 18 in all. The
// editor's style controller is measured from TlxStyleController instead and lists only what it
// adds.
const std::vector<ClassNames>& LooksTable() {
  // The base of a row decides where a lost name is reported. FakeStyleController is expected in
  // the row of TlxStyleController only, and the row of TlxEditStyleController takes it as given
  // through its base. Were the first row removed, nothing in this table would ask for that name
  // any more.
  static const std::vector<ClassNames> table = {
      {&TlxContainerStyle::kClass, &TPersistent::kClass, kContainerStyleNames},
      {&TlxEditStyle::kClass, &TPersistent::kClass,
       Joined(kContainerStyleNames,
              {"ButtonStyle", "ButtonTransparency", "Gradient", "GradientDirection", "PopupBorderStyle"})},
      {&TlxStyleController::kClass, &TComponent::kClass, {"FakeStyleController"}},
      {&TlxEditStyleController::kClass,
       &TlxStyleController::kClass,
       {"Style", "StyleDisabled", "StyleFocused", "StyleHot", "OnStyleChanged"}},
      {&TlxButtonColors::kClass,
       &TPersistent::kClass,
       {"AssignedColors", "Default", "DefaultText", "Normal", "NormalText", "Hot", "HotText", "Pressed", "PressedText",
        "Disabled", "DisabledText"}},
      {&TlxEditButton::kClass,
       &TCollectionItem::kClass,
       {"Caption", "ContentAlignment", "Default", "Enabled", "Glyph", "Hint", "Kind", "LeftAlignment", "Stretchable",
        "Tag", "Visible", "Width"}},
  };
  // The same static object is returned on each call, so the test can hold the reference while it
  // loops without keeping a copy of the rows.
  return table;
}

// What the kinds' properties hold: the alignment, the assigned flags, and
// the lookup grid's columns and options.
const std::vector<ClassNames>& PartsTable() {
  // Three rows build on a class that has a row of its own just above or a little earlier: the text
  // values on the custom values, the DB grid column on the grid column, and the DB grid options on
  // the grid options. Each lists only its additions, so the DB column needs no more than
  // FieldName. Keep the parent's row when changing these, because it alone spells out the
  // inherited names.
  static const std::vector<ClassNames> table = {
      {&TlxEditAlignment::kClass, &TPersistent::kClass, {"Horz", "Vert"}},
      {&TlxCustomEditPropertiesValues::kClass, &TPersistent::kClass, {"ReadOnly"}},
      {&TlxTextEditPropertiesValues::kClass,
       &TlxCustomEditPropertiesValues::kClass,
       {"MaxValue", "MinValue", "DisplayFormat", "EditFormat", "MaxLength"}},
      {&TlxLookupGridColumn::kClass,
       &TCollectionItem::kClass,
       {"Caption", "Fixed", "HeaderAlignment", "MinWidth", "Sorting", "SortOrder", "RepositoryItem", "Width"}},
      {&TlxLookupDBGridColumn::kClass, &TlxLookupGridColumn::kClass, {"FieldName"}},
      {&TlxLookupGridOptions::kClass,
       &TPersistent::kClass,
       {"AnsiSort", "CaseInsensitive", "ColumnSorting", "FocusRowOnMouseMove", "GridLines", "RowSelect", "ShowHeader"}},
      {&TlxLookupDBGridOptions::kClass, &TlxLookupGridOptions::kClass, {"SyncMode"}},
  };
  // Built once and then shared, like the other tables; the class pointers in it refer to static
  // descriptors, so nothing has to be released.
  return table;
}

// The items of the lists the kinds keep as collections.
const std::vector<ClassNames>& ItemsTable() {
  // A radio group item is a button group item with a Value, so its row names TlxButtonGroupItem as
  // base and lists one name. Caption, Enabled and Tag are checked by the row before it. The other
  // items are measured from TCollectionItem and write out their full additions.
  static const std::vector<ClassNames> table = {
      {&TlxButtonGroupItem::kClass, &TCollectionItem::kClass, {"Caption", "Enabled", "Tag"}},
      {&TlxRadioGroupItem::kClass, &TlxButtonGroupItem::kClass, {"Value"}},
      {&TlxCheckListBoxItem::kClass, &TCollectionItem::kClass, {"Enabled", "ImageIndex", "State", "Tag", "Text"}},
      {&TlxImageComboBoxItem::kClass, &TCollectionItem::kClass, {"Description", "ImageIndex", "Tag", "Value"}},
  };
  // The reference is to the local static, so it outlives the call and may be used directly in a
  // range loop.
  return table;
}

// The table of controls is checked without creating a control or a window: the descriptor of the
// class is enough. This is why the test has no form and no message pump, unlike the tests that
// look at pixels or fonts.
TEST(EditorPublishedNamesTest, EachControlPublishesWhatItsTableNames) {
  // A failed row does not end the loop. Even a fatal assertion inside a helper returns only from
  // that helper, so one run goes on to report the remaining classes as well.
  for (const ClassNames& entry : ControlTable())
    test_support::ExpectPublishesExactly(*entry.cls, *entry.base, entry.own);
}

// Checks the Properties classes apart from their controls. A control's row only asks for a member
// called Properties; what that object publishes in turn is seen by this test alone.
TEST(EditorPublishedNamesTest, EachKindsPropertiesPublishWhatTheirTableNames) {
  // An event counts as a name like any other here, so a kind that stops publishing OnValidate, for
  // example, differs from its row just as it would for a lost property.
  for (const ClassNames& entry : PropertiesTable())
    test_support::ExpectPublishesExactly(*entry.cls, *entry.base, entry.own);
}

// Covers styles, controllers, button colours and editor buttons. The control rows name Style and
// its siblings but do not look inside them, so the members of a style are held by this test.
TEST(EditorPublishedNamesTest, EachLookPublishesWhatItsTableNames) {
  // Each row brings its own base, and here these differ: persistent objects, components and
  // collection items are each measured from the class they start from.
  for (const ClassNames& entry : LooksTable())
    test_support::ExpectPublishesExactly(*entry.cls, *entry.base, entry.own);
}

// Covers the small objects nested in a kind's properties, such as the alignment with its Horz and
// Vert. The properties table sees them only as one name, Alignment, and would not notice a change
// within.
TEST(EditorPublishedNamesTest, EachPartOfTheKindsPropertiesPublishesWhatItsTableNames) {
  // Rows are independent of one another, so their order matters to the reader only; a derived
  // class may be checked before or after its parent.
  for (const ClassNames& entry : PartsTable())
    test_support::ExpectPublishesExactly(*entry.cls, *entry.base, entry.own);
}

// Every repository item a form may hold, registered when the program
// starts, publishes its kind's properties and the design-time placeholder
// for their events.
TEST(EditorPublishedNamesTest, EveryRegisteredRepositoryItemPublishesItsPropertiesAndThePlaceholder) {
  // The start calls have to come before the registry is read, since the items are looked up there
  // and not in a table. The editors come up first, then the repository items for databases, then
  // the kinds, and the control classes are registered last. The calls at the end of the test undo
  // the first three in reverse order.
  lxEditorsInitialize();
  lxEditDBRegisteredRepositoryItemsModuleStart();
  lxStartEditorKindModules();
  lxRegisterEditorControlClasses();
  // The common item class is checked by itself because it expects less than the items derived from
  // it: the events placeholder, but no Properties.
  test_support::ExpectPublishesExactly(TlxEditRepositoryItem::kClass, TComponent::kClass, {"PropertiesEvents"});
  // Collects the names of the item classes found. They are printed only if the count below falls
  // short, to show which items did register.
  std::string items;
  // Without a count the test would pass when the registry held no items at all, because the loop
  // would then check nothing. The lower bound leaves room for further items, so adding one needs
  // no edit here.
  int32_t count = 0;
  // Walks the whole registry, so a newly registered item class is checked without being named
  // here. In exchange, an item that is never registered can only be noticed through the count.
  for (const TClass* cls : RegisteredStreamableClasses()) {
    // Two sorts of class are passed over: the common item class, checked above with a shorter
    // list, and classes that do not derive from it. The explicit comparison keeps the common class
    // out even if InheritsFrom counts a class as its own descendant.
    if (cls == &TlxEditRepositoryItem::kClass || !cls->InheritsFrom(&TlxEditRepositoryItem::kClass))
      continue;
    // The base is TComponent and not the common item class, so PropertiesEvents has to be listed
    // again although the items inherit it. The expectation is the same for every kind; a single
    // item with an extra published name fails here.
    test_support::ExpectPublishesExactly(*cls, TComponent::kClass, {"Properties", "PropertiesEvents"});
    items += " " + std::string(cls->ClassName());
    ++count;
  }
  // One item class for each of the eighteen kinds at least.
  EXPECT_GE(count, 18) << items;
  // Shutdown runs opposite to the start: kinds, then database items, then the editors they were
  // started on. The checks in this test are non-fatal EXPECT calls, so a mismatch still reaches
  // these lines; an ASSERT in the test body would return early and leave the modules started for
  // the tests that follow.
  lxEndEditorKindModules();
  lxEditDBRegisteredRepositoryItemsModuleEnd();
  lxEditorsFinalize();
}

// Items are checked as classes, without a collection to hold them. The tables of properties name
// only the list, such as Items or Buttons, and not what an entry in it publishes.
TEST(EditorPublishedNamesTest, EachCollectionItemPublishesWhatItsTableNames) {
  // Reads only the descriptors, so this test gives the same result whether or not the repository
  // test before it has run.
  for (const ClassNames& entry : ItemsTable())
    test_support::ExpectPublishesExactly(*entry.cls, *entry.base, entry.own);
}

// The base of every kind's properties publishes nothing: the alignment
// and the events are the kinds' to list.
TEST(EditorPublishedNamesTest, TheBasePropertiesPublishNothing) {
  // The empty braces are the expectation itself: nothing beyond what TPersistent publishes. A name
  // published at this level would also reach the classes derived from it, so this check points to
  // the cause where the kinds' rows would show only the effects.
  test_support::ExpectPublishesExactly(TlxCustomEditProperties::kClass, TPersistent::kClass, {});
}

TEST(EditorPublishedNamesTest, TheSizeLimitsPublishTheirFourExtents) {
  // This class has no row in the tables and is checked directly against TPersistent. The
  // comparison is exact, so a fifth published member fails just as a missing extent does.
  test_support::ExpectPublishesExactly(TPublishedSizeConstraints::kClass, TPersistent::kClass,
                                       {"MaxHeight", "MaxWidth", "MinHeight", "MinWidth"});
}

}  // namespace editor_published_names_win_test
