#pragma once
// A downcast answered by the object model's class descriptors. The
// compiler's runtime on this platform answers dynamic_cast by comparing
// type names as strings, once per class on the way; paths that ask for an
// object's kind once per cell and paint walk the descriptors' parent
// pointers instead, which costs next to nothing. The target names its own
// descriptor (kClass), as every class of the object model does; debug
// builds check each answer against dynamic_cast.

#include <cassert>
#include <type_traits>

template <typename T, typename From>
auto ClassCast(From* object) -> std::conditional_t<std::is_const_v<From>, const T, T>* {
  static_assert(std::is_base_of_v<std::remove_const_t<From>, T>, "a downcast from a base of the target");
  using Result = std::conditional_t<std::is_const_v<From>, const T, T>*;
  const Result result = object != nullptr && object->InheritsFrom(&T::kClass) ? static_cast<Result>(object) : nullptr;
  assert(result == dynamic_cast<Result>(object));
  return result;
}
