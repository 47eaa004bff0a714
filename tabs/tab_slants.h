#pragma once
// TlxTabSlants: the slant settings of a tab control as one stored object
// (Kind and Positions). It keeps no values of its own: they are the
// control's, so that each change relayouts the control.

#include "platform/rtl/persistent.h"

class TlxTabControlModel;
class TPropertyListBuilder;

class TlxTabSlants : public TPersistent {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxTabSlants", &TPersistent::kClass, nullptr, &TlxTabSlants::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxTabSlants(TlxTabControlModel& control) : control_(control) {}

  // Copies both settings of another control's slants.
  void Assign(const TPersistent* source) override;

 private:
  TlxTabControlModel& control_;
};
