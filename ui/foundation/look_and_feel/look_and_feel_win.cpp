/*
 * Decides which painter draws, from three settings: kind, native style and skin name. For each
 * setting an assigned value wins, otherwise the master's counts, and an object without a master of
 * its own follows the one process-wide root. Setters, changes of master and palette changes lead
 * to ApplyChanges, which refreshes current_, tells the listeners and then fires OnChanged, so a
 * change travels down the chain of followers. Objects made while there is no root wait in a list
 * until lxStartLookAndFeels joins them to it. Controllers pass their settings on to the root,
 * holding back those read from a stream until Loaded.
 */
#include "ui/foundation/look_and_feel/look_and_feel_win.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "ui/foundation/painters/native_painter_win.h"
#include "ui/foundation/painters/office11_painter_win.h"
#include "ui/foundation/painters/standard_painters_win.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace {

struct RootState {
  std::unique_ptr<TlxLookAndFeel> root;
  // Set at shutdown so that lxGetRootLookAndFeel answers null from then on instead of making a new
  // root.
  bool finished = false;
  // Controllers now among the root's listeners; RemoveListener acts when it falls back to 0.
  int32_t controller_count = 0;
  // Objects that follow the root while there is none: they join it when
  // it appears.
  std::vector<TlxLookAndFeel*> waiting_for_root;
};

RootState& Root() {
  static RootState state;
  return state;
}

bool IsController(IlxLookAndFeelObserver* observer) {
  return dynamic_cast<TlxLookAndFeelController*>(observer->GetObject()) != nullptr;
}

}  // namespace

TlxPainterClass lxLookAndFeelPainterOfKind(TlxLookAndFeelKind kind) {
  switch (kind) {
    case lfFlat:
      return &lxPainter<TlxFlatLookAndFeelPainter>();
    case lfStandard:
      return &lxPainter<TlxStandardLookAndFeelPainter>();
    case lfOffice11:
      return &lxPainter<TlxOffice11LookAndFeelPainter>();
    // lfUltraFlat has no case of its own: it lands here together with values outside the
    // enumeration.
    default:
      return &lxPainter<TlxUltraFlatLookAndFeelPainter>();
  }
}

TlxLookAndFeel* lxGetRootLookAndFeel() {
  RootState& state = Root();
  if (!state.root && !state.finished)
    lxStartLookAndFeels();
  return state.root.get();
}

void lxStartLookAndFeels() {
  RootState& state = Root();
  state.finished = false;
  if (state.root)
    return;
  // The constructor finds no root yet and puts the new object on the waiting list like any other.
  // is_root_ is set before the list is worked through, so JoinRoot passes over it.
  auto root = std::make_unique<TlxLookAndFeel>(nullptr);
  root->is_root_ = true;
  state.root = std::move(root);
  const std::vector<TlxLookAndFeel*> waiting = std::exchange(state.waiting_for_root, {});
  for (TlxLookAndFeel* look_and_feel : waiting)
    look_and_feel->JoinRoot();
}

void lxFinishLookAndFeels() {
  RootState& state = Root();
  // Set before the root goes, so that a listener asking for the root during its destruction cannot
  // bring up another one.
  state.finished = true;
  state.root.reset();
  // The dying root clears its listeners without calling RemoveListener, so the count has to be
  // reset by hand.
  state.controller_count = 0;
}

// --- TlxLookAndFeel -------------------------------------------------------------

void TlxLookAndFeel::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxLookAndFeel>();
  p.SetOf(
      "AssignedValues", [](const TlxLookAndFeel& self) { return self.AssignedValues().Bits(); },
      [](TlxLookAndFeel& self, uint32_t bits) { self.SetAssignedValues(TlxLookAndFeelValues::FromBits(bits)); },
      {"lfvKind", "lfvNativeStyle", "lfvSkinName"});
  p.Enumeration("Kind", &TlxLookAndFeel::Kind, &TlxLookAndFeel::SetKind,
                {"lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11"}, std::optional<TlxLookAndFeelKind>{})
      .Stored = [](const TPersistent& self) {
    return static_cast<const TlxLookAndFeel&>(self).AssignedValues().Contains(lfvKind);
  };
  p.Boolean("NativeStyle", &TlxLookAndFeel::NativeStyle, &TlxLookAndFeel::SetNativeStyle).Stored =
      [](const TPersistent& self) {
        return static_cast<const TlxLookAndFeel&>(self).AssignedValues().Contains(lfvNativeStyle);
      };
  p.String("SkinName", &TlxLookAndFeel::SkinName, &TlxLookAndFeel::SetSkinName).Stored = [](const TPersistent& self) {
    return static_cast<const TlxLookAndFeel&>(self).AssignedValues().Contains(lfvSkinName);
  };
}

TlxLookAndFeel::TlxLookAndFeel(TPersistent* owner) : TlxInterfacedPersistent(owner) {
  current_ = own_;
  palette_notifier_ = std::make_unique<TlxSystemPaletteChangedNotifier>(false);
  palette_notifier_->OnSystemPaletteChanged = [this] { HandleSystemPaletteChange(); };
  // Reads the stored root directly: lxGetRootLookAndFeel would start making a root again while the
  // root itself is under construction.
  if (TlxLookAndFeel* root = Root().root.get()) {
    root->AddListener(this);
    current_.Kind = ResolveKind();
    current_.NativeStyle = ResolveNativeStyle();
    current_.SkinName = ResolveSkinName();
    if (!current_.NativeStyle)
      skin_painter_ = ResolveSkinPainter();
  } else {
    // The root itself is made here too; it is marked only afterwards.
    WaitForRoot();
  }
  // Comes last because PainterForTypes reads both current_ and skin_painter_.
  current_.Painter = PainterForTypes(TlxThemedObjectTypes{});
}

void TlxLookAndFeel::WaitForRoot() {
  std::vector<TlxLookAndFeel*>& waiting = Root().waiting_for_root;
  if (std::find(waiting.begin(), waiting.end(), this) == waiting.end())
    waiting.push_back(this);
}

void TlxLookAndFeel::StopWaitingForRoot() { std::erase(Root().waiting_for_root, this); }

void TlxLookAndFeel::JoinRoot() {
  // One that took a master of its own meanwhile follows that one.
  if (is_root_ || master_ != nullptr)
    return;
  // Must come before the report: with the root in place the Resolve methods already answer from
  // it, and only the remembered values still tell what was in force while waiting.
  RememberState();
  if (TlxLookAndFeel* root = GetMaster())
    root->AddListener(this);
  ReportStateChanges();
}

TlxLookAndFeel::~TlxLookAndFeel() {
  StopWaitingForRoot();
  lxExtendedStylePainters().RemoveObserver(this);
  palette_notifier_.reset();
  // While this is set ApplyChanges returns at once, so nothing a listener does in MasterDestroying
  // can start a new round of notifications from here.
  destroying_ = true;
  for (IlxLookAndFeelObserver& listener : listeners_)
    listener.MasterDestroying(this);
  destroying_ = false;
  listeners_.Clear();
  if (TlxLookAndFeel* master = GetMaster())
    master->RemoveListener(this);
}

// Null for the root itself, and for a follower of the root while there is none. Asking never
// creates the root.
TlxLookAndFeel* TlxLookAndFeel::GetMaster() const {
  if (is_root_)
    return nullptr;
  return master_ != nullptr ? master_ : Root().root.get();
}

const TlxLookAndFeel* TlxLookAndFeel::DefaultSource() const { return GetMaster(); }

// The three Resolve methods for plain values share one order: assigned value, then the master's,
// then a fixed fallback (lfUltraFlat, false or an empty name) when there is no master. They leave
// current_ alone, so callers can compare the old state with the new.
TlxLookAndFeelKind TlxLookAndFeel::ResolveKind() const {
  if (assigned_values_.Contains(lfvKind))
    return own_.Kind;
  const TlxLookAndFeel* source = DefaultSource();
  return source != nullptr ? source->Kind() : lfUltraFlat;
}

bool TlxLookAndFeel::ResolveNativeStyle() const {
  if (assigned_values_.Contains(lfvNativeStyle))
    return own_.NativeStyle;
  const TlxLookAndFeel* source = DefaultSource();
  return source != nullptr && source->NativeStyle();
}

TlxSkinName TlxLookAndFeel::ResolveSkinName() const {
  if (assigned_values_.Contains(lfvSkinName))
    return own_.SkinName;
  const TlxLookAndFeel* source = DefaultSource();
  return source != nullptr ? source->SkinName() : TlxSkinName();
}

TlxPainterClass TlxLookAndFeel::DefaultSkinPainter() const {
  const TlxLookAndFeel* source = DefaultSource();
  TlxPainterClass painter = nullptr;
  if (source != nullptr)
    source->FindSkinPainter(source->SkinName(), painter);
  return painter;
}

TlxPainterClass TlxLookAndFeel::ResolveSkinPainter() const {
  if (!assigned_values_.Contains(lfvSkinName))
    return DefaultSkinPainter();
  TlxPainterClass painter = nullptr;
  FindSkinPainter(own_.SkinName, painter);
  return painter;
}

bool TlxLookAndFeel::FindSkinPainter(const TlxSkinName& name, TlxPainterClass& painter) const {
  // Cleared first, so every false return leaves the caller with null. An unknown name is no error:
  // without a skin painter the painter of the kind draws.
  painter = nullptr;
  if (name.empty())
    return false;
  TlxExtendedStylePainter* entry = nullptr;
  if (lxExtendedStylePainters().IndexOfName(name, &entry) < 0)
    return false;
  painter = entry->Painter();
  return true;
}

// Names lfvNativeStyle even if its value is the same, because ApplyChanges ignores an empty set;
// this way the painter is chosen again and the listeners hear of it.
void TlxLookAndFeel::HandleSystemPaletteChange() { ApplyChanges(TlxLookAndFeelValues{lfvNativeStyle}); }

// Native theme first, then skin, then kind. With native style on, ApplyChanges leaves
// skin_painter_ null, so a type without a theme falls through to the painter of the kind.
TlxPainterClass TlxLookAndFeel::PainterFor(TlxThemedObjectType type) const {
  if (current_.NativeStyle && lxThemeAvailableFor(type))
    return &lxPainter<TlxWinXPLookAndFeelPainter>();
  if (skin_painter_ != nullptr)
    return skin_painter_;
  return lxLookAndFeelPainterOfKind(current_.Kind);
}

TlxPainterClass TlxLookAndFeel::PainterForTypes(const TlxThemedObjectTypes& types) const {
  if (current_.NativeStyle && lxThemesAvailableForTypes(types))
    return &lxPainter<TlxWinXPLookAndFeelPainter>();
  if (skin_painter_ != nullptr)
    return skin_painter_;
  return lxLookAndFeelPainterOfKind(current_.Kind);
}

// Dropping a value from the set uncovers the master's. With an own kind of lfFlat under a master
// of lfStandard, removing lfvKind reports a change of kind; under a master that is lfFlat too,
// nothing is reported.
void TlxLookAndFeel::SetAssignedValues(TlxLookAndFeelValues values) {
  if (values == assigned_values_)
    return;
  RememberState();
  assigned_values_ = values;
  ReportStateChanges();
}

void TlxLookAndFeel::SetKind(TlxLookAndFeelKind value) {
  const TlxLookAndFeelKind before = current_.Kind;
  // Marked as assigned even when the value equals the inherited one and nothing is reported: from
  // then on MasterChanged filters out the master's changes of kind.
  assigned_values_.Include(lfvKind);
  own_.Kind = value;
  if (ResolveKind() != before)
    ApplyChanges(TlxLookAndFeelValues{lfvKind});
}

void TlxLookAndFeel::SetNativeStyle(bool value) {
  const bool before = current_.NativeStyle;
  assigned_values_.Include(lfvNativeStyle);
  own_.NativeStyle = value;
  if (ResolveNativeStyle() != before)
    ApplyChanges(TlxLookAndFeelValues{lfvNativeStyle});
}

void TlxLookAndFeel::SetSkinName(const TlxSkinName& value) {
  const TlxSkinName before = current_.SkinName;
  assigned_values_.Include(lfvSkinName);
  own_.SkinName = value;
  if (ResolveSkinName() != before)
    ApplyChanges(TlxLookAndFeelValues{lfvSkinName});
}

void TlxLookAndFeel::RememberState() {
  previous_.Kind = current_.Kind;
  previous_.NativeStyle = current_.NativeStyle;
  previous_.SkinName = current_.SkinName;
}

// Second half of a pair with RememberState: whatever happens in between is reported as one change,
// holding just the values that resolve differently now.
void TlxLookAndFeel::ReportStateChanges() {
  TlxLookAndFeelValues changed;
  if (ResolveKind() != previous_.Kind)
    changed.Include(lfvKind);
  if (ResolveNativeStyle() != previous_.NativeStyle)
    changed.Include(lfvNativeStyle);
  if (ResolveSkinName() != previous_.SkinName)
    changed.Include(lfvSkinName);
  ApplyChanges(changed);
}

void TlxLookAndFeel::ApplyChanges(TlxLookAndFeelValues changed_values) {
  if (changed_values.Empty() || destroying_)
    return;
  // All values are refreshed, whichever changed, and before anyone is told: listeners resolve
  // their own values from this object while they handle the notification.
  current_.Kind = ResolveKind();
  current_.NativeStyle = ResolveNativeStyle();
  current_.SkinName = ResolveSkinName();
  skin_painter_ = current_.NativeStyle ? nullptr : ResolveSkinPainter();
  current_.Painter = PainterForTypes(TlxThemedObjectTypes{});
  // The painter registry is observed only while a skin painter from it is in use.
  if (skin_painter_ != nullptr)
    lxExtendedStylePainters().AddObserver(this);
  else
    lxExtendedStylePainters().RemoveObserver(this);
  NotifyListeners(changed_values);
  DoChanged(changed_values);
}

void TlxLookAndFeel::NotifyListeners(TlxLookAndFeelValues changed_values) {
  for (IlxLookAndFeelObserver& listener : listeners_)
    listener.MasterChanged(this, changed_values);
}

void TlxLookAndFeel::DoChanged(TlxLookAndFeelValues changed_values) {
  if (OnChanged)
    OnChanged(this, changed_values);
}

void TlxLookAndFeel::SetMaster(TlxLookAndFeel* value) {
  if (!CanFollow(value))
    return;
  RememberState();
  Follow(value);
  ReportStateChanges();
}

bool TlxLookAndFeel::CanFollow(const TlxLookAndFeel* value) const {
  if (is_root_ || value == this)
    return false;
  // Nil and the root name the same master: an object that follows the root
  // stays where it is among the root's listeners.
  const TlxLookAndFeel* wanted = value == Root().root.get() ? nullptr : value;
  // False means there is nothing to switch, not a failure; only a loop raises.
  if (wanted == master_)
    return false;
  // Climbs from the wanted master to the root, whose master is null. If one object follows a
  // second, making the second follow the first meets the second on the way up and raises.
  for (const TlxLookAndFeel* link = value; link != nullptr; link = link->GetMaster())
    if (link == this)
      throw EInvalidOperation("A look-and-feel cannot follow a master that follows it");
  return true;
}

void TlxLookAndFeel::Follow(TlxLookAndFeel* value) {
  // Has to happen before master_ changes, since GetMaster finds the old master through it.
  if (TlxLookAndFeel* old_master = GetMaster())
    old_master->RemoveListener(this);
  master_ = value == Root().root.get() ? nullptr : value;
  if (TlxLookAndFeel* new_master = GetMaster())
    new_master->AddListener(this);
  else if (master_ == nullptr)
    WaitForRoot();
}

void TlxLookAndFeel::AddListener(IlxLookAndFeelObserver* observer) {
  if (observer == nullptr)
    return;
  const bool controller = IsController(observer);
  // Controllers are accepted at the root alone, and a repeated registration returns below before
  // it can be counted twice.
  if (controller && !is_root_)
    return;
  if (!listeners_.AddObserverOnce(observer))
    return;
  if (controller)
    ++Root().controller_count;
}

void TlxLookAndFeel::RemoveListener(IlxLookAndFeelObserver* observer) {
  if (!listeners_.RemoveObserver(observer))
    return;
  if (!is_root_ || !IsController(observer))
    return;
  // With two controllers the first removal takes the count from 2 to 1 and leaves the root as it
  // is; the second reaches 0 and calls ClearAssignedValues.
  if (--Root().controller_count == 0)
    ClearAssignedValues();
}

void TlxLookAndFeel::MasterChanged(TlxLookAndFeel* /*sender*/, TlxLookAndFeelValues changed_values) {
  // If the master reports kind and skin name and the kind is assigned here, only the skin name
  // goes on. If both are assigned the set is empty, and the change stops without reaching this
  // object's listeners.
  ApplyChanges(changed_values - assigned_values_);
}

void TlxLookAndFeel::MasterDestroying(TlxLookAndFeel* sender) {
  // The dying master must not be asked again: forget it before moving on.
  if (sender == master_) {
    RememberState();
    master_ = nullptr;
    if (TlxLookAndFeel* root = GetMaster(); root != nullptr && root != sender)
      root->AddListener(this);
    else
      WaitForRoot();
    ReportStateChanges();
    return;
  }
  // Followers of the dying root report nothing now; JoinRoot compares their values with the next
  // root's when one is started.
  if (master_ == nullptr && sender->is_root_)
    WaitForRoot();
}

void TlxLookAndFeel::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxLookAndFeel*>(source);
  if (other == nullptr) {
    TlxInterfacedPersistent::Assign(source);
    return;
  }
  // The master is checked before anything is copied: a copy whose master
  // would lead back here is refused like SetMaster refuses it, and leaves
  // this object as it was.
  TlxLookAndFeel* master = other->GetMaster();
  const bool follow = CanFollow(master);
  // One remember and report pair spans the copied values and the new master, so listeners get a
  // single notification. For the root CanFollow answers false, and only the values are copied.
  RememberState();
  own_ = other->own_;
  assigned_values_ = other->assigned_values_;
  if (follow)
    Follow(master);
  ReportStateChanges();
}

void TlxLookAndFeel::DefineProperties(TFiler& filer) {
  TlxInterfacedPersistent::DefineProperties(filer);
  // This entry is written only for a name that is assigned but empty. Reading it goes through
  // SetSkinName, which marks the name as assigned again, so it does not turn into an inherited
  // one.
  const bool has_data = assigned_values_.Contains(lfvSkinName) && current_.SkinName.empty();
  filer.DefineProperty(
      "SkinName", [this](TReader& reader) { SetSkinName(reader.ReadString()); },
      [this](TWriter& writer) { writer.WriteString(current_.SkinName); }, has_data);
}

// --- TlxLookAndFeelController ----------------------------------------------------

void TlxLookAndFeelController::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxLookAndFeelController>();
  p.Enumeration("Kind", &TlxLookAndFeelController::Kind, &TlxLookAndFeelController::SetKind,
                {"lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11"}, std::optional{lfUltraFlat});
  p.Boolean("NativeStyle", &TlxLookAndFeelController::NativeStyle, &TlxLookAndFeelController::SetNativeStyle, false);
  p.String("SkinName", &TlxLookAndFeelController::SkinName, &TlxLookAndFeelController::SetSkinName);
}

TlxLookAndFeelController::TlxLookAndFeelController(TComponent* owner) : TComponent(owner) {
  // Makes the root if need be; after lxFinishLookAndFeels there is none, and the controller then
  // does without.
  if (TlxLookAndFeel* root = lxGetRootLookAndFeel())
    root->AddListener(this);
}

TlxLookAndFeelController::~TlxLookAndFeelController() {
  // Must stay in this destructor's body, where the dynamic_cast in IsController still recognises a
  // controller; from a base destructor the count would not fall.
  if (TlxLookAndFeel* root = lxGetRootLookAndFeel())
    root->RemoveListener(this);
}

TlxLookAndFeelKind TlxLookAndFeelController::Kind() const {
  // A value read but not yet applied is answered before the root's.
  if (read_values_.kind)
    return *read_values_.kind;
  const TlxLookAndFeel* root = lxGetRootLookAndFeel();
  return root != nullptr ? root->Kind() : lfUltraFlat;
}

void TlxLookAndFeelController::SetKind(TlxLookAndFeelKind value) {
  // Held back while the component is being read, so the root and its followers change only in
  // Loaded.
  if (Reading())
    read_values_.kind = value;
  else if (TlxLookAndFeel* root = lxGetRootLookAndFeel())
    root->SetKind(value);
}

bool TlxLookAndFeelController::NativeStyle() const {
  if (read_values_.native_style)
    return *read_values_.native_style;
  const TlxLookAndFeel* root = lxGetRootLookAndFeel();
  return root != nullptr && root->NativeStyle();
}

void TlxLookAndFeelController::SetNativeStyle(bool value) {
  if (Reading())
    read_values_.native_style = value;
  else if (TlxLookAndFeel* root = lxGetRootLookAndFeel())
    root->SetNativeStyle(value);
}

TlxSkinName TlxLookAndFeelController::SkinName() const {
  if (read_values_.skin_name)
    return *read_values_.skin_name;
  const TlxLookAndFeel* root = lxGetRootLookAndFeel();
  return root != nullptr ? root->SkinName() : TlxSkinName();
}

void TlxLookAndFeelController::SetSkinName(const TlxSkinName& value) {
  if (Reading())
    read_values_.skin_name = value;
  else if (TlxLookAndFeel* root = lxGetRootLookAndFeel())
    root->SetSkinName(value);
}

void TlxLookAndFeelController::Loaded() {
  TComponent::Loaded();
  // Emptied before the setters run, so the getters answer from the root again, even for listeners
  // called meanwhile. Values that were not read stay unset and leave the root's alone.
  const TReadValues values = std::exchange(read_values_, TReadValues{});
  if (values.kind)
    SetKind(*values.kind);
  if (values.native_style)
    SetNativeStyle(*values.native_style);
  if (values.skin_name)
    SetSkinName(*values.skin_name);
}
