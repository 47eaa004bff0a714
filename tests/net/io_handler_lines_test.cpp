/*
 * Checks the handler's line, stream and file calls over a real loopback connection. A test calls
 * Serve() first, which starts a server that sends a fixed text and then connects the client to it.
 * It then reads through Handler(), or writes and compares what the server collected with
 * Received(). The server's script runs on its own thread and hands those bytes over through a
 * promise.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "net/exceptions.h"
#include "net/io_handler_stack.h"
#include "net/tcp_client.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/strings.h"
#include "tests/net/loopback_server.h"

namespace {

using net_test::Bytes;
using net_test::TLoopbackServer;
using net_test::TServerConnection;

// A client connected to a server that sends `text` and then waits for the
// client to close (or closes at once with `close_after`).
class LinesTest : public ::testing::Test {
 protected:
  void Serve(std::string text, bool close_after = false) {
    server_ = std::make_unique<TLoopbackServer>([this, text, close_after](TServerConnection& connection) {
      connection.Send(text);
      if (close_after) {
        connection.Close();
        return;
      }
      // With `close_after` the script returns before this, so the promise stays unset and
      // Received() would wait forever.
      received_.set_value(connection.ReadUntilClosed());
    });
    // The server listens before its constructor returns, so this connect cannot come too early.
    client_ = std::make_unique<TNsTCPClient>(nullptr);
    client_->SetHost("127.0.0.1");
    client_->SetPort(server_->Port());
    client_->Connect();
  }
  TNsIOHandler& Handler() { return *client_->IOHandler(); }
  std::string Received() {
    // Closing comes first because it ends the server's ReadUntilClosed(), after which the promise
    // is set. A promise gives out its future once, so a test can call this only once.
    client_->CloseConnection();
    const TNsBytes bytes = received_.get_future().get();
    return std::string(bytes.begin(), bytes.end());
  }

  // Declared before the server so that it is destroyed after it: the server's destructor joins the
  // thread that may still set this promise.
  std::promise<TNsBytes> received_;
  std::unique_ptr<TLoopbackServer> server_;
  std::unique_ptr<TNsTCPClient> client_;
};

TEST_F(LinesTest, LinesEndAtLineFeedsWithOrWithoutCarriageReturn) {
  Serve("abc\r\nabc\na\rb\n\nlast");
  EXPECT_EQ(Handler().ReadLine(), "abc");
  EXPECT_EQ(Handler().ReadLine(), "abc");
  // A carriage return is dropped only in front of the line feed; one inside the line stays.
  EXPECT_EQ(Handler().ReadLine(), "a\rb");
  EXPECT_EQ(Handler().ReadLine(), "");
  // An empty line and a time-out both return "", and this flag tells them apart.
  EXPECT_FALSE(Handler().ReadLnTimedOut());
  // An unfinished line is not a line.
  EXPECT_EQ(Handler().ReadLine("\n", 200), "");
  EXPECT_TRUE(Handler().ReadLnTimedOut());
  // The four bytes of "last" stay in the buffer for a later read.
  EXPECT_EQ(Handler().InputBuffer().Size(), 4);
}

TEST_F(LinesTest, AnyTerminatorEndsALine) {
  Serve("line one\r\nline two\r\n.\r\nrest\n");
  // With a terminator of its own, the read keeps the line break inside the text and takes the
  // whole terminator away.
  EXPECT_EQ(Handler().ReadLine("\r\n.\r\n"), "line one\r\nline two");
  EXPECT_EQ(Handler().ReadLine(), "rest");
}

TEST_F(LinesTest, OverLongLinesRaiseOrSplit) {
  const std::string line(20000, 'x');
  Serve(line + "\n" + line + "\nshort\n");
  try {
    Handler().ReadLine();
    FAIL() << "took a line over the maximum";
  } catch (const ENsReadLnMaxLineLengthExceeded& error) {
    EXPECT_EQ(error.Message(), "Max line length exceeded.");
  }
  // Nothing was taken; splitting gives the line in two parts.
  Handler().SetMaxLineAction(maSplit);
  // The 20000 characters come as 16384 and then 3616; ReadLnSplit() is true only after the part
  // that was cut.
  EXPECT_EQ(Handler().ReadLine().size(), 16384u);
  EXPECT_TRUE(Handler().ReadLnSplit());
  EXPECT_EQ(Handler().ReadLine().size(), 20000u - 16384u);
  EXPECT_FALSE(Handler().ReadLnSplit());
  EXPECT_EQ(Handler().ReadLine(), std::string(16384, 'x'));
  EXPECT_EQ(Handler().ReadLine(), std::string(20000 - 16384, 'x'));
  EXPECT_EQ(Handler().ReadLine(), "short");
}

TEST_F(LinesTest, ALineThatNeverEndsIsBoundedByTheMaximum) {
  // The peer sends far more than the maximum without a line feed: the read
  // stops at the maximum instead of buffering everything.
  Serve(std::string(200000, 'y'));
  Handler().SetMaxLineLength(1000);
  EXPECT_THROW(Handler().ReadLine(), ENsReadLnMaxLineLengthExceeded);
  // The bound is loose on purpose of the check: it shows that the read stopped before taking in
  // all 200000 bytes, not where exactly.
  EXPECT_LT(Handler().InputBuffer().Size(), 200000);
}

TEST_F(LinesTest, NonEmptyLinesSkipBlanksAndGiveUpAfterTheAttempts) {
  // A line of spaces counts as blank, and "word" loses its spaces on both sides. Exactly three
  // empty lines remain for the three attempts below.
  Serve("\r\n  \r\n  word  \r\n\r\n\r\n\r\n");
  EXPECT_EQ(Handler().ReadNonEmptyLine(), "word");
  try {
    Handler().ReadNonEmptyLine(3);
    FAIL() << "an empty line was taken";
  } catch (const ENsReadLnWaitMaxAttemptsExceeded& error) {
    EXPECT_EQ(error.Message(), "Max line read attempts exceeded.");
  }
}

TEST_F(LinesTest, CaptureLinesUndoesDotStuffingUpToTheDelimiter) {
  Serve("a\r\n..b\r\n.\r\nafter\r\n");
  TStringList lines;
  int32_t count = 0;
  Handler().CaptureLines(lines, count, ".", true);
  // The delimiter line is consumed but neither counted nor stored, so the next read starts at
  // "after".
  EXPECT_EQ(count, 2);
  EXPECT_EQ(lines.Text(), "a\r\n.b\r\n");
  EXPECT_EQ(Handler().ReadLine(), "after");
  TObject neither_list_nor_stream;
  EXPECT_THROW(Handler().CaptureLines(&neither_list_nor_stream, count), ENsObjectTypeNotSupported);
}

TEST_F(LinesTest, CapturedLinesGoToStreamsWithLineBreaks) {
  Serve("x\r\ny\r\nEND\r\n");
  TMemoryStream stream;
  int32_t count = 0;
  // The cast passes the stream as a plain TObject, so its kind has to be found at run time.
  Handler().CaptureLines(static_cast<TObject*>(&stream), count, "END", false);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), "x\r\ny\r\n");
}

TEST_F(LinesTest, WrittenLinesAreDotStuffedAndListsLeaveTogether) {
  Serve("");
  // Only a dot at the start of a line is doubled: ".x" leaves as "..x" while "y." is unchanged.
  Handler().WriteLineDotStuffed(".x");
  Handler().WriteLineDotStuffed("y.");
  Handler().WriteLine();
  TStringList lines;
  lines.Add("one");
  lines.Add("two");
  Handler().WriteStrings(lines, true);
  Handler().WriteText("Größe", kNsEncodingUTF8);
  // The number of lines goes first as four bytes, high byte first. The length is given because the
  // text starts with a zero byte.
  const std::string count("\0\0\0\2", 4);
  EXPECT_EQ(Received(), "..x\r\ny.\r\n\r\n" + count +
                            "one\r\ntwo\r\nGr\xC3\xB6\xC3\x9F"
                            "e");
}

TEST_F(LinesTest, SizePrefixedStreamsAndStreamsUpToTheClose) {
  Serve(std::string("\0\0\0\3abcREST", 11), true);
  TMemoryStream stream;
  // Without a size the read takes a four-byte prefix, here 3, and leaves "REST" in place for the
  // next read.
  Handler().ReadIntoStream(stream);
  EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), "abc");
  TMemoryStream rest;
  Handler().ReadIntoStream(rest, -1, true);
  EXPECT_EQ(std::string(rest.Bytes().begin(), rest.Bytes().end()), "REST");
}

TEST_F(LinesTest, AHugeSizePrefixAllocatesNothingUpFront) {
  // A peer that announces 2 GB and closes after 3 bytes.
  Serve(std::string("\x7F\xFF\xFF\xFF"
                    "abc",
                    7),
        true);
  TMemoryStream stream;
  EXPECT_THROW(Handler().ReadIntoStream(stream), ENsConnClosedGracefully);
  // The bytes that did arrive are already in the stream when the exception comes.
  EXPECT_EQ(stream.Size(), 3);
}

TEST_F(LinesTest, ReadAllUntilClosedTakesEverything) {
  Serve("first\r\nsecond", true);
  EXPECT_EQ(Handler().ReadAllUntilClosed(), "first\r\nsecond");
}

TEST_F(LinesTest, EchoedLinesHandleBackspaceTabsAndMasks) {
  Serve("ab\bc\td\r\nsecret\n");
  // The backspace removes "b", and the tab adds two spaces to bring "ac" to column 4.
  EXPECT_EQ(Handler().ReadEchoedLine("", true, 4), "ac  d");
  EXPECT_EQ(Handler().ReadEchoedLine("*", true), "secret");
  // The erased character is echoed as backspace, space, backspace. The mask changes only the echo,
  // one star for each of the six letters.
  EXPECT_EQ(Received(), "ab\b \bc  d\r\n******\r\n");
}

TEST_F(LinesTest, FilesAreSentWholeOrReportedMissing) {
  Serve("");
  TNsIOHandlerStack& handler = dynamic_cast<TNsIOHandlerStack&>(Handler());
  EXPECT_EQ(handler.WriteFileContents("no-such-file.bin"), 0);
  try {
    // The qualified call bypasses the override in TNsIOHandlerStack, which returns 0 for a missing
    // file where the base method raises.
    handler.TNsIOHandler::WriteFileContents("no-such-file.bin");
    FAIL() << "sent a missing file";
  } catch (const ENsFileNotFound& error) {
    EXPECT_EQ(error.Message(), "File \"no-such-file.bin\" not found");
  }
  EXPECT_EQ(Received(), "");
}

}  // namespace
