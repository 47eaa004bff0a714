/*
 * Runs the stream on a Windows file handle, where the system itself checks the share modes. The
 * constructor turns the mode into the access, share and creation arguments of one CreateFileW
 * call. The handle is kept as an integer whose initial -1 equals INVALID_HANDLE_VALUE. Read and
 * Write work in chunks that a DWORD can count and return what was done.
 */
#include <windows.h>

#include <algorithm>

#include "platform/rtl/file_error.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/system_error.h"
#include "platform/rtl/text.h"

namespace {

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Copying unit by unit is enough, since wchar_t holds one UTF-16 unit on Windows.
std::wstring WidePath(const std::string& path) {
  const std::u16string wide = Utf8ToUtf16(path);
  return std::wstring(wide.begin(), wide.end());
}

}  // namespace

TFileStream::TFileStream(const std::string& file_name, uint16_t mode) : file_name_(file_name) {
  // Indexed by the share digit of the mode and listing what others may still do: fmShareDenyWrite
  // is 0x20, index 2, which leaves them reading.
  static constexpr DWORD kShareModes[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
  const bool create = (mode & fmCreate) == fmCreate;
  const uint16_t access = create ? fmOpenReadWrite : (mode & 0x3);
  can_read_ = access == fmOpenRead || access == fmOpenReadWrite;
  can_write_ = access == fmOpenWrite || access == fmOpenReadWrite;
  const DWORD desired = (can_read_ ? GENERIC_READ : 0) | (can_write_ ? GENERIC_WRITE : 0);
  const size_t share_index = (mode & 0xF0) >> 4;
  // A digit past the table, such as 5 from 0x50, shares nothing.
  const DWORD share = share_index < std::size(kShareModes) ? kShareModes[share_index] : 0;

  HANDLE handle = CreateFileW(WidePath(file_name).c_str(), desired, share, nullptr,
                              create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Fetched before the text is built, as later system calls may replace the thread's last error.
    const int32_t code = LastSystemError();
    const std::string reason = SystemErrorText(code);
    const TFileFailure failure = FileFailureOfSystemError(code);
    if (create)
      throw TFileErrorWithCause<EFCreateError>("Cannot create file \"" + file_name + "\". " + reason, failure);
    throw TFileErrorWithCause<EFOpenError>("Cannot open file \"" + file_name + "\". " + reason, failure);
  }
  handle_ = reinterpret_cast<intptr_t>(handle);
}

TFileStream::~TFileStream() {
  if (handle_ != -1)
    CloseHandle(AsHandle(handle_));
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || !can_read_)
    return 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    // ReadFile counts in 32 bits, so a chunk is at most 1 GiB; a count of 3 GiB takes three full
    // reads.
    const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(count - done, 1 << 30));
    DWORD got = 0;
    // Success with no bytes is the end of the file.
    if (!ReadFile(AsHandle(handle_), bytes + done, chunk, &got, nullptr) || got == 0)
      break;
    done += got;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || !can_write_)
    return 0;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(count - done, 1 << 30));
    DWORD put = 0;
    // Bytes of a chunk whose call failed are not added to the result.
    if (!WriteFile(AsHandle(handle_), bytes + done, chunk, &put, nullptr) || put == 0)
      break;
    done += put;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const DWORD method = origin == soBeginning ? FILE_BEGIN : origin == soCurrent ? FILE_CURRENT : FILE_END;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(AsHandle(handle_), distance, &position, method))
    return -1;
  return position.QuadPart;
}

void TFileStream::SetSize(int64_t size) {
  // SetEndOfFile cuts or extends at the file pointer, so the seek must come first; it also leaves
  // the position at the new end.
  if (size < 0 || Seek(size, soBeginning) != size || !SetEndOfFile(AsHandle(handle_)))
    throw EStreamError("Cannot change the size of \"" + file_name_ + "\". " +
                       SystemErrorText(size < 0 ? ERROR_INVALID_PARAMETER : LastSystemError()));
}

void TFileStream::FlushToDisk() {
  // FlushFileBuffers needs write access, so a stream opened with fmOpenRead raises here.
  if (!FlushFileBuffers(AsHandle(handle_)))
    throw EWriteError();
}
