#pragma once
// The object behind a pointer that a test goes on to use. Library accessors
// and dynamic_cast answer null when what the test expects is not there; a
// test that used the pointer as it is would crash the whole test program.
// Deref fails the test where the pointer was taken instead and stops it with
// an exception, which the test runner reports as a failure of that test only.

#include <gtest/gtest.h>

#include <source_location>
#include <stdexcept>

namespace test_support {

// Thrown by Deref after it has recorded the failure.
class NullPointerInTest : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
T& Deref(T* pointer, std::source_location where = std::source_location::current()) {
  if (pointer == nullptr) {
    ADD_FAILURE_AT(where.file_name(), where.line()) << "expected an object, got a null pointer";
    throw NullPointerInTest("null pointer used by the test");
  }
  return *pointer;
}

}  // namespace test_support
