/*
 * Declares the settings in two layers: the custom class creates the default button and names the
 * edit control, and the derived class publishes the settings for streaming. The repository item
 * binds to the published class. The kClass records repeat the inheritance chain for runtime class
 * checks, so both must change together.
 */
#pragma once
// The button edit kind: a mask edit with embedded buttons, by default one
// ellipsis button that is the default button. Stored buttons replace it.

#include "editors/edit_repository_items.h"
#include "editors/mask/mask_edit_properties.h"

class TlxCustomButtonEditProperties : public TlxCustomMaskEditProperties {
 public:
  static constexpr TClass kClass{"TlxCustomButtonEditProperties", &TlxCustomMaskEditProperties::kClass,
                                 &ConstructInstance<TlxCustomButtonEditProperties>};
  const TClass* ClassType() const override { return &kClass; }
  using TOwnerType = TPersistent;

  explicit TlxCustomButtonEditProperties(TPersistent* owner);

  // Defined per platform: Windows returns the TlxButtonEdit class, other systems null, so callers
  // must accept null.
  const TClass* GetEditControlClass() const override;
};

class TlxButtonEditProperties : public TlxCustomButtonEditProperties {
 public:
  // Must stay above kClass, whose initializer takes its address and sees only members declared
  // earlier.
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxButtonEditProperties", &TlxCustomButtonEditProperties::kClass,
                                 &ConstructInstance<TlxButtonEditProperties>, &TlxButtonEditProperties::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomButtonEditProperties::TlxCustomButtonEditProperties;
};

// The repository item of the kind: named, shareable TlxButtonEditProperties.
class TlxEditRepositoryButtonItem
    : public TlxEditRepositoryItemOf<TlxEditRepositoryButtonItem, TlxButtonEditProperties> {
 public:
  static constexpr TClass kClass{"TlxEditRepositoryButtonItem", &TlxEditRepositoryItem::kClass,
                                 &ConstructInstance<TlxEditRepositoryButtonItem>,
                                 &TlxEditRepositoryButtonItem::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxEditRepositoryItemOf::TlxEditRepositoryItemOf;
};

// Starts are counted, so each call needs a matching lxButtonEditModuleEnd.
void lxButtonEditModuleStart();
void lxButtonEditModuleEnd();
