/*
 * Moves text and bitmaps between the program and the Windows clipboard in nested sessions. The
 * operations that read or write data bracket themselves with Open and Close, so they work alone or
 * inside a session of the caller's. Data going out passes through PutGlobal into SetAsHandle,
 * which empties the clipboard once per session and remembers that in emptied_. Bitmaps travel as
 * packed DIBs: the BMP file header is cut off on the way out and rebuilt on the way in. The shared
 * clipboard object is held by a function-local static and created on first request.
 */
#include "platform/toolkit/clipboard.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/rtl/memory_stream.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/system_error.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/picture.h"

const uint32_t CF_PICTURE = RegisterClipboardFormatW(L"Toolkit Picture");

namespace {

// Another program may hold the clipboard for a moment; a few short waits
// ride that out without risking a hang.
constexpr int kOpenAttempts = 10;
// With ten attempts, an Open that fails has slept for about 10 * 20 = 200 ms before it raises.
constexpr DWORD kOpenRetryMilliseconds = 20;

// Locks a global memory block for the scope.
class LockedGlobal {
 public:
  // A null block, or one that cannot be locked, leaves data_ null; size() is then 0 and the
  // destructor unlocks nothing.
  explicit LockedGlobal(HANDLE block) : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
  ~LockedGlobal() {
    if (data_ != nullptr)
      GlobalUnlock(block_);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  void* data() const { return data_; }
  // The system may round an allocation up, so this is an upper bound on the data and not its exact
  // length.
  size_t size() const { return data_ ? GlobalSize(block_) : 0; }

 private:
  HANDLE block_;
  void* data_;
};

// Colour-table entries that follow a DIB header.
size_t PaletteEntries(const BITMAPINFOHEADER& header) {
  if (header.biBitCount > 8)
    return 0;
  // A zero biClrUsed means a full table: 4 bits per pixel give 1 << 4 = 16 entries.
  return header.biClrUsed != 0 ? header.biClrUsed : size_t{1} << header.biBitCount;
}

// Where the pixels of a packed DIB begin, counted from its header.
size_t PixelOffset(const BITMAPINFOHEADER& header) {
  size_t offset = header.biSize;
  // Only the plain 40-byte header has its three colour masks behind it; the larger header versions
  // count them in biSize. A 16-bit DIB with masks therefore has its pixels at 40 + 12 = 52, and an
  // 8-bit one with a full table at 40 + 256 * 4 = 1064.
  if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER))
    offset += 3 * sizeof(DWORD);
  return offset + PaletteEntries(header) * sizeof(RGBQUAD);
}

// Returns the owning pointer by reference, so that SetClipboard can exchange the object in place.
std::unique_ptr<TClipboard>& ClipboardInstance() {
  static std::unique_ptr<TClipboard> instance;
  return instance;
}

}  // namespace

TClipboard::TClipboard() = default;

TClipboard::~TClipboard() {
  // One call is enough whatever the count, because only the outermost Open opened the system
  // clipboard.
  if (open_count_ > 0)
    CloseClipboard();
  if (owner_window_ != nullptr)
    DestroyWindow(owner_window_);
}

HWND TClipboard::OwnerWindow() {
  // Data set by a clipboard opened without a window would be dropped at
  // once, so the clipboard gets a message-only window of its own.
  if (owner_window_ == nullptr)
    owner_window_ =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  return owner_window_;
}

// The count rises only after success, so an Open that raised must not be paired with a Close.
void TClipboard::Open() {
  if (open_count_ == 0) {
    const HWND owner = OwnerWindow();
    bool opened = false;
    int32_t error = 0;
    for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt) {
      opened = OpenClipboard(owner) != FALSE;
      if (!opened) {
        // The error is fetched before Sleep, which could overwrite it.
        error = LastSystemError();
        Sleep(kOpenRetryMilliseconds);
      }
    }
    if (!opened)
      throw EClipboardException("Cannot open clipboard: " + SystemErrorText(error));
    // Only the outermost Open starts a new session; a nested one must keep the flag, or the next
    // data would wipe what the session has already put there.
    emptied_ = false;
  }
  ++open_count_;
}

void TClipboard::Close() {
  if (open_count_ == 0)
    return;
  if (--open_count_ == 0)
    CloseClipboard();
}

void TClipboard::Clear() {
  Open();
  EmptyClipboard();
  // Data set later in the same outer session then goes in without emptying the clipboard a second
  // time.
  emptied_ = true;
  Close();
}

bool TClipboard::HasText() const { return HasFormat(CF_UNICODETEXT) || HasFormat(CF_TEXT); }

bool TClipboard::HasFormat(uint32_t format) const {
  // These queries work without opening the clipboard, so HasFormat never waits for another
  // program.
  if (format == CF_PICTURE)
    return IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP) ||
           IsClipboardFormatAvailable(CF_DIBV5);
  return IsClipboardFormatAvailable(format) != FALSE;
}

int32_t TClipboard::FormatCount() const { return CountClipboardFormats(); }

// Walks the system's list from its start, since each call needs the previous format to find the
// next: index 2 takes three calls, beginning with 0. A result of 0 means the list ended before the
// index was reached.
uint32_t TClipboard::Formats(int32_t index) {
  if (index < 0)
    throw EListError::IndexOutOfBounds(index);
  Open();
  uint32_t format = 0;
  for (int32_t i = 0; i <= index; ++i) {
    format = EnumClipboardFormats(format);
    if (format == 0)
      break;
  }
  // Closes before the check below can raise, so that no session is left open.
  Close();
  if (format == 0)
    throw EListError::IndexOutOfBounds(index);
  return format;
}

// Copies the data into a movable block, the kind SetClipboardData asks for, and passes its
// ownership on.
void TClipboard::PutGlobal(uint32_t format, const void* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr)
    throw EClipboardException("Out of system resources");
  {
    // The inner scope ends the lock before the hand-over, since the clipboard expects an unlocked
    // block.
    LockedGlobal lock(block);
    std::memcpy(lock.data(), data, size);
  }
  // The clipboard owns the block once it took it.
  TScopeFail free_block([block] { GlobalFree(block); });
  SetAsHandle(format, block);
}

void TClipboard::SetAsHandle(uint32_t format, HANDLE data) {
  Open();
  // The first data of a session replaces whatever the clipboard held;
  // later data of the same session is offered beside it.
  if (!emptied_) {
    EmptyClipboard();
    emptied_ = true;
  }
  const bool taken = SetClipboardData(format, data) != nullptr;
  // Read before Close, whose own system call could replace the error code.
  const int32_t error = LastSystemError();
  Close();
  if (!taken)
    throw EClipboardException("Cannot set clipboard data: " + SystemErrorText(error));
}

// The handle is the system's and may go away once the clipboard is closed and changed, so a caller
// that reads the data keeps its own session open around this call and the reading.
HANDLE TClipboard::GetAsHandle(uint32_t format) {
  Open();
  HANDLE data = GetClipboardData(format);
  Close();
  return data;
}

std::u16string TClipboard::AsWideText() {
  Open();
  std::u16string text;
  // The system converts text that another program put there in 8 bits.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    LockedGlobal lock(data);
    const auto* units = static_cast<const char16_t*>(lock.data());
    const size_t capacity = lock.size() / sizeof(char16_t);
    size_t length = 0;
    // The scan stops at the block's end as well, because the terminator may be missing. "Hi" in a
    // 16-byte block has a capacity of 8 units and gives a length of 2.
    while (units != nullptr && length < capacity && units[length] != u'\0')
      ++length;
    if (units != nullptr)
      text.assign(units, length);
  }
  Close();
  return text;
}

std::string TClipboard::AsText() { return Utf16ToUtf8(AsWideText()); }

void TClipboard::SetAsWideText(std::u16string_view text) {
  // A view need not end in a null character, which the format requires; the copy supplies one, so
  // "Hi" goes out as 3 units or 6 bytes.
  std::u16string terminated(text);
  PutGlobal(CF_UNICODETEXT, terminated.c_str(), (terminated.size() + 1) * sizeof(char16_t));
}

void TClipboard::SetAsText(std::string_view text) { SetAsWideText(Utf8ToUtf16(text)); }

void TClipboard::PutBitmap(const TBitmap& bitmap) {
  // The BMP form of the bitmap without its file header is a packed DIB.
  TMemoryStream stream;
  const_cast<TBitmap&>(bitmap).SaveToStream(stream);
  constexpr size_t kFileHeader = sizeof(BITMAPFILEHEADER);
  if (stream.Size() <= static_cast<int64_t>(kFileHeader))
    throw EClipboardException("Cannot put an empty bitmap on the clipboard");
  PutGlobal(CF_DIB, stream.Memory() + kFileHeader, static_cast<size_t>(stream.Size()) - kFileHeader);
}

void TClipboard::Assign(const TPersistent* source) {
  // A picture is replaced by its graphic first, so one bitmap test serves both; a graphic of
  // another kind goes on to the base class.
  if (const auto* picture = dynamic_cast<const TPicture*>(source))
    source = picture->Graphic();
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
    PutBitmap(*bitmap);
    return;
  }
  TPersistent::Assign(source);
}

// Copies the DIB into a BMP image in memory during the session and parses it only after Close, so
// a failure while loading leaves the clipboard closed.
void TClipboard::ReadBitmap(TBitmap& bitmap) {
  Open();
  // CF_DIB is there whenever any bitmap form is: the system converts.
  std::vector<uint8_t> file;
  if (HANDLE data = GetClipboardData(CF_DIB)) {
    LockedGlobal lock(data);
    const size_t size = lock.size();
    if (lock.data() != nullptr && size >= sizeof(BITMAPINFOHEADER)) {
      BITMAPINFOHEADER header;
      std::memcpy(&header, lock.data(), sizeof(header));
      BITMAPFILEHEADER file_header{};
      file_header.bfType = kBitmapFileMagic;
      file_header.bfSize = static_cast<DWORD>(sizeof(file_header) + size);
      // For a 24-bit DIB with a plain header this is 14 + 40 = 54.
      file_header.bfOffBits = static_cast<DWORD>(sizeof(file_header) + PixelOffset(header));
      file.resize(sizeof(file_header) + size);
      std::memcpy(file.data(), &file_header, sizeof(file_header));
      std::memcpy(file.data() + sizeof(file_header), lock.data(), size);
    }
  }
  Close();
  if (file.empty())
    throw EClipboardException("Clipboard does not support bitmaps");
  TMemoryStream stream;
  stream.Write(file.data(), static_cast<int64_t>(file.size()));
  // Writing left the position at the end, where loading would find nothing.
  stream.SetPosition(0);
  bitmap.LoadFromStream(stream);
}

void TClipboard::AssignTo(TPersistent& destination) const {
  // Reading opens the system clipboard, which the object's state tracks.
  if (auto* bitmap = dynamic_cast<TBitmap*>(&destination)) {
    const_cast<TClipboard*>(this)->ReadBitmap(*bitmap);
    return;
  }
  if (auto* picture = dynamic_cast<TPicture*>(&destination)) {
    TBitmap bitmap;
    const_cast<TClipboard*>(this)->ReadBitmap(bitmap);
    picture->SetGraphic(&bitmap);
    return;
  }
  TPersistent::AssignTo(destination);
}

TClipboard* Clipboard() {
  auto& instance = ClipboardInstance();
  if (!instance)
    instance = std::make_unique<TClipboard>();
  return instance.get();
}

TClipboard* SetClipboard(TClipboard* clipboard) {
  auto& instance = ClipboardInstance();
  // Released before the reset, which would otherwise delete the object that is being returned.
  TClipboard* old = instance.release();
  instance.reset(clipboard);
  return old;
}
