/*
 * Builds the button edit's settings, publishes them for streaming and registers the kind with the
 * program. Registration runs once under a start count, which also pairs the setup of the shared
 * edit texts with their release.
 */
#include "editors/kinds/button/button_edit_properties.h"

#include "editors/core/edit_properties_published.h"

#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

constexpr const char* kButtonEditKindText = "ButtonEdit|Represents an edit control with embedded buttons";

}  // namespace

TlxCustomButtonEditProperties::TlxCustomButtonEditProperties(TPersistent* owner) : TlxCustomMaskEditProperties(owner) {
  // Adding the button and setting its kind and default flag form one update.
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxEditButton* button = Buttons()->AddButton();
  button->SetKind(bkEllipsis);
  button->SetDefault(true);
}

void TlxButtonEditProperties::Publish(TPropertyListBuilder& properties) {
  // TlxMaskEditProperties is not a base of this class; its Publish is called so that the button
  // edit offers the same mask settings.
  TlxMaskEditProperties::Publish(properties);
  lxPublishEditButtonClickEvent(properties);
  using P = TlxCustomButtonEditProperties;
  auto p = properties.For<P>();
  p.Persistent("Buttons", TlxEditButtons::kClass, &P::Buttons);
  p.Integer("ClickKey", &P::ClickKey, &P::SetClickKey, 16397);
  p.Boolean("HideCursor", &P::HideCursor, &P::SetHideCursor);
  p.Enumeration("ViewStyle", &P::ViewStyle, &P::SetViewStyle,
                {"vsNormal", "vsHideCursor", "vsButtonsOnly", "vsButtonsAutoWidth"},
                std::optional<TlxTextEditViewStyle>(vsNormal));
}

namespace {

TlxModuleStartCount& ButtonEditModule() {
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxButtonEditModuleStart() {
  ButtonEditModule().Start([] {
    lxEditConstsInitialize();
    // Stored forms name the repository item by its class, so the class must be registered before
    // such a form is read.
    RegisterStreamableClasses({&TlxEditRepositoryButtonItem::kClass});
    lxGetRegisteredEditProperties().AddClass(&TlxButtonEditProperties::kClass, kButtonEditKindText);
  });
}

// The editor kinds stay registered until the registry is freed.
void lxButtonEditModuleEnd() {
  ButtonEditModule().End([] { lxEditConstsFinalize(); });
}
