#pragma once
// What the program starts of the component library, and the classes it
// registers for reading at its start, for tests that walk every class a
// form may hold.

#include <vector>

#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/editor_controls_registration_win.h"
#include "editors/kinds/editor_kind_modules_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tabs_published_win.h"
#include "ui/foundation/foundation_start_win.h"
#include "ui/foundation/styles/styles_win.h"

namespace library_modules {

struct TModule {
  void (*start)();
  void (*end)();
};

inline const std::vector<TModule>& Modules() {
  static const std::vector<TModule> modules = {
      {lxEditDBRegisteredRepositoryItemsModuleStart, lxEditDBRegisteredRepositoryItemsModuleEnd},
      {lxStartEditorKindModules, lxEndEditorKindModules},
      {lxGridDBTableViewModuleStart, lxGridDBTableViewModuleEnd},
      {lxStylesModuleStart, lxStylesModuleEnd},
  };
  return modules;
}

// The modules started and the program's start-up classes registered.
inline void Start() {
  for (const TModule& module : Modules())
    module.start();
  // The tab painters stay for the process, as the grid's level tabs
  // register them: taken away here, later grids would draw no tabs.
  static const bool painters = (lxPCRegisterShippedPainters(), true);
  (void)painters;
  lxRegisterTabControlClasses();
  lxRegisterEditorControlClasses();
  lxRegisterFoundationFormClasses();
  RegisterStreamableClasses({&TClientDataSet::kClass, &TDataSource::kClass});
}

inline void End() {
  for (auto it = Modules().rbegin(); it != Modules().rend(); ++it)
    it->end();
  lxFreeEditDataRegisteredRepositoryItems();
  lxFreeDefaultEditRepository();
}

// The component classes registered for reading, but a test's own form.
inline std::vector<const TClass*> ComponentClasses(const TClass* test_form) {
  std::vector<const TClass*> classes;
  for (const TClass* cls : RegisteredStreamableClasses()) {
    if (cls->InheritsFrom(&TComponent::kClass) && cls != test_form)
      classes.push_back(cls);
  }
  return classes;
}

// One component of `cls` named "Part1" on `form`, placed where a form
// holds it: a control on the form, a sheet on a page control.
inline TComponent* Place(const TClass& cls, TForm& form) {
  auto* part = static_cast<TComponent*>(cls.CreateInstance(&form));
  part->SetName("Part1");
  if (cls.InheritsFrom(&TlxTabSheet::kClass)) {
    auto* pages = new TlxPageControl(&form);
    pages->SetName("Pages1");
    pages->SetParent(&form);
    static_cast<TlxTabSheet*>(part)->SetParent(pages);
  } else if (auto* control = dynamic_cast<TControl*>(part)) {
    control->SetParent(&form);
  }
  return part;
}

}  // namespace library_modules
