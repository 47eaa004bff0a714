// Reads arbitrary bytes as a form description into every portable class a
// form may hold: the editor repository with the item of each editor kind
// built here, the kinds' properties, the dataset family and the persistent
// rectangle. Any outcome but an Exception of the platform is a fault, and
// what was read must write and read back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/radio/radio_group_properties.h"
#include "platform/db/data_set_classes.h"
#include "platform/rtl/memory_stream.h"
#include "ui/foundation/geometry/persistent_rect.h"

namespace {

// What the program's start registers of the portable classes.
void StartPortableModules() {
  static const bool started = [] {
    RegisterDataSetClasses();
    lxRectModuleStart();
    lxButtonEditModuleStart();
    lxCheckBoxModuleStart();
    lxRadioGroupModuleStart();
    lxSpinEditModuleStart();
    lxCurrencyEditModuleStart();
    lxTimeEditModuleStart();
    lxDateEditModuleStart();
    lxMemoModuleStart();
    lxHyperLinkEditModuleStart();
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxEditDataRegisteredKindItemsModuleStart();
    lxGetEditDataRegisteredRepositoryItems();
    RegisterStreamableClasses({&TlxEditRepository::kClass, &TComponent::kClass});
    return true;
  }();
  (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartPortableModules();
  TMemoryStream stream;
  stream.WriteBuffer(data, static_cast<int64_t>(size));
  stream.SetPosition(0);
  try {
    std::unique_ptr<TComponent> loaded(stream.ReadComponent(nullptr));
    TMemoryStream again;
    again.WriteComponent(*loaded);
    again.SetPosition(0);
    std::unique_ptr<TComponent> reread(again.ReadComponent(nullptr));
  } catch (const Exception&) {
  }
  return 0;
}
