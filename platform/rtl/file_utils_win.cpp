/*
 * Does the path and file work through the wide-character Windows calls, turning UTF-8 into UTF-16
 * on the way in and back on the way out. Existence, folder, age and size checks share one
 * attribute query, which fills its data only when it succeeds. Functions that fetch a path either
 * ask for its length first or enlarge the buffer until the path fits.
 */
#include <windows.h>

#include <vector>

#include "platform/rtl/file_error.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/system_error.h"
#include "platform/rtl/text.h"

namespace {

std::wstring Wide(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

// The cast relies on wchar_t and char16_t both being 16 bits wide here; `length` leaves out the
// closing null.
std::string Narrow(const wchar_t* text, size_t length) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

bool AttributesOf(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
  return GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

// File times count 100 ns ticks from 1601-01-01, 109205 days before the
// platform's day 0.
constexpr double kTicksPerDay = 864000000000.0;
constexpr double kFileTimeEpochDay = 109205.0;

}  // namespace

bool FileExists(const std::string& file_name) { return LookUpFile(file_name).state == TFileLookup::kFile; }

TFileLookupResult LookUpFile(const std::string& file_name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (AttributesOf(file_name, data))
    return {(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? TFileLookup::kFile : TFileLookup::kNotAFile, 0};
  // Read straight after the failed query, before another system call can replace it.
  const DWORD error = GetLastError();
  const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return {missing ? TFileLookup::kMissing : TFileLookup::kFailed, static_cast<int32_t>(error)};
}

bool DirectoryExists(const std::string& directory) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return AttributesOf(directory, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileAge(const std::string& file_name, TDateTime& age) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!AttributesOf(file_name, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  FILETIME local;
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local))
    return false;
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
  const uint64_t ticks = (static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
  // Midnight of 1970-01-01 is 134774 days of ticks, which gives 134774 - 109205 = 25569, the same
  // day number as in the native build.
  age = static_cast<double>(ticks) / kTicksPerDay - kFileTimeEpochDay;
  return true;
}

int64_t FileSize(const std::string& file_name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!AttributesOf(file_name, data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return -1;
  // The size comes in two halves: high 1 and low 0 make 4294967296 bytes.
  return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

std::string GetCurrentDir() {
  // Called without a buffer, it returns the length with the closing null; the second call returns
  // it without. For "C:\a" these are 5 and 4.
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0)
    return std::string();
  std::vector<wchar_t> buffer(length);
  const DWORD written = GetCurrentDirectoryW(length, buffer.data());
  return Narrow(buffer.data(), written);
}

bool SetCurrentDir(const std::string& directory) { return SetCurrentDirectoryW(Wide(directory).c_str()) != 0; }

std::string ExpandFileName(std::string_view file_name) {
  const std::wstring wide = Wide(file_name);
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  // A name that the system cannot expand comes back as given.
  if (length == 0)
    return std::string(file_name);
  std::vector<wchar_t> buffer(length);
  const DWORD written = GetFullPathNameW(wide.c_str(), length, buffer.data(), nullptr);
  return Narrow(buffer.data(), written);
}

std::string ProgramFileName() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD written = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (written == 0)
      return std::string();
    // A path that does not fit is cut off and the buffer's full size returned, so only a smaller
    // result is complete. The buffer then grows from 260 to 520 characters and so on.
    if (written < buffer.size())
      return Narrow(buffer.data(), written);
    buffer.resize(buffer.size() * 2);
  }
}

bool RemoveFile(const std::string& file_name) { return DeleteFileW(Wide(file_name).c_str()) != 0; }

bool RenameFile(const std::string& old_name, const std::string& new_name) {
  // MoveFileW itself refuses an existing target, so no separate check comes first.
  return MoveFileW(Wide(old_name).c_str(), Wide(new_name).c_str()) != 0;
}

bool CreateDir(const std::string& directory) { return CreateDirectoryW(Wide(directory).c_str(), nullptr) != 0; }

bool ReplaceFileWith(const std::string& temporary, const std::string& target, std::string& reason,
                     TFileFailure& failure) {
  // Write-through makes the call wait until the move is on the disk, as the folder sync does
  // natively. Copying is not allowed by the flags, so a move to another volume fails instead of
  // turning into a copy that readers could see half done.
  if (MoveFileExW(Wide(temporary).c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  // Taken before SystemErrorText runs, so that the text and the cause describe the same error.
  const int32_t code = LastSystemError();
  reason = SystemErrorText(code);
  failure = FileFailureOfSystemError(code);
  return false;
}
