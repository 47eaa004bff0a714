#pragma once
// A component whose destructor runs a step that raises, as a dataset's
// BeforeClose does when its form frees it: for the tests of errors that no
// caller can take, and for the programs those tests run.

#include <string>
#include <utility>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/uncaught_errors.h"

namespace raising_when_freed {

class TRaisingWhenFreed : public TComponent {
 public:
  TRaisingWhenFreed(TComponent* owner, std::string error) : TComponent(owner), error_(std::move(error)) {}
  ~TRaisingWhenFreed() override {
    RunReportingErrors([this] { throw Exception(error_); });
  }

 private:
  std::string error_;
};

}  // namespace raising_when_freed
