#pragma once
// A downcast answered by the object model's class descriptors. The
// compiler's runtime on this platform answers dynamic_cast by comparing
// type names as strings, once per class on the way; the grid asks for its
// view's or record's kind once per cell and paint, where the walk along the
// descriptors' parent pointers costs next to nothing. The target names its
// own descriptor (kClass), as every class of the library does; debug
// builds check each answer against dynamic_cast.

#include <cassert>
#include <type_traits>

template <typename T, typename From>
auto lxClassCast(From* object) -> std::conditional_t<std::is_const_v<From>, const T, T>* {
  static_assert(std::is_base_of_v<std::remove_const_t<From>, T>, "a downcast from a base of the target");
  using Result = std::conditional_t<std::is_const_v<From>, const T, T>*;
  const Result result = object != nullptr && object->InheritsFrom(&T::kClass) ? static_cast<Result>(object) : nullptr;
  assert(result == dynamic_cast<Result>(object));
  return result;
}
