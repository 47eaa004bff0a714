/*
 * Drives a TCP client and its I/O handler against a loopback server and checks connecting,
 * settings, buffered writes, byte order, time-outs and closing. Most tests give the server a
 * lambda that plays the peer while the test body drives the client; promises carry received bytes
 * and signals between the two sides. A peer that waits for the client's close, or reads until it,
 * ends its script when the test calls CloseConnection, so that call belongs before a wait for such
 * a result. The transfer tests share a fixture whose intercept records the size of each block
 * sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "net/anti_freeze.h"
#include "net/exceptions.h"
#include "net/intercept.h"
#include "net/io_handler_stack.h"
#include "net/tcp_client.h"
#include "net/ticks.h"
#include "platform/rtl/memory_stream.h"
#include "tests/net/loopback_server.h"

namespace {

using net_test::Bytes;
using net_test::TLoopbackServer;
using net_test::TServerConnection;

// A socket bound to a loopback port of the system's choice.
TNsStackSocketHandle BoundSocket(uint16_t& port) {
  TNsStack& stack = RequireStack();
  const TNsStackSocketHandle socket = stack.NewSocket(kNsSockStream, 0, Id_IPv4);
  stack.BindSocket(socket, "127.0.0.1", 0, Id_IPv4);
  std::string address;
  TNsIPVersion version = Id_IPv4;
  // Port 0 in the bind only asks for a choice, so the number picked has to be read back from the
  // socket. Address and version are filled as well but not used. The caller must disconnect the
  // returned socket.
  stack.GetLocalAddress(socket, address, port, version);
  return socket;
}

// A port on which nothing listens: one the system handed out and took back.
uint16_t UnusedPort() {
  TNsStackReference holder;
  uint16_t port = 0;
  // BoundSocket runs first and fills port, then the socket is released; the number outlives the
  // socket it came from.
  RequireStack().DisconnectSocket(BoundSocket(port));
  return port;
}

// Returns the client unconnected, because many tests still have to set a time-out, an event or an
// intercept before Connect. The unique_ptr owns it.
std::unique_ptr<TNsTCPClient> Client(uint16_t port, const std::string& host = "127.0.0.1") {
  auto client = std::make_unique<TNsTCPClient>(nullptr);
  client->SetHost(host);
  client->SetPort(port);
  return client;
}

// Counts the blocks that leave, as the socket sees them.
struct SendCounter {
  TNsConnectionIntercept intercept{nullptr};
  // One entry per OnSend call, in order, so a test can check both how many blocks left and how
  // large each one was.
  std::vector<size_t> blocks;
  SendCounter() {
    // The lambda captures this, so a counter must stay where it was built: a copy's intercept
    // would go on filling the blocks of the original.
    intercept.OnSend = [this](TNsConnectionIntercept*, TNsBytes& bytes) { blocks.push_back(bytes.size()); };
  }
};

TEST(TcpClientConnectTest, RefusedConnectionRaisesTheSocketErrorAndDropsTheImplicitHandler) {
  auto client = Client(UnusedPort());
  // The second round uses the same client, to show that a failed connect leaves nothing behind
  // that changes the next one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      client->Connect();
      FAIL() << "connected to a port without listener";
    } catch (const ENsSocketError& error) {
      // 10061 is Winsock's number for a refused connection. No platform check surrounds it, so a
      // stack whose system uses other numbers has to report this one too.
      EXPECT_EQ(error.LastError(), 10061);
      EXPECT_EQ(error.Message(), "Socket Error # 10061\r\nConnection refused.");
    }
    EXPECT_EQ(client->IOHandler(), nullptr);
    EXPECT_FALSE(client->IsConnected());
  }
}

TEST(TcpClientConnectTest, UnknownHostNameRaisesHostNotFound) {
  // The top-level name "invalid" is reserved never to resolve, so the failure comes from the
  // lookup and port 80 is not contacted. 11001 is Winsock's number for host not found.
  auto client = Client(80, "no-such-host.invalid");
  try {
    client->Connect();
    FAIL() << "connected to an unknown host";
  } catch (const ENsSocketError& error) {
    EXPECT_EQ(error.LastError(), 11001);
  }
  EXPECT_EQ(client->IOHandler(), nullptr);
}

TEST(TcpClientConnectTest, MissingHostOrPortAndDoubleConnectAreRefused) {
  TNsTCPClient client(nullptr);
  // The host is checked before the port: with both missing the host error comes first, and the
  // port error shows only once a host is set. Both messages are empty, so the exception's type
  // alone tells them apart.
  try {
    client.Connect();
    FAIL();
  } catch (const ENsHostRequired& error) {
    EXPECT_EQ(error.Message(), "");
  }
  client.SetHost("127.0.0.1");
  try {
    client.Connect();
    FAIL();
  } catch (const ENsPortRequired& error) {
    EXPECT_EQ(error.Message(), "");
  }
  EXPECT_EQ(client.IOHandler(), nullptr);

  // The peer holds the connection open for up to 5 seconds, so the second Connect meets a live
  // one. Refusing it must leave that first connection up.
  TLoopbackServer server([](TServerConnection& connection) { connection.ClientClosedWithin(5000); });
  client.SetPort(server.Port());
  client.Connect();
  try {
    client.Connect();
    FAIL() << "connected twice";
  } catch (const ENsAlreadyConnected& error) {
    EXPECT_EQ(error.Message(), "Already connected.");
  }
  EXPECT_TRUE(client.IsConnected());
  client.CloseConnection();
}

TEST(TcpClientConnectTest, ConnectTimeOutGivesUpOnAPeerThatNeverAccepts) {
  TNsStackReference holder;
  TNsStack& stack = RequireStack();
  // A listener whose queue is full drops further connection requests, so
  // their connects hang until they are given up.
  uint16_t port = 0;
  const TNsStackSocketHandle listener = BoundSocket(port);
  stack.ListenOnSocket(listener, 0);

  // How many connects a backlog of 0 lets through depends on the system, so the loop goes on until
  // one times out, at most 16 times. Those that got through stay in this vector: destroying them
  // would close their connections while the queue has to stay full.
  std::vector<std::unique_ptr<TNsTCPClient>> fillers;
  bool timed_out = false;
  for (int i = 0; i < 16 && !timed_out; ++i) {
    auto filler = Client(port);
    filler->SetConnectTimeout(400);
    try {
      filler->Connect();
      fillers.push_back(std::move(filler));
    } catch (const ENsConnectTimeout&) {
      timed_out = true;
    }
  }
  ASSERT_TRUE(timed_out) << "the listener's queue never filled";

  auto client = Client(port);
  // The queue is known to be full by now, so this connect can only end by its own limit. The
  // longer limit is independent of the 400 ms the fillers used.
  client->SetConnectTimeout(1000);
  try {
    client->Connect();
    FAIL() << "connected through a full queue";
  } catch (const ENsConnectTimeout& error) {
    EXPECT_EQ(error.Message(), "Connect timed out.");
  }
  EXPECT_EQ(client->IOHandler(), nullptr);
  stack.DisconnectSocket(listener);
}

// Counts its turns; at a chosen turn it runs a step of the test.
class TurnCountingAntiFreeze : public TNsAntiFreezeBase {
 public:
  using TNsAntiFreezeBase::TNsAntiFreezeBase;
  void HandlePendingMessages() override {
    // turns is raised before the comparison, so the first turn is number 1 and the default at_turn
    // of 0 does not fire. Comparing for equality runs the step once, not at each later turn.
    if (++turns == at_turn && on_turn)
      on_turn();
  }
  int turns = 0;
  int at_turn = 0;
  std::function<void()> on_turn;
};

// A wait step of 0 or below still uses up the time limit: a wait for data
// that does not come ends after it, with a bounded number of turns. (At
// the 1,000th turn the peer sends a byte, which would end a wait that
// never counts its time down.)
TEST(TcpClientAntiFreezeTest, AnIdleTimeOutOfZeroOrBelowStillEndsTheWait) {
  for (int32_t idle_time_out : {0, -5}) {
    std::promise<void> send;
    // The server's lambda takes a copy of the shared future, so it can wait for the signal without
    // touching the promise, which stays with the test body.
    std::shared_future<void> sent = send.get_future().share();
    TLoopbackServer server([sent](TServerConnection& connection) {
      sent.wait();
      connection.Send("x");
      connection.ClientClosedWithin(5000);
    });
    auto client = Client(server.Port());
    client->Connect();
    // A promise accepts one value and throws on a second. This flag records whether the turn hook
    // has already given it; if not, the value is set after the wait, or the peer would stay in
    // sent.wait().
    bool released = false;
    {
      // The inner scope destroys the anti-freeze object before the connection is closed, so only
      // the wait under test runs with it.
      TurnCountingAntiFreeze anti_freeze(nullptr);
      anti_freeze.IdleTimeOut = idle_time_out;
      anti_freeze.at_turn = 1000;
      anti_freeze.on_turn = [&] {
        send.set_value();
        released = true;
      };
      // Without an active anti-freeze the turn count would stay at 0 and the check for fewer than
      // 1000 turns would pass without testing anything.
      ASSERT_TRUE(AntiFreezeInUse());
      EXPECT_FALSE(client->IOHandler()->WaitReadable(50)) << idle_time_out;
      EXPECT_LT(anti_freeze.turns, 1000) << idle_time_out;
    }
    if (!released)
      send.set_value();
    client->CloseConnection();
  }
}

TEST(TcpClientConnectTest, StatusReportsFollowTheConnectionAndAClosedHandlerStaysQuiet) {
  TLoopbackServer server([](TServerConnection& connection) { connection.ClientClosedWithin(5000); });
  // A host name is used here so that the resolving step has something to report. The "Connecting"
  // report then carries the address found, so localhost has to resolve to IPv4 for this test.
  auto client = Client(server.Port(), "localhost");
  std::vector<std::string> reports;
  int disconnected = 0;
  client->OnStatus = [&](TObject*, TNsStatus, const std::string& text) { reports.push_back(text); };
  client->OnDisconnected = [&](TObject*) { ++disconnected; };
  client->Connect();
  client->CloseConnection();
  EXPECT_EQ(reports, (std::vector<std::string>{"Resolving hostname localhost.", "Connecting to 127.0.0.1.",
                                               "Connected.", "Disconnecting.", "Disconnected."}));
  EXPECT_EQ(disconnected, 1);
  // The implicit handler stays for the next connect; closing again is quiet.
  ASSERT_NE(client->IOHandler(), nullptr);
  reports.clear();
  client->CloseConnection();
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(disconnected, 1);
}

TEST(TcpClientSettingsTest, SettingsReachTheAttachedHandlerAtOnce) {
  TNsTCPClient client(nullptr);
  EXPECT_EQ(client.ReadTimeout(), -1);
  // The handler is attached before the settings are made, so each setter has to pass its value on
  // to it. No connection is opened; only stored values are compared.
  auto* handler = new TNsIOHandlerStack(&client);
  client.SetIOHandler(handler);
  client.SetHost("example.host");
  client.SetPort(4711);
  client.SetReadTimeout(1234);
  client.SetConnectTimeout(99);
  client.SetReuseSocket(rsTrue);
  EXPECT_EQ(handler->Host(), "example.host");
  EXPECT_EQ(handler->Port(), 4711);
  EXPECT_EQ(handler->ConnectTimeout(), 99);
  // The other direction: a read time-out set on the handler shows at the client, which therefore
  // answers with the handler's value and not with the 1234 it was given before.
  handler->SetReadTimeout(777);
  EXPECT_EQ(client.ReadTimeout(), 777);
  EXPECT_EQ(client.ReuseSocket(), rsTrue);
  EXPECT_EQ(handler->GetDestination(), "example.host:4711");
  // A destination is host and port in one text, split at the colon: "srv:8080" gives "srv" and
  // 8080. A text without a colon leaves the host as it was.
  handler->SetDestination("srv:8080");
  EXPECT_EQ(handler->Host(), "srv");
  EXPECT_EQ(handler->Port(), 8080);
  handler->SetDestination("no-colon");
  EXPECT_EQ(handler->Host(), "srv");
  // A handler freed by its owner is forgotten by the connection.
  delete handler;
  EXPECT_EQ(client.IOHandler(), nullptr);
}

TEST(TcpClientSettingsTest, BindEventsAndSocketOptionsReachTheSocket) {
  TLoopbackServer server([](TServerConnection& connection) { connection.ClientClosedWithin(5000); });
  TNsTCPClient client(nullptr);
  std::vector<std::string> events;
  client.OnBeforeBind = [&](TObject*) { events.push_back("before bind"); };
  client.OnSocketAllocated = [&](TObject*) { events.push_back("allocated"); };
  client.OnAfterBind = [&](TObject*) { events.push_back("after bind"); };
  client.OnConnected = [&](TObject*) { events.push_back("connected"); };
  auto* handler = new TNsIOHandlerStack(&client);
  // No socket exists yet, so the handler has to keep this value and apply it when Connect makes
  // one. The later call with true must change the open socket at once.
  handler->SetUseNagle(false);
  client.SetIOHandler(handler);
  client.SetHost("127.0.0.1");
  client.SetPort(server.Port());
  client.SetBoundIP("127.0.0.1");
  client.Connect();
  EXPECT_EQ(events, (std::vector<std::string>{"before bind", "allocated", "after bind", "connected"}));
  const TNsStackSocketHandle socket = handler->Binding()->Handle();
  // No-delay is the reverse of Nagle: nonzero means that small writes are not held back. The check
  // is for nonzero and not for 1, since a system may report another nonzero value for a set
  // option.
  EXPECT_NE(RequireStack().GetSocketOption(socket, TNsSocketOption::kNoDelay), 0);
  handler->SetUseNagle(true);
  EXPECT_EQ(RequireStack().GetSocketOption(socket, TNsSocketOption::kNoDelay), 0);
  EXPECT_EQ(handler->Binding()->PeerPort(), server.Port());
  EXPECT_EQ(handler->Binding()->IP(), "127.0.0.1");
  client.CloseConnection();
}

TEST(TcpClientSettingsTest, HandlerAndConnectionMustAgreeOnTheIntercept) {
  // Both intercepts are declared before the client and the handler, so they are destroyed after
  // the objects that refer to them.
  TNsConnectionIntercept a(nullptr);
  TNsConnectionIntercept b(nullptr);
  TNsTCPClient client(nullptr);
  client.SetIntercept(&b);
  TNsIOHandlerStack handler(nullptr);
  handler.SetIntercept(&a);
  try {
    client.SetIOHandler(&handler);
    FAIL() << "took a handler with another intercept";
  } catch (const ENsException& error) {
    EXPECT_EQ(error.Message(), "The IOHandler already has a different Intercept assigned");
  }
  // The refusal has to come before the handler is taken: the client is left without one, not with
  // a half-attached handler.
  EXPECT_EQ(client.IOHandler(), nullptr);
}

class TcpClientTransferTest : public ::testing::Test {
 protected:
  // The intercept is set on the client while it has no handler yet; the one made during Connect
  // has to take it over, or no block would be counted.
  void Connect(TLoopbackServer& server) {
    client_ = Client(server.Port());
    client_->SetIntercept(&counter_.intercept);
    client_->Connect();
  }
  // Valid only after Connect: the client makes its handler while connecting, and before that the
  // pointer dereferenced here is null.
  TNsIOHandler& Handler() { return *client_->IOHandler(); }

  // Declared before client_, so it is destroyed after it; the client refers to the intercept
  // inside. Both outlive the test body and with it the local server.
  SendCounter counter_;
  std::unique_ptr<TNsTCPClient> client_;
};

TEST_F(TcpClientTransferTest, ABufferedFrameLeavesInOneSendAndTheAnswerIsReadInNetworkOrder) {
  std::promise<TNsBytes> received;
  TLoopbackServer server([&](TServerConnection& connection) {
    received.set_value(connection.Read(12 + 300));
    connection.Send(TNsBytes{0x00, 0x00, 0x01, 0x02});
    connection.ClientClosedWithin(5000);
  });
  Connect(server);
  TMemoryStream record;
  record.SetSize(300);
  record.Memory()[0] = 0xAB;
  // Size 0 sends the whole stream, wherever it stands.
  record.SetPosition(150);
  // From here to CloseWriteBuffer the writes only collect. The three integers and the stream then
  // leave together as one block of 3 * 4 + 300 = 312 bytes.
  Handler().OpenWriteBuffer();
  Handler().WriteInt32(0x7F000000);
  Handler().WriteInt32(0);
  Handler().WriteInt32(300);
  Handler().WriteStream(record, 0, false);
  EXPECT_TRUE(counter_.blocks.empty());
  Handler().CloseWriteBuffer();
  EXPECT_FALSE(Handler().IsWriteBuffering());
  EXPECT_EQ(counter_.blocks, (std::vector<size_t>{312}));
  // The peer answers only after it has read all 312 bytes, so this read must come after
  // CloseWriteBuffer. The bytes 0, 0, 1, 2 with the highest first make 0x0102.
  EXPECT_EQ(Handler().ReadInt32(), 0x0102);
  const TNsBytes bytes = received.get_future().get();
  ASSERT_EQ(bytes.size(), 312u);
  // The third integer is 300, which is 0x012C, so the header ends in 01 2C.
  EXPECT_EQ(TNsBytes(bytes.begin(), bytes.begin() + 12), (TNsBytes{0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x2C}));
  // 0xAB is the stream's first byte. Finding it right behind the 12 header bytes shows that
  // sending began at the start and not at position 150.
  EXPECT_EQ(bytes[12], 0xAB);
  client_->CloseConnection();
}

TEST_F(TcpClientTransferTest, IntegersGoInNetworkOrderOrInTheMachinesOrder) {
  std::promise<TNsBytes> received;
  TLoopbackServer server([&](TServerConnection& connection) {
    received.set_value(connection.Read(4 + 4 + 8));
    // The second group, FF FF FF FE, is -2 as a signed 32-bit number, so a read that loses the
    // sign would show.
    connection.Send(TNsBytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0, 0, 9});
    connection.ClientClosedWithin(5000);
  });
  Connect(server);
  Handler().WriteInt32(1, false);
  Handler().WriteInt32(0x7F000000, true);
  Handler().WriteInt64(0x0102030405060708LL, true);
  // The first integer was written in the machine's own order, and 1, 0, 0, 0 is its form on a
  // little-endian machine. The other two have their highest byte first.
  EXPECT_EQ(received.get_future().get(), (TNsBytes{1, 0, 0, 0, 0x7F, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Handler().ReadInt32(false), 1);
  EXPECT_EQ(Handler().ReadInt32(true), -2);
  EXPECT_EQ(Handler().ReadInt64(true), 9);
  client_->CloseConnection();
}

TEST_F(TcpClientTransferTest, AThresholdSendsPiecesEarlyAndCancellingSendsNothing) {
  std::promise<TNsBytes> received;
  TLoopbackServer server([&](TServerConnection& connection) { received.set_value(connection.ReadUntilClosed()); });
  Connect(server);
  // With a threshold of 10, writing 25 bytes sends two blocks of 10 and keeps 5. The integer that
  // follows raises the rest to 9, still below the threshold, so cancelling drops exactly those 9
  // bytes.
  Handler().OpenWriteBuffer(10);
  TNsBytes bytes(25);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i);
  Handler().WriteBytes(bytes);
  EXPECT_EQ(counter_.blocks, (std::vector<size_t>{10, 10}));
  Handler().WriteInt32(7);
  Handler().CancelWriteBuffer();
  EXPECT_FALSE(Handler().IsWriteBuffering());
  EXPECT_EQ(counter_.blocks.size(), 2u);
  // Without buffering every write leaves at once.
  Handler().WriteBytes(TNsBytes{0xEE});
  EXPECT_EQ(counter_.blocks.size(), 3u);
  client_->CloseConnection();
  // The peer reads until the close, so this get would not return if it stood before
  // CloseConnection. It yields the two blocks of 10 and the single unbuffered byte: 21 in all.
  const TNsBytes got = received.get_future().get();
  ASSERT_EQ(got.size(), 21u);
  EXPECT_EQ(got[19], 19);
  EXPECT_EQ(got[20], 0xEE);
}

TEST_F(TcpClientTransferTest, ASilentPeerEndsAReadWithReadTimedOut) {
  // The peer stays silent for far longer than the 300 ms read limit, so the time-out and not a
  // close ends the read.
  TLoopbackServer server([](TServerConnection& connection) { connection.ClientClosedWithin(10000); });
  Connect(server);
  client_->SetReadTimeout(300);
  try {
    Handler().ReadInt32();
    FAIL() << "read from a silent peer";
  } catch (const ENsReadTimeout& error) {
    EXPECT_EQ(error.Message(), "Read timed out.");
  }
  // The connection is still usable after a time-out.
  EXPECT_TRUE(client_->IsConnected());
  client_->CloseConnection();
}

TEST_F(TcpClientTransferTest, ReadTimeOutsOfMinusOneAndZeroWaitWithoutLimit) {
  // The answer comes late; neither value may turn into an immediate
  // time-out or an invalid wait.
  TLoopbackServer server([](TServerConnection& connection) {
    for (int answer = 1; answer <= 2; ++answer) {
      connection.Read(1);
      SleepMs(300);
      connection.Send(TNsBytes{0, 0, 0, static_cast<uint8_t>(answer)});
    }
    connection.ClientClosedWithin(5000);
  });
  Connect(server);
  for (int32_t timeout : {-1, 0}) {
    client_->SetReadTimeout(timeout);
    Handler().WriteBytes(TNsBytes{1});
    // The peer numbers its answers: 1 in the round with -1 and 2 in the round with 0. An answer
    // left over from the first round would therefore be noticed.
    EXPECT_EQ(Handler().ReadInt32(), timeout == -1 ? 1 : 2);
  }
  client_->CloseConnection();
}

TEST_F(TcpClientTransferTest, APeerThatClosesMidValueEndsTheReadGracefully) {
  TLoopbackServer server([](TServerConnection& connection) {
    // Two bytes are only half of the four that ReadInt32 needs, so the read is still waiting when
    // the close arrives.
    connection.Send(TNsBytes{1, 2});
    connection.Close();
  });
  Connect(server);
  try {
    Handler().ReadInt32();
    FAIL() << "read a whole integer from two bytes";
  } catch (const ENsConnClosedGracefully& error) {
    EXPECT_EQ(error.Message(), "Connection Closed Gracefully.");
  }
  // What came before the close stays for a later read.
  EXPECT_EQ(Handler().InputBuffer().Size(), 2);
  EXPECT_FALSE(Handler().Opened());
}

TEST_F(TcpClientTransferTest, UnreadBytesKeepAClosedConnectionConnected) {
  std::promise<void> closed;
  TLoopbackServer server([&](TServerConnection& connection) {
    connection.Send(TNsBytes{0, 0, 0, 5});
    connection.Close();
    closed.set_value();
  });
  Connect(server);
  closed.get_future().wait();
  // Polls until the close arrives; the integer is still to be read.
  for (int i = 0; i < 200 && !Handler().ClosedGracefully(); ++i) {
    EXPECT_TRUE(client_->IsConnected());
    SleepMs(5);
  }
  EXPECT_TRUE(Handler().ClosedGracefully());
  EXPECT_TRUE(client_->IsConnected());
  // Taking the four bytes empties the input buffer. From then on nothing hides the close:
  // IsConnected turns false and VerifyConnection raises.
  EXPECT_EQ(Handler().ReadInt32(), 5);
  EXPECT_FALSE(client_->IsConnected());
  EXPECT_THROW(Handler().VerifyConnection(true, false), ENsConnClosedGracefully);
}

TEST_F(TcpClientTransferTest, WritingToAPeerThatClosedRaisesInsteadOfEndingTheProcess) {
  TLoopbackServer server([](TServerConnection& connection) { connection.Close(); });
  Connect(server);
  const TNsBytes block(65536, 0x55);
  bool raised = false;
  // The first writes after the peer's close can still succeed, because the system takes the bytes
  // before the peer's refusal comes back. Hence up to 100 blocks and not one. On POSIX systems
  // such a write can also raise SIGPIPE, which by default ends the process before any check is
  // reached.
  for (int i = 0; i < 100 && !raised; ++i) {
    try {
      Handler().WriteBytes(block);
    } catch (const ENsException&) {
      raised = true;
    }
  }
  EXPECT_TRUE(raised);
  EXPECT_FALSE(client_->IsConnected());
}

TEST_F(TcpClientTransferTest, StreamsThatRunDryRaiseAfterSendingWhatTheyHad) {
  std::promise<TNsBytes> received;
  TLoopbackServer server([&](TServerConnection& connection) { received.set_value(connection.ReadUntilClosed()); });
  Connect(server);
  TMemoryStream stream;
  stream.WriteBuffer("abcdef", 6);
  // Four bytes, "cdef", are left from here. WriteStream is asked for 10, sends those four and then
  // raises.
  stream.SetPosition(2);
  try {
    Handler().WriteStream(stream, 10, false);
    FAIL() << "sent more than the stream had";
  } catch (const ENsNoDataToRead& error) {
    EXPECT_EQ(error.Message(), "No data to read.");
  }
  stream.SetPosition(4);
  // Size -1 sends from the current position to the end, unlike 0, which starts at the beginning.
  // The true puts the length in front: 0, 0, 0, 2 and then "ef".
  Handler().WriteStream(stream, -1, true);
  client_->CloseConnection();
  EXPECT_EQ(received.get_future().get(), (TNsBytes{'c', 'd', 'e', 'f', 0, 0, 0, 2, 'e', 'f'}));
}

TEST_F(TcpClientTransferTest, WorkEventsBracketTheWholeStream) {
  TLoopbackServer server([](TServerConnection& connection) { connection.ReadUntilClosed(); });
  Connect(server);
  std::vector<std::string> events;
  client_->OnWorkBegin = [&](TObject*, TWorkMode, int64_t max) { events.push_back("begin " + std::to_string(max)); };
  client_->OnWork = [&](TObject*, TWorkMode, int64_t count) { events.push_back("work " + std::to_string(count)); };
  client_->OnWorkEnd = [&](TObject*, TWorkMode) { events.push_back("end"); };
  TMemoryStream stream;
  stream.WriteBuffer("0123456789", 10);
  // A send buffer of 4 cuts the 10 bytes into pieces of 4, 4 and 2. OnWork reports the running
  // total after each piece, so 4, 8 and 10.
  Handler().SetSendBufferSize(4);
  Handler().WriteStream(stream, 0, false);
  EXPECT_EQ(events, (std::vector<std::string>{"begin 10", "work 4", "work 8", "work 10", "end"}));
  client_->CloseConnection();
}

TEST_F(TcpClientTransferTest, OpeningAnOpenHandlerAgainClosesItsOldSocket) {
  std::promise<bool> first_closed;
  int connections = 0;
  TLoopbackServer server([&](TServerConnection& connection) {
    // The lambda runs once for each accepted connection. Only the first may set the promise, since
    // a second set_value would throw.
    if (++connections == 1)
      first_closed.set_value(connection.ClientClosedWithin(5000));
    else
      connection.ClientClosedWithin(5000);
  });
  Connect(server);
  // Open is called on the handler itself, with no close before it, so the handler has to drop its
  // old socket. The promise turns true only if the peer sees that close within 5 seconds.
  Handler().Open();
  EXPECT_TRUE(first_closed.get_future().get());
  EXPECT_TRUE(client_->IsConnected());
  client_->CloseConnection();
}

}  // namespace
