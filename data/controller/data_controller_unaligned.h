#pragma once
// Reading a value from memory that keeps no alignment (record buffers,
// texts read a word at a time).

#include <cstring>

template <class T>
T lxLoadUnaligned(const void* value) {
  T result;
  std::memcpy(&result, value, sizeof result);
  return result;
}
