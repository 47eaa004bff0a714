/*
 * Gathers small path and environment helpers over the ANSI Windows calls. The folder functions end
 * their result in a backslash, so a file name can be appended directly. The scoped variable reads
 * the old value through EnvironmentValue and writes it back on destruction.
 */
#include "tests/support/test_paths.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace test_support {

std::string ExecutableFolder() {
  char buffer[MAX_PATH * 2] = {};
  const DWORD length = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(sizeof(buffer)));
  std::string path(buffer, length);
  // "C:\t\a.exe" has its last separator at 4, so five characters, "C:\t\", remain.
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string WindowsPathOfUnixPath(const std::string& unix_path) {
  std::string path = "Z:" + unix_path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string EnvironmentValue(const std::string& name) {
  char buffer[4096] = {};
  const DWORD length = GetEnvironmentVariableA(name.c_str(), buffer, static_cast<DWORD>(sizeof(buffer)));
  // When the buffer is too small the call returns the size it needs, not a copied length.
  if (length == 0 || length >= sizeof(buffer))
    return {};
  return std::string(buffer, length);
}

ScopedEnvironmentValue::ScopedEnvironmentValue(std::string name, const std::string& value) : name_(std::move(name)) {
  // The size query counts the terminating null, so a variable set to empty text is kept as
  // present.
  if (GetEnvironmentVariableA(name_.c_str(), nullptr, 0) != 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND)
    earlier_ = EnvironmentValue(name_);
  SetEnvironmentVariableA(name_.c_str(), value.c_str());
}

ScopedEnvironmentValue::~ScopedEnvironmentValue() {
  // A null value removes the variable.
  SetEnvironmentVariableA(name_.c_str(), earlier_ ? earlier_->c_str() : nullptr);
}

std::string MakeTemporaryFolder(const std::string& tag) {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  const std::filesystem::path folder =
      std::filesystem::path(base) /
      (tag + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()));
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  std::string result = folder.string();
  if (result.back() != '\\')
    result += '\\';
  return result;
}

}  // namespace test_support
