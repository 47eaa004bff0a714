/*
 * Counts notifiers and keeps a single listener window for them. The first notifier creates the
 * listener, whose constructor acquires the palette, and the last one to go destroys it and so
 * releases the palette. When the listener receives WM_SYSCOLORCHANGE it reloads the palette and
 * calls the notifiers.
 */
#include "ui/foundation/colors/system_palette_win.h"

#include <memory>

#include "platform/rtl/scope.h"
#include "ui/foundation/colors/office11_colors_win.h"

namespace {

struct ListenerState {
  std::unique_ptr<TlxSystemPaletteChangedListener> listener;
  int32_t notifier_count = 0;
};

// Never destroyed: notifiers held by other function-local statics (the
// editors' brush cache) leave during exit in an order no file controls, and
// must still find the state alive. The listener itself goes with the last
// notifier.
ListenerState& PaletteListenerState() {
  static ListenerState& state = *new ListenerState;
  return state;
}

}  // namespace

TlxSystemPaletteChangedListener* lxSystemPaletteChangedListener() { return PaletteListenerState().listener.get(); }

TlxSystemPaletteChangedNotifier::TlxSystemPaletteChangedNotifier(bool is_primary) : is_primary_(is_primary) {
  ListenerState& state = PaletteListenerState();
  if (!state.listener)
    state.listener = std::make_unique<TlxSystemPaletteChangedListener>();
  ++state.notifier_count;
  state.listener->AddNotifier(this);
}

TlxSystemPaletteChangedNotifier::~TlxSystemPaletteChangedNotifier() {
  ListenerState& state = PaletteListenerState();
  if (!state.listener)
    return;
  // Leaves the lists before the count drops, because the reset below may destroy the listener.
  state.listener->RemoveNotifier(this);
  if (--state.notifier_count == 0)
    state.listener.reset();
}

void TlxSystemPaletteChangedNotifier::NotifyPaletteChanged() {
  // An unset callback is allowed; calling an empty std::function would throw.
  if (OnSystemPaletteChanged)
    OnSystemPaletteChanged();
}

TlxSystemPaletteChangedListener::TlxSystemPaletteChangedListener() { lxAcquireOffice11Palette(); }

TlxSystemPaletteChangedListener::~TlxSystemPaletteChangedListener() { lxReleaseOffice11Palette(); }

// Called from the notifier's constructor, before a descendant's part exists, so only the
// non-virtual IsPrimary is used here.
void TlxSystemPaletteChangedListener::AddNotifier(TlxSystemPaletteChangedNotifier* notifier) {
  (notifier->IsPrimary() ? primary_notifiers_ : notifiers_).AddObserver(notifier);
}

void TlxSystemPaletteChangedListener::RemoveNotifier(TlxSystemPaletteChangedNotifier* notifier) {
  // Both lists are tried, without asking which one holds the notifier.
  primary_notifiers_.RemoveObserver(notifier);
  notifiers_.RemoveObserver(notifier);
}

void TlxSystemPaletteChangedListener::NotifyBackwards(TNotifierList& notifiers) {
  for (TlxSystemPaletteChangedNotifier& notifier : notifiers.Reversed())
    notifier.NotifyPaletteChanged();
}

void TlxSystemPaletteChangedListener::HandlePaletteChange() {
  // Comes first so that notifiers reading the palette find the new colours, brushes and bitmaps.
  lxReloadOffice11Palette();
  NotifyBackwards(primary_notifiers_);
  NotifyBackwards(notifiers_);
}

void TlxSystemPaletteChangedListener::WindowProcedure(TMessage& message) {
  // The default handling runs whatever the own handling does.
  TScopeExit default_handling([&] { TlxMessageWindow::WindowProcedure(message); });
  if (message.Msg == WM_SYSCOLORCHANGE)
    HandlePaletteChange();
}
