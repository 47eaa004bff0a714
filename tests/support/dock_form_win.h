#pragma once
// For tests of controls dragged to dock: a panel that takes docking
// controls, and a form with published methods "StartDock" and "EndDock"
// that a form description binds a control's dock events to; each call is
// noted as "start <control> <dragged control>" or "end <control> <site's
// control or none>".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/property.h"
#include "platform/toolkit/dock_site.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/panel.h"

namespace test_support {

// A panel whose dock site (a TDockSite or a descendant) hears of frees.
template <class Site>
class TDockPanelOf : public TPanel {
 public:
  explicit TDockPanelOf(TComponent* owner) : TPanel(owner), site(*this) {}
  void Notification(TComponent* component, TOperation operation) override {
    TPanel::Notification(component, operation);
    if (operation == opRemove)
      site.ClientFreed(component);
  }
  Site site;
};

using TDockPanel = TDockPanelOf<TDockSite>;

class TDockForm : public TForm {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TDockForm>();
    p.Method("StartDock", &TDockForm::StartDock);
    p.Method("EndDock", &TDockForm::EndDock);
  }
  static constexpr TClass kClass{"TDockForm", &TForm::kClass, &ConstructInstance<TDockForm>, &TDockForm::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TForm::TForm;

  void StartDock(TObject* sender, TDragDockObject& object) {
    events.push_back("start " + static_cast<TComponent*>(sender)->Name() + " " + object.Control().Name());
  }
  void EndDock(TObject* sender, TObject* target, int32_t, int32_t) {
    const auto* site_control = dynamic_cast<TComponent*>(target);
    events.push_back("end " + static_cast<TComponent*>(sender)->Name() + " " +
                     (site_control ? site_control->Name() : "none"));
  }
  std::vector<std::string> events;
};

}  // namespace test_support
