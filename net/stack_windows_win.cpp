// TNsStackWindows: the socket stack over Winsock 2, whose functions are
// bound by name at run time (winsock_binding_win.h), and
// TNsSocketListWindows over Winsock socket sets.
#include "net/winsock_binding_win.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/bsd_socket_common.h"
#include "net/io_handler_socket.h"
#include "net/socket_list.h"
#include "net/stack_bsd.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"

namespace {

// Turns true once both loads in the TNsStackWindows constructor have succeeded; the module's
// destructor reads it to know whether there is anything to release.
std::atomic<bool> g_winsock_initialised{false};

SOCKET NativeSocket(TNsStackSocketHandle socket) { return static_cast<SOCKET>(socket); }
// Winsock's failure value is mapped to the portable one, so callers can test against
// kNsInvalidSocket without knowing INVALID_SOCKET.
TNsStackSocketHandle PortableSocket(SOCKET socket) {
  return socket == INVALID_SOCKET ? kNsInvalidSocket : static_cast<TNsStackSocketHandle>(socket);
}

// A select time-out: any negative value waits without limit.
timeval* TimeValueOf(int32_t timeout, timeval& value) {
  // A null pointer is how select is told to wait without limit. A time-out of 0 gives a zero
  // timeval instead, which makes select poll and return at once.
  if (timeout < 0)
    return nullptr;
  // Milliseconds are split into seconds and microseconds: 2500 gives tv_sec 2 and tv_usec 500 *
  // 1000 = 500000.
  value.tv_sec = timeout / 1000;
  value.tv_usec = (timeout % 1000) * 1000;
  // The result points into the caller's variable, which must therefore live until select has
  // returned.
  return &value;
}

// A list of sockets kept directly in a Winsock fd_set, which is a count and an array of handles
// rather than a bit mask. Places 0 to fd_count - 1 are in use, in no promised order. The public
// methods that touch the set hold lock_, except Set(), whose caller must lock the list itself.
class TNsSocketListWindows final : public TNsSocketList {
 public:
  static constexpr TClass kClass{"TNsSocketListWindows", &TNsSocketList::kClass,
                                 &ConstructInstance<TNsSocketListWindows>};
  const TClass* ClassType() const override { return &kClass; }

  // The count alone makes the set empty; array places at or past it hold no meaning and are not
  // read.
  TNsSocketListWindows() { set_.fd_count = 0; }

  TNsStackSocketHandle SocketAt(int32_t index) override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // The count is cast to signed so that a negative index is compared as such. With three sockets
    // the valid indexes are 0 to 2.
    if (index < 0 || index >= static_cast<int32_t>(set_.fd_count))
      throw ENsStackSetSizeExceeded();
    return PortableSocket(set_.fd_array[index]);
  }

  void Add(TNsStackSocketHandle socket) override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // The test comes before the write, so a full list throws and stays as it was.
    if (set_.fd_count >= static_cast<u_int>(kMaximumSockets))
      throw ENsStackSetSizeExceeded();
    // No search is made for an equal entry: a socket added twice takes two places, and one Remove
    // frees one of them.
    set_.fd_array[set_.fd_count++] = NativeSocket(socket);
  }

  std::unique_ptr<TNsSocketList> Duplicate() override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto copy = std::make_unique<TNsSocketListWindows>();
    // The whole set is copied by value, so the two lists are independent afterwards. The new list
    // needs no lock, as no other thread can know it yet.
    copy->set_ = set_;
    return copy;
  }

  int32_t Count() override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return static_cast<int32_t>(set_.fd_count);
  }

  void Remove(TNsStackSocketHandle socket) override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (u_int i = 0; i < set_.fd_count; ++i) {
      if (set_.fd_array[i] == NativeSocket(socket)) {
        // The last entry fills the gap, so removal needs no shifting but changes the order: taking
        // B out of A, B, C, D leaves A, D, C. A loop that removes while walking up by index would
        // pass over the moved entry. A socket that is not in the list is ignored.
        set_.fd_array[i] = set_.fd_array[set_.fd_count - 1];
        set_.fd_array[set_.fd_count - 1] = 0;
        --set_.fd_count;
        return;
      }
    }
  }

  void Clear() override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // This empties the list without closing the sockets in it.
    set_.fd_count = 0;
  }

  bool Contains(TNsStackSocketHandle socket) override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // WSAFDIsSet searches the set for the handle; it does not ask about the socket's state.
    return ws::WSAFDIsSet(NativeSocket(socket), &set_) != 0;
  }

  bool SelectReadable(int32_t timeout) override {
    // Select overwrites the set it is given, so it works on a copy and the list keeps its sockets.
    // The lock is released before the wait, so other threads can change the list meanwhile; the
    // running call does not see those changes.
    fd_set readable = Copy();
    return Select(readable, timeout);
  }

  bool SelectReadableInto(std::unique_ptr<TNsSocketList>& result, int32_t timeout) override {
    fd_set readable = Copy();
    // On a time-out the caller's result is left untouched; it is replaced once at least one socket
    // is ready.
    if (!Select(readable, timeout))
      return false;
    auto list = std::make_unique<TNsSocketListWindows>();
    // Select has cut the copy down to the ready sockets, so it becomes the new list's content as
    // it stands.
    list->set_ = readable;
    result = std::move(list);
    return true;
  }

 private:
  fd_set Copy() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return set_;
  }

 public:
  // The list's set, for a select over several lists.
  fd_set* Set() { return &set_; }

 private:
  static bool Select(fd_set& readable, int32_t timeout) {
    timeval value{};
    // Winsock ignores the first argument. It rejects a set without sockets, so selecting on an
    // empty list ends in the error branch rather than in a wait.
    const int result = ws::select(0, &readable, nullptr, nullptr, TimeValueOf(timeout, value));
    if (result == SOCKET_ERROR)
      RequireStack().RaiseLastSocketError();
    // A result of 0 means the time ran out; a positive one is the number of ready sockets.
    return result > 0;
  }

  fd_set set_;
};

using GetFileSizeExFunction = BOOL(WINAPI*)(HANDLE, PLARGE_INTEGER);

// Sends a whole file with the system's TransmitFile; the size sent, 0 on
// any failure.
int64_t SendFileThroughSystem(TNsStackSocketHandle socket, const std::string& file_name) {
  // The wide form of the name is needed for CreateFileW, so names outside the system's code page
  // can be opened too.
  const std::u16string wide_name = Utf8ToUtf16(file_name);
  // Sharing for reading alone keeps others from opening the file for writing while it is held, so
  // the size read after the transfer still matches what was sent.
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(wide_name.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return 0;
  int64_t size = 0;
  try {
    // A byte count of 0 asks for the whole file. TransmitFile reports success or failure but no
    // size, which is why the size is asked for afterwards.
    if (ws::TransmitFile(NativeSocket(socket), file, 0, 0, nullptr, nullptr, 0)) {
      // The function is looked up by name on first use and the pointer kept; if Kernel32 lacks it,
      // the older GetFileSize answers below.
      static const auto get_file_size_ex =
          std::bit_cast<GetFileSizeExFunction>(GetProcAddress(GetModuleHandleA("Kernel32.dll"), "GetFileSizeEx"));
      LARGE_INTEGER large{};
      if (get_file_size_ex != nullptr && get_file_size_ex(file, &large)) {
        size = large.QuadPart;
      } else {
        DWORD high = 0;
        const DWORD low = GetFileSize(file, &high);
        // The high half is widened before the shift, since shifting a 32-bit DWORD by 32 is
        // undefined. High 1 and low 5 give 4294967301.
        size = static_cast<int64_t>(high) << 32 | low;
      }
    }
  } catch (const Exception&) {
    // An exception is turned into the failure value here, so control still reaches CloseHandle.
    size = 0;
  }
  CloseHandle(file);
  return size;
}

// The control messages that carry a datagram's details. The hop limit of
// an IPv4 datagram comes as IP_HOPLIMIT, or as IP_TTL from systems that
// name it so; winsock.h's older IP_TTL has another number, hence literals.
constexpr INT kIpTtl = 4;
constexpr INT kIpHopLimit = 21;

// Copies one control message into the details. ApiRecvMsg calls it for each header; a message of
// another level or type changes nothing, so fields without a message keep the values they had.
void ReadControlMessage(const WSACMSGHDR& header, TNsDatagramDetails& details) {
  const auto* data = reinterpret_cast<const uint8_t*>(WSA_CMSG_DATA(&header));
  if (header.cmsg_level == IPPROTO_IP && header.cmsg_type == IP_PKTINFO) {
    IN_PKTINFO info;
    std::memcpy(&info, data, sizeof info);
    const auto* address = reinterpret_cast<const uint8_t*>(&info.ipi_addr);
    // The address stays in network byte order, and its length tells the family: 4 bytes here, 16
    // in the IPv6 branch.
    details.destination.assign(address, address + 4);
    details.interface_index = info.ipi_ifindex;
  } else if (header.cmsg_level == IPPROTO_IPV6 && header.cmsg_type == IPV6_PKTINFO) {
    IN6_PKTINFO info;
    std::memcpy(&info, data, sizeof info);
    const auto* address = reinterpret_cast<const uint8_t*>(&info.ipi6_addr);
    details.destination.assign(address, address + 16);
    details.interface_index = info.ipi6_ifindex;
  } else if ((header.cmsg_level == IPPROTO_IP && (header.cmsg_type == kIpHopLimit || header.cmsg_type == kIpTtl)) ||
             (header.cmsg_level == IPPROTO_IPV6 && header.cmsg_type == IPV6_HOPLIMIT)) {
    INT hop_limit = 0;
    std::memcpy(&hop_limit, data, sizeof hop_limit);
    details.hop_limit = hop_limit;
  }
}

// The library's own function is known at run time only, so this wrapper supplies the fixed address
// that the template argument below requires.
void FreeAddrInfo(addrinfo* list) { IPv6Functions().freeaddrinfo(list); }
using AddrInfoList = bsd_common::AddrInfoList<&FreeAddrInfo>;

// The Winsock side of the stack. The public methods mostly raise on failure, while the Api methods
// are thin calls that convert handles and lengths and return the library's result, with the error
// left for GetLastSocketError.
class TNsStackWindows final : public TNsStackBSDBase {
 public:
  static constexpr TClass kClass{"TNsStackWindows", &TNsStackBSDBase::kClass, &ConstructInstance<TNsStackWindows>};
  const TClass* ClassType() const override { return &kClass; }

  TNsStackWindows() {
    // The libraries are loaded for the first stack that succeeds; later instances share them.
    if (g_winsock_initialised.load())
      return;
    // Load failures are passed on as one exception type with the original message. The flag is
    // still false then, so the next construction tries again.
    try {
      LoadWinsock();
      LoadIPv6Functions();
    } catch (const Exception& error) {
      throw ENsStackInitializationFailed(error.Message());
    }
    g_winsock_initialised.store(true);
  }

  std::string LookupHostAddress(const std::string& host, TNsIPVersion version) override {
    if (version != Id_IPv4 && version != Id_IPv6)
      throw ENsIPVersionUnsupported();
    // Without the getaddrinfo family the older gethostbyname serves, and that knows IPv4 alone.
    if (!IPv6FunctionsAvailable()) {
      if (version == Id_IPv6)
        throw ENsIPv6Unavailable();
      const hostent* entry = ws::gethostbyname(host.c_str());
      if (entry == nullptr || entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr)
        RaiseLastSocketError();
      // The entry is memory owned by Winsock and reused by later calls, so the address is turned
      // into text at once.
      const auto* bytes = reinterpret_cast<const uint8_t*>(entry->h_addr_list[0]);
      return AddressToText(TNsBytes(bytes, bytes + 4), Id_IPv4);
    }
    addrinfo hints{};
    hints.ai_family = AddressFamily(version);
    // Naming one socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    AddrInfoList results;
    const int code = IPv6Functions().getaddrinfo(host.c_str(), nullptr, &hints, results.Out());
    // Getaddrinfo returns its error directly, in its own numbering, so the code is mapped rather
    // than read from the last socket error.
    if (code != 0)
      RaiseSocketError(MapAddrInfoError(code));
    const addrinfo* first = results.First();
    const auto* address = reinterpret_cast<const uint8_t*>(first->ai_addr);
    // The offsets follow the socket address layouts. In sockaddr_in6 the family, port and flow
    // label fill bytes 0 to 7 and the address 8 to 23; in sockaddr_in the family and port fill 0
    // to 3 and the address 4 to 7.
    if (version == Id_IPv6)
      return AddressToText(TNsBytes(address + 8, address + 24), Id_IPv6);
    return AddressToText(TNsBytes(address + 4, address + 8), Id_IPv4);
  }

  std::string LookupHostName(const std::string& address, TNsIPVersion version) override {
    if (!IPv6FunctionsAvailable()) {
      if (version == Id_IPv6)
        throw ENsIPv6Unavailable();
      // The value inet_addr returns is already in network byte order, so its four bytes can be
      // handed to gethostbyaddr as they lie in memory.
      const unsigned long value = ws::inet_addr(address.c_str());
      const hostent* entry = ws::gethostbyaddr(reinterpret_cast<const char*>(&value), 4, AF_INET);
      if (entry == nullptr)
        RaiseLastSocketError();
      return entry->h_name != nullptr ? entry->h_name : "";
    }
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AddressFamily(version);
    hints.ai_socktype = SOCK_STREAM;
    AddrInfoList results;
    // The address text first becomes a socket address here, which is the form getnameinfo needs.
    const int code = IPv6Functions().getaddrinfo(address.c_str(), nullptr, &hints, results.Out());
    if (code != 0)
      RaiseSocketError(MapAddrInfoError(code));
    // NI_NAMEREQD makes the lookup fail when there is no name; without it the numeric address
    // would come back as though it were one.
    char name[1025] = {};
    // A reverse lookup that finds no name answers with an empty text.
    if (IPv6Functions().getnameinfo(results.First()->ai_addr, static_cast<socklen_t>(results.First()->ai_addrlen), name,
                                    sizeof(name), nullptr, 0, NI_NAMEREQD) != 0)
      return {};
    return name;
  }

  std::string LocalHostName() override {
    char name[251] = {};
    // The call is told of 250 bytes of a zeroed 251-byte buffer, so the last byte remains a
    // terminator.
    CheckSocketResult(ws::gethostname(name, 250));
    return name;
  }

  void ListLocalAddresses(TStrings& list) override {
    // The name is fetched before the update scope opens, so a failure here raises with the list
    // untouched. Addresses are added to what the list already holds.
    const std::string name = LocalHostName();
    TUpdateScope<TStrings> update(list);
    if (IPv6FunctionsAvailable()) {
      addrinfo hints{};
      // Both branches list IPv4 addresses alone, which is why four bytes are read from every
      // entry.
      hints.ai_family = AF_INET;
      hints.ai_socktype = SOCK_STREAM;
      AddrInfoList results;
      const int code = IPv6Functions().getaddrinfo(name.c_str(), nullptr, &hints, results.Out());
      if (code != 0)
        RaiseSocketError(MapAddrInfoError(code));
      for (const addrinfo* entry = results.First(); entry != nullptr; entry = entry->ai_next) {
        const auto* address = reinterpret_cast<const uint8_t*>(entry->ai_addr);
        list.Add(AddressToText(TNsBytes(address + 4, address + 8), Id_IPv4));
      }
      return;
    }
    const hostent* entry = ws::gethostbyname(name.c_str());
    if (entry == nullptr)
      RaiseLastSocketError();
    // The address array ends with a null pointer.
    for (char** address = entry->h_addr_list; address != nullptr && *address != nullptr; ++address) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(*address);
      list.Add(AddressToText(TNsBytes(bytes, bytes + 4), Id_IPv4));
    }
  }

  bool HasIPv6Protocol() override {
    DWORD size = 0;
    // The first call passes no buffer and is expected to fail; its use is that it writes the
    // needed number of bytes into size.
    ws::WSAEnumProtocolsA(nullptr, nullptr, &size);
    if (size == 0)
      return false;
    std::vector<uint8_t> buffer(size);
    auto* protocols = reinterpret_cast<WSAPROTOCOL_INFOA*>(buffer.data());
    // A failure returns SOCKET_ERROR, which is negative, so the loop does not run and the answer
    // is false.
    const int count = ws::WSAEnumProtocolsA(nullptr, protocols, &size);
    for (int i = 0; i < count; ++i) {
      if (protocols[i].iAddressFamily == AF_INET6)
        return true;
    }
    return false;
  }

  int32_t IOControl(TNsStackSocketHandle socket, uint32_t command, uint32_t& value) override {
    // The value goes in and out through a u_long, the type ioctlsocket requires. It is copied back
    // whether or not the call succeeded, and the result is left for the caller to check.
    u_long native_value = value;
    const int result = ws::ioctlsocket(NativeSocket(socket), static_cast<long>(command), &native_value);
    value = static_cast<uint32_t>(native_value);
    return result;
  }

  int32_t GetLastSocketError() override { return ws::WSAGetLastError(); }
  void SetLastSocketError(int32_t error) override { ws::WSASetLastError(error); }

  std::optional<int64_t> TransmitWholeFile(TNsStackSocketHandle socket, const std::string& file_name) override {
    // The optional returned here is never empty: a failed transfer shows as 0, not as a missing
    // value.
    return SendFileThroughSystem(socket, file_name);
  }

  std::unique_ptr<TNsSocketList> NewSocketList() override { return std::make_unique<TNsSocketListWindows>(); }

  bool SelectLists(TNsSocketList* read, TNsSocketList* write, TNsSocketList* error, int32_t timeout) override {
    // Select works on copies; the results go back into the lists.
    fd_set sets[3];
    fd_set* given[3] = {nullptr, nullptr, nullptr};
    TNsSocketList* lists[3] = {read, write, error};
    for (int i = 0; i < 3; ++i) {
      // The cast gives null both for a null argument and for a list of another class; in either
      // case select gets no set for that role.
      if (auto* list = dynamic_cast<TNsSocketListWindows*>(lists[i])) {
        // The lock covers the copying and is released before the wait, so a long select does not
        // block users of the list.
        std::lock_guard<TNsSocketList> guard(*list);
        sets[i] = *list->Set();
        given[i] = &sets[i];
      }
    }
    timeval value{};
    const int result = ws::select(0, given[0], given[1], given[2], TimeValueOf(timeout, value));
    // An error raises before the write-back, so the lists keep their sockets.
    if (result == SOCKET_ERROR)
      RaiseLastSocketError();
    // Each list is replaced by its result: a read list of A, B, C with B ready ends up as B alone,
    // and after a time-out the lists are empty. A caller that selects again must fill them anew.
    for (int i = 0; i < 3; ++i) {
      if (given[i] == nullptr)
        continue;
      // A static cast is enough, because given[i] was set only where the dynamic cast had
      // succeeded.
      auto* list = static_cast<TNsSocketListWindows*>(lists[i]);
      std::lock_guard<TNsSocketList> guard(*list);
      *list->Set() = sets[i];
    }
    return result > 0;
  }

  uint16_t ServicePortByName(const std::string& name) override {
    // A null protocol matches the first entry with that name, whichever protocol it belongs to.
    return bsd_common::ServicePort(*this, ws::getservbyname(name.c_str(), nullptr), name);
  }

  std::unique_ptr<TStringList> ServiceNamesByPort(uint16_t port) override {
    // Getservbyport expects network byte order: port 80, 0x0050, is passed as 0x5000 on a
    // little-endian machine.
    return bsd_common::ServiceNames(ws::getservbyport(HostToNetwork16(port), nullptr));
  }

  void SetBlockingMode(TNsStackSocketHandle socket, bool blocking) override {
    // FIONBIO switches non-blocking mode on for a nonzero value, hence the inversion.
    u_long non_blocking = blocking ? 0 : 1;
    CheckSocketResult(ws::ioctlsocket(NativeSocket(socket), static_cast<long>(FIONBIO), &non_blocking));
  }

 protected:
  // Any version other than Id_IPv6 yields AF_INET, so a caller that must refuse unknown versions
  // checks beforehand, as LookupHostAddress does.
  uint16_t AddressFamily(TNsIPVersion version) const override { return version == Id_IPv6 ? AF_INET6 : AF_INET; }

  TNsStackSocketHandle ApiSocket(int32_t family, int32_t type, int32_t protocol, bool overlapped) override {
    if (overlapped)
      return PortableSocket(ws::WSASocketA(family, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED));
    return PortableSocket(ws::socket(family, type, protocol));
  }

  int32_t ApiCloseSocket(TNsStackSocketHandle socket) override { return ws::closesocket(NativeSocket(socket)); }

  int32_t ApiShutdown(TNsStackSocketHandle socket, int32_t how) override {
    return ws::shutdown(NativeSocket(socket), how);
  }

  int32_t ApiBind(TNsStackSocketHandle socket, const void* address, int32_t length) override {
    return ws::bind(NativeSocket(socket), static_cast<const sockaddr*>(address), length);
  }

  int32_t ApiConnect(TNsStackSocketHandle socket, const void* address, int32_t length) override {
    return ws::connect(NativeSocket(socket), static_cast<const sockaddr*>(address), length);
  }

  int32_t ApiListen(TNsStackSocketHandle socket, int32_t backlog) override {
    return ws::listen(NativeSocket(socket), backlog);
  }

  TNsStackSocketHandle ApiAccept(TNsStackSocketHandle socket, void* address, int32_t& length) override {
    // On entry the length is the room at address, on return the size of the address written there.
    // The two name queries below and ApiRecvFrom treat their lengths the same way.
    int native_length = length;
    const SOCKET accepted = ws::accept(NativeSocket(socket), static_cast<sockaddr*>(address), &native_length);
    length = native_length;
    return PortableSocket(accepted);
  }

  int32_t ApiGetSockName(TNsStackSocketHandle socket, void* address, int32_t& length) override {
    int native_length = length;
    const int result = ws::getsockname(NativeSocket(socket), static_cast<sockaddr*>(address), &native_length);
    length = native_length;
    return result;
  }

  int32_t ApiGetPeerName(TNsStackSocketHandle socket, void* address, int32_t& length) override {
    int native_length = length;
    const int result = ws::getpeername(NativeSocket(socket), static_cast<sockaddr*>(address), &native_length);
    length = native_length;
    return result;
  }

  int32_t ApiRecv(TNsStackSocketHandle socket, void* buffer, int32_t length) override {
    // A result of 0 on a stream socket means the peer has closed its side; SOCKET_ERROR means
    // failure.
    return ws::recv(NativeSocket(socket), static_cast<char*>(buffer), length, 0);
  }

  int32_t ApiSend(TNsStackSocketHandle socket, const void* buffer, int32_t length) override {
    // On a non-blocking socket fewer bytes than length may be taken, so the result has to be
    // checked against it.
    return ws::send(NativeSocket(socket), static_cast<const char*>(buffer), length, 0);
  }

  int32_t ApiRecvFrom(TNsStackSocketHandle socket, void* buffer, int32_t length, void* address,
                      int32_t& address_length) override {
    int native_length = address_length;
    const int result = ws::recvfrom(NativeSocket(socket), static_cast<char*>(buffer), length, 0,
                                    static_cast<sockaddr*>(address), &native_length);
    address_length = native_length;
    return result;
  }

  int32_t ApiSendTo(TNsStackSocketHandle socket, const void* buffer, int32_t length, const void* address,
                    int32_t address_length) override {
    return ws::sendto(NativeSocket(socket), static_cast<const char*>(buffer), length, 0,
                      static_cast<const sockaddr*>(address), address_length);
  }

  int32_t ApiRecvMsg(TNsStackSocketHandle socket, void* buffer, int32_t length, TNsDatagramDetails& details) override {
    // Room for the largest destination record and a hop limit, each with
    // its header.
    alignas(WSACMSGHDR) char control[128] = {};
    WSABUF data{static_cast<ULONG>(length), static_cast<char*>(buffer)};
    WSAMSG message{};
    message.name = reinterpret_cast<sockaddr*>(details.source.bytes);
    // The source length must hold the room available in source.bytes before the call; it is set to
    // the real address size after a successful one.
    message.namelen = details.source.length;
    message.lpBuffers = &data;
    message.dwBufferCount = 1;
    // In a 64-bit build a header takes 16 bytes, the IPv6 record 20 rounded up to 24 and the hop
    // limit 4 rounded up to 8, so both messages together need 64 of the 128 bytes.
    message.Control = {sizeof control, control};
    DWORD received = 0;
    if (ws::WSARecvMsg(NativeSocket(socket), &message, &received, nullptr, nullptr) == SOCKET_ERROR)
      return kNsSocketError;
    details.source.length = message.namelen;
    // The call has set the control length to what it filled in, and the macros walk by that
    // length. With no control messages the first header is null and the loop is skipped.
    for (WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message); header != nullptr;
         header = WSA_CMSG_NXTHDR(&message, header))
      ReadControlMessage(*header, details);
    return static_cast<int32_t>(received);
  }

  int32_t ApiSetSockOpt(TNsStackSocketHandle socket, TNsSocketOption option, const void* value,
                        int32_t length) override {
    // One portable option stands for a pair of native numbers, the level and the name, and both
    // are needed for the call.
    const bsd_common::NativeOption native = bsd_common::NativeOptionOf(option);
    return ws::setsockopt(NativeSocket(socket), native.level, native.name, static_cast<const char*>(value), length);
  }

  int32_t ApiGetSockOpt(TNsStackSocketHandle socket, TNsSocketOption option, void* value, int32_t& length) override {
    const bsd_common::NativeOption native = bsd_common::NativeOptionOf(option);
    int native_length = length;
    const int result =
        ws::getsockopt(NativeSocket(socket), native.level, native.name, static_cast<char*>(value), &native_length);
    length = native_length;
    return result;
  }

  int32_t ApiRoutingInterfaceQuery(TNsStackSocketHandle socket, const void* destination, int32_t length, void* source,
                                   int32_t& source_length) override {
    DWORD returned = 0;
    // Asks which local address the system would use to reach the destination. The cast drops const
    // because WSAIoctl declares its input buffer as writable; the destination is input here. With
    // no overlapped structure the answer is there on return.
    const int result = ws::WSAIoctl(NativeSocket(socket), SIO_ROUTING_INTERFACE_QUERY, const_cast<void*>(destination),
                                    static_cast<DWORD>(length), source, static_cast<DWORD>(source_length), &returned,
                                    nullptr, nullptr);
    // The length becomes the number of bytes written to source.
    source_length = static_cast<int32_t>(returned);
    return result;
  }
};

// The module's end: Winsock is given back when the program ends.
struct WinsockModule {
  ~WinsockModule() {
    // A holder that outlives this module (a static freed later) still
    // calls into the library, so it stays loaded for it.
    if (!g_winsock_initialised.load() || StackUsageCount() > 0)
      return;
    // Released in the reverse of the order in which the constructor loaded them.
    ReleaseIPv6Functions();
    UnloadWinsock();
  }
};

// This object exists for its destructor, which runs with those of the other static objects at
// program end.
WinsockModule g_winsock_module;

}  // namespace

// The class itself is hidden in the unnamed namespace; other code reaches it through this class
// record, which carries the function that constructs an instance.
const TClass* PlatformStackClass() { return &TNsStackWindows::kClass; }
