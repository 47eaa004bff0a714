/*
 * Keeps failures raised during grid painting in a pending list and moves each to a reported list
 * as it is handed out. Both lists are searched before a new failure is stored, so a source that
 * fails the same way on each paint is kept once. Owners and sources are compared as bare pointers,
 * so an owner has to be forgotten before its address can be used again.
 */
#include "grid/framework/grid_deferred_errors.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/rtl/uncaught_errors.h"

namespace {

// The text that tells two failures of one source apart. Callers capture
// only from a catch block of std::exception.
std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  }
}

}  // namespace

bool TlxGridDeferredErrors::Same(const Entry& entry, const void* owner, const void* source,
                                 const std::string& message) {
  return entry.Owner == owner && entry.Source == source && entry.Message == message;
}

void TlxGridDeferredErrors::CaptureCurrent(const void* owner, const void* source) {
  std::exception_ptr error = std::current_exception();
  if (error == nullptr)
    return;
  std::string message = MessageOf(error);
  const auto matches = [&](const Entry& entry) { return Same(entry, owner, source, message); };
  if (std::any_of(pending_.begin(), pending_.end(), matches) ||
      std::any_of(reported_.begin(), reported_.end(), matches))
    return;
  pending_.push_back(Entry{owner, source, std::move(message), std::move(error)});
}

void TlxGridDeferredErrors::SourceSucceeded(const void* owner, const void* source) {
  std::erase_if(reported_, [&](const Entry& entry) { return entry.Owner == owner && entry.Source == source; });
}

void TlxGridDeferredErrors::Flush(const void* owner, const std::function<void(const std::exception_ptr&)>& report) {
  while (true) {
    const auto found =
        std::find_if(pending_.begin(), pending_.end(), [owner](const Entry& entry) { return entry.Owner == owner; });
    if (found == pending_.end())
      return;
    // The entry changes lists before the callback runs, so a callback that throws, captures or
    // forgets finds both lists consistent. The callback may change the pending list, so each round
    // searches again from the front.
    Entry entry = std::move(*found);
    pending_.erase(found);
    std::exception_ptr error = entry.Error;
    // The reported list compares owner, source and text only, so it need not keep the exception
    // object alive.
    entry.Error = nullptr;
    reported_.push_back(std::move(entry));
    report(error);
  }
}

void TlxGridDeferredErrors::Forget(const void* owner) {
  const auto of_owner = [owner](const Entry& entry) { return entry.Owner == owner; };
  std::vector<std::exception_ptr> unreported;
  // Copied out first, so both lists are already free of the owner when the reporter runs.
  for (const Entry& entry : pending_)
    if (of_owner(entry))
      unreported.push_back(entry.Error);
  std::erase_if(pending_, of_owner);
  std::erase_if(reported_, of_owner);
  // No paint of the owner comes again to report them (a grid freed while a
  // detail it was making failed): they go to the reporter, never lost.
  TellEachError(unreported, ReportUncaughtError);
}

bool TlxGridDeferredErrors::HasPending(const void* owner) const {
  return std::any_of(pending_.begin(), pending_.end(), [owner](const Entry& entry) { return entry.Owner == owner; });
}

TlxGridDeferredErrors& lxGridDeferredErrors() {
  static TlxGridDeferredErrors errors;
  return errors;
}
