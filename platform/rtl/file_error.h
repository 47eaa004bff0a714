#pragma once
// Why a file could not be opened, created or put in place, as a program
// that words its own messages must know it: the system's text is in the
// system's language and names the call that failed, not what the user can
// do about it. The errors of the file functions carry the cause; a program
// words it in its own language.

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

enum class TFileFailure : uint8_t {
  kOther,
  kNotFound,      // the file or its folder does not exist
  kAccessDenied,  // the user may not read or write it (rights, a read-only file)
  kInUse,         // another program holds it open and shares it not so
  kDiskFull,
};

// The failure a system error code (errno natively, GetLastError on Windows)
// stands for.
TFileFailure FileFailureOfSystemError(int32_t code);

// What a file error knows of its cause.
class TFileFailureCause {
 public:
  explicit TFileFailureCause(TFileFailure failure) : failure_(failure) {}
  virtual ~TFileFailureCause() = default;
  TFileFailure Failure() const { return failure_; }

 private:
  TFileFailure failure_;
};

// A file error of class `Base` (EFOpenError, EFCreateError) with its
// cause; it is caught, and names itself, as `Base`.
template <class Base>
class TFileErrorWithCause final : public Base, public TFileFailureCause {
 public:
  TFileErrorWithCause(std::string message, TFileFailure failure)
      : Base(std::move(message)), TFileFailureCause(failure) {}
};

// The cause `error` carries; kOther for an error that carries none.
TFileFailure FileFailureOf(const std::exception& error);
