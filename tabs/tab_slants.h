#pragma once
// TlxTabSlants: which ends of a tab are slanted or cut and how, as a tab
// control and the grid's detail tabs store it. Every change calls the
// owner's change handler (the control relayouts); the slanted painters
// read the values.

#include <functional>

#include "platform/rtl/persistent.h"
#include "tabs/tab_types.h"

class TPropertyListBuilder;

class TlxTabSlants : public TPersistent {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxTabSlants", &TPersistent::kClass, nullptr, &TlxTabSlants::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxTabSlants(std::function<void()> on_change = nullptr);

  TlxTabSlantKind Kind() const { return kind_; }
  void SetKind(TlxTabSlantKind value);
  TlxTabSlantPositions Positions() const { return positions_; }
  void SetPositions(TlxTabSlantPositions value);

  // Another TlxTabSlants is copied through the setters, so the owner hears
  // of what changed; anything else goes to the base.
  void Assign(const TPersistent* source) override;

 private:
  void Changed();

  std::function<void()> on_change_;
  TlxTabSlantKind kind_ = skSlant;
  TlxTabSlantPositions positions_ = 1u << spLeft;
};
