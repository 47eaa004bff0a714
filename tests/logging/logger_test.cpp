// The logger's send operations: what each one sends, the enabled flags, the
// OnSendMsg event, cutting and escaping, switching off after a failed
// delivery, and the destination it refers to.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "logging/message_record.h"
#include "logging_fixture.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/strings.h"

namespace {

using logging_test::LoggingModuleTest;

// Sends through a logger into a connection that keeps the messages, then compares what was kept
// with exact values. The fixture starts the module before each test and ends it afterwards, so
// flags, categories and handlers set on the global logger do not carry over. A first send leaves
// two entries in the log, one of type 91 and then the message itself. Tests of content therefore
// look through Sent(), while tests of order or registration look at Log().Types(). The answer
// function in the shared log plays the receiver and decides whether a send counts as delivered.
// The last tests use no fixture, because they need the module absent or do not need it.
class LoggerTest : public LoggingModuleTest {
 protected:
  // The messages after the registration of the first send.
  std::vector<TLogWireMessage> Sent() {
    // Built anew on each call and returned by value, so a result taken earlier does not change
    // with later sends.
    std::vector<TLogWireMessage> sent;
    for (const TLogWireMessage& message : Messages()) {
      // Registrations (91) and releases (92) fall out here, so a log of types 91, 0 gives a list
      // of one and index 0 is the first ordinary message.
      if (message.MsgType < 90)
        sent.push_back(message);
    }
    return sent;
  }
};

TEST_F(LoggerTest, EachOperationSendsItsTypeTextAndTypeName) {
  // Three kinds of sender: a component with a name is written "TComponent( Button1 )", one without
  // a name and a plain object just by their class name.
  TComponent named(nullptr);
  named.SetName("Button1");
  TComponent unnamed(nullptr);
  TObject plain;
  struct Case {
    const char* name;
    // The cases that pass a sender capture the three objects above by reference, so those must
    // stay alive until the loop has ended.
    std::function<void(TLogWireLogger&)> send;
    uint32_t type;
    std::string text;
    std::string type_name;
  };
  // With a sender, the class name goes both into the text and into the type name; a null sender
  // leaves just the method name and an empty type name. A result is added as " = 3". The value
  // "%s" of SendNamedStringOfType comes out unchanged, which shows that named strings are not run
  // through the formatter.
  const Case cases[] = {
      {"SendMsg", [](TLogWireLogger& l) { l.SendMsg("Datei.pdf"); }, 0, "Datei.pdf", ""},
      {"SendMsgOfType", [](TLogWireLogger& l) { l.SendMsgOfType(lwmtWarning, "w"); }, 1, "w", ""},
      {"SendError", [](TLogWireLogger& l) { l.SendError("e"); }, 2, "e", ""},
      {"SendFmtMsgOfType",
       [](TLogWireLogger& l) {
         // The arguments 3 and "x" fill "%d/%s" in order and give "3/x".
         l.SendFmtMsgOfType(lwmtNote, "%d/%s", {3, "x"});
       },
       8, "3/x", ""},
      {"SendFmtError", [](TLogWireLogger& l) { l.SendFmtError("n=%d", {7}); }, 2, "n=7", ""},
      {"SendNamedString", [](TLogWireLogger& l) { l.SendNamedString("LogWire Einstellungen überschrieben", "Viewer"); },
       0, "LogWire Einstellungen überschrieben = 'Viewer'", ""},
      {"SendNamedStringOfType", [](TLogWireLogger& l) { l.SendNamedStringOfType(lwmtCheckPoint, "a", "%s"); }, 3,
       "a = '%s'", ""},
      {"EnterMethod", [](TLogWireLogger& l) { l.EnterMethod("Print"); }, 9, "Print", ""},
      {"EnterMethod named", [&](TLogWireLogger& l) { l.EnterMethod(&named, "Click"); }, 9,
       "TComponent( Button1 ).Click", "TComponent"},
      {"EnterMethod unnamed", [&](TLogWireLogger& l) { l.EnterMethod(&unnamed, "Click"); }, 9, "TComponent.Click",
       "TComponent"},
      {"EnterMethod object", [&](TLogWireLogger& l) { l.EnterMethod(&plain, "Run"); }, 9, "TObject.Run", "TObject"},
      {"EnterMethod null", [](TLogWireLogger& l) { l.EnterMethod(nullptr, "Run"); }, 9, "Run", ""},
      {"ExitMethod", [](TLogWireLogger& l) { l.ExitMethod("Print"); }, 10, "Print", ""},
      {"ExitMethod object", [&](TLogWireLogger& l) { l.ExitMethod(&named, "Click"); }, 10,
       "TComponent( Button1 ).Click", "TComponent"},
      {"ExitMethod result", [&](TLogWireLogger& l) { l.ExitMethod(&plain, "Count", "3"); }, 10, "TObject.Count = 3",
       "TObject"},
      {"ExitMethod null result", [](TLogWireLogger& l) { l.ExitMethod(nullptr, "Count", "3"); }, 10, "Count = 3", ""},
      {"ExitMethodCollapse", [](TLogWireLogger& l) { l.ExitMethodCollapse("Print"); }, 43, "Print", ""},
      {"ExitMethodCollapse object", [&](TLogWireLogger& l) { l.ExitMethodCollapse(&unnamed, "M"); }, 43, "TComponent.M",
       "TComponent"},
      {"ExitMethodCollapse result", [&](TLogWireLogger& l) { l.ExitMethodCollapse(&named, "M", "ok"); }, 43,
       "TComponent( Button1 ).M = ok", "TComponent"},
      {"SendTyped", [](TLogWireLogger& l) { l.SendTyped(lwmtXmlData, "<a/>", "TXml"); }, 35, "<a/>", "TXml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the messages of earlier cases would stay in the log and the size check below
    // would fail from the second case on.
    Log().messages.clear();
    c.send(Logger());
    const std::vector<TLogWireMessage> sent = Sent();
    // Stops the test when nothing was sent, since reading sent[0] of an empty vector is undefined.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].MsgType, c.type);
    EXPECT_EQ(sent[0].Text, c.text);
    EXPECT_EQ(sent[0].TypeName, c.type_name);
    EXPECT_EQ(sent[0].Details, "");
  }
}

TEST_F(LoggerTest, MessageCarriesTheSendersIdentityAndTheLoggersCategory) {
  Logger().SetCategory("Druck");
  Logger().SetCategoryColor(0x00FF00);
  Logger().SendMsg("x");
  // Must be a copy: Sent() returns a temporary vector, and a reference from at(0) would dangle
  // after this statement.
  const TLogWireMessage message = Sent().at(0);
  EXPECT_EQ(message.ProcessId, Manager().GetProcessId());
  EXPECT_EQ(message.ThreadName, std::to_string(TThread::CurrentThreadId()));
  EXPECT_EQ(message.AppName, Manager().GetAppName());
  EXPECT_EQ(message.ComputerName, Manager().GetComputerName());
  EXPECT_EQ(message.TimeZoneBias, Manager().TimeZoneBias());
  EXPECT_EQ(message.Category, "Druck");
  EXPECT_EQ(message.CategoryColor, 0x00FF00u);
  // No font colour was set, so the logger's default of 0 is sent.
  EXPECT_EQ(message.CategoryFontColor, 0u);
  // Day numbers count from 1 January of year 1 as day 1. 1 May 2024 is 739007, so 738000 lies in
  // July 2021, a lower bound that a clock set correctly has passed.
  EXPECT_GT(message.Date, 738000u);
}

TEST_F(LoggerTest, NewLoggerHasTheDeclaredDefaults) {
  TLogWireLogger logger(nullptr);
  EXPECT_TRUE(logger.Enabled());
  EXPECT_EQ(logger.CategoryColor(), 16777215);
  EXPECT_EQ(logger.CategoryFontColor(), 0);
  EXPECT_EQ(logger.Category(), "");
  EXPECT_EQ(logger.Destination(), nullptr);
  // The enabled flag is taken over from the manager when a logger is made. A logger that exists
  // already keeps its own flag, as the next test checks.
  Manager().SetEnabled(false);
  TLogWireLogger while_disabled(nullptr);
  EXPECT_FALSE(while_disabled.Enabled());
}

TEST_F(LoggerTest, NothingIsSentWhileTheManagerOrTheLoggerIsDisabled) {
  Manager().SetEnabled(false);
  Logger().SendMsg("a");
  Logger().SendFmtError("%d", {1});
  Logger().EnterMethod("M");
  EXPECT_TRUE(Messages().empty());
  // Disabling the manager blocks the sends but leaves the logger's own flag alone, so enabling the
  // manager again is enough to resume.
  EXPECT_TRUE(Logger().Enabled());

  Manager().SetEnabled(true);
  // Now the other way round: the manager is on and the logger off. Either flag alone must stop a
  // send, including the registration, so the log stays empty.
  Logger().SetEnabled(false);
  Logger().SendNamedString("n", "v");
  Logger().ExitMethodCollapse("M");
  EXPECT_TRUE(Messages().empty());

  // SendTyped does not ask.
  Logger().SendTyped(0, "typed", "");
  // Counted through Sent(), because this first send that gets through may bring its registration
  // with it.
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].Text, "typed");
}

TEST_F(LoggerTest, FailedDeliverySwitchesTheLoggerOffForGood) {
  // The registration is answered with 1 and the message of type 0 with 0, so it is the message
  // itself that fails, after a registration that succeeded.
  Log().answer = [](const TLogWireMessage& message) { return message.MsgType == 0 ? 0 : 1; };
  Logger().SendMsg("lost");
  // The failure clears the flag of this logger; the manager's flag stays set, so other loggers are
  // not stopped by it.
  EXPECT_FALSE(Logger().Enabled());
  EXPECT_TRUE(Manager().Enabled());
  // The receiver would accept messages again from here on, which proves that the two sends below
  // are held back by the logger's flag.
  Log().answer = [](const TLogWireMessage&) { return 1; };
  Logger().SendMsg("after");
  Logger().SendError("after");
  // The lost message is in the list because the recording connection stores a message before it
  // answers. Neither "after" follows it.
  EXPECT_EQ(Log().Types(), (std::vector<uint32_t>{91, 0}));
}

TEST_F(LoggerTest, AnswerOtherThanZeroIsSuccess) {
  Log().answer = [](const TLogWireMessage&) { return 42; };
  // The receiver's answer is handed through to the caller unchanged, here 42.
  EXPECT_EQ(Logger().DoSendMsg(0, "x", "", ""), 42);
  EXPECT_TRUE(Logger().Enabled());
}

TEST_F(LoggerTest, HandlerThatLeavesHandledSetKeepsTheMessage) {
  // The handler's data is copied out for the checks after the send. Details is reached through a
  // pointer, so its lines are copied while the handler runs and seen.Details is not used later.
  TLogWireMsgData seen;
  std::vector<std::string> detail_lines;
  Logger().SetCategory("Druck");
  // The flag arrives set, so a handler that does nothing with it keeps the message from being
  // sent.
  Logger().OnSendMsg = [&](TObject* sender, TLogWireMsgData& data, bool& /*handled*/) {
    EXPECT_EQ(sender, &Logger());
    seen = data;
    for (int32_t i = 0; i < data.Details->Count(); ++i)
      detail_lines.push_back(data.Details->Get(i));
  };
  // The result is 0, the same value as for a failed delivery, yet the logger stays enabled: a
  // message taken by the handler is not a failure.
  EXPECT_EQ(Logger().DoSendMsg(lwmtWarning, "careful", "line 1\r\nline 2", "TType"), 0);
  // Not even a registration went out, so the handler is asked before the transport is used.
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(Logger().Enabled());
  EXPECT_EQ(seen.MsgType, 1);
  EXPECT_EQ(seen.MsgText, "careful");
  EXPECT_EQ(detail_lines, (std::vector<std::string>{"line 1", "line 2"}));
  EXPECT_EQ(seen.TypeName, "TType");
  EXPECT_EQ(seen.Category, "Druck");
  EXPECT_EQ(seen.CategoryColor, 16777215);
  EXPECT_EQ(seen.AppName, Manager().GetAppName());
  EXPECT_EQ(seen.ProcessId, Manager().GetProcessId());
  EXPECT_EQ(seen.ThreadName, std::to_string(TThread::CurrentThreadId()));
  EXPECT_GT(seen.TimeStamp.Date, 0);
}

TEST_F(LoggerTest, HandlerThatClearsHandledLetsTheUnchangedMessagePass) {
  // The handler works on its own copy of the message. Its changes to text and category must not
  // show in what is sent, even though it lets the message pass.
  Logger().OnSendMsg = [](TObject*, TLogWireMsgData& data, bool& handled) {
    data.MsgText = "changed";
    data.Category = "changed";
    handled = false;
  };
  Logger().SendMsg("original");
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].Text, "original");
  EXPECT_EQ(Sent()[0].Category, "");
}

TEST_F(LoggerTest, ControlTypesNeverReachTheHandler) {
  int calls = 0;
  Logger().OnSendMsg = [&](TObject*, TLogWireMsgData&, bool&) { ++calls; };
  // 95 goes straight to the transport, while 89 and 100, on either side of it, go to the handler.
  // The handler leaves the flag set, so those two are kept and the log ends with 95.
  Logger().SendTyped(95, "control", "");
  Logger().SendTyped(89, "kept", "");
  Logger().SendTyped(100, "kept", "");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Log().Types(), (std::vector<uint32_t>{91, 95}));
}

TEST_F(LoggerTest, LongFieldsAreCutToTheirLimitWithoutSplittingCharacters) {
  // Category and type name both hold 40 bytes. Fifty ASCII letters can be cut at exactly 40, as no
  // character is split there.
  Logger().SetCategory(std::string(50, 'c'));
  Logger().SendTyped(0, "x", "T" + std::string(30, 'y') + "äöüäöü");
  const TLogWireMessage message = Sent().at(0);
  EXPECT_EQ(message.Category, std::string(40, 'c'));
  // 31 ASCII bytes, then four two-byte umlauts fit into 40 bytes; the
  // fifth would end past the limit.
  EXPECT_EQ(message.TypeName, "T" + std::string(30, 'y') + "äöüä");
  // The 40th byte is the first half of an "ä".
  Logger().SetCategory("Änderungen der Größe für Druckaufträge über Netz");
  Logger().SendMsg("x");
  // The text up to "Druckauftr" takes 39 bytes, since Ä, ö, ß and ü count two each. The "ä" would
  // fill bytes 40 and 41, so it is dropped whole and the field ends one byte below the limit.
  EXPECT_EQ(Sent().at(1).Category, "Änderungen der Größe für Druckauftr");
}

TEST_F(LoggerTest, FinalLineBreakIsNotCountedInTheRecord) {
  Logger().SendMsg("Datei.pdf\r\n");
  const TLogWireMessage message = Sent().at(0);
  // The recording connection keeps messages, not records, so the record is built here from the
  // message that was kept.
  const std::vector<uint8_t> record = LogWireBuildRecord(message);
  EXPECT_EQ(record.size(), 246u + 9);
  // Reads just the lowest byte of the length, which is enough for values below 256.
  EXPECT_EQ(record[LogWireRecord::kTextLength], 9);
}

TEST_F(LoggerTest, FormatThatDoesNotFitItsArgumentsSendsAnError) {
  // "many" is no number for %d, and the second call has one argument for two places. Both kinds of
  // mismatch must end in a message, not in an exception at the caller.
  Logger().SendFmtMsgOfType(lwmtInfo, "%d items", {"many"});
  Logger().SendFmtError("%s and %s", {"one"});
  const std::vector<TLogWireMessage> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  // The requested type lwmtInfo is given up: the report goes out with type 2, the one SendError
  // uses, and names the format so that the call can be found.
  EXPECT_EQ(sent[0].MsgType, 2u);
  EXPECT_EQ(sent[0].Text, "SendFmtMsg Error: Invalid Format Arguments - %d items");
  EXPECT_EQ(sent[1].Text, "SendFmtMsg Error: Invalid Format Arguments - %s and %s");
}

TEST_F(LoggerTest, ControlCharactersAreEscapedWhenTheManagerAsks) {
  // The length 12 is given because the text holds a zero byte, at which a plain literal would end;
  // "ü" counts as two. Tab, CR and LF get names, other control characters their decimal code, so
  // \x1F becomes [#31]. The bytes of "ü" are left alone.
  EXPECT_EQ(TLogWireLogger::EscapeControlChars(std::string("a\tb\r\n\x01\x1F\0z ü", 12)),
            "a[TAB]b[CR][LF][#1][#31][#0]z ü");
  Logger().SendMsg("a\tb");
  // Takes effect from the next send on; the message already sent keeps its tab.
  Manager().SetEscapeControlChars(true);
  Logger().SendMsg("a\tb");
  EXPECT_EQ(Sent().at(0).Text, "a\tb");
  EXPECT_EQ(Sent().at(1).Text, "a[TAB]b");
}

TEST_F(LoggerTest, FreedDestinationIsForgotten) {
  auto destination = std::make_unique<TLogWireDestination>(nullptr);
  Logger().SetDestination(destination.get());
  EXPECT_EQ(Logger().Destination(), destination.get());
  // Freeing the destination clears the logger's pointer, so the send below does not touch freed
  // memory.
  destination.reset();
  EXPECT_EQ(Logger().Destination(), nullptr);
  Logger().SendMsg("x");
  // Index 0 is the registration, whose text is the destination string. With its own destination
  // gone, the logger registers with the manager's default, "Viewer".
  EXPECT_EQ(Messages().at(0).Text, "Viewer");
}

TEST_F(LoggerTest, OwnConnectionIsUsedInsteadOfTheManagers) {
  // Held by the test as well as by the connection, so it can still be read after FreeConnection.
  auto own_log = std::make_shared<logging_test::DeliveryLog>();
  TLogWireLogger logger(nullptr);
  logger.SetConnection(std::make_unique<logging_test::RecordingConnection>(Manager(), own_log));
  logger.SendMsg("own");
  // The fixture's log belongs to the manager's connection and must stay empty, registration
  // included.
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(own_log->Types(), (std::vector<uint32_t>{91, 0}));
  logger.FreeConnection();
  // Freeing the connection runs its destructor, which releases the id handed out for this logger:
  // that is the 92 at the end.
  EXPECT_EQ(own_log->Types(), (std::vector<uint32_t>{91, 0, 92}));
}

TEST_F(LoggerTest, StoredDestinationDetailsBecomeANamedDestinationOfTheOwner) {
  TComponent form(nullptr);
  // Both components are made with new and belong to the form, which frees them when it goes out of
  // scope.
  auto* taken = new TLogWireDestination(&form);
  taken->SetName("LWDestination1");
  auto* logger = new TLogWireLogger(&form);
  logger->ReadDestinationDetails("Viewer,Alias[Name=z]");
  TLogWireDestination* destination = logger->Destination();
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(destination->Owner(), &form);
  // Number 1 is held by the component made above, so the new destination gets the next free one.
  EXPECT_EQ(destination->Name(), "LWDestination2");
  EXPECT_EQ(destination->GetDestinationString(), "Viewer,Alias[Name=z]");

  // "Printer" cannot be read as a destination. The error reaches the caller and the logger keeps
  // the destination it had.
  EXPECT_THROW(logger->ReadDestinationDetails("Printer"), ELogWireInvalidDestination);
  EXPECT_EQ(logger->Destination(), destination);
  // The three are the taken destination, the logger and the destination read first; the failed
  // read leaves no further component in the form.
  EXPECT_EQ(form.ComponentCount(), 3);
}

TEST_F(LoggerTest, StoredDestinationDetailsOfALoggerWithoutOwnerBelongToTheLogger) {
  TLogWireLogger logger(nullptr);
  logger.ReadDestinationDetails("Viewer");
  ASSERT_NE(logger.Destination(), nullptr);
  // Without an owner to attach to, the destination hangs on the logger itself and is freed with
  // it. The numbering then looks at the logger's own components, so it starts at 1.
  EXPECT_EQ(logger.Destination()->Owner(), &logger);
  EXPECT_EQ(logger.Destination()->Name(), "LWDestination1");
}

TEST(LoggerWithoutModule, SendsNothingAndStaysEnabled) {
  // Not based on the fixture, whose SetUp would start the module. It also relies on earlier tests
  // having ended the module.
  ASSERT_EQ(GlobalLogWireManager(), nullptr);
  TLogWireLogger logger(nullptr);
  logger.SendMsg("x");
  // The 0 here means that nothing could be sent; unlike a failed delivery it does not switch the
  // logger off.
  EXPECT_EQ(logger.DoSendMsg(0, "x", "", ""), 0);
  EXPECT_TRUE(logger.Enabled());
}

TEST(UniqueComponentName, TakesTheFirstFreeNumber) {
  TComponent owner(nullptr);
  EXPECT_EQ(LogWireUniqueComponentName(owner, "LWDestination"), "LWDestination1");
  (new TComponent(&owner))->SetName("LWDestination1");
  (new TComponent(&owner))->SetName("lwdestination3");
  // Numbers 1 and 3 are taken, so the gap at 2 is used rather than the number after the highest.
  EXPECT_EQ(LogWireUniqueComponentName(owner, "LWDestination"), "LWDestination2");
  (new TComponent(&owner))->SetName("LWDestination2");
  // 1 and 2 are taken, and "lwdestination3" blocks 3 although its case differs, so names are
  // compared without regard to case.
  EXPECT_EQ(LogWireUniqueComponentName(owner, "LWDestination"), "LWDestination4");
}

}  // namespace

namespace {

// A form as an older version stored it: a logger whose destination is kept
// as text, with three settings that no longer exist.
std::string OlderStoredForm() {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteSignature();
  writer.WriteStr("TComponent");
  writer.WriteStr("Form1");
  // Ends the form's own properties, of which there are none; what follows are its child
  // components.
  writer.WriteListEnd();
  writer.WriteStr("TLogWireLogger");
  writer.WriteStr("Logger1");
  writer.WritePropName("Category");
  writer.WriteString("Druck");
  writer.WritePropName("DestinationDetails");
  writer.WriteString("Viewer,File[Path=C:\\Prog\\Prog.csl]");
  writer.WritePropName("HexNumPrefix");
  writer.WriteString("$");
  writer.WritePropName("HexViewWidth");
  writer.WriteInteger(16);
  writer.WritePropName("QuoteChar");
  writer.WriteString("'");
  // The three list ends close, in this order, the logger's properties, the logger's children and
  // the form's children. One fewer and the reader would run past the end of the data.
  writer.WriteListEnd();
  writer.WriteListEnd();
  writer.WriteListEnd();
  // The size is passed because the data is binary and may hold zero bytes. The copy is needed as
  // the stream dies with this function.
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

TEST(LoggerStreaming, OlderStoredPropertiesAreReadAndNeverWritten) {
  // The stored form names its classes as text; the reader can make an object just for a class
  // registered under that name.
  RegisterStreamableClasses({&TComponent::kClass, &TLogWireLogger::kClass, &TLogWireDestination::kClass});
  const std::string stored = OlderStoredForm();
  TMemoryStream input;
  input.WriteBuffer(stored.data(), static_cast<int64_t>(stored.size()));
  // Writing left the position at the end, so reading must start over from 0.
  input.SetPosition(0);
  TComponent form(nullptr);
  TReader reader(input);
  reader.ReadRootComponent(&form);

  auto* logger = dynamic_cast<TLogWireLogger*>(form.FindComponent("Logger1"));
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(logger->Category(), "Druck");
  ASSERT_NE(logger->Destination(), nullptr);
  EXPECT_EQ(logger->Destination()->Name(), "LWDestination1");
  EXPECT_EQ(logger->Destination()->Owner(), &form);
  // The stored text became a destination component. The three settings that no longer exist did
  // not stop the reader.
  EXPECT_EQ(logger->Destination()->GetDestinationString(), "Viewer,File[Path=C:\\Prog\\Prog.csl]");

  // Written again, the destination is a component of its own and the
  // logger refers to it by name; none of the older values comes back.
  TMemoryStream output;
  TWriter writer(output);
  writer.WriteRootComponent(form);
  const std::string written(reinterpret_cast<const char*>(output.Memory()), static_cast<size_t>(output.Size()));
  for (const char* older : {"DestinationDetails", "HexNumPrefix", "HexViewWidth", "QuoteChar"})
    EXPECT_EQ(written.find(older), std::string::npos) << older;
  EXPECT_NE(written.find("LWDestination1"), std::string::npos);
}

}  // namespace
