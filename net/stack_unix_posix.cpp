// The socket stack of the native build, over the POSIX socket calls. Errors
// are translated to the Winsock numbers, so that texts and exception
// classes match the Windows build.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "net/bsd_socket_common.h"
#include "net/exceptions.h"
#include "net/socket_list.h"
#include "net/stack_bsd.h"
#include "net/text_routines.h"
#include "platform/rtl/strings.h"

namespace {

// Kept for each thread, like errno, so a failure in one thread does not overwrite another's. A
// successful call does not reset it, so the value means something only right after a failure.
thread_local int32_t t_last_error = 0;

// Translates an errno value, for example ECONNREFUSED to 10061. The shared code compares against
// these numbers: IsWouldBlock looks for 10035 and SendTo for the message size error, so changing
// an entry changes how such failures are handled.
int32_t WinsockErrorOf(int error) {
  switch (error) {
    case EINTR:
      return 10004;
    case EBADF:
      return 10009;
    case EACCES:
      return 10013;
    case EFAULT:
      return 10014;
    case EINVAL:
      return 10022;
    case EMFILE:
      return 10024;
    // On Linux EWOULDBLOCK is the same number as EAGAIN, so this label covers both, and a second
    // one would not compile.
    case EAGAIN:
      return 10035;
    case EINPROGRESS:
      return 10036;
    case EALREADY:
      return 10037;
    case ENOTSOCK:
      return 10038;
    case EDESTADDRREQ:
      return 10039;
    case EMSGSIZE:
      return 10040;
    case EPROTOTYPE:
      return 10041;
    case ENOPROTOOPT:
      return 10042;
    case EPROTONOSUPPORT:
      return 10043;
    case ESOCKTNOSUPPORT:
      return 10044;
    case EOPNOTSUPP:
      return 10045;
    case EPFNOSUPPORT:
      return 10046;
    case EAFNOSUPPORT:
      return 10047;
    case EADDRINUSE:
      return 10048;
    case EADDRNOTAVAIL:
      return 10049;
    case ENETDOWN:
      return 10050;
    case ENETUNREACH:
      return 10051;
    case ENETRESET:
      return 10052;
    case ECONNABORTED:
      return 10053;
    // Sending after the peer closed; Winsock reports a reset.
    case EPIPE:
    case ECONNRESET:
      return 10054;
    case ENOBUFS:
      return 10055;
    case EISCONN:
      return 10056;
    case ENOTCONN:
      return 10057;
    case ESHUTDOWN:
      return 10058;
    case ETOOMANYREFS:
      return 10059;
    case ETIMEDOUT:
      return 10060;
    case ECONNREFUSED:
      return 10061;
    case ELOOP:
      return 10062;
    case ENAMETOOLONG:
      return 10063;
    case EHOSTDOWN:
      return 10064;
    case EHOSTUNREACH:
      return 10065;
    case ENOTEMPTY:
      return 10066;
    // An error without a counterpart keeps its errno number, so it still reaches the caller as a
    // failure.
    default:
      return error;
  }
}

// The getaddrinfo result codes in Winsock's numbering.
int32_t WinsockErrorOfAddrInfo(int code) {
  switch (code) {
    case EAI_NONAME:
      return 11001;
    case EAI_AGAIN:
      return 11002;
    case EAI_FAIL:
      return 11003;
#ifdef EAI_NODATA
    // Not every C library defines this code, hence the condition around it.
    case EAI_NODATA:
      return 11004;
#endif
    case EAI_FAMILY:
      return 10047;
    case EAI_SOCKTYPE:
      return 10044;
    case EAI_SERVICE:
      return 10109;
    case EAI_MEMORY:
      return 8;
    case EAI_BADFLAGS:
      return 10022;
    // The real cause is in errno in this case, so this function has to be called straight after
    // getaddrinfo, before another call can change it.
    case EAI_SYSTEM:
      return WinsockErrorOf(errno);
    default:
      return 11003;
  }
}

// Remembers the error of a failed call before anything else can change errno.
template <class T>
T Checked(T result) {
  // Works for int and ssize_t results alike. The system call has to be the argument itself, or
  // directly precede this call, as errno is read here; a result of zero or more leaves the stored
  // error alone.
  if (result < 0)
    t_last_error = WinsockErrorOf(errno);
  return result;
}

// Handles are kept in the stack's own type, while the system calls take an int descriptor.
int NativeSocket(TNsStackSocketHandle socket) { return static_cast<int>(socket); }

using AddrInfoList = bsd_common::AddrInfoList<&::freeaddrinfo>;

// The control messages that carry a datagram's details.
void ReadControlMessage(const cmsghdr& header, TNsDatagramDetails& details) {
  // Each kind of message fills its own fields, and other kinds are ignored. What does not arrive
  // keeps its default: an empty destination and a hop limit of -1, which ReceiveMessage reads as
  // not reported.
  const auto* data = reinterpret_cast<const uint8_t*>(CMSG_DATA(&header));
  if (header.cmsg_level == IPPROTO_IP && header.cmsg_type == IP_PKTINFO) {
    in_pktinfo info;
    // Copied out rather than read through a cast pointer, because the data of a control message
    // need not be aligned for the structure.
    std::memcpy(&info, data, sizeof info);
    // ipi_addr is the header's destination; ipi_spec_dst the local address
    // a reply would leave from.
    const auto* address = reinterpret_cast<const uint8_t*>(&info.ipi_addr);
    // Exactly 4 bytes here and 16 in the IPv6 branch: ReceiveMessage derives the destination's
    // family from this size.
    details.destination.assign(address, address + 4);
    details.interface_index = static_cast<uint32_t>(info.ipi_ifindex);
  } else if (header.cmsg_level == IPPROTO_IPV6 && header.cmsg_type == IPV6_PKTINFO) {
    in6_pktinfo info;
    std::memcpy(&info, data, sizeof info);
    const auto* address = reinterpret_cast<const uint8_t*>(&info.ipi6_addr);
    details.destination.assign(address, address + 16);
    details.interface_index = info.ipi6_ifindex;
  } else if ((header.cmsg_level == IPPROTO_IP && header.cmsg_type == IP_TTL) ||
             (header.cmsg_level == IPPROTO_IPV6 && header.cmsg_type == IPV6_HOPLIMIT)) {
    // Both families deliver the limit as an int, so one branch serves the two.
    int hop_limit = 0;
    std::memcpy(&hop_limit, data, sizeof hop_limit);
    details.hop_limit = hop_limit;
  }
}

// The socket list over poll, which has no limit on descriptor numbers.
class TNsSocketListUnix final : public TNsSocketList {
 public:
  static constexpr TClass kClass{"TNsSocketListUnix", &TNsSocketList::kClass, &ConstructInstance<TNsSocketListUnix>};
  const TClass* ClassType() const override { return &kClass; }

  TNsStackSocketHandle SocketAt(int32_t index) override {
    // The lock must be recursive, since Count below takes it again on the same thread.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (index < 0 || index >= Count())
      throw ENsStackSetSizeExceeded();
    return sockets_[static_cast<size_t>(index)];
  }

  // Duplicates are not looked for: a socket added twice is stored twice, and one Remove then drops
  // only one of the entries.
  void Add(TNsStackSocketHandle socket) override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (Count() >= kMaximumSockets)
      throw ENsStackSetSizeExceeded();
    sockets_.push_back(socket);
  }

  // Copies the handles, not the sockets: both lists name the same descriptors, and closing one of
  // these affects both. Later additions and removals stay separate.
  std::unique_ptr<TNsSocketList> Duplicate() override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto copy = std::make_unique<TNsSocketListUnix>();
    copy->sockets_ = sockets_;
    return copy;
  }

  int32_t Count() override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return static_cast<int32_t>(sockets_.size());
  }

  void Remove(TNsStackSocketHandle socket) override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (auto& entry : sockets_) {
      if (entry == socket) {
        // The last entry fills the gap, so the order is not kept: removing 5 from 3, 5, 7, 9
        // leaves 3, 9, 7. Returning at once matters, because the loop must not go on after the
        // vector has shrunk. A socket that is not in the list changes nothing.
        entry = sockets_.back();
        sockets_.pop_back();
        return;
      }
    }
  }

  void Clear() override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    sockets_.clear();
  }

  bool Contains(TNsStackSocketHandle socket) override {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (TNsStackSocketHandle entry : sockets_) {
      if (entry == socket)
        return true;
    }
    return false;
  }

  bool SelectReadable(int32_t timeout) override {
    // Waits on a snapshot taken under the lock. The lock is free during the wait, so other threads
    // can change the list meanwhile, but this call does not see their changes.
    std::vector<pollfd> polled = Polled();
    return Poll(polled, timeout);
  }

  // When the wait times out, this returns false and leaves result as it was, with any old entries
  // still in it.
  bool SelectReadableInto(std::unique_ptr<TNsSocketList>& result, int32_t timeout) override {
    std::vector<pollfd> polled = Polled();
    if (!Poll(polled, timeout))
      return false;
    if (!result)
      result = std::make_unique<TNsSocketListUnix>();
    // Cleared only after the wait is over. As the snapshot holds the descriptors, the result may
    // even be this very list.
    result->Clear();
    for (const pollfd& entry : polled) {
      // Any reported event counts, including hang-up and error, which poll reports without being
      // asked.
      if (entry.revents != 0)
        result->Add(entry.fd);
    }
    return true;
  }

 private:
  // Entries keep the order of the list, and revents starts at zero for poll to fill in.
  std::vector<pollfd> Polled() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    std::vector<pollfd> polled;
    for (TNsStackSocketHandle socket : sockets_)
      polled.push_back(pollfd{NativeSocket(socket), POLLIN, 0});
    return polled;
  }

  static bool Poll(std::vector<pollfd>& polled, int32_t timeout) {
    // A closed peer or a socket error counts as readable, as select reports
    // it: the next receive tells which.
    const int wait = timeout < 0 ? -1 : timeout;
    int result;
    do {
      result = poll(polled.data(), polled.size(), wait);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
      // The list is not a stack itself, so it stores the translated error first and then lets the
      // process-wide stack raise it.
      t_last_error = WinsockErrorOf(errno);
      RequireStack().RaiseLastSocketError();
    }
    return result > 0;
  }

  std::vector<TNsStackSocketHandle> sockets_;
};

// Supplies the primitives for TNsStackBSDBase and the lookups that need the system's resolver. A
// primitive does not raise: it returns the negative result and leaves the translated error in
// t_last_error, from where the base class picks it up through GetLastSocketError. A new primitive
// must pass its result through Checked or set that variable itself, or a stale error would be
// reported.
class TNsStackUnix final : public TNsStackBSDBase {
 public:
  static constexpr TClass kClass{"TNsStackUnix", &TNsStackBSDBase::kClass, &ConstructInstance<TNsStackUnix>};
  const TClass* ClassType() const override { return &kClass; }

  std::string LookupHostAddress(const std::string& host, TNsIPVersion version) override {
    // Tested here because AddressFamily would turn any other version into IPv4.
    if (version != Id_IPv4 && version != Id_IPv6)
      throw ENsIPVersionUnsupported();
    addrinfo hints{};
    hints.ai_family = AddressFamily(version);
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    AddrInfoList results;
    const int code = getaddrinfo(host.c_str(), nullptr, &hints, results.Out());
    if (code != 0)
      RaiseSocketError(WinsockErrorOfAddrInfo(code));
    // Only the first result is used, in the order the resolver prefers. The copy is limited to the
    // size of the destination buffer.
    TNsSocketAddress address;
    address.length = static_cast<int32_t>(results.First()->ai_addrlen);
    std::memcpy(address.bytes, results.First()->ai_addr,
                std::min<size_t>(results.First()->ai_addrlen, sizeof(address.bytes)));
    std::string text;
    uint16_t port = 0;
    TNsIPVersion found_version = version;
    DecodeAddress(address, text, port, found_version);
    return text;
  }

  // Goes two ways: getaddrinfo turns the text into a socket address, then getnameinfo looks up the
  // name for it. A failure of the first step raises, while an address without a name gives an
  // empty string.
  std::string LookupHostName(const std::string& address, TNsIPVersion version) override {
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AddressFamily(version);
    hints.ai_socktype = SOCK_STREAM;
    AddrInfoList results;
    const int code = getaddrinfo(address.c_str(), nullptr, &hints, results.Out());
    if (code != 0)
      RaiseSocketError(WinsockErrorOfAddrInfo(code));
    char name[1025] = {};
    // NI_NAMEREQD makes the call fail when there is no name; without it the numeric address would
    // come back as if it were one.
    if (getnameinfo(results.First()->ai_addr, results.First()->ai_addrlen, name, sizeof(name), nullptr, 0,
                    NI_NAMEREQD) != 0)
      return {};
    return name;
  }

  std::string LocalHostName() override {
    char name[251] = {};
    // At most 250 characters are requested, so the last byte of the zeroed buffer stays zero and
    // ends the text even if the name was cut.
    Checked(gethostname(name, sizeof(name) - 1));
    return name;
  }

  // Resolves the machine's own host name instead of asking the interfaces, so the list holds what
  // the resolver knows under that name. Results are appended; entries already in the list stay.
  void ListLocalAddresses(TStrings& list) override {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    AddrInfoList results;
    const int code = getaddrinfo(LocalHostName().c_str(), nullptr, &hints, results.Out());
    if (code != 0)
      RaiseSocketError(WinsockErrorOfAddrInfo(code));
    // Begun after the lookup, so a failed lookup raises before the list is touched.
    TUpdateScope<TStrings> update(list);
    for (const addrinfo* entry = results.First(); entry != nullptr; entry = entry->ai_next) {
      // The cast relies on the AF_INET hint above, which limits the results to IPv4 addresses.
      const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      const auto* bytes = reinterpret_cast<const uint8_t*>(&ipv4->sin_addr);
      list.Add(AddressToText(TNsBytes(bytes, bytes + 4), Id_IPv4));
    }
  }

  // Creates and closes a socket on each call. True means that the system supports the family, not
  // that an IPv6 address or route exists.
  bool HasIPv6Protocol() override { return ProbeIPVersion(Id_IPv6); }

  int32_t IOControl(TNsStackSocketHandle socket, uint32_t command, uint32_t& value) override {
    // The request works on an int, so the value goes in and comes back through a local copy.
    // FIONREAD, for example, leaves the number of waiting bytes there. A failure is returned, not
    // raised.
    int native_value = static_cast<int>(value);
    const int result = Checked(ioctl(NativeSocket(socket), command, &native_value));
    value = static_cast<uint32_t>(native_value);
    return result;
  }

  // Returns the translated number, not errno, which later library calls may have changed.
  int32_t GetLastSocketError() override { return t_last_error; }
  void SetLastSocketError(int32_t error) override { t_last_error = error; }

  std::unique_ptr<TNsSocketList> NewSocketList() override { return std::make_unique<TNsSocketListUnix>(); }

  // Any of the lists may be null. On return each given list holds only its sockets that are ready,
  // so after a timeout all of them are empty; callers that need the full set again must keep a
  // copy. If the wait fails, the exception comes before the lists are changed.
  bool SelectLists(TNsSocketList* read, TNsSocketList* write, TNsSocketList* error, int32_t timeout) override {
    struct Watched {
      TNsSocketList* list;
      short events;
    };
    // The error list asks for no events, since poll reports error conditions regardless. The zero
    // also marks this list when the results are read below.
    const Watched watched[] = {{read, POLLIN}, {write, POLLOUT}, {error, 0}};
    std::vector<pollfd> polled;
    std::vector<size_t> owner;
    for (size_t i = 0; i < 3; ++i) {
      if (watched[i].list == nullptr)
        continue;
      for (int32_t j = 0; j < watched[i].list->Count(); ++j) {
        polled.push_back(pollfd{NativeSocket(watched[i].list->SocketAt(j)), watched[i].events, 0});
        // Runs parallel to polled and remembers the list each entry came from. With 5 and 7 to
        // read and 5 to write, polled holds 5, 7, 5 and owner holds 0, 0, 1, so a socket in two
        // lists is judged separately for each.
        owner.push_back(i);
      }
    }
    int result;
    do {
      result = poll(polled.data(), polled.size(), timeout < 0 ? -1 : timeout);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
      t_last_error = WinsockErrorOf(errno);
      RaiseLastSocketError();
    }
    // Emptied only now, as the entries have been copied to polled and the ready ones are put back
    // next.
    for (const Watched& entry : watched) {
      if (entry.list != nullptr)
        entry.list->Clear();
    }
    for (size_t k = 0; k < polled.size(); ++k) {
      const short happened = polled[k].revents;
      const Watched& entry = watched[owner[k]];
      // For the error list a mere hang-up does not count, only an error or an invalid descriptor.
      // For the other two any event does, so that the next read or write reveals the reason.
      const bool counts = entry.events == 0 ? (happened & (POLLERR | POLLNVAL)) != 0 : happened != 0;
      if (counts)
        entry.list->Add(polled[k].fd);
    }
    return result > 0;
  }

  uint16_t ServicePortByName(const std::string& name) override {
    // A null protocol accepts an entry of any protocol. An unknown name gives a null entry, which
    // is passed on together with the name itself.
    return bsd_common::ServicePort(*this, getservbyname(name.c_str(), nullptr), name);
  }

  std::unique_ptr<TStringList> ServiceNamesByPort(uint16_t port) override {
    // The services database is searched by port in network byte order: on a little-endian machine
    // port 80 is passed as 20480.
    return bsd_common::ServiceNames(getservbyport(HostToNetwork16(port), nullptr));
  }

  void SetBlockingMode(TNsStackSocketHandle socket, bool blocking) override {
    // FIONBIO takes the opposite sense: a non-zero value switches blocking off.
    int non_blocking = blocking ? 0 : 1;
    CheckSocketResult(Checked(ioctl(NativeSocket(socket), FIONBIO, &non_blocking)));
  }

 protected:
  // Every version other than IPv6 gives AF_INET, so callers that must refuse unsupported versions
  // have to check before asking.
  uint16_t AddressFamily(TNsIPVersion version) const override { return version == Id_IPv6 ? AF_INET6 : AF_INET; }

  TNsStackSocketHandle ApiSocket(int32_t family, int32_t type, int32_t protocol, bool) override {
    // The close-on-exec flag is set as the socket is created, so no program started by another
    // thread can inherit it in between. The overlapped argument has no counterpart here and is
    // ignored.
    return Checked(::socket(family, type | SOCK_CLOEXEC, protocol));
  }

  // Not repeated after an interruption: Linux has released the descriptor by then, and a second
  // close could hit one that another thread has just opened.
  int32_t ApiCloseSocket(TNsStackSocketHandle socket) override { return Checked(::close(NativeSocket(socket))); }

  int32_t ApiShutdown(TNsStackSocketHandle socket, int32_t how) override {
    return Checked(::shutdown(NativeSocket(socket), how));
  }

  int32_t ApiBind(TNsStackSocketHandle socket, const void* address, int32_t length) override {
    return Checked(::bind(NativeSocket(socket), static_cast<const sockaddr*>(address), static_cast<socklen_t>(length)));
  }

  int32_t ApiConnect(TNsStackSocketHandle socket, const void* address, int32_t length) override {
    // An interrupted connect is reported, not restarted, because the attempt goes on in the
    // background and a second call would fail with EALREADY.
    return Checked(
        ::connect(NativeSocket(socket), static_cast<const sockaddr*>(address), static_cast<socklen_t>(length)));
  }

  int32_t ApiListen(TNsStackSocketHandle socket, int32_t backlog) override {
    return Checked(::listen(NativeSocket(socket), backlog));
  }

  TNsStackSocketHandle ApiAccept(TNsStackSocketHandle socket, void* address, int32_t& length) override {
    auto native_length = static_cast<socklen_t>(length);
    int accepted;
    do {
      // accept4 sets close-on-exec in the same step, as a flag on the listening socket is not
      // passed on to accepted ones. Interrupted waits are resumed.
      accepted = ::accept4(NativeSocket(socket), static_cast<sockaddr*>(address), &native_length, SOCK_CLOEXEC);
    } while (accepted < 0 && errno == EINTR);
    length = static_cast<int32_t>(native_length);
    return Checked(accepted);
  }

  int32_t ApiGetSockName(TNsStackSocketHandle socket, void* address, int32_t& length) override {
    // The length goes in as the room available and comes back as the size of the address, through
    // a variable of the system's own type.
    auto native_length = static_cast<socklen_t>(length);
    const int result = Checked(::getsockname(NativeSocket(socket), static_cast<sockaddr*>(address), &native_length));
    length = static_cast<int32_t>(native_length);
    return result;
  }

  int32_t ApiGetPeerName(TNsStackSocketHandle socket, void* address, int32_t& length) override {
    auto native_length = static_cast<socklen_t>(length);
    const int result = Checked(::getpeername(NativeSocket(socket), static_cast<sockaddr*>(address), &native_length));
    length = static_cast<int32_t>(native_length);
    return result;
  }

  int32_t ApiRecv(TNsStackSocketHandle socket, void* buffer, int32_t length) override {
    ssize_t received;
    do {
      received = ::recv(NativeSocket(socket), buffer, static_cast<size_t>(length), 0);
    } while (received < 0 && errno == EINTR);
    // Fits, since no more than the 32-bit length was requested. On a stream, 0 for a non-empty
    // buffer means that the peer has ended its side.
    return static_cast<int32_t>(Checked(received));
  }

  int32_t ApiSend(TNsStackSocketHandle socket, const void* buffer, int32_t length) override {
    // MSG_NOSIGNAL: a peer that closed must give an error, not end the
    // process with SIGPIPE.
    ssize_t sent;
    do {
      sent = ::send(NativeSocket(socket), buffer, static_cast<size_t>(length), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return static_cast<int32_t>(Checked(sent));
  }

  int32_t ApiRecvFrom(TNsStackSocketHandle socket, void* buffer, int32_t length, void* address,
                      int32_t& address_length) override {
    auto native_length = static_cast<socklen_t>(address_length);
    // A datagram longer than the buffer is cut to fit, and the rest of it is lost.
    const ssize_t received = Checked(::recvfrom(NativeSocket(socket), buffer, static_cast<size_t>(length), 0,
                                                static_cast<sockaddr*>(address), &native_length));
    address_length = static_cast<int32_t>(native_length);
    return static_cast<int32_t>(received);
  }

  int32_t ApiSendTo(TNsStackSocketHandle socket, const void* buffer, int32_t length, const void* address,
                    int32_t address_length) override {
    return static_cast<int32_t>(
        Checked(::sendto(NativeSocket(socket), buffer, static_cast<size_t>(length), MSG_NOSIGNAL,
                         static_cast<const sockaddr*>(address), static_cast<socklen_t>(address_length))));
  }

  int32_t ApiRecvMsg(TNsStackSocketHandle socket, void* buffer, int32_t length, TNsDatagramDetails& details) override {
    // Room for the largest destination record and a hop limit, each with
    // its header.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in6_pktinfo)) + CMSG_SPACE(sizeof(int))] = {};
    iovec data{buffer, static_cast<size_t>(length)};
    msghdr message{};
    // The source address is written straight into details, whose length must hold the room
    // available on entry, as ReceiveMessage sets it.
    message.msg_name = details.source.bytes;
    message.msg_namelen = static_cast<socklen_t>(details.source.length);
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t received;
    do {
      received = ::recvmsg(NativeSocket(socket), &message, 0);
    } while (received < 0 && errno == EINTR);
    // After a failure the message header holds nothing to read, so details is left without any
    // results.
    if (Checked(received) < 0)
      return kNsSocketError;
    details.source.length = static_cast<int32_t>(message.msg_namelen);
    // With no control messages the first header is null and the loop does not run, which is the
    // case while the socket has not asked for them.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header))
      ReadControlMessage(*header, details);
    return static_cast<int32_t>(received);
  }

  int32_t ApiSetSockOpt(TNsStackSocketHandle socket, TNsSocketOption option, const void* value,
                        int32_t length) override {
    // Translates the stack's option to the system's level and name. The value is passed as it is,
    // so the caller must lay it out as the system expects, as ChangeMulticastGroup does with its
    // request bytes.
    const bsd_common::NativeOption native = bsd_common::NativeOptionOf(option);
    return Checked(
        ::setsockopt(NativeSocket(socket), native.level, native.name, value, static_cast<socklen_t>(length)));
  }

  int32_t ApiGetSockOpt(TNsStackSocketHandle socket, TNsSocketOption option, void* value, int32_t& length) override {
    const bsd_common::NativeOption native = bsd_common::NativeOptionOf(option);
    auto native_length = static_cast<socklen_t>(length);
    const int result = Checked(::getsockopt(NativeSocket(socket), native.level, native.name, value, &native_length));
    length = static_cast<int32_t>(native_length);
    return result;
  }

  // POSIX has no routing query: the base finds the route by a datagram
  // socket instead.
  int32_t ApiRoutingInterfaceQuery(TNsStackSocketHandle /*socket*/, const void* /*destination*/, int32_t /*length*/,
                                   void* /*source*/, int32_t& /*source_length*/) override {
    // Has to be one of the two errors that RoutingSourceAddress accepts as no answer; any other
    // would be raised there instead of leading to the probe.
    t_last_error = kWsaEOpNotSupp;
    return kNsSocketError;
  }
};

}  // namespace

// The only way out of this unnamed namespace for the class: callers get its class record, which
// carries the function that constructs an instance, and need not know the type.
const TClass* PlatformStackClass() { return &TNsStackUnix::kClass; }
