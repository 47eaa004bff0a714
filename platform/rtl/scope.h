#pragma once
// Scopes that undo or finish something however a block is left: the one
// way to write a "finally" in this code. A clean-up that may throw (one that
// fires events) passes its exception on, except while another exception is
// already unwinding the scope: that one is the exception to report.
//
//   TScopeExit release_dc([&] { ReleaseDC(window, dc); });   // always
//   TScopeFail undo([&] { showing_ = !show; });              // on failure only
//   TScopeUndo stay([&] { ReturnCursor(old); }); ...; stay.Dismiss();  // per record
//   TStateScope reloading(reloading_, true);                 // value for the scope
//   TFlagScope painting(ControlState(), csCustomPaint);      // set member for the scope
//   TPropertyScope busy(*Screen, &TScreen::Cursor, &TScreen::SetCursor, crHourGlass);

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Runs `cleanup` at the end of a scope entered while `exceptions_at_start`
// exceptions were in flight (std::uncaught_exceptions() then).
template <class Cleanup>
void RunScopeCleanup(Cleanup&& cleanup, int exceptions_at_start) {
  if (std::uncaught_exceptions() == exceptions_at_start) {
    cleanup();
    return;
  }
  try {
    cleanup();
  } catch (...) {
    // The exception already unwinding is the one to report.
  }
}

// Runs a clean-up when the scope ends, on every path out of it. Dismiss
// drops the clean-up (the work it would undo has been handed on).
template <class Cleanup>
class TScopeExit {
 public:
  explicit TScopeExit(Cleanup cleanup)
      : cleanup_(std::move(cleanup)), exceptions_at_start_(std::uncaught_exceptions()) {}
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;
  ~TScopeExit() noexcept(false) {
    if (armed_)
      RunScopeCleanup(cleanup_, exceptions_at_start_);
  }

  void Dismiss() { armed_ = false; }

 private:
  Cleanup cleanup_;
  int exceptions_at_start_;
  bool armed_ = true;
};

// Runs a roll-back only when an exception leaves the scope: the work done
// so far is undone, a normal exit keeps it. The roll-back's own exception
// never replaces the one that caused it.
template <class Rollback>
class TScopeFail {
 public:
  explicit TScopeFail(Rollback rollback)
      : rollback_(std::move(rollback)), exceptions_at_start_(std::uncaught_exceptions()) {}
  TScopeFail(const TScopeFail&) = delete;
  TScopeFail& operator=(const TScopeFail&) = delete;
  ~TScopeFail() {
    if (std::uncaught_exceptions() != exceptions_at_start_)
      RunScopeCleanup(rollback_, exceptions_at_start_);
  }

 private:
  Rollback rollback_;
  int exceptions_at_start_;
};

// TScopeFail for a path run once per record (a move of the cursor, a
// record stored): the block says it succeeded by Dismiss on every normal
// way out, so that no step asks the run-time anything while nothing
// raises. Left undismissed, the block was left by an exception, and the
// roll-back runs while that exception unwinds; the roll-back's own
// exception is dropped, since the one unwinding is the one to report.
//
//   TScopeUndo stay([this, old] { ReturnCursor(old); });
//   MoveCursor(position);
//   stay.Dismiss();
template <class Rollback>
class TScopeUndo {
 public:
  explicit TScopeUndo(Rollback rollback) : rollback_(std::move(rollback)) {}
  TScopeUndo(const TScopeUndo&) = delete;
  TScopeUndo& operator=(const TScopeUndo&) = delete;
  ~TScopeUndo() {
    if (armed_) [[unlikely]]
      RollBack();
  }

  void Dismiss() { armed_ = false; }

 private:
  // RunScopeCleanup runs the roll-back guarded unless the count of
  // exceptions in flight equals this, which it never does.
  static constexpr int kUnwinding = -1;

  // Out of line, so that the way that does not raise stays as short as
  // the work it guards and is inlined where that work is.
  [[gnu::cold, gnu::noinline]] void RollBack() noexcept { RunScopeCleanup(rollback_, kUnwinding); }

  Rollback rollback_;
  bool armed_ = true;
};

// Gives a variable a value for the scope and puts the previous value back
// at its end, so that nested scopes restore what the outer one set.
template <class T>
class TStateScope {
 public:
  TStateScope(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  TStateScope(const TStateScope&) = delete;
  TStateScope& operator=(const TStateScope&) = delete;
  ~TStateScope() { variable_ = std::move(saved_); }

 private:
  T& variable_;
  T saved_;
};

// Includes a member in a set (any type with Contains, Include and Exclude,
// such as a control's or a component's state) for the scope. At the end it
// leaves the set again only if it was not in the set before.
template <class Set, class Member>
class TFlagScope {
 public:
  TFlagScope(Set& set, Member member) : set_(set), member_(member), was_in_set_(set.Contains(member)) {
    set_.Include(member_);
  }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;
  ~TFlagScope() {
    if (!was_in_set_)
      set_.Exclude(member_);
  }

 private:
  Set& set_;
  Member member_;
  bool was_in_set_;
};

// Gives an object's property, read by `get` and written by `set` (member
// functions or callables taking the object), a value for the scope and
// writes the previous value back at its end. Each write happens only when
// the value differs, so that an unchanged property fires no change. The
// write at the end may fire events; see RunScopeCleanup.
template <class Object, class Get, class Set>
class TPropertyScope {
 public:
  using TValue = std::remove_cvref_t<std::invoke_result_t<Get, Object&>>;

  TPropertyScope(Object& object, Get get, Set set, std::type_identity_t<TValue> value)
      : object_(object),
        get_(get),
        set_(set),
        saved_(std::invoke(get_, object_)),
        exceptions_at_start_(std::uncaught_exceptions()) {
    if (!(saved_ == value))
      std::invoke(set_, object_, value);
  }
  TPropertyScope(const TPropertyScope&) = delete;
  TPropertyScope& operator=(const TPropertyScope&) = delete;
  ~TPropertyScope() noexcept(false) {
    RunScopeCleanup(
        [this] {
          if (!(std::invoke(get_, object_) == saved_))
            std::invoke(set_, object_, saved_);
        },
        exceptions_at_start_);
  }

 private:
  Object& object_;
  Get get_;
  Set set_;
  TValue saved_;
  int exceptions_at_start_;
};
