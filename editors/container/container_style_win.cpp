/*
 * Resolves the colours, borders and fonts of a container for its view states, and lets containers
 * share them through style controllers. A read looks for an assigned value on the style, then on
 * the same-state styles of the controllers it follows, and ends at a default that often comes from
 * the master, the normal style. A setter stores the value, marks it assigned and reports through
 * NotifyChanged; a controller passes the report on to its registered styles. Edges, font, hot
 * tracking, shadow and transparent border are read and written on the master, whichever state
 * style is asked.
 */
#include "editors/container/container_style_win.h"

#include <algorithm>

#include "platform/rtl/filer.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

namespace {

// The static is created on first use, so the slot is valid whatever the order in which source
// files are initialised. It owns nothing: a controller's destructor empties it if that controller
// is the one stored.
TlxStyleController*& DefaultControllerSlot() {
  static TlxStyleController* controller = nullptr;
  return controller;
}

// Listed in the order of TlxContainerBorderStyle, cbsNone (0) to cbsOffice11 (6); a new border
// style needs the same place in both.
const std::vector<std::string> kBorderStyleNames = {"cbsNone", "cbsSingle",    "cbsThick",   "cbsFlat",
                                                    "cbs3D",   "cbsUltraFlat", "cbsOffice11"};
const std::vector<std::string> kBorderNames = {"bLeft", "bTop", "bRight", "bBottom"};
const std::vector<std::string> kFontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// A value stored only when assigned and used by the owner container.
std::function<bool(const TPersistent&)> StoredWhenNeeded(TlxContainerStyleValue value) {
  // The value is captured by copy because the function outlives this call. The downcast relies on
  // the property being published for TlxContainerStyle.
  return
      [value](const TPersistent& self) { return static_cast<const TlxContainerStyle&>(self).ValueNeedsStoring(value); };
}

}  // namespace

TlxStyleController* lxGetDefaultContainerStyleController() { return DefaultControllerSlot(); }
void lxSetDefaultContainerStyleController(TlxStyleController* controller) { DefaultControllerSlot() = controller; }

// --- TlxContainerStyle -------------------------------------------------------

void TlxContainerStyle::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxContainerStyle>();
  // The flags need no storage of their own: loading a stored property runs its setter, which marks
  // the value assigned again.
  p.SetOf(
       "AssignedValues", [](const TlxContainerStyle& style) { return style.AssignedValues().Bits(); },
       [](TlxContainerStyle& style, uint32_t bits) {
         style.SetAssignedValues(TlxContainerStyleValues::FromBits(bits));
       },
       {"csvBorderColor", "csvBorderStyle", "csvColor", "csvEdges", "csvFont", "csvHotTrack", "csvShadow",
        "csvTextColor", "csvTextStyle", "csvTransparentBorder", "csv10", "csv11", "csv12", "csv13", "csv14", "csv15"})
      .Stored = [](const TPersistent&) { return false; };
  p.Integer("BorderColor", &TlxContainerStyle::BorderColor, &TlxContainerStyle::SetBorderColor).Stored =
      StoredWhenNeeded(csvBorderColor);
  p.Enumeration("BorderStyle", &TlxContainerStyle::BorderStyle, &TlxContainerStyle::SetBorderStyle, kBorderStyleNames,
                std::optional<TlxContainerBorderStyle>())
      .Stored = StoredWhenNeeded(csvBorderStyle);
  p.Integer("Color", &TlxContainerStyle::GetColor, &TlxContainerStyle::SetColor).Stored = StoredWhenNeeded(csvColor);
  // There are four edge bits, and the mask drops the rest: 0x1F is taken as 0xF.
  p.SetOf(
       "Edges", [](const TlxContainerStyle& style) { return style.Edges().Bits(); },
       [](TlxContainerStyle& style, uint32_t bits) { style.SetEdges(TlxBorders::FromBits(bits & 0xF)); }, kBorderNames)
      .Stored = StoredWhenNeeded(csvEdges);
  p.Persistent("Font", TFont::kClass, [](const TlxContainerStyle& style) -> TObject* { return style.Font(); }).Stored =
      StoredWhenNeeded(csvFont);
  p.Boolean("HotTrack", &TlxContainerStyle::HotTrack, &TlxContainerStyle::SetHotTrack).Stored =
      StoredWhenNeeded(csvHotTrack);
  // The state styles read the master's object: only the master stores it.
  p.Persistent("LookAndFeel", TlxLookAndFeel::kClass, [](const TlxContainerStyle& style) -> TObject* {
     return style.LookAndFeel();
   }).Stored = [](const TPersistent& self) { return static_cast<const TlxContainerStyle&>(self).IsMaster(); };
  p.Boolean("Shadow", &TlxContainerStyle::Shadow, &TlxContainerStyle::SetShadow).Stored = StoredWhenNeeded(csvShadow);
  p.Reference<TlxStyleController>("StyleController", &TlxContainerStyle::StyleController,
                                  &TlxContainerStyle::SetStyleController)
      .Stored = [](const TPersistent& self) {
    const auto& style = static_cast<const TlxContainerStyle&>(self);
    return style.State() == csNormal && style.StyleController() != nullptr;
  };
  p.Integer("TextColor", &TlxContainerStyle::GetTextColor, &TlxContainerStyle::SetTextColor).Stored =
      StoredWhenNeeded(csvTextColor);
  p.SetOf(
       "TextStyle", [](const TlxContainerStyle& style) { return style.GetTextStyle().Bits(); },
       [](TlxContainerStyle& style, uint32_t bits) { style.SetTextStyle(TFontStyles::FromBits(bits & 0xF)); },
       kFontStyleNames)
      .Stored = StoredWhenNeeded(csvTextStyle);
  p.Boolean("TransparentBorder", &TlxContainerStyle::TransparentBorder, &TlxContainerStyle::SetTransparentBorder)
      .Stored = StoredWhenNeeded(csvTransparentBorder);
}

// A style that is not a master stops after the flags: it creates no font and no look-and-feel and
// uses the master's. A direct access master creates no font either, since SetFont lends it one,
// and it follows no controller.
TlxContainerStyle::TlxContainerStyle(TPersistent* owner, bool direct_access, TlxContainerStyle* parent,
                                     TlxContainerStateItem state)
    : TlxInterfacedPersistent(owner), owner_(owner), state_(state), parent_(parent), direct_access_(direct_access) {
  text_font_ = std::make_unique<TFont>();
  if (direct_access_) {
    assigned_.Include(csvColor);
    assigned_.Include(csvFont);
    assigned_.Include(csvTextColor);
    assigned_.Include(csvTextStyle);
  }
  if (!IsMaster())
    return;
  if (!direct_access_) {
    font_ = std::make_unique<TFont>();
    font_->OnChange = [this](TObject* sender) { HandleFontChange(sender); };
  }
  look_and_feel_ = std::make_unique<TlxLookAndFeel>(this);
  // The defaults by look-and-feel (border style, button look) change with
  // it, also when the change comes from a master or the root object.
  look_and_feel_->OnChanged = [this](TlxLookAndFeel*, TlxLookAndFeelValues) { NotifyChanged(); };
  // Every master follows the fallback controller until another is set.
  if (!direct_access_)
    SetControllerField(GetFallbackStyleController());
}

TlxContainerStyle::~TlxContainerStyle() {
  // Set first, so that changes raised by the steps below do not reach the change handler. The font
  // and look-and-feel handlers capture this, so they are detached before the members go.
  destroying_ = true;
  if (IsMaster() && style_controller_ != nullptr)
    style_controller_->UnregisterStyle(this);
  if (font_)
    font_->OnChange = nullptr;
  if (look_and_feel_)
    look_and_feel_->OnChanged = nullptr;
}

// Does not leave the old controller: the caller unregisters first, or that controller would keep a
// pointer to this style. The field is set before registering, so code that runs during
// registration sees the new controller.
void TlxContainerStyle::SetControllerField(TlxStyleController* controller) {
  style_controller_ = controller;
  if (controller != nullptr)
    controller->RegisterStyle(this);
}

void TlxContainerStyle::DefineProperties(TFiler& filer) {
  TlxInterfacedPersistent::DefineProperties(filer);
  if (!IsMaster())
    return;
  filer.DefineProperty(
      "IsFontAssigned",
      [this](TReader& reader) {
        // The presence of the property is what counts: the boolean is read to move the stream past
        // it, and its value is ignored. Without the mark, a font that loads with no change event
        // would pass for an inherited one and could be overwritten by the next RefreshFont.
        reader.ReadBoolean();
        assigned_.Include(csvFont);
      },
      [](TWriter& writer) { writer.WriteBoolean(true); }, ValueNeedsStoring(csvFont));
}

void TlxContainerStyle::NotifyChanged() {
  // Raised before the batch test, so a change inside a batch is remembered and UnlockChanges can
  // report it later. It is cleared before the handler runs, so a change that the handler itself
  // makes in a new batch is not wiped out afterwards.
  modified_ = true;
  if (update_batch_.Updating())
    return;
  modified_ = false;
  if (destroying_ || direct_access_ || !change_handler_)
    return;
  change_handler_(this);
}

void TlxContainerStyle::UnlockChanges() {
  update_batch_.End([this] {
    if (modified_)
      NotifyChanged();
  });
}

void TlxContainerStyle::StyleControllerChanged(TlxStyleController* /*controller*/) {
  // The font goes first: it is a copy, not looked up on reading, so the change handler must find
  // it already up to date.
  RefreshFont();
  NotifyChanged();
}

// Called from the destructor of a controller for its registered styles; a style that follows
// another controller by now ignores it. The dying controller is refused as its own replacement: if
// it is the default one, it is still in the default slot at this moment, and the field stays null.
void TlxContainerStyle::StyleControllerFreed(TlxStyleController* controller) {
  TlxContainerStyle* master = GetMasterStyle();
  if (master->style_controller_ != controller)
    return;
  master->style_controller_ = nullptr;
  TlxStyleController* fallback = GetFallbackStyleController();
  if (fallback != controller && fallback != nullptr && !fallback->IsDestroying())
    master->SetControllerField(fallback);
  if (master->look_and_feel_)
    master->look_and_feel_->SetMaster(nullptr);
  StyleControllerChanged(master->style_controller_);
}

// A direct access style claims each value it is asked for, which ends a chain search at that
// style.
bool TlxContainerStyle::HoldsValue(TlxContainerStyleValue value) const {
  return direct_access_ || assigned_.Contains(value);
}

// Supplies the next link of the chain search. The state is kept, so csActive leads to the
// controller's csActive style and not to its normal one. A controller under destruction ends the
// chain, since its styles are about to go.
const IlxStyleChainLink* TlxContainerStyle::ControllerStateStyle() const {
  if (direct_access_)
    return nullptr;
  TlxStyleController* controller = GetEffectiveStyleController();
  if (controller == nullptr || controller->IsDestroying())
    return nullptr;
  return controller->GetStateStyle(state_);
}

const TlxContainerStyle* TlxContainerStyle::HolderOf(TlxContainerStyleValue value) const {
  // The downcast holds because the walk starts at this style and takes its further links from the
  // style sets of controllers.
  return static_cast<const TlxContainerStyle*>(lxFindStyleValueHolder(this, value));
}

bool TlxContainerStyle::IsValueAssigned(TlxContainerStyleValue value) const {
  if (direct_access_)
    return true;
  // The five values listed belong to the master, so their search starts there. The others keep to
  // the state: with Color assigned on the normal style alone, the active style answers false,
  // although its GetColor goes on to read the master's colour.
  switch (value) {
    case csvEdges:
    case csvFont:
    case csvHotTrack:
    case csvShadow:
    case csvTransparentBorder:
      return GetMasterStyle()->HolderOf(value) != nullptr;
    default:
      return HolderOf(value) != nullptr;
  }
}

bool TlxContainerStyle::FindAssignedBorderColor(TColor& value) const {
  return FindOnChain(csvBorderColor, &TlxContainerStyle::border_color_, value);
}

bool TlxContainerStyle::FindAssignedBorderStyle(TlxContainerBorderStyle& value) const {
  return FindOnChain(csvBorderStyle, &TlxContainerStyle::border_style_, value);
}

bool TlxContainerStyle::FindAssignedColor(TColor& value) const {
  return FindOnChain(csvColor, &TlxContainerStyle::color_, value);
}

bool TlxContainerStyle::FindAssignedEdges(TlxBorders& value) const {
  return GetMasterStyle()->FindOnChain(csvEdges, &TlxContainerStyle::edges_, value);
}

// True means that a holder exists. The font can still be null, when the holder is a direct access
// style that borrows none, so a caller has to test both. Without a holder, value is left as it
// was.
bool TlxContainerStyle::FindAssignedFont(TFont*& value) const {
  const TlxContainerStyle* holder = GetMasterStyle()->HolderOf(csvFont);
  if (holder != nullptr)
    value = holder->Font();
  return holder != nullptr;
}

bool TlxContainerStyle::FindAssignedHotTrack(bool& value) const {
  return GetMasterStyle()->FindOnChain(csvHotTrack, &TlxContainerStyle::hot_track_, value);
}

bool TlxContainerStyle::FindAssignedShadow(bool& value) const {
  return GetMasterStyle()->FindOnChain(csvShadow, &TlxContainerStyle::shadow_, value);
}

bool TlxContainerStyle::FindAssignedTextColor(TColor& value) const {
  return FindOnChain(csvTextColor, &TlxContainerStyle::text_color_, value);
}

bool TlxContainerStyle::FindAssignedTextStyle(TFontStyles& value) const {
  return FindOnChain(csvTextStyle, &TlxContainerStyle::text_style_, value);
}

bool TlxContainerStyle::FindAssignedTransparentBorder(bool& value) const {
  return GetMasterStyle()->FindOnChain(csvTransparentBorder, &TlxContainerStyle::transparent_border_, value);
}

// Defaults.

TColor TlxContainerStyle::GetDefaultBorderColor() const {
  // Tested before the master is asked, so a border colour assigned on the master does not carry
  // over to the disabled style. The active and hot styles do take it.
  if (state_ == csDisabled)
    return clBtnShadow;
  if (IsMaster())
    return clWindowFrame;
  return GetMasterStyle()->BorderColor();
}

TlxContainerBorderStyle TlxContainerStyle::GetDefaultBorderStyle() const {
  if (IsMaster())
    return lxBorderStyleOfLookAndFeel(look_and_feel_->Kind());
  // Starts from the master's resolved border, so an assigned one is thickened too: cbsSingle on
  // the master becomes cbsThick for csHotTrack while HotTrack is on.
  return lxStateBorderStyle(GetMasterStyle()->BorderStyle(), state_, HotTrack());
}

bool TlxContainerStyle::OwnerIsParentColored() const {
  IlxStyledContainer* container = GetMasterStyle()->GetOwnerContainer();
  return container == nullptr || container->UsesParentColorByDefault();
}

// In a container that is not parent coloured, the normal style gets clWindow and the disabled one
// clBtnFace. In a parent coloured one, or without a container, the normal style gets clBtnFace and
// the disabled one follows the master's resolved colour. The active and hot styles follow the
// master in both cases.
TColor TlxContainerStyle::GetDefaultColor() const {
  const bool parent_colored = OwnerIsParentColored();
  if (IsMaster())
    return parent_colored ? clBtnFace : clWindow;
  if (state_ == csDisabled && !parent_colored)
    return clBtnFace;
  return GetMasterStyle()->GetColor();
}

TColor TlxContainerStyle::GetDefaultTextColor() const {
  if (state_ == csDisabled)
    return clBtnShadow;
  // The master's text follows its font's colour until TextColor is assigned on the chain.
  if (IsMaster())
    return Font() != nullptr ? Font()->Color() : clWindowText;
  return GetMasterStyle()->GetTextColor();
}

TFontStyles TlxContainerStyle::GetDefaultTextStyle() const {
  if (IsMaster())
    return Font() != nullptr ? Font()->Style() : TFontStyles{};
  return GetMasterStyle()->GetTextStyle();
}

void TlxContainerStyle::HandleFontChange(TObject* /*sender*/) {
  // The lock is above zero while an inherited or copied font is being written into font_. Such a
  // change must not count as an assignment, or the style would stop following its controller. It
  // is reported all the same.
  if (font_assign_lock_ == 0)
    assigned_.Include(csvFont);
  NotifyChanged();
}

// Resolved reads.

TColor TlxContainerStyle::BorderColor() const {
  if (direct_access_)
    return clDefault;
  TColor value = clDefault;
  return FindAssignedBorderColor(value) ? value : GetDefaultBorderColor();
}

TlxContainerBorderStyle TlxContainerStyle::BorderStyle() const {
  if (direct_access_)
    return border_style_;
  TlxContainerBorderStyle value = cbsNone;
  return FindAssignedBorderStyle(value) ? value : GetDefaultBorderStyle();
}

TColor TlxContainerStyle::GetColor() const {
  if (direct_access_)
    return color_;
  // On a master the parent's colour wins even over an assigned Color, provided that ParentColor is
  // on and the container can supply one. State styles can receive it through GetDefaultColor.
  if (IsMaster()) {
    IlxStyledContainer* container = GetOwnerContainer();
    TColor parent_color = clDefault;
    if (container != nullptr && container->ParentColor() && container->GetParentColor(parent_color))
      return parent_color;
  }
  TColor value = clDefault;
  return FindAssignedColor(value) ? value : GetDefaultColor();
}

// Reverses the order of GetColor: the assigned colour is tried first, and the parent's colour
// replaces just the default. With Color assigned and ParentColor on, GetColor gives the parent's
// colour and this gives the assigned one. An inplace container goes straight to the default.
TColor TlxContainerStyle::GetColorForControl() const {
  if (direct_access_)
    return color_;
  TColor value = clDefault;
  if (FindAssignedColor(value))
    return value;
  if (IsMaster()) {
    IlxStyledContainer* container = GetOwnerContainer();
    TColor parent_color = clDefault;
    if (container != nullptr && !container->IsInplace() && container->ParentColor() &&
        container->GetParentColor(parent_color))
      return parent_color;
  }
  return GetDefaultColor();
}

TlxBorders TlxContainerStyle::Edges() const {
  if (direct_access_)
    return {};
  TlxBorders value;
  return FindAssignedEdges(value) ? value : GetMasterStyle()->GetDefaultEdges();
}

// Walks no chain: font_ is the master's own copy, which RefreshFont keeps in step with the
// controllers. A direct access master returns the borrowed pointer, which can be null.
TFont* TlxContainerStyle::Font() const {
  const TlxContainerStyle* master = GetMasterStyle();
  return master->direct_access_ ? master->borrowed_font_ : master->font_.get();
}

// Needs no direct access case: a direct access master claims the value itself, so the search ends
// there at once.
bool TlxContainerStyle::HotTrack() const {
  bool value = false;
  return FindAssignedHotTrack(value) ? value : GetMasterStyle()->GetDefaultHotTrack();
}

bool TlxContainerStyle::Shadow() const {
  if (direct_access_)
    return false;
  bool value = false;
  return FindAssignedShadow(value) ? value : GetMasterStyle()->GetDefaultShadow();
}

TColor TlxContainerStyle::GetTextColor() const {
  if (direct_access_)
    return text_color_;
  TColor value = clDefault;
  return FindAssignedTextColor(value) ? value : GetDefaultTextColor();
}

TFontStyles TlxContainerStyle::GetTextStyle() const {
  if (direct_access_)
    return text_style_;
  TFontStyles value;
  return FindAssignedTextStyle(value) ? value : GetDefaultTextStyle();
}

bool TlxContainerStyle::TransparentBorder() const {
  if (direct_access_)
    return true;
  bool value = true;
  return FindAssignedTransparentBorder(value) ? value : GetMasterStyle()->GetDefaultTransparentBorder();
}

TlxContainerStyleValues TlxContainerStyle::AssignedValues() const {
  // One bit for each value: a count of 10 gives (1 << 10) - 1 = 0x3FF.
  if (direct_access_)
    return TlxContainerStyleValues::FromBits((1u << GetValueCount()) - 1);
  return assigned_;
}

TlxStyleController* TlxContainerStyle::GetFallbackStyleController() const {
  return direct_access_ ? nullptr : lxGetDefaultContainerStyleController();
}

// The fallback reads as null, so following it is not stored as a choice, and Assign makes the
// target take up the fallback again instead of naming it.
TlxStyleController* TlxContainerStyle::StyleController() const {
  TlxStyleController* controller = GetEffectiveStyleController();
  return controller == GetFallbackStyleController() ? nullptr : controller;
}

// The values kept on the master. PublishesProperty hides them, and ValueNeedsStoring skips them
// for a state style that has no container.
TlxContainerStyleValues TlxContainerStyle::GetUnpublishedValues() const {
  TlxContainerStyleValues values;
  for (TlxContainerStyleValue value : {csvEdges, csvFont, csvHotTrack, csvShadow, csvTransparentBorder})
    values.Include(value);
  return values;
}

bool TlxContainerStyle::GetValueName(int32_t value, std::string& name) const {
  return lxContainerStyleValueName(value, name);
}

bool TlxContainerStyle::FindValueByName(const std::string& name, int32_t& value) const {
  std::string candidate;
  for (int32_t i = 0; i < GetValueCount(); ++i) {
    if (GetValueName(i, candidate) && SameText(candidate, name)) {
      value = i;
      return true;
    }
  }
  return false;
}

bool TlxContainerStyle::PublishesProperty(const std::string& name) const {
  if (SameText(name, "LookAndFeel") || SameText(name, "StyleController"))
    return false;
  int32_t value = 0;
  // A name that is not a style value counts as an ordinary property and stays published.
  if (!FindValueByName(name, value))
    return true;
  return !GetUnpublishedValues().Contains(static_cast<TlxContainerStyleValue>(value));
}

bool TlxContainerStyle::CanHaveBorder() const { return IsMaster() ? true : GetMasterStyle()->CanHaveBorder(); }

// With a container, the container decides, and is told whether a state style is asking. Without
// one, a master stores whatever is assigned, while an active style stores an assigned csvColor but
// not csvFont.
bool TlxContainerStyle::ValueNeedsStoring(TlxContainerStyleValue value) const {
  if (!assigned_.Contains(value))
    return false;
  IlxStyledContainer* container = GetMasterStyle()->GetOwnerContainer();
  if (container == nullptr)
    return IsMaster() || !GetUnpublishedValues().Contains(value);
  std::string name;
  if (!GetValueName(value, name))
    return false;
  return container->IsStylePropertyUsed(name, !IsMaster());
}

IlxStyledContainer* TlxContainerStyle::GetOwnerContainer() const { return Supports<IlxStyledContainer>(owner_); }

// Builds the result in text_font_, which the style owns and rewrites on each call, so a caller
// must neither delete it nor rely on its contents after the next call. Colour and style are set
// after Assign, which would otherwise replace them with those of the base font.
TFont* TlxContainerStyle::GetTextFont() {
  if (TFont* font = Font())
    text_font_->Assign(font);
  text_font_->SetColor(GetTextColor());
  text_font_->SetStyle(GetTextStyle());
  return text_font_.get();
}

// Renews font_ while the master has no font assigned. The sources, in order, are a font assigned
// on a controller along the chain, a default font if there is no container, and the container's
// own font if ParentFont is off. With ParentFont on, font_ is left unchanged here.
void TlxContainerStyle::RefreshFont() {
  TlxContainerStyle* master = GetMasterStyle();
  if (master->direct_access_ || master->assigned_.Contains(csvFont) || !master->font_)
    return;
  // Keeps HandleFontChange from marking csvFont. Otherwise the first refresh would turn the
  // inherited font into an assigned one, and the test above would stop later refreshes.
  TStateScope<int32_t> locked(master->font_assign_lock_, master->font_assign_lock_ + 1);
  TFont* found = nullptr;
  if (master->FindAssignedFont(found) && found != nullptr) {
    master->font_->Assign(found);
    return;
  }
  IlxStyledContainer* container = master->GetOwnerContainer();
  if (container == nullptr) {
    const TFont defaults;
    master->font_->Assign(&defaults);
    return;
  }
  // A container with a font of its own (set in code or read from a form,
  // then copied into the style unassigned) keeps it: resetting to a default
  // font here would throw it away at the next parent or parent-font change.
  if (!container->ParentFont())
    master->font_->Assign(&container->OwnFont());
}

// An existing csvFont mark stays as it is, set or not. HandleFontChange still reports the new
// font.
void TlxContainerStyle::TakeFontKeepingAssignment(const TFont& font) {
  TlxContainerStyle* master = GetMasterStyle();
  if (master->direct_access_ || !master->font_)
    return;
  TStateScope<int32_t> locked(master->font_assign_lock_, master->font_assign_lock_ + 1);
  master->font_->Assign(&font);
}

// Writes.

void TlxContainerStyle::SetAssignedValues(TlxContainerStyleValues values) {
  if (direct_access_ || assigned_ == values)
    return;
  // Clearing a flag hides the stored field without erasing it, so setting the flag again brings
  // the old value back. The font differs, as RefreshFont may overwrite it once csvFont is clear;
  // that call tests the flags, so they must be stored first.
  assigned_ = values;
  if (IsMaster())
    RefreshFont();
  NotifyChanged();
}

void TlxContainerStyle::SetBorderColor(TColor value) { StoreValue(csvBorderColor, border_color_, value); }
void TlxContainerStyle::SetBorderStyle(TlxContainerBorderStyle value) {
  StoreValue(csvBorderStyle, border_style_, value);
}
void TlxContainerStyle::SetColor(TColor value) { StoreValue(csvColor, color_, value); }
// Flag and field must both be the master's, because Edges reads them there. The setters for hot
// tracking, shadow and transparent border follow the same rule.
void TlxContainerStyle::SetEdges(TlxBorders value) {
  TlxContainerStyle* master = GetMasterStyle();
  master->StoreValue(csvEdges, master->edges_, value);
}
void TlxContainerStyle::SetHotTrack(bool value) {
  TlxContainerStyle* master = GetMasterStyle();
  master->StoreValue(csvHotTrack, master->hot_track_, value);
}
void TlxContainerStyle::SetShadow(bool value) {
  TlxContainerStyle* master = GetMasterStyle();
  master->StoreValue(csvShadow, master->shadow_, value);
}
void TlxContainerStyle::SetTransparentBorder(bool value) {
  TlxContainerStyle* master = GetMasterStyle();
  master->StoreValue(csvTransparentBorder, master->transparent_border_, value);
}

void TlxContainerStyle::SetTextColor(TColor value) {
  // An equal value is skipped just when it is already assigned. Setting an active style to the
  // clWindowText it inherits therefore still marks it, and it no longer follows later changes of
  // the master's text colour.
  if (assigned_.Contains(csvTextColor) && GetTextColor() == value)
    return;
  text_color_ = value;
  assigned_.Include(csvTextColor);
  NotifyChanged();
}

void TlxContainerStyle::SetTextStyle(TFontStyles value) {
  if (assigned_.Contains(csvTextStyle) && GetTextStyle() == value)
    return;
  text_style_ = value;
  assigned_.Include(csvTextStyle);
  NotifyChanged();
}

// A direct access master keeps the pointer itself, so the caller's font has to stay alive, and
// null detaches it. Otherwise the contents are copied and null is ignored.
void TlxContainerStyle::SetFont(TFont* value) {
  TlxContainerStyle* master = GetMasterStyle();
  if (master->direct_access_) {
    master->borrowed_font_ = value;
    return;
  }
  if (value == nullptr)
    return;
  // The font's change marks it assigned and notifies.
  master->font_->Assign(value);
  // Covers a copy that raised no change event, such as a font equal to the inherited one: it still
  // has to become assigned.
  if (!master->assigned_.Contains(csvFont)) {
    master->assigned_.Include(csvFont);
    master->NotifyChanged();
  }
}

void TlxContainerStyle::SetLookAndFeel(const TlxLookAndFeel* value) {
  if (value != nullptr)
    GetMasterStyle()->look_and_feel_->Assign(value);
}

void TlxContainerStyle::SetStyleController(TlxStyleController* value) {
  TlxContainerStyle* master = GetMasterStyle();
  if (master->direct_access_)
    return;
  TlxStyleController* fallback = GetFallbackStyleController();
  // Styles owned by the fallback controller are the end of the line and take no controller here.
  if (fallback != nullptr && master->owner_ == fallback)
    return;
  if (value == nullptr)
    value = fallback;
  // Refuses a loop. If this is the normal style of controller A, and B's normal style follows A,
  // then setting B walks from B to A, meets this style and leaves the old link in place. Setting A
  // itself is refused on the first step.
  if (value != nullptr && lxControllerChainLeadsTo(value, master))
    return;
  if (value == master->style_controller_)
    return;
  // The old controller is reached through the field, so it must release the style before the field
  // is overwritten.
  if (master->style_controller_ != nullptr)
    master->style_controller_->UnregisterStyle(master);
  master->SetControllerField(value);
  master->StyleControllerChanged(value);
}

void TlxContainerStyle::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxContainerStyle*>(source);
  if (other == nullptr) {
    TlxInterfacedPersistent::Assign(source);
    return;
  }
  // Gathers the copy into one batch; the scope guard ends it on leaving, also when a step throws.
  LockChanges();
  TScopeExit unlock([this] { UnlockChanges(); });
  // Comes before the font copy, because changing the controller refreshes font_ and would replace
  // a font copied earlier.
  if (IsMaster() && !direct_access_) {
    SetStyleController(other->StyleController());
    look_and_feel_->Assign(other->LookAndFeel());
  }
  border_color_ = other->border_color_;
  border_style_ = other->border_style_;
  edges_ = other->edges_;
  hot_track_ = other->hot_track_;
  shadow_ = other->shadow_;
  transparent_border_ = other->transparent_border_;
  color_ = other->color_;
  if (direct_access_) {
    // The font is borrowed, not copied, so the source's font has to outlive its use here.
    borrowed_font_ = other->Font();
    text_color_ = other->GetTextColor();
  } else {
    if (font_ && other->Font() != nullptr) {
      // Locked so that the copy does not mark csvFont; whether the font counts as assigned is
      // taken from the source's flags below.
      TStateScope<int32_t> locked(font_assign_lock_, font_assign_lock_ + 1);
      font_->Assign(other->Font());
      if (other->direct_access_)
        font_->SetColor(other->GetTextColor());
    }
    text_color_ = other->GetTextColor();
    text_style_ = other->GetTextStyle();
  }
  // The flags decide whether the copied fields count: a value that the source did not assign goes
  // on being inherited here.
  assigned_ = other->assigned_;
  NotifyChanged();
}

// Clears the assignments but keeps the controller, so values can still come from it afterwards.
void TlxContainerStyle::ResetToDefaults() {
  TUpdateScope end_update(*this);
  assigned_ = TlxContainerStyleValues();
  IlxStyledContainer* container = GetOwnerContainer();
  if (IsMaster()) {
    look_and_feel_->ClearAssignedValues();
    if (container != nullptr) {
      container->SetParentColor(false);
      container->SetParentFont(true);
    } else if (!direct_access_ && font_) {
      TStateScope<int32_t> locked(font_assign_lock_, font_assign_lock_ + 1);
      const TFont defaults;
      font_->Assign(&defaults);
    }
  }
  if (container != nullptr && container->UsesParentColorByDefault()) {
    // GetColor lets the parent's colour win, so turning ParentColor on would hide a colour
    // assigned by the controller. It is therefore turned on just when the controller's normal
    // style assigns none.
    TlxStyleController* controller = GetEffectiveStyleController();
    const bool controller_colors = controller != nullptr && controller->GetNormalStyle()->assigned_.Contains(csvColor);
    if (!controller_colors)
      container->SetParentColor(true);
  }
  NotifyChanged();
}

// --- TlxContainerStyles -------------------------------------------------------

TlxContainerStyles::TlxContainerStyles(TPersistent* owner, const TlxContainerStyleClass& style_class) {
  // The normal style is made first because the other three take a pointer to it as their master.
  styles_[csNormal] = style_class.Create(owner, false, nullptr, csNormal);
  for (TlxContainerStateItem state : {csActive, csDisabled, csHotTrack})
    styles_[state] = style_class.Create(owner, false, styles_[csNormal].get(), state);
}

TlxContainerStyles::~TlxContainerStyles() {
  // Runs from csHotTrack down to csNormal, so the master outlives the styles that point to it.
  for (int32_t state = kLxContainerStateCount - 1; state >= 0; --state)
    styles_[state].reset();
}

void TlxContainerStyles::SetChangeHandler(const TlxContainerStyleChangedHandler& handler) {
  for (auto& style : styles_)
    style->SetChangeHandler(handler);
}

// --- TlxStyleController --------------------------------------------------------

void TlxStyleController::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxStyleController>();
  p.Reference<TlxStyleController>("FakeStyleController", &TlxStyleController::FakeStyleController,
                                  &TlxStyleController::SetFakeStyleController)
      .Stored = [](const TPersistent&) { return false; };
}

TlxStyleController::TlxStyleController(TComponent* owner) : TComponent(owner) { CreateStyles(); }

void TlxStyleController::CreateStyles() {
  if (styles_) {
    // A descendant replaces the set with its own style class.
    for (TlxContainerStateItem state : {csNormal, csActive, csDisabled, csHotTrack})
      styles_->GetStateStyle(state)->SetChangeHandler(nullptr);
    styles_.reset();
  }
  styles_ = std::make_unique<TlxContainerStyles>(this, GetStyleItemClass());
  styles_->SetChangeHandler([this](TObject*) { NotifyStyleChanged(); });
}

// The listeners are released while the style set still exists, and destroying_ is set beforehand
// so that chain searches stop at this controller and NotifyStyleChanged no longer calls listeners.
TlxStyleController::~TlxStyleController() {
  destroying_ = true;
  for (TlxContainerStyle& style : listeners_.Reversed())
    style.StyleControllerFreed(this);
  if (DefaultControllerSlot() == this)
    DefaultControllerSlot() = nullptr;
  styles_.reset();
}

void TlxStyleController::RegisterStyle(TlxContainerStyle* style) {
  // A style already registered is left alone, so its look-and-feel is not linked twice. The test
  // below keeps the normal style's look-and-feel from becoming its own master.
  if (!listeners_.AddObserverOnce(style))
    return;
  if (style->look_and_feel_ && style->look_and_feel_.get() != GetNormalStyle()->LookAndFeel())
    style->look_and_feel_->SetMaster(GetNormalStyle()->LookAndFeel());
}

void TlxStyleController::UnregisterStyle(TlxContainerStyle* style) {
  listeners_.RemoveObserver(style);
  if (style != nullptr && style->look_and_feel_ && !destroying_)
    style->look_and_feel_->SetMaster(nullptr);
}

// Reports once more after loading, so that the styles following this controller refresh their
// fonts from the loaded values.
void TlxStyleController::Loaded() {
  TComponent::Loaded();
  NotifyStyleChanged();
}

void TlxStyleController::NotifyStyleChanged() {
  DoStyleChanged();
  if (destroying_)
    return;
  // Reports travel along chains: a listener that is the normal style of another controller calls
  // that controller's handler, which runs this method there. This is why SetStyleController must
  // refuse loops.
  for (TlxContainerStyle& style : listeners_)
    style.StyleControllerChanged(this);
}

void TlxStyleController::ScaleFont(int32_t multiplier, int32_t divisor) {
  TlxContainerStyle* normal = GetNormalStyle();
  if (normal->assigned_.Contains(csvFont)) {
    // font_scaled_ lets the font be scaled once, even when several controllers that follow this
    // one pass the call on.
    if (font_scaled_ || divisor == 0)
      return;
    font_scaled_ = true;
    TFont* font = normal->Font();
    // The product is formed in 64 bits so that it cannot overflow, and the division drops the
    // fraction: size 9 scaled by 120 / 96 is 11.25 and becomes 11.
    font->SetSize(static_cast<int32_t>(static_cast<int64_t>(font->Size()) * multiplier / divisor));
    return;
  }
  // Without a font of its own, the controller passes the request to the one it inherits from; the
  // test against this prevents endless recursion.
  TlxStyleController* next = normal->GetEffectiveStyleController();
  if (next != nullptr && next != this)
    next->ScaleFont(multiplier, divisor);
}
