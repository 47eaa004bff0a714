#pragma once
// TMemoryViewStream: a read-only stream over bytes that another object owns,
// so that a block inside a stream already in memory (a binary property of a
// stored form) is read where it lies instead of being copied first. The
// bytes must outlive the view and stay unchanged while it is read.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/rtl/stream.h"

class TMemoryViewStream : public TStream {
 public:
  static constexpr TClass kClass{"TMemoryViewStream", &TStream::kClass};
  const TClass* ClassType() const override { return &kClass; }

  explicit TMemoryViewStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  int64_t Read(void* buffer, int64_t count) override;
  // Nothing is written: WriteBuffer raises EWriteError.
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }

  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  std::span<const uint8_t> bytes_;
  int64_t position_ = 0;
};

// Reading and seeking over a block of memory, as every stream over one does
// (this view and TMemoryStream): a position may lie before the start or
// past the end, where nothing is read.
int64_t ReadFromBlock(std::span<const uint8_t> block, int64_t& position, void* buffer, int64_t count);
int64_t SeekInBlock(int64_t& position, int64_t offset, TSeekOrigin origin, int64_t size);

// The bytes of `stream` from its position to its end, where they lie, when
// the stream holds them in memory (a memory stream or a view); nothing for
// other streams, which have to be read. Valid until the stream changes.
std::optional<std::span<const uint8_t>> BytesInPlace(TStream& stream);
