#pragma once
// The runs of the data layer's re-entry sweep that fail at the product's
// head, each with the letter of its finding (the data sweep's findings
// notes) and its cause: the sweep leaves them out of its own process and
// runs each alone in a child process (a crash ends only the child), where
// it must still fail. One that passes is a failure of its own, so that the
// list only shrinks; nothing is added to it to make a run pass.
//
// Letters: D and I an error told more than once; M a calculated value
// listed at rest that is not the dataset's; N the customer list at rest
// not listing the dataset's records; O the cursor moved by a Post that
// told nothing; P the handlers running away.

#include <array>

namespace data_reentry_sweep {

struct TOpenFault {
  // The run's text; a '*' stands for any text.
  const char* run;
  const char* finding;
  const char* cause;
};

// Empty: a run that fails is a finding to mend in the product.
inline constexpr std::array<TOpenFault, 0> kOpenFaults{};

}  // namespace data_reentry_sweep
