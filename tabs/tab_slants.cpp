/*
 * Both setters return early on an equal value, so the handler hears only of real changes.
 */
#include "tabs/tab_slants.h"

#include <utility>

TlxTabSlants::TlxTabSlants(std::function<void()> on_change) : on_change_(std::move(on_change)) {}

void TlxTabSlants::SetKind(TlxTabSlantKind value) {
  if (value == kind_)
    return;
  kind_ = value;
  Changed();
}

void TlxTabSlants::SetPositions(TlxTabSlantPositions value) {
  if (value == positions_)
    return;
  positions_ = value;
  Changed();
}

void TlxTabSlants::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxTabSlants*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // When both values differ the handler runs twice, first with the old positions still in place.
  SetKind(other->kind_);
  SetPositions(other->positions_);
}

void TlxTabSlants::Changed() {
  if (on_change_)
    on_change_();
}
