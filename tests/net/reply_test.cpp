/*
 * Checks numbered replies, first as objects filled from lists of lines and then as a client reads
 * them from a connection. In the connection tests a scripted server answers on its own thread, so
 * its reads and sends must follow the order of the client's commands. A derived reply class shows
 * that the client creates its replies from the class named by ReplyClass().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/exceptions.h"
#include "net/reply.h"
#include "net/tcp_client.h"
#include "tests/net/loopback_server.h"

namespace {

// In `*Lines(...)` the list lives only until the end of the full expression, so a reply has to
// copy what it needs while parsing.
std::unique_ptr<TStringList> Lines(std::initializer_list<const char*> texts) {
  auto lines = std::make_unique<TStringList>();
  for (const char* text : texts)
    lines->Add(text);
  return lines;
}

TEST(ReplyTest, ParsesAndFormatsMultiLineReplies) {
  TNsReplyRFC reply;
  // The character after the code separates it from the text: "-" announces more lines, a space
  // marks the last one. It is not part of the text.
  reply.ParseReplyLines(*Lines({"250-first", "250 last"}));
  EXPECT_EQ(reply.Code(), "250");
  EXPECT_EQ(reply.CodeNumber(), 250);
  EXPECT_EQ(reply.Text().Text(), "first\r\nlast\r\n");
  EXPECT_EQ(reply.FormatReply().Text(), "250-first\r\n250 last\r\n");
  // The display name takes only the first text line.
  EXPECT_EQ(reply.DisplayName(), "250 first");
  EXPECT_TRUE(reply.HasReply());

  // Parsing replaces the earlier code and text, and an empty list clears the reply.
  reply.ParseReplyLines(*Lines({"220"}));
  EXPECT_EQ(reply.Code(), "220");
  // Every line gives a text line, an empty one here.
  EXPECT_EQ(reply.FormatReply().Text(), "220 \r\n");
  reply.ParseReplyLines(*Lines({}));
  EXPECT_FALSE(reply.HasReply());
}

TEST(ReplyTest, LastLinesAndValidCodes) {
  TNsReplyRFC reply;
  EXPECT_FALSE(reply.IsLastLine("250-x"));
  EXPECT_TRUE(reply.IsLastLine("250 x"));
  EXPECT_TRUE(reply.IsLastLine("250"));
  try {
    reply.SetCode("42");
    FAIL() << "a two-digit code was taken";
  } catch (const ENsException& error) {
    EXPECT_EQ(error.Message(), "Reply Code is not valid: 42");
  }
  // An empty code is valid and stands for no code; other codes that are not three-digit numbers
  // are refused.
  EXPECT_NO_THROW(reply.SetCode(""));
  EXPECT_THROW(reply.SetCode("abc"), ENsException);
  EXPECT_THROW(reply.ParseReplyLines(*Lines({"xyz junk"})), ENsException);
}

TEST(ReplyTest, CodesAreUniqueWithinACollection) {
  // The collection makes its items from this class object, which is why the casts to TNsReply
  // below hold.
  TCollection replies(TNsReplyRFC::kClass);
  auto* first = static_cast<TNsReply*>(replies.Add());
  auto* second = static_cast<TNsReply*>(replies.Add());
  first->SetCode("200");
  try {
    // The code is compared with those of the other replies in the same collection, so the same
    // code in separate replies is no clash.
    second->SetCode("200");
    FAIL() << "a code was taken twice";
  } catch (const ENsException& error) {
    EXPECT_EQ(error.Message(), "Reply Code already exists: 200");
  }
}

TEST(ReplyTest, AssignCopiesCodeAndText) {
  TNsReplyRFC source;
  // The line break in the text splits it into two text lines.
  source.AssignReply(550, "no such\r\nthing");
  TNsReplyRFC copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.Code(), "550");
  EXPECT_EQ(copy.Text().Count(), 2);
  TNsReplyRFC empty;
  copy.Assign(&empty);
  EXPECT_EQ(copy.Code(), "");
}

TEST(CommandReplyTest, SendCommandChecksTheCode) {
  net_test::TLoopbackServer server([](net_test::TServerConnection& connection) {
    // The server's ReadLine() removes only the line feed, so the client's carriage return is still
    // there.
    EXPECT_EQ(connection.ReadLine(), "HELO x\r");
    connection.Send(std::string("250-hello\r\n250 there\r\n"));
    EXPECT_EQ(connection.ReadLine(), "QUIT\r");
    // The blank line in front must be skipped by the client, which then finds code 500 instead of
    // an empty reply.
    connection.Send(std::string("\r\n500 no\r\n"));
    // Returning from the script would close the connection, so it waits for the client to go
    // first.
    connection.ClientClosedWithin(5000);
  });
  TNsTCPClient client(nullptr);
  client.SetHost("127.0.0.1");
  client.SetPort(server.Port());
  client.Connect();
  EXPECT_EQ(client.SendCommand("HELO x", {250}), 250);
  EXPECT_EQ(client.LastCmdResult().Text().Text(), "hello\r\nthere\r\n");
  try {
    // 500 is not in the accepted list, so the reply itself is raised, with its code and its text
    // as the message.
    client.SendCommand("QUIT", {250});
    FAIL() << "an unexpected code was accepted";
  } catch (const ENsReplyRFCError& error) {
    EXPECT_EQ(error.ErrorCode(), 500);
    EXPECT_EQ(error.Message(), "no\r\n");
  }
  client.CloseConnection();
  // This holds what a script threw, for example when the client closed in the middle of a read.
  EXPECT_TRUE(server.Failure().empty()) << server.Failure();
}

TEST(CommandReplyTest, AnEndlessReplyIsCutOff) {
  net_test::TLoopbackServer server([](net_test::TServerConnection& connection) {
    std::string lines;
    // All lines have the "-" form, so the reply has no end. The server offers 20 times 1000 lines,
    // and the client must give up within those 20000.
    for (int i = 0; i < 1000; ++i)
      lines += "250-more\r\n";
    // Sending can fail once the client has closed. That is expected here, so it is not left to
    // count as a failure of the script.
    try {
      for (int i = 0; i < 20; ++i)
        connection.Send(lines);
    } catch (const std::exception&) {
      // The client stopped listening.
    }
  });
  TNsTCPClient client(nullptr);
  client.SetHost("127.0.0.1");
  client.SetPort(server.Port());
  client.Connect();
  EXPECT_THROW(client.ReadReply(), ENsMaxCaptureLineExceeded);
  client.CloseConnection();
}

// A reply class of a protocol's own: every line is the last one.
class OneLineReply : public TNsReplyRFC {
 public:
  // Names the parent class and a function that makes an instance, so that a reply can be created
  // from the class object alone.
  static constexpr TClass kClass{"OneLineReply", &TNsReplyRFC::kClass, &ConstructInstance<OneLineReply>};
  const TClass* ClassType() const override { return &kClass; }
  using TNsReplyRFC::TNsReplyRFC;
  bool IsLastLine(const std::string&) const override { return true; }
};

class OneLineClient : public TNsTCPClient {
 public:
  using TNsTCPClient::TNsTCPClient;
  // A virtual call in a base constructor would not reach this override, so the client's replies
  // have to be created after construction for the checks below to hold.
  const TClass* ReplyClass() const override { return &OneLineReply::kClass; }
};

TEST(CommandReplyTest, RepliesAreOfTheClassTheConnectionNames) {
  net_test::TLoopbackServer server([](net_test::TServerConnection& connection) {
    connection.Send(std::string("250-first\r\n250 second\r\n"));
    connection.ClientClosedWithin(5000);
  });
  OneLineClient client(nullptr);
  EXPECT_EQ(client.Greeting().ClassType(), &OneLineReply::kClass);
  EXPECT_EQ(client.LastCmdResult().ClassType(), &OneLineReply::kClass);
  client.SetHost("127.0.0.1");
  client.SetPort(server.Port());
  client.Connect();
  client.ReadReply();
  // "250-first" would normally wait for more, but here it ends the reply and the second line stays
  // unread.
  EXPECT_EQ(client.LastCmdResult().Text().Text(), "first\r\n");
  client.CloseConnection();
}

TEST(CommandReplyTest, NoHandlerIsNotConnected) {
  TNsTCPClient client(nullptr);
  try {
    client.ReadReply();
    FAIL();
  } catch (const ENsNotConnected& error) {
    EXPECT_EQ(error.Message(), "Not Connected");
  }
  try {
    client.CheckDisconnected(true);
    FAIL();
  } catch (const ENsException& error) {
    EXPECT_EQ(error.Message(), "Not Connected");
  }
}

}  // namespace
