// The stored form of a single tab and of the tab slants. Both live in the
// portable tab model, so their published properties do too.

#include <cstdint>
#include <optional>

#include "platform/rtl/filer.h"
#include "tabs/tab.h"
#include "tabs/tab_slants.h"

// --- TlxTabSlants ------------------------------------------------------------------------------

void TlxTabSlants::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxTabSlants>();
  p.Enumeration("Kind", &TlxTabSlants::Kind, &TlxTabSlants::SetKind, {"skCutCorner", "skSlant"},
                std::optional{skSlant});
  p.SetOf(
      "Positions", [](const TlxTabSlants& slants) { return slants.Positions(); },
      [](TlxTabSlants& slants, TlxTabSlantPositions positions) {
        slants.SetPositions(static_cast<TlxTabSlantPositions>(positions & 3));
      },
      {"spLeft", "spRight"}, int64_t{1} << spLeft);
}

// --- TlxTab ------------------------------------------------------------------------------------

void TlxTab::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxTab>();
  p.String("Caption", &TlxTab::Caption, &TlxTab::SetCaption);
  p.Integer(
      "Color", [](const TlxTab& tab) { return static_cast<int64_t>(tab.Color()); },
      [](TlxTab& tab, int64_t color) { tab.SetColor(static_cast<uint32_t>(color)); }, kPCColorDefault);
  p.Boolean("Enabled", &TlxTab::Enabled, &TlxTab::SetEnabled, true);
  p.Boolean("Highlighted", &TlxTab::Highlighted, &TlxTab::SetHighlighted, false);
  p.Integer("ImageIndex", &TlxTab::StoredImageIndex, &TlxTab::SetImageIndex).Stored = [](const TPersistent& tab) {
    return static_cast<const TlxTab&>(tab).IsImageIndexStored();
  };
  p.Boolean("Selected", &TlxTab::Selected, &TlxTab::SetSelected, false);
  p.Boolean("Visible", &TlxTab::Visible, &TlxTab::SetVisible, true);
}
