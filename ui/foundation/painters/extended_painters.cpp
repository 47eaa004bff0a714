/*
 * Selects extra painters by name from a list scanned front to back without regard to case, so an
 * earlier entry hides a later one whose name differs in case alone; observers are kept beside the
 * entries in a list of their own.
 */
#include "ui/foundation/painters/extended_painters.h"

#include "platform/rtl/text.h"

void TlxExtendedStylePainters::AddObserver(IlxExtendedPainterObserver* listener) {
  observers_.AddObserverOnce(listener);
}

void TlxExtendedStylePainters::RemoveObserver(IlxExtendedPainterObserver* listener) {
  observers_.RemoveObserver(listener);
}

bool TlxExtendedStylePainters::HasObserver(IlxExtendedPainterObserver* listener) const {
  return observers_.HasObserver(listener);
}

TlxExtendedStylePainter* TlxExtendedStylePainters::Painter(int32_t index) const {
  return static_cast<TlxExtendedStylePainter*>(Get(index));
}

int32_t TlxExtendedStylePainters::IndexOfName(std::string_view name, TlxExtendedStylePainter** entry) const {
  if (entry != nullptr)
    *entry = nullptr;
  for (int32_t i = 0; i < Count(); ++i) {
    TlxExtendedStylePainter* painter = Painter(i);
    if (!SameText(painter->Name(), name))
      continue;
    if (entry != nullptr)
      *entry = painter;
    return i;
  }
  return -1;
}

// The result tells whether the name is listed, not whether it has a class: an entry made with a
// null class gives true together with a null `painter_class`.
bool TlxExtendedStylePainters::FindPainterByName(std::string_view name, const TClass*& painter_class) const {
  TlxExtendedStylePainter* entry = nullptr;
  IndexOfName(name, &entry);
  painter_class = entry != nullptr ? entry->PainterClass() : nullptr;
  return entry != nullptr;
}

TlxExtendedStylePainters& lxExtendedStylePainters() {
  static TlxExtendedStylePainters painters;
  return painters;
}
