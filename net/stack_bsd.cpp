/*
 * Carries out the socket operations on top of the Api primitives that a derived class supplies.
 * Text addresses and ports pass through BuildAddress on their way to the system, and raw addresses
 * coming back pass through DecodeAddress. Most failed results become exceptions, while Accept and
 * DisconnectSocket hand the raw result to the caller. The last error is read through
 * GetLastSocketError, so it must be fetched before another primitive can replace it. Sockets
 * belong to the caller, apart from the short-lived ones that RoutingSourceAddress and
 * ProbeIPVersion open and close themselves.
 */
#include "net/stack_bsd.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "net/exceptions.h"
#include "net/text_routines.h"
#include "platform/rtl/scope.h"

namespace {

// Family 2, port 2, address 4 and padding 8 bytes make 16.
constexpr int32_t kIPv4AddressLength = 16;
// Family 2, port 2, flow information 4, address 16 and scope id 4 bytes make 28. It is also the
// capacity offered when the family of an incoming address is not known yet.
constexpr int32_t kIPv6AddressLength = 28;
constexpr int32_t kShutdownSend = 1;
// Any port will do for finding the route of a datagram socket; 0 is
// refused by some systems.
constexpr uint16_t kRouteProbePort = 9;

// The family is stored in host byte order, unlike the port behind it. Copying the bytes avoids
// reading or writing the byte array through another type.
void StoreFamily(TNsSocketAddress& address, uint16_t family) { std::memcpy(address.bytes, &family, 2); }

uint16_t LoadFamily(const TNsSocketAddress& address) {
  uint16_t family;
  std::memcpy(&family, address.bytes, 2);
  return family;
}

// One send or receive never asks for more than a 32-bit count allows.
int32_t ClampCount(int64_t count) {
  // A plain cast would wrap: 5,000,000,000 would become 705,032,704, whereas the clamp gives
  // 2,147,483,647. The caller learns from the returned count how much was really transferred.
  return count > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(count);
}

}  // namespace

// An empty address leaves the address bytes zero, which is the wildcard address of either family.
// Port 80 ends up as the bytes 00 50, whatever the host's byte order.
TNsSocketAddress TNsStackBSDBase::BuildAddress(const std::string& address, uint16_t port, TNsIPVersion version) {
  TNsSocketAddress result;
  const uint16_t network_port = HostToNetwork16(port);
  switch (version) {
    case Id_IPv4: {
      StoreFamily(result, AddressFamily(Id_IPv4));
      std::memcpy(result.bytes + 2, &network_port, 2);
      if (!address.empty()) {
        const TNsBytes bytes = TextToAddress(address, Id_IPv4);
        std::memcpy(result.bytes + 4, bytes.data(), 4);
      }
      result.length = kIPv4AddressLength;
      return result;
    }
    case Id_IPv6: {
      StoreFamily(result, AddressFamily(Id_IPv6));
      std::memcpy(result.bytes + 2, &network_port, 2);
      if (!address.empty()) {
        const TNsBytes bytes = TextToAddress(address, Id_IPv6);
        // The IPv6 address starts at offset 8 because 4 bytes of flow information follow the port.
        // Those bytes and the scope id at the end keep their initial zero.
        std::memcpy(result.bytes + 8, bytes.data(), 16);
      }
      result.length = kIPv6AddressLength;
      return result;
    }
  }
  throw ENsIPVersionUnsupported();
}

// The family stored in the bytes decides how they are read; the incoming value of version is not
// consulted. An unsupported family throws before any of the three outputs is changed.
void TNsStackBSDBase::DecodeAddress(const TNsSocketAddress& socket_address, std::string& address, uint16_t& port,
                                    TNsIPVersion& version) {
  const uint16_t family = LoadFamily(socket_address);
  uint16_t network_port;
  std::memcpy(&network_port, socket_address.bytes + 2, 2);
  if (family == AddressFamily(Id_IPv4)) {
    address = AddressToText(TNsBytes(socket_address.bytes + 4, socket_address.bytes + 8), Id_IPv4);
    version = Id_IPv4;
  } else if (family == AddressFamily(Id_IPv6)) {
    address = AddressToText(TNsBytes(socket_address.bytes + 8, socket_address.bytes + 24), Id_IPv6);
    version = Id_IPv6;
  } else {
    throw ENsIPVersionUnsupported();
  }
  port = NetworkToHost16(network_port);
}

TNsStackSocketHandle TNsStackBSDBase::NewSocket(int32_t socket_type, int32_t protocol, TNsIPVersion version,
                                                bool overlapped) {
  // Checked before AddressFamily is asked, since a platform may map every other version to IPv4,
  // as the Unix stack does, and the wrong kind of socket would be created.
  if (version != Id_IPv4 && version != Id_IPv6)
    throw ENsIPVersionUnsupported();
  const TNsStackSocketHandle socket = ApiSocket(AddressFamily(version), socket_type, protocol, overlapped);
  if (socket == kNsInvalidSocket)
    RaiseLastSocketError();
  return socket;
}

// With an empty address the socket is bound to all interfaces, and with port 0 the system picks a
// free port, which GetLocalAddress can then report.
void TNsStackBSDBase::BindSocket(TNsStackSocketHandle socket, const std::string& address, uint16_t port,
                                 TNsIPVersion version) {
  const TNsSocketAddress socket_address = BuildAddress(address, port, version);
  CheckSocketResult(ApiBind(socket, socket_address.bytes, socket_address.length));
}

void TNsStackBSDBase::ConnectSocket(TNsStackSocketHandle socket, const std::string& address, uint16_t port,
                                    TNsIPVersion version) {
  const TNsSocketAddress socket_address = BuildAddress(address, port, version);
  CheckSocketResult(ApiConnect(socket, socket_address.bytes, socket_address.length));
}

void TNsStackBSDBase::ListenOnSocket(TNsStackSocketHandle socket, int32_t backlog) {
  CheckSocketResult(ApiListen(socket, backlog));
}

// A failed accept is returned as kNsInvalidSocket instead of raised, with the three outputs
// untouched, so the caller has to test the handle.
TNsStackSocketHandle TNsStackBSDBase::Accept(TNsStackSocketHandle socket, std::string& address, uint16_t& port,
                                             TNsIPVersion& version) {
  TNsSocketAddress peer;
  // On entry the length is the room available; the primitive replaces it with the size of the
  // address it stored.
  peer.length = kIPv6AddressLength;
  const TNsStackSocketHandle accepted = ApiAccept(socket, peer.bytes, peer.length);
  if (accepted == kNsInvalidSocket)
    return accepted;
  // If decoding the peer address throws, the caller never receives the new handle, so it must be
  // closed here or it would leak.
  TScopeFail close_accepted([&] { ApiCloseSocket(accepted); });
  DecodeAddress(peer, address, port, version);
  return accepted;
}

// Shutting down the sending side first tells a connected peer that no more data follows. That
// result is ignored because it fails on an unconnected socket, which still has to be closed; only
// the result of the close is returned.
int32_t TNsStackBSDBase::DisconnectSocket(TNsStackSocketHandle socket) {
  ApiShutdown(socket, kShutdownSend);
  return ApiCloseSocket(socket);
}

void TNsStackBSDBase::GetPeerAddress(TNsStackSocketHandle socket, std::string& address, uint16_t& port,
                                     TNsIPVersion& version) {
  TNsSocketAddress peer;
  peer.length = kIPv6AddressLength;
  CheckSocketResult(ApiGetPeerName(socket, peer.bytes, peer.length));
  DecodeAddress(peer, address, port, version);
}

void TNsStackBSDBase::GetLocalAddress(TNsStackSocketHandle socket, std::string& address, uint16_t& port,
                                      TNsIPVersion& version) {
  TNsSocketAddress local;
  local.length = kIPv6AddressLength;
  CheckSocketResult(ApiGetSockName(socket, local.bytes, local.length));
  DecodeAddress(local, address, port, version);
}

std::string TNsStackBSDBase::RoutingSourceAddress(TNsStackSocketHandle socket, const std::string& address,
                                                  uint16_t port, TNsIPVersion version) {
  const TNsSocketAddress destination = BuildAddress(address, port, version);
  TNsSocketAddress source;
  // The full 128 bytes are offered here, as the answer's family is up to the system.
  source.length = static_cast<int32_t>(sizeof(source.bytes));
  std::string text;
  TNsIPVersion source_version = version;
  uint16_t source_port = 0;
  if (ApiRoutingInterfaceQuery(socket, destination.bytes, destination.length, source.bytes, source.length) == 0) {
    DecodeAddress(source, text, source_port, source_version);
    return text;
  }
  // Only these two errors mean that the system has no routing answer and lead to the probe below;
  // anything else is a real failure and is raised.
  const int32_t error = GetLastSocketError();
  if (error != kWsaEOpNotSupp && error != kWsaEAfNoSupport)
    RaiseSocketError(error);
  // Connecting a datagram socket sends nothing; it only picks the route.
  const TNsStackSocketHandle probe = NewSocket(kNsSockDgram, 0, version);
  // Set up right after creation, so the probe is closed on return and also when connecting or
  // decoding throws.
  TScopeExit close_probe([&] { ApiCloseSocket(probe); });
  ConnectSocket(probe, address, port == 0 ? kRouteProbePort : port, version);
  // Once connected, the probe has the local address the system chose for this route. Its port
  // belongs to the probe alone and is dropped.
  GetLocalAddress(probe, text, source_port, source_version);
  return text;
}

int32_t TNsStackBSDBase::GetSocketOption(TNsStackSocketHandle socket, TNsSocketOption option) {
  int32_t value = 0;
  int32_t length = sizeof(value);
  CheckSocketResult(ApiGetSockOpt(socket, option, &value, length));
  return value;
}

void TNsStackBSDBase::SetSocketOption(TNsStackSocketHandle socket, TNsSocketOption option, int32_t value) {
  CheckSocketResult(ApiSetSockOpt(socket, option, &value, sizeof(value)));
}

// The size of the buffer is the amount asked for, so the caller must size it beforehand. It is not
// shrunk afterwards: only the first bytes, up to the returned count, are new.
int32_t TNsStackBSDBase::ReceiveBytes(TNsStackSocketHandle socket, TNsBytes& bytes) {
  return CheckSocketResult(ApiRecv(socket, bytes.data(), ClampCount(static_cast<int64_t>(bytes.size()))));
}

// A single send may take fewer bytes than offered. To send the rest, the caller has to call again
// with the offset moved on by the returned count.
int32_t TNsStackBSDBase::SendBytes(TNsStackSocketHandle socket, const TNsBytes& bytes, int64_t offset, int64_t count) {
  const int64_t available = AvailableCount(bytes, count, offset);
  if (available <= 0)
    return static_cast<int32_t>(available);
  return CheckSocketResult(ApiSend(socket, bytes.data() + offset, ClampCount(available)));
}

int32_t TNsStackBSDBase::ReceiveFrom(TNsStackSocketHandle socket, TNsBytes& bytes, std::string& address, uint16_t& port,
                                     TNsIPVersion version) {
  TNsSocketAddress peer;
  peer.length = version == Id_IPv6 ? kIPv6AddressLength : kIPv4AddressLength;
  const int32_t received = CheckSocketResult(
      ApiRecvFrom(socket, bytes.data(), ClampCount(static_cast<int64_t>(bytes.size())), peer.bytes, peer.length));
  TNsIPVersion peer_version = version;
  // The peer's family is decoded into a local variable because this method has no output for it.
  DecodeAddress(peer, address, port, peer_version);
  return received;
}

int32_t TNsStackBSDBase::ReceiveMessage(TNsStackSocketHandle socket, TNsBytes& bytes, TNsPacketInfo& packet_info,
                                        TNsIPVersion version) {
  TNsDatagramDetails details;
  details.source.length = kIPv6AddressLength;
  const int32_t received =
      CheckSocketResult(ApiRecvMsg(socket, bytes.data(), ClampCount(static_cast<int64_t>(bytes.size())), details));
  // Cleared first, so that destination or TTL values of an earlier datagram do not survive when
  // this one comes without them.
  packet_info = TNsPacketInfo{};
  packet_info.SourceIPVersion = version;
  DecodeAddress(details.source, packet_info.SourceIP, packet_info.SourcePort, packet_info.SourceIPVersion);
  const size_t destination_size = details.destination.size();
  // The size alone tells the family: 4 bytes are IPv4, 16 are IPv6. When nothing was reported the
  // size is 0 and the destination fields keep their defaults.
  if (destination_size == 4 || destination_size == 16) {
    packet_info.DestIPVersion = destination_size == 4 ? Id_IPv4 : Id_IPv6;
    packet_info.DestIP = AddressToText(details.destination, packet_info.DestIPVersion);
    packet_info.DestIF = details.interface_index;
  }
  // A negative limit means it was not reported. The cap keeps the narrowing from wrapping, as 256
  // would otherwise become 0.
  if (details.hop_limit >= 0)
    packet_info.TTL = static_cast<uint8_t>(std::min(details.hop_limit, 255));
  return received;
}

int32_t TNsStackBSDBase::SendTo(TNsStackSocketHandle socket, const TNsBytes& bytes, int64_t offset, int64_t count,
                                const std::string& address, uint16_t port, TNsIPVersion version) {
  const int64_t available = AvailableCount(bytes, count, offset);
  // An empty range sends nothing at all, not even a datagram without data.
  if (available <= 0)
    return 0;
  const TNsSocketAddress target = BuildAddress(address, port, version);
  const int32_t length = ClampCount(available);
  const int32_t sent = ApiSendTo(socket, bytes.data() + offset, length, target.bytes, target.length);
  if (sent == kNsSocketError) {
    const int32_t error = GetLastSocketError();
    if (error == kWsaEMsgSize)
      throw ENsPackageSizeTooBig();
    RaiseSocketError(error);
  }
  // Compared with the clamped length, which is what was asked of the system. A datagram cannot be
  // continued by a second call, so a shorter count is an error here, unlike in SendBytes.
  if (sent != length)
    throw ENsNotAllBytesSent();
  return sent;
}

std::string TNsStackBSDBase::TranslateSocketError(int32_t error) {
  if (error == kWsaHostNotFound)
    return FormatEnglish("Socket Error # %d\r\n%s", {error, "Host not found."});
  return TNsStack::TranslateSocketError(error);
}

void TNsStackBSDBase::SetMulticastHops(TNsStackSocketHandle socket, int32_t value, TNsIPVersion version) {
  SetSocketOption(
      socket, version == Id_IPv6 ? TNsSocketOption::kMulticastHopsIPv6 : TNsSocketOption::kMulticastHopsIPv4, value);
}

void TNsStackBSDBase::SetMulticastLoop(TNsStackSocketHandle socket, bool value, TNsIPVersion version) {
  SetSocketOption(socket,
                  version == Id_IPv6 ? TNsSocketOption::kMulticastLoopIPv6 : TNsSocketOption::kMulticastLoopIPv4,
                  value ? 1 : 0);
}

// The text of the group decides the family, so the version argument has no effect.
bool TNsStackBSDBase::JoinMulticastGroup(TNsStackSocketHandle socket, const std::string& group,
                                         const std::string& local, TNsIPVersion) {
  return ChangeMulticastGroup(socket, group, local, true);
}

bool TNsStackBSDBase::LeaveMulticastGroup(TNsStackSocketHandle socket, const std::string& group,
                                          const std::string& local, TNsIPVersion) {
  return ChangeMulticastGroup(socket, group, local, false);
}

bool TNsStackBSDBase::ChangeMulticastGroup(TNsStackSocketHandle socket, const std::string& group,
                                           const std::string& local, bool join) {
  if (IsMulticastIPv4(group)) {
    // Group address, then local interface address.
    uint8_t request[8] = {};
    const TNsBytes group_bytes = TextToAddress(group, Id_IPv4);
    std::memcpy(request, group_bytes.data(), 4);
    // Without a local address these four bytes stay zero, which leaves the choice of interface to
    // the system.
    if (!local.empty()) {
      const TNsBytes local_bytes = TextToAddress(local, Id_IPv4);
      std::memcpy(request + 4, local_bytes.data(), 4);
    }
    CheckSocketResult(ApiSetSockOpt(socket, join ? TNsSocketOption::kJoinGroupIPv4 : TNsSocketOption::kLeaveGroupIPv4,
                                    request, sizeof(request)));
    return true;
  }
  if (IsMulticastIPv6(group)) {
    // Group address, then interface index 0.
    uint8_t request[20] = {};
    const TNsBytes group_bytes = TextToAddress(group, Id_IPv6);
    std::memcpy(request, group_bytes.data(), 16);
    CheckSocketResult(ApiSetSockOpt(socket, join ? TNsSocketOption::kJoinGroupIPv6 : TNsSocketOption::kLeaveGroupIPv6,
                                    request, sizeof(request)));
    return true;
  }
  return false;
}

// Failure is an answer here, not an error, so ApiSocket is called directly rather than through
// NewSocket, which would raise.
bool TNsStackBSDBase::ProbeIPVersion(TNsIPVersion version) {
  const TNsStackSocketHandle socket = ApiSocket(AddressFamily(version), kNsSockStream, 0, false);
  if (socket == kNsInvalidSocket)
    return false;
  ApiCloseSocket(socket);
  return true;
}

bool TNsStackBSDBase::IsWouldBlock(int32_t result) {
  if (result != kNsSocketError)
    return result != 0;
  const int32_t error = GetLastSocketError();
  // Error 10035 is the one failure that is expected on a non-blocking socket; every other one is
  // raised.
  if (error != kWsaEWouldBlock)
    RaiseSocketError(error);
  return true;
}
