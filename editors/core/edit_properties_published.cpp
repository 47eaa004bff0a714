// The alignment every editor kind's properties store: Horz when it was
// assigned, Vert when it is not the top (the alignment's own tests), and
// the object only when either holds. The base class publishes nothing of
// its own: a kind's list decides.

#include "editors/core/edit_properties_published.h"

#include "editors/core/edit_properties.h"
#include "platform/rtl/property.h"

void TlxCustomEditProperties::Publish(TPropertyListBuilder& /*properties*/) {}

void lxPublishOnly(TPropertyListBuilder& properties, void (*publish)(TPropertyListBuilder&),
                   std::initializer_list<std::string_view> names) {
  TPropertyList all;
  TPropertyListBuilder builder(all);
  publish(builder);
  for (const TPropInfo& property : all.Items()) {
    for (std::string_view name : names) {
      if (property.Name == name) {
        properties.Add(property);
        break;
      }
    }
  }
}

void lxPublishEditAlignment(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCustomEditProperties>();
  p.Persistent("Alignment", TlxEditAlignment::kClass, [](const TlxCustomEditProperties& self) {
     return const_cast<TlxCustomEditProperties&>(self).GetAlignment();
   }).Stored = [](const TPersistent& self) {
    return static_cast<const TlxCustomEditProperties&>(self).AlignmentNeedsStoring();
  };
}

void lxPublishEditValueEvents(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCustomEditProperties>();
  p.Event("OnChange", &TlxCustomEditProperties::OnChange);
  p.Event("OnEditValueChanged", &TlxCustomEditProperties::OnEditValueChanged);
}

void lxPublishEditValidateEvent(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCustomEditProperties>();
  p.Event("OnValidate", &TlxCustomEditProperties::OnValidate);
}

void lxPublishEditButtonClickEvent(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCustomEditProperties>();
  p.Event("OnButtonClick", &TlxCustomEditProperties::OnButtonClick);
}
