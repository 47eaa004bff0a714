#pragma once
// An object that counts the living instances of its kind, for tests of
// values that own objects.

#include "platform/rtl/object.h"

class TCountedObject : public TObject {
 public:
  explicit TCountedObject(int& alive) : alive_(alive) { ++alive_; }
  ~TCountedObject() override { --alive_; }

 private:
  int& alive_;
};
