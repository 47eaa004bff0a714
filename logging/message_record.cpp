/*
 * Lays a message out as one contiguous block of bytes. LogWireBuildRecord first has the sizes
 * computed, then allocates a zeroed block of that size and has it filled. The zeros matter: the
 * fill writes no terminators or padding itself. Lengths are worked out in one place and passed
 * along, so header, text and details agree.
 */
#include "logging/message_record.h"

#include <cstring>
#include <limits>

#include "platform/rtl/exceptions.h"

namespace {

// Shifting makes the byte order independent of the machine: 1000 is stored as E8 03 00 00.
void PutUInt32(std::span<uint8_t> record, uint32_t offset, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i)
    record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Does no bounds check, so callers must have limited the length. Empty input is skipped because
// its data pointer may be null, which memcpy does not allow.
void PutBytes(std::span<uint8_t> record, uint32_t offset, std::string_view bytes) {
  if (!bytes.empty())
    std::memcpy(record.data() + offset, bytes.data(), bytes.size());
}

// The zero that ends the field is already there: the block is zero-filled.
void PutField(std::span<uint8_t> record, uint32_t offset, std::string_view text, size_t max_bytes) {
  PutBytes(record, offset, LogWireFieldText(text, max_bytes));
}

bool EndsInLineBreak(std::string_view text) { return text.size() > 1 && text.ends_with("\r\n"); }

bool IsContinuationByte(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

}  // namespace

// text[cut] is the first byte left out; if it is a continuation byte, the cut would split a
// character and moves back. For "a" followed by the two-byte C3 A9 and a limit of 2, cut goes from
// 2 to 1 and only "a" remains.
std::string_view LogWireFieldText(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes)
    return text;
  // A UTF-8 character has at most three continuation bytes; a longer run
  // is not UTF-8, and is then cut where the limit falls.
  size_t cut = max_bytes;
  for (int step = 0; step < 3 && cut > 0 && IsContinuationByte(text[cut]); ++step)
    --cut;
  if (IsContinuationByte(text[cut]))
    cut = max_bytes;
  return text.substr(0, cut);
}

TLogWireRecordSize LogWireGetRecordSize(const TLogWireMessage& message) {
  // "done" with a final CR LF has 6 bytes but counts as 4, giving a record of 250 bytes without
  // details.
  const size_t text_length = message.Text.size() - (EndsInLineBreak(message.Text) ? 2 : 0);
  const size_t details_length = message.Details.size();
  constexpr size_t kLimit = std::numeric_limits<uint32_t>::max() - LogWireRecord::kFixedSize;
  // The first test guarantees that the subtraction in the second cannot wrap, and no sum is formed
  // that could overflow.
  if (text_length > kLimit || details_length > kLimit - text_length)
    throw EInvalidArgument("The log message is too large to send");
  TLogWireRecordSize size;
  size.TextLength = static_cast<uint32_t>(text_length);
  size.DetailsLength = static_cast<uint32_t>(details_length);
  size.Size = LogWireRecord::kFixedSize + size.TextLength + size.DetailsLength;
  return size;
}

void LogWireFillRecord(const TLogWireMessage& message, const TLogWireRecordSize& size, std::span<uint8_t> record) {
  using namespace LogWireRecord;
  // The text may be longer than its counted length because of a dropped CR LF, whereas the details
  // must match exactly.
  if (record.size() != size.Size || size.TextLength > message.Text.size() ||
      size.DetailsLength != message.Details.size())
    throw EInvalidArgument("The log record does not fit its message");
  PutUInt32(record, kMsgType, message.MsgType);
  PutUInt32(record, kTime, message.Time);
  PutUInt32(record, kDate, message.Date);
  // A negative bias keeps its two's complement bits: -60 is stored as C4 FF FF FF.
  PutUInt32(record, kTimeZoneBias, static_cast<uint32_t>(message.TimeZoneBias));
  PutUInt32(record, kTextLength, size.TextLength);
  PutUInt32(record, kDetailsLength, size.DetailsLength);
  PutUInt32(record, kProcessId, message.ProcessId);
  PutField(record, kThreadName, message.ThreadName, kMaxThreadName);
  PutField(record, kDispatchId, message.DispatchId, kMaxDispatchId);
  PutField(record, kComputerName, message.ComputerName, kMaxComputerName);
  PutField(record, kAppName, message.AppName, kMaxAppName);
  PutField(record, kCategory, message.Category, kMaxCategory);
  PutUInt32(record, kCategoryColor, message.CategoryColor);
  PutUInt32(record, kCategoryFontColor, message.CategoryFontColor);
  PutField(record, kTypeName, message.TypeName, kMaxTypeName);
  // The length field and the bytes always agree: a zero byte inside the
  // text is carried like any other byte, so the details start at 243 + T.
  PutBytes(record, kText, std::string_view(message.Text).substr(0, size.TextLength));
  // With 4 bytes of text and 3 of details, the details fill offsets 247 to 249 and the three
  // closing zeros 250 to 252.
  PutBytes(record, kText + size.TextLength, message.Details);
}

std::vector<uint8_t> LogWireBuildRecord(const TLogWireMessage& message) {
  const TLogWireRecordSize size = LogWireGetRecordSize(message);
  std::vector<uint8_t> record(size.Size, 0);
  LogWireFillRecord(message, size, record);
  return record;
}
