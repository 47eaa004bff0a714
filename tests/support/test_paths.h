#pragma once
// Where tests find things: the program and stand-ins are built into the same
// folder as the tests; the print server's folders come from scripts/test.

#include <optional>
#include <string>

namespace test_support {

// The folder of the running test executable, with a trailing backslash.
std::string ExecutableFolder();

// The Windows form of a Linux path (Wine maps the Linux root to Z:).
std::string WindowsPathOfUnixPath(const std::string& unix_path);

// An environment variable, or an empty text when unset.
std::string EnvironmentValue(const std::string& name);

// Sets an environment variable of this process, and so of the programs it
// starts, while it lives; the variable's earlier value (or its absence) comes
// back afterwards.
class ScopedEnvironmentValue {
 public:
  ScopedEnvironmentValue(std::string name, const std::string& value);
  ~ScopedEnvironmentValue();
  ScopedEnvironmentValue(const ScopedEnvironmentValue&) = delete;
  ScopedEnvironmentValue& operator=(const ScopedEnvironmentValue&) = delete;

 private:
  std::string name_;
  std::optional<std::string> earlier_;
};

// A fresh, empty temporary folder for one test (with a trailing backslash).
std::string MakeTemporaryFolder(const std::string& tag);

}  // namespace test_support
