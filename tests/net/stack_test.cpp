// The process-wide socket stack: error texts and classes, its lifetime,
// byte order, name resolution, socket lists, datagrams with their packet
// information and whole files, over the loopback address.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>

#include "net/exceptions.h"
#include "net/io_handler.h"
#include "net/socket_list.h"
#include "net/stack.h"
#include "net/stack_bsd.h"
#include "net/tcp_client.h"
#include "platform/rtl/strings.h"
#include "tests/net/loopback_server.h"

namespace {

using net_test::TLoopbackSocket;

// Holds the process's stack for the whole test and makes loopback
// sockets that close themselves.
class StackTest : public ::testing::Test {
 protected:
  // Relies on the reference the fixture holds, so the static helpers below work only while a
  // fixture object is alive.
  static TNsStack& Stack() { return RequireStack(); }

  // A stream socket listening on the loopback address.
  static TLoopbackSocket Listener() {
    TLoopbackSocket listener = TLoopbackSocket::Bound(kNsSockStream);
    // The queue of 4 lets a client finish connecting before anyone accepts, so one thread can
    // connect first and accept afterwards.
    Stack().ListenOnSocket(listener.Handle(), 4);
    return listener;
  }
  // A stream socket connected to the loopback port.
  static TLoopbackSocket ConnectedTo(uint16_t port) {
    // The handle gets its owner before the connect, so a connect that throws still closes the
    // socket.
    TLoopbackSocket client(Stack().NewSocket(kNsSockStream, 0, Id_IPv4));
    Stack().ConnectSocket(client.Handle(), "127.0.0.1", port, Id_IPv4);
    return client;
  }
  // The next connection waiting at the listener.
  static TLoopbackSocket AcceptedFrom(const TLoopbackSocket& listener) {
    // Accept fills these three with the peer's address; the tests need only the new socket, so
    // they are dropped.
    std::string peer;
    uint16_t port = 0;
    TNsIPVersion version = Id_IPv4;
    return TLoopbackSocket(Stack().Accept(listener.Handle(), peer, port, version));
  }

 private:
  // GoogleTest builds a new fixture for each test, so this reference is taken before the body runs
  // and given back after it. StackLifetimeTest expects a usage count of 0, so a reference that
  // outlived its fixture would break it.
  TNsStackReference holder_;
};

using SocketErrorTest = StackTest;
using ProcessStackTest = StackTest;
using SocketListTest = StackTest;
using DatagramTest = StackTest;

// The numbers are Winsock's on every platform. A number without a text, such as 12345, still gives
// the prefix and the line break, with nothing after them.
TEST_F(SocketErrorTest, TranslatesNumbersWithTheFixedTexts) {
  TNsStack& stack = Stack();
  EXPECT_EQ(stack.TranslateSocketError(10061), "Socket Error # 10061\r\nConnection refused.");
  EXPECT_EQ(stack.TranslateSocketError(12345), "Socket Error # 12345\r\n");
  EXPECT_EQ(stack.TranslateSocketError(11001), "Socket Error # 11001\r\nHost not found.");
  const struct {
    int32_t number;
    const char* text;
  } table[] = {
      {10004, "Interrupted system call."},
      {10013, "Access denied."},
      {10035, "Operation would block."},
      {10048, "Address already in use."},
      {10053, "Software caused connection abort."},
      {10054, "Connection reset by peer."},
      {10060, "Connection timed out."},
      {10065, "No route to host."},
      {10066, "Directory not empty"},
  };
  // The expected text is put together from the number, so 10004 must give "Socket Error # 10004",
  // CR LF and "Interrupted system call.". The text for 10066 has no full stop, and the comparison
  // is exact.
  for (const auto& entry : table)
    EXPECT_EQ(stack.TranslateSocketError(entry.number),
              "Socket Error # " + std::to_string(entry.number) + "\r\n" + entry.text);
}

TEST_F(SocketErrorTest, RaisesTheClassOfTheNumber) {
  TNsStack& stack = Stack();
  try {
    stack.RaiseSocketError(10038);
  } catch (const ENsNotASocket& error) {
    EXPECT_EQ(error.LastError(), 10038);
    EXPECT_EQ(error.Message(), "Socket Error # 10038\r\nSocket operation on non-socket.");
  }
  // ENsNotASocket derives from ENsSocketError, so its handler has to come first; behind the base
  // class it would never be reached, and a wrong class for 10054 would pass unnoticed.
  try {
    stack.RaiseSocketError(10054);
  } catch (const ENsNotASocket&) {
    FAIL() << "10054 is not a non-socket error";
  } catch (const ENsSocketError& error) {
    EXPECT_EQ(error.LastError(), 10054);
  }
}

// EXPECT_THROW also accepts a class derived from the one named, so each throw of a member checked
// against its group proves the inheritance that callers' catch clauses depend on.
TEST(ExceptionFamilyTest, GroupsCatchTheirMembers) {
  EXPECT_THROW(throw ENsNotASocket(10038, "x"), ENsSocketError);
  EXPECT_THROW(throw ENsSocksServerTTLExpiredError(), ENsSocksError);
  EXPECT_THROW(throw ENsSocksAuthMethodError(), ENsSocksError);
  EXPECT_THROW(throw ENsConnClosedGracefully(), ENsSilentException);
  EXPECT_THROW(throw ENsInvalidPortRange(1, 2), ENsSocketHandleError);
  EXPECT_THROW(throw ENsStackSetSizeExceeded(), ENsStackError);
  EXPECT_THROW(throw ENsNoDataToRead(), ENsTCPConnectionError);
  EXPECT_THROW(throw ENsReplyRFCError(500, "no"), ENsReplyError);
  EXPECT_THROW(throw ENsIOHandlerRequiresLargeStream(), ENsIOHandler);
  EXPECT_THROW(throw ENsReadTimeout(), Exception);
  EXPECT_EQ(ENsHostRequired().Message(), "");
  EXPECT_EQ(ENsPortRequired().Message(), "");
  // The bounds are printed in the order given, even when the first is the larger.
  EXPECT_EQ(ENsInvalidPortRange(5002, 5000).Message(), "Invalid Port Range (5002 - 5000)");
  EXPECT_EQ(ENsCannotBindPortInRange(1, 2).Message(), "Can not bind in port range (1 - 2)");
  EXPECT_EQ(ENsFileNotFound::ForFile("x").Message(), "File \"x\" not found");
  // With number 0 and no error text the title stands alone; with number 5 and "Denied" the two are
  // joined by a colon.
  EXPECT_EQ(ENsWinsockStubError(0, "Title", "").Message(), "Title");
  EXPECT_EQ(ENsWinsockStubError(5, "Title", "Denied").Message(), "Title: Denied");
  EXPECT_STREQ(ENsReadTimeout().ClassName(), "ENsReadTimeout");
}

TEST(ExceptionFamilyTest, RaisingRoutinesRaiseOnlyWhenAsked) {
  EXPECT_THROW(RaiseNew<ENsException>("x"), ENsException);
  EXPECT_NO_THROW(RaiseIfTrue<ENsException>(false, "x"));
  EXPECT_THROW(RaiseIfTrue<ENsException>(true, "x"), ENsException);
  EXPECT_THROW(RaiseIfFalse<ENsException>(false, "x"), ENsException);
  const int value = 0;
  // The pointer is what counts, not the value behind it: value is 0, yet its address is assigned
  // and so raises.
  EXPECT_THROW(RaiseIfAssigned<ENsException>(&value, "x"), ENsException);
  EXPECT_THROW(RaiseIfUnassigned<ENsException>(static_cast<const int*>(nullptr), "x"), ENsException);
  // Both bounds belong to the range: 5 passes in 1 to 5, and 6 is the first number above it to
  // raise.
  EXPECT_NO_THROW(RaiseIfOutOfRange<ENsException>(5, 1, 5, "x"));
  EXPECT_THROW(RaiseIfOutOfRange<ENsException>(6, 1, 5, "x"), ENsException);
}

// Holds no stack of its own: it watches the stack come and go.
TEST(StackLifetimeTest, LivesExactlyAsLongAsItsHolders) {
  // The test needs a process in which nobody holds the stack, and stops here otherwise, since the
  // null checks further down would mean nothing.
  ASSERT_EQ(StackUsageCount(), 0);
  EXPECT_EQ(GStack(), nullptr);
  TNsStack* first = nullptr;
  {
    // Constructing a client is enough to bring the stack up; no connection is made.
    TNsTCPClient one(nullptr);
    first = GStack();
    ASSERT_NE(first, nullptr);
    {
      TNsTCPClient two(nullptr);
      EXPECT_EQ(GStack(), first);
      // Only a lower bound is checked, so the test does not fix how many references one client
      // takes.
      EXPECT_GE(StackUsageCount(), 2);
    }
    EXPECT_EQ(GStack(), first);
  }
  // The last client has gone with its scope, and the global pointer must be cleared with it, not
  // left pointing at a destroyed stack.
  EXPECT_EQ(GStack(), nullptr);
  EXPECT_EQ(StackUsageCount(), 0);
  // The stack must come up again after a complete shutdown. Its address is not compared with
  // first, because the allocator may or may not reuse the memory.
  TNsTCPClient third(nullptr);
  EXPECT_NE(GStack(), nullptr);
}

TEST_F(ProcessStackTest, ByteOrderAndChecksums) {
  TNsStack& stack = Stack();
  // This expected value holds on a little-endian host, where the conversion swaps the bytes; a
  // big-endian host would leave the number unchanged.
  EXPECT_EQ(stack.HostToNetwork32(0x7F000000u), 0x0000007Fu);
  EXPECT_EQ(stack.NetworkToHost16(stack.HostToNetwork16(0x1234)), 0x1234);
  const uint64_t value = 0x0102030405060708ull;
  const uint64_t network = stack.HostToNetwork64(value);
  // Looking at the bytes in memory checks network order itself; a round trip alone would also pass
  // if neither conversion did anything.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&network)[0], 0x01);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&network)[7], 0x08);
  EXPECT_EQ(stack.NetworkToHost64(network), value);
  // The bytes 00 01 are read as the little-endian word 0x0100, whose complement is 0xFEFF. The
  // single byte in the next check counts as 0x0001, as if a zero followed it, and gives 0xFFFE.
  EXPECT_EQ(TNsStack::InternetChecksum(TNsBytes{0x00, 0x01}), 0xFEFF);
  EXPECT_EQ(TNsStack::InternetChecksum(TNsBytes{0x01}), 0xFFFE);
}

// An echo request: type, code, checksum (bytes 2 and 3), identifier,
// sequence number and data; the checksum bytes hold rubbish to start with.
TNsBytes EchoRequest(uint8_t type, uint8_t rubbish) {
  // The message is 13 bytes long, 8 of header and 5 of data, so the checksum also has to deal with
  // an odd last byte.
  return TNsBytes{type, 0, rubbish, rubbish, 0x12, 0x34, 0x00, 0x01, 'p', 'i', 'n', 'g', '!'};
}

TEST_F(ProcessStackTest, StoresTheChecksumOfAnIcmpMessage) {
  TNsStack& stack = Stack();
  TNsBytes v4 = EchoRequest(8, 0);
  // The IPv4 checksum covers the message alone, so no real socket is needed. The 2 is the offset
  // of the checksum field.
  stack.StoreChecksum(kNsInvalidSocket, v4, 2, "127.0.0.1", 0, Id_IPv4);
  // A message with its checksum in place sums to all ones.
  EXPECT_EQ(TNsStack::InternetChecksum(v4), 0);
  // The field would take bytes 2 and 3, but the message ends after byte 1, so the call must raise
  // rather than write past the end.
  TNsBytes short_message{8, 0};
  EXPECT_THROW(stack.StoreChecksum(kNsInvalidSocket, short_message, 2, "127.0.0.1", 0, Id_IPv4), ENsException);
}

// ICMPv6 sums a pseudo-header before the message: the source the system
// picks toward the destination (here the loopback address, asked for the
// socket the message goes out on), the destination, the length and 58.
TEST_F(ProcessStackTest, StoresTheIcmpV6ChecksumOverThePseudoHeader) {
  TNsStack& stack = Stack();
  if (!stack.HasIPv6Protocol())
    GTEST_SKIP() << "no IPv6 on this machine";
  // Nothing is sent through this socket; it serves to find the source address for the route, so a
  // datagram socket will do.
  const TNsStackSocketHandle socket = stack.NewSocket(kNsSockDgram, 0, Id_IPv6);
  EXPECT_EQ(CanonicalIPv6(stack.RoutingSourceAddress(socket, "::1", 0, Id_IPv6)), "0:0:0:0:0:0:0:1");
  // The two messages differ only in their old checksum bytes. They can come out equal only if
  // those bytes are left out of the sum.
  TNsBytes first = EchoRequest(128, 0xAA);
  TNsBytes second = EchoRequest(128, 0x55);
  stack.StoreChecksum(socket, first, 2, "::1", 0, Id_IPv6);
  stack.StoreChecksum(socket, second, 2, "::1", 0, Id_IPv6);
  stack.DisconnectSocket(socket);
  EXPECT_EQ(first, second) << "the old checksum bytes took part";

  // Source and destination ::1, the length, 58, then the message. Room
  // for all is made first: GCC 12's bounds checks misread a vector that
  // grows as it is filled in the optimised build.
  TNsBytes pseudo;
  // The pseudo-header takes 40 bytes: source in 0 to 15, destination in 16 to 31, length in 32 to
  // 35 and the protocol number in 39. Numbers are big-endian, so the length 13 fits in byte 35
  // alone.
  pseudo.reserve(40 + first.size());
  pseudo.resize(40);
  pseudo[15] = 1;
  pseudo[31] = 1;
  pseudo[35] = static_cast<uint8_t>(first.size());
  pseudo[39] = 58;
  pseudo.insert(pseudo.end(), first.begin(), first.end());
  EXPECT_EQ(TNsStack::InternetChecksum(pseudo), 0);
  // Without the pseudo-header the sum would not check.
  EXPECT_NE(TNsStack::InternetChecksum(first), 0);
}

TEST_F(ProcessStackTest, ResolvesLocalhostWithoutALookupAndReportsUnknownHosts) {
  EXPECT_EQ(ResolveAddressText("localhost", Id_IPv4), "127.0.0.1");
  // The name is matched without regard to case.
  EXPECT_EQ(ResolveAddressText("LocalHost", Id_IPv4), "127.0.0.1");
  EXPECT_EQ(ResolveAddressText("10.1.2.3", Id_IPv4), "10.1.2.3");
  EXPECT_EQ(ResolveAddressText("::1", Id_IPv6), "0:0:0:0:0:0:0:1");
  // A version outside the known ones must be refused, not treated as one of them.
  EXPECT_THROW(ResolveAddressText("x", static_cast<TNsIPVersion>(3)), ENsIPVersionUnsupported);
  try {
    // The top-level domain "invalid" is reserved and never registered, so the lookup has to fail.
    ResolveAddressText("no-such-host.invalid", Id_IPv4);
    FAIL() << "an unknown host resolved";
  } catch (const ENsSocketError& error) {
    EXPECT_EQ(error.LastError(), 11001) << error.Message();
    EXPECT_EQ(error.Message(), "Socket Error # 11001\r\nHost not found.");
  }
}

TEST_F(ProcessStackTest, ServiceNamesAndNumbers) {
  // ServicePortByName is reached through the BSD base class, hence the cast; the assertion stops
  // the test before a null pointer is used.
  auto* stack = dynamic_cast<TNsStackBSDBase*>(&Stack());
  ASSERT_NE(stack, nullptr);
  // Text that is already a number is taken as the port itself.
  EXPECT_EQ(stack->ServicePortByName("8080"), 8080);
  try {
    stack->ServicePortByName("no-such-service");
    FAIL() << "an unknown service was taken";
  } catch (const ENsInvalidServiceName& error) {
    EXPECT_EQ(error.Message(), "no-such-service is not a valid service.");
  }
}

TEST_F(SocketListTest, AnyNegativeTimeOutWaitsWithoutLimit) {
  // A listener with a connection waiting is readable.
  const TLoopbackSocket listener = Listener();
  auto list = Stack().NewSocketList();
  list->Add(listener.Handle());
  // A time-out of 0 only polls, and no client has connected yet.
  EXPECT_FALSE(list->SelectReadable(0));
  const TLoopbackSocket client = ConnectedTo(listener.Port());
  // The connection already waits in the listener's queue, so the unlimited waits return at once.
  // Without the connect above, they would hang the test.
  EXPECT_TRUE(list->SelectReadable(kNsInfiniteWait));
  EXPECT_TRUE(list->SelectReadable(-2));
  // Starts out null: SelectReadableInto has to create the list itself and put only the ready
  // sockets in it.
  std::unique_ptr<TNsSocketList> readable;
  EXPECT_TRUE(list->SelectReadableInto(readable, -1));
  ASSERT_TRUE(readable);
  EXPECT_EQ(readable->Count(), 1);
  EXPECT_EQ(readable->SocketAt(0), listener.Handle());
}

TEST_F(SocketListTest, SelectListsKeepsTheSocketsThatAreReady) {
  const TLoopbackSocket listener = Listener();
  const TLoopbackSocket client = ConnectedTo(listener.Port());
  const TLoopbackSocket accepted = AcceptedFrom(listener);
  ASSERT_NE(accepted.Handle(), kNsInvalidSocket);

  auto read = Stack().NewSocketList();
  auto write = Stack().NewSocketList();
  read->Add(client.Handle());
  write->Add(client.Handle());
  // Nothing to read yet, but room to write.
  EXPECT_TRUE(TNsSocketList::SelectLists(read.get(), write.get(), nullptr, 1000));
  // SelectLists changes the lists it is given: the client has left the read list because nothing
  // had arrived. That is why it is added again before the second call.
  EXPECT_EQ(read->Count(), 0);
  EXPECT_EQ(write->Count(), 1);
  Stack().SendBytes(accepted.Handle(), TNsBytes{1});
  read->Add(client.Handle());
  EXPECT_TRUE(TNsSocketList::SelectLists(read.get(), nullptr, nullptr, -1));
  EXPECT_EQ(read->Count(), 1);
}

TEST_F(SocketListTest, HoldsAtMost64SocketsAndChecksIndexes) {
  auto list = Stack().NewSocketList();
  // These numbers need not be open sockets, as the list only stores them here.
  for (int i = 0; i < 64; ++i)
    list->Add(1000 + i);
  EXPECT_EQ(list->Count(), 64);
  EXPECT_THROW(list->Add(2000), ENsStackSetSizeExceeded);
  EXPECT_EQ(list->SocketAt(63), 1063);
  EXPECT_THROW(list->SocketAt(64), ENsStackSetSizeExceeded);
  EXPECT_THROW(list->SocketAt(-1), ENsStackSetSizeExceeded);
  // Removal fills the gap with the last entry: 1000 leaves index 0 and 1063 moves there from index
  // 63. Code that walks the list while removing cannot count on the order.
  list->Remove(1000);
  EXPECT_EQ(list->Count(), 63);
  EXPECT_EQ(list->SocketAt(0), 1063);
  // The copy has its own storage, so clearing the original leaves its 63 entries alone.
  auto copy = list->Duplicate();
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(copy->Count(), 63);
}

// A datagram read with ReceiveMessage tells who sent it; where it was sent
// to, the interface and its hop limit come only when the socket asked for
// them before the datagram arrived.
TEST_F(DatagramTest, ReceiveMessageTellsTheSenderAndWhatTheSocketAskedFor) {
  struct Case {
    const char* name;
    bool ask_for_details;
  };
  for (const Case c : {Case{"asked", true}, Case{"not asked", false}}) {
    SCOPED_TRACE(c.name);
    const TLoopbackSocket receiver = TLoopbackSocket::Bound(kNsSockDgram);
    if (c.ask_for_details) {
      // Both options have to be set before the send below, because the system collects these
      // details as the datagram arrives.
      Stack().SetSocketOption(receiver.Handle(), TNsSocketOption::kPacketInfoIPv4, 1);
      Stack().SetSocketOption(receiver.Handle(), TNsSocketOption::kHopLimitIPv4, 1);
    }
    const TLoopbackSocket sender = TLoopbackSocket::Bound(kNsSockDgram);
    // Offset 0 with length -1 sends the whole text, and the result is its 9 bytes.
    EXPECT_EQ(
        Stack().SendTo(sender.Handle(), net_test::Bytes("Datagramm"), 0, -1, "127.0.0.1", receiver.Port(), Id_IPv4), 9);
    auto readable = Stack().NewSocketList();
    readable->Add(receiver.Handle());
    // A lost datagram fails the test after five seconds instead of blocking it in ReceiveMessage.
    ASSERT_TRUE(readable->SelectReadable(5000));

    TNsBytes bytes(64);
    TNsPacketInfo info;
    // Planted so that the case that asked for nothing proves the field is cleared; without it, an
    // untouched empty string would pass too.
    info.DestIP = "stale";
    ASSERT_EQ(Stack().ReceiveMessage(receiver.Handle(), bytes, info, Id_IPv4), 9);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 9), "Datagramm");
    EXPECT_EQ(info.SourceIP, "127.0.0.1");
    EXPECT_EQ(info.SourcePort, sender.Port());
    EXPECT_EQ(info.SourceIPVersion, Id_IPv4);
    if (c.ask_for_details) {
      EXPECT_EQ(info.DestIP, "127.0.0.1");
      EXPECT_EQ(info.DestIPVersion, Id_IPv4);
      EXPECT_NE(info.DestIF, 0u);
      EXPECT_GT(info.TTL, 0);
    } else {
      EXPECT_EQ(info.DestIP, "");
      EXPECT_EQ(info.DestIF, 0u);
      EXPECT_EQ(info.TTL, 0);
    }
  }
}

TEST_F(DatagramTest, ReceiveMessageOnAStreamWithoutDataRaisesTheSocketError) {
  // A stream socket that was never connected makes the receive fail at once, and this must surface
  // as an exception rather than as a byte count.
  const TLoopbackSocket unconnected(Stack().NewSocket(kNsSockStream, 0, Id_IPv4));
  TNsBytes bytes(16);
  TNsPacketInfo info;
  EXPECT_THROW(Stack().ReceiveMessage(unconnected.Handle(), bytes, info, Id_IPv4), ENsSocketError);
}

// Allowed to, a stack with a file routine of its own (Winsock's) sends the
// file itself; one without (the native stack) lets the handler copy it.
// Either way the peer gets every byte.
TEST_F(ProcessStackTest, AFileArrivesWholeWhoeverSendsIt) {
  const std::filesystem::path file_path = std::filesystem::temp_directory_path() / "lx_stack_test_payload.bin";
  std::string content;
  for (int i = 0; i < 100000; ++i)
    content += static_cast<char>('a' + i % 26);
  {
    // The inner scope closes the file, which flushes it, before the handler opens it for sending.
    std::ofstream file(file_path, std::ios::binary);
    file << content;
  }
  for (const bool allow_system : {false, true}) {
    SCOPED_TRACE(allow_system ? "system routine allowed" : "handler copies");
    // Declared before the server, so it is destroyed after it and outlives the script that refers
    // to it.
    std::promise<TNsBytes> received;
    net_test::TLoopbackServer server(
        [&](net_test::TServerConnection& connection) { received.set_value(connection.ReadUntilClosed()); });
    TNsTCPClient client(nullptr);
    client.SetHost("127.0.0.1");
    client.SetPort(server.Port());
    client.Connect();
    EXPECT_EQ(client.IOHandler()->WriteFileContents(file_path.string(), allow_system), 100000);
    // The peer reads until the connection closes, so closing must come before the wait on the
    // future, or both sides would wait for each other.
    client.CloseConnection();
    const TNsBytes bytes = received.get_future().get();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  }
  std::filesystem::remove(file_path);
}

}  // namespace
