/*
 * Delivers a broken invariant to the installed handler, or writes and throws it when there is
 * none. ReportIndexOutOfRange only puts the numbers into words and goes through
 * ReportBrokenInvariant, so both follow the one handler pointer, which is atomic because all
 * threads share it.
 */
#include "platform/rtl/invariant.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

std::atomic<TInvariantHandler> g_invariant_handler{nullptr};

const char* IndexKindName(TIndexKind kind) { return kind == TIndexKind::kRow ? "row" : "record"; }

std::string BrokenInvariantText(std::string_view what, const std::source_location& where) {
  return std::string(what) + " (" + where.file_name() + ":" + std::to_string(where.line()) + ")";
}

}  // namespace

TInvariantHandler SetInvariantHandler(TInvariantHandler handler) { return g_invariant_handler.exchange(handler); }

void ReportBrokenInvariant(std::string_view what, const std::source_location& where) {
  // Loaded once, so that a handler removed by another thread after the test is not called as null.
  if (const TInvariantHandler handler = g_invariant_handler.load()) {
    handler(what, where);
    return;
  }
  // Written as well as raised: a window procedure that catches everything
  // must not hide the break.
  const std::string text = BrokenInvariantText(what, where);
  std::fprintf(stderr, "Broken invariant: %s\n", text.c_str());
  std::fflush(stderr);
  throw EInvariantBroken(text);
}

void ReportIndexOutOfRange(TIndexKind kind, int64_t index, int64_t count, std::string_view what,
                           const std::source_location& where) {
  const char* name = IndexKindName(kind);
  const std::string text = std::string(name) + " " + std::to_string(index) + " of " + std::to_string(count) + " " +
                           name + "s (" + std::string(what) + ")";
  // The handler gets a view into this local string, which ends with the call; to keep the text it
  // must copy it.
  ReportBrokenInvariant(text, where);
}
