// The stored form of a single tab, of the tab list and of the tab slants.
// They live in the portable tab model, so their stored forms do too.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rtl/filer.h"
#include "tabs/tab.h"
#include "tabs/tab_slants.h"
#include "tabs/tabs.h"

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
  // The captions are the tab list's lines and stored as those.
  p.String("Caption", &TlxTab::Caption, &TlxTab::SetCaption).Stored = [](const TPersistent&) { return false; };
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

// --- TlxTabs -----------------------------------------------------------------------------------

namespace {

// Whether the writer stores any setting of the tab.
bool StoresSettings(const TlxTab& tab) {
  for (const TPropInfo& property : TlxTab::kClass.Properties().Items()) {
    if (property.Stored && !property.Stored(tab))
      continue;
    if (!property.GetOrd || property.Default != property.GetOrd(tab))
      return true;
  }
  return false;
}

// Whether two tabs store the same settings.
bool SameSettings(const TlxTab& tab, const TlxTab& other) {
  for (const TPropInfo& property : TlxTab::kClass.Properties().Items()) {
    const bool stored = !property.Stored || property.Stored(tab);
    const bool other_stored = !property.Stored || property.Stored(other);
    if (stored != other_stored)
      return false;
    if (stored && (!property.GetOrd || property.GetOrd(tab) != property.GetOrd(other)))
      return false;
  }
  return true;
}

bool HasSettingsToStore(const TlxTabs& tabs, const TlxTabs* ancestor) {
  if (ancestor != nullptr && ancestor->Count() != tabs.Count())
    return true;
  for (int32_t i = 0; i < tabs.Count(); ++i) {
    const TlxTab& tab = *tabs.GetTab(i);
    if (ancestor != nullptr ? !SameSettings(tab, *ancestor->GetTab(i)) : StoresSettings(tab))
      return true;
  }
  return false;
}

// An item holds what differs from a new tab's settings: the tab it is
// read onto starts from those, whatever it held before.
void RestoreNewTabSettings(TlxTab& tab) {
  tab.SetColor(kPCColorDefault);
  tab.SetEnabled(true);
  tab.SetHighlighted(false);
  tab.SetImageIndex(tab.Index());
  tab.SetSelected(false);
  tab.SetVisible(true);
}

}  // namespace

void TlxTabs::DefineProperties(TFiler& filer) {
  TStrings::DefineProperties(filer);
  filer.DefineProperty(
      "Items",
      [this](TReader& reader) {
        int32_t read = 0;
        reader.ReadItems([&](int32_t index) -> TPersistent& {
          if (index >= Count())
            throw EReadError("More tab settings than tabs (" + std::to_string(Count()) + ")");
          read = index + 1;
          TlxTab& tab = *GetTab(index);
          RestoreNewTabSettings(tab);
          return tab;
        });
        if (read != Count())
          throw EReadError("Settings for " + std::to_string(read) + " of " + std::to_string(Count()) + " tabs");
      },
      [this](TWriter& writer) {
        writer.WriteItems(Count(), [this](int32_t index) -> const TPersistent& { return *GetTab(index); });
      },
      HasSettingsToStore(*this, dynamic_cast<const TlxTabs*>(filer.Ancestor())));
}
