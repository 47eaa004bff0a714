/*
 * Keeps one reference-counted stack object for the whole process and supplies the parts of the
 * stack that need no system call. The first holder creates the instance from the chosen class,
 * later holders share it, and the last release destroys it, so a caller needs a holder before it
 * uses the stack. Failed socket results are turned into exceptions through one table of Winsock
 * numbers. Byte-order conversion feeds the IPv6 word arrays, while the checksum code works on
 * machine-order words. Address texts reach the stack only when a name has to be looked up.
 */
#include "net/stack.h"

#include <bit>
#include <cstring>
#include <mutex>

#include "net/critical_section.h"
#include "net/exceptions.h"
#include "net/socket_list.h"
#include "net/text_routines.h"
#include "platform/rtl/text.h"

namespace {

// The first holder fills the instance and the last one moves it out, both under the lock together
// with the count.
struct StackState {
  TNsCriticalSection lock;
  const TClass* stack_class = PlatformStackClass();
  std::unique_ptr<TNsStack> instance;
  int32_t usage_count = 0;
};

// Built on first use, so that it exists before any static holder asks, and
// never destroyed, so that a holder freed while the program's statics are
// torn down still finds it.
StackState& State() {
  static StackState& state = *new StackState;
  return state;
}

struct SocketErrorText {
  int32_t number;
  const char* text;
};

constexpr SocketErrorText kSocketErrorTexts[] = {
    {10004, "Interrupted system call."},
    {10009, "Bad file number."},
    {10013, "Access denied."},
    {10014, "Buffer fault."},
    {10022, "Invalid argument."},
    {10024, "Too many open files."},
    {10035, "Operation would block."},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10038, "Socket operation on non-socket."},
    {10039, "Destination address required."},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Bad protocol option."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported on socket."},
    {10046, "Protocol family not supported."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Net dropped connection or reset."},
    {10053, "Software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10058, "Cannot send or receive after socket is closed."},
    {10059, "Too many references, cannot splice."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10062, "Too many levels of symbolic links."},
    {10063, "File name too long."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {10066, "Directory not empty"},
};

uint16_t ByteSwap(uint16_t value) { return __builtin_bswap16(value); }
uint32_t ByteSwap(uint32_t value) { return __builtin_bswap32(value); }
uint64_t ByteSwap(uint64_t value) { return __builtin_bswap64(value); }

// Swapping is its own inverse, so one function serves both directions. On a little-endian machine
// port 1080 (0x0438) becomes 0x3804, whose bytes lie in memory as 04 38; a big-endian machine
// keeps the value.
template <class T>
T SwapIfLittleEndian(T value) {
  if constexpr (std::endian::native == std::endian::little)
    return ByteSwap(value);
  return value;
}

}  // namespace

// ---- Process-wide stack -----------------------------------------------------------

void AcquireStack() {
  StackState& state = State();
  std::lock_guard<TNsCriticalSection> guard(state.lock);
  if (state.usage_count == 0) {
    if (state.stack_class == nullptr)
      throw ENsException("Stack Class is undefined.");
    // With no holders the instance must be gone; one still present means the count and the
    // instance disagree, and replacing it would destroy a stack that may be in use.
    if (state.instance)
      throw ENsException("Stack already created.");
    // Nothing is counted until the instance exists, so a failed creation
    // leaves the count as it was and the next holder tries again.
    state.instance = CreateUnowned<TNsStack>(state.stack_class);
  }
  ++state.usage_count;
}

void ReleaseStack() {
  StackState& state = State();
  // Declared outside the locked block, so the stack's destructor runs after the lock has been
  // released.
  std::unique_ptr<TNsStack> last;
  {
    std::lock_guard<TNsCriticalSection> guard(state.lock);
    // A release without a matching acquire is ignored, which keeps the count from going negative.
    if (state.usage_count == 0)
      return;
    if (--state.usage_count == 0)
      last = std::move(state.instance);
  }
}

// The pointer is borrowed and adds no holder; it stays valid only while some holder exists.
TNsStack* GStack() { return State().instance.get(); }

TNsStack& RequireStack() {
  TNsStack* stack = GStack();
  if (stack == nullptr)
    throw ENsException("Stack Class is undefined.");
  return *stack;
}

int32_t StackUsageCount() {
  StackState& state = State();
  std::lock_guard<TNsCriticalSection> guard(state.lock);
  return state.usage_count;
}

// Takes effect at the next creation. An instance that already exists keeps its class until the
// last holder releases it.
void SetStackClass(const TClass* stack_class) {
  StackState& state = State();
  std::lock_guard<TNsCriticalSection> guard(state.lock);
  state.stack_class = stack_class;
}

const TClass* StackClass() { return State().stack_class; }

// ---- Errors -----------------------------------------------------------------------------

std::string TNsStack::TranslateSocketError(int32_t error) {
  const char* text = "";
  for (const SocketErrorText& entry : kSocketErrorTexts) {
    if (entry.number == error) {
      text = entry.text;
      break;
    }
  }
  return FormatEnglish("Socket Error # %d\r\n%s", {error, text});
}

void TNsStack::RaiseSocketError(int32_t error) {
  std::string message = TranslateSocketError(error);
  if (error == kWsaENotSock)
    throw ENsNotASocket(error, std::move(message));
  throw ENsSocketError(error, std::move(message));
}

int32_t TNsStack::CheckSocketResult(int32_t result) {
  if (result == kNsSocketError)
    RaiseLastSocketError();
  return result;
}

int32_t TNsStack::CheckSocketResultIgnoring(int32_t result, std::initializer_list<int32_t> ignored) {
  if (result != kNsSocketError)
    return result;
  // Read once, straight after the failure, so the number compared and the number raised are the
  // same. An ignored error comes back as its positive number, for example 10035, not as -1; an
  // empty list makes every failure raise.
  const int32_t error = GetLastSocketError();
  for (int32_t number : ignored) {
    if (number == error)
      return error;
  }
  RaiseSocketError(error);
}

// ---- Byte order and checksums ----------------------------------------------------------

uint16_t TNsStack::HostToNetwork16(uint16_t value) { return SwapIfLittleEndian(value); }
uint32_t TNsStack::HostToNetwork32(uint32_t value) { return SwapIfLittleEndian(value); }
uint64_t TNsStack::HostToNetwork64(uint64_t value) { return SwapIfLittleEndian(value); }
uint16_t TNsStack::NetworkToHost16(uint16_t value) { return SwapIfLittleEndian(value); }
uint32_t TNsStack::NetworkToHost32(uint32_t value) { return SwapIfLittleEndian(value); }
uint64_t TNsStack::NetworkToHost64(uint64_t value) { return SwapIfLittleEndian(value); }

// Swaps the bytes inside each word and keeps the order of the words: on a little-endian machine
// 0x2001 becomes 0x0120 at the same index.
TNsIPv6Words TNsStack::HostToNetworkIPv6(const TNsIPv6Words& words) {
  TNsIPv6Words result{};
  for (size_t i = 0; i < words.size(); ++i)
    result[i] = HostToNetwork16(words[i]);
  return result;
}

TNsIPv6Words TNsStack::NetworkToHostIPv6(const TNsIPv6Words& words) {
  TNsIPv6Words result{};
  for (size_t i = 0; i < words.size(); ++i)
    result[i] = NetworkToHost16(words[i]);
  return result;
}

uint16_t TNsStack::InternetChecksum(const TNsBytes& bytes) {
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    uint16_t word;
    std::memcpy(&word, bytes.data() + i, 2);
    sum += word;
  }
  if (i < bytes.size())
    sum += bytes[i];
  // Folds the carries back into the low 16 bits. The first fold can itself carry, hence the
  // second: 0x1FFFF gives 0x10000, then 0x10001, and the complement of its low half is 0xFFFE.
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum += sum >> 16;
  return static_cast<uint16_t>(~sum & 0xFFFF);
}

std::optional<int64_t> TNsStack::TransmitWholeFile(TNsStackSocketHandle /*socket*/, const std::string& /*file_name*/) {
  return std::nullopt;
}

void TNsStack::StoreChecksum(TNsStackSocketHandle socket, TNsBytes& bytes, int32_t offset, const std::string& address,
                             uint16_t port, TNsIPVersion version) {
  // The negative test must come first: -1 cast to size_t is the largest value, and adding 2 wraps
  // it to 1, which would pass. In an 8-byte message the last valid offset is 6.
  if (offset < 0 || static_cast<size_t>(offset) + 2 > bytes.size())
    throw ENsException("Checksum offset outside the message");
  if (version == Id_IPv4) {
    // The sum includes the two bytes at the offset, so the caller must have zeroed them
    // beforehand.
    const uint16_t checksum = InternetChecksum(bytes);
    std::memcpy(bytes.data() + offset, &checksum, 2);
    return;
  }
  if (version != Id_IPv6)
    throw ENsIPVersionUnsupported();
  // The checksum field of an ICMPv6 header; an offset elsewhere keeps it.
  constexpr size_t kIcmpV6ChecksumField = 2;
  // The first check covers only the caller's offset: offset 0 in a 2-byte message passes it, yet
  // bytes 2 and 3 are cleared below.
  if (bytes.size() < kIcmpV6ChecksumField + 2)
    throw ENsException("Checksum offset outside the message");
  constexpr uint8_t kNextHeaderIcmpV6 = 58;
  // Both addresses are worked out before the message is touched, so a failure here leaves it
  // unchanged.
  const TNsBytes source = TextToAddress(RoutingSourceAddress(socket, address, port, Id_IPv6), Id_IPv6);
  const TNsBytes destination = TextToAddress(address, Id_IPv6);
  bytes[kIcmpV6ChecksumField] = 0;
  bytes[kIcmpV6ChecksumField + 1] = 0;
  const auto length = static_cast<uint32_t>(bytes.size());
  TNsBytes pseudo = source;
  pseudo.insert(pseudo.end(), destination.begin(), destination.end());
  // The length counts the message without the pseudo-header, most significant byte first: 64 is
  // appended as 0, 0, 0, 64.
  for (int shift = 24; shift >= 0; shift -= 8)
    pseudo.push_back(static_cast<uint8_t>(length >> shift));
  pseudo.insert(pseudo.end(), {0, 0, 0, kNextHeaderIcmpV6});
  pseudo.insert(pseudo.end(), bytes.begin(), bytes.end());
  const uint16_t checksum = InternetChecksum(pseudo);
  // Stored without a swap, because the sum was taken over words in machine order and so already
  // has the matching byte order.
  std::memcpy(bytes.data() + offset, &checksum, 2);
}

// ---- Address texts ------------------------------------------------------------------------

std::string ResolveAddressText(const std::string& host, TNsIPVersion version) {
  switch (version) {
    case Id_IPv6: {
      std::string canonical = CanonicalIPv6(host);
      // An empty canonical form means the text is no IPv6 address and is treated as a name. The
      // stack is required only on that path, so address literals resolve without a holder.
      return canonical.empty() ? RequireStack().LookupHostAddress(host, Id_IPv6) : canonical;
    }
    case Id_IPv4:
      if (SameText(host, "LOCALHOST"))
        return "127.0.0.1";
      if (IsIPv4Text(host))
        return host;
      return RequireStack().LookupHostAddress(host, Id_IPv4);
  }
  throw ENsIPVersionUnsupported();
}

bool TNsSocketList::SelectLists(TNsSocketList* read, TNsSocketList* write, TNsSocketList* error, int32_t timeout) {
  return RequireStack().SelectLists(read, write, error, timeout);
}
