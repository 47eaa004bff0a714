// The dispatch-id table: when a logger is registered with the dispatcher,
// when its id is renewed or released, and what the control messages carry.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>

#include "logging/guid_text.h"
#include "logging_fixture.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/file_utils.h"

namespace {

using logging_test::LoggingModuleTest;

// Sends through the fixture's logger, then checks the wire messages the transport was handed and
// the ids that the logger and the connection's table hold. Type 91 registers an id, 92 releases
// one, and 0 and 2 are a plain message and an error. Comparing whole type sequences also catches a
// control message that is missing, doubled or out of order. A test sets up the clock, the
// destination or the transport's answer first, because the logger acts on them at its next send.
bool IsGuidText(const std::string& text) {
  static const std::regex kGuid("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
  // regex_match has to cover the whole text, so lower-case digits, missing braces or anything
  // beyond the 38 characters fail.
  return std::regex_match(text, kGuid);
}

class DispatchIds : public LoggingModuleTest {
 protected:
  // Changes the global default destination, which the global logger compares at its next send. A
  // second call with another name alters only the file name, which is how a test makes two
  // destinations that are nearly alike.
  void ActivateLogFile(std::string_view file_name) {
    TLogWireDestination& destination = Manager().DefaultDestination();
    destination.LogFile().SetActive(true);
    destination.LogFile().SetFilePath("C:\\Prog\\");
    destination.LogFile().SetFileName(file_name);
  }
};

TEST_F(DispatchIds, FirstMessageRegistersTheDestinationUnderANewId) {
  Logger().SendMsg("hello");
  // One call gives two wire messages, the registration first. The assertion is fatal because the
  // indexes below rely on both being there.
  ASSERT_EQ(Log().Types(), (std::vector<uint32_t>{91, 0}));
  const TLogWireMessage& registration = Messages()[0];
  const TLogWireMessage& message = Messages()[1];
  EXPECT_TRUE(IsGuidText(registration.DispatchId)) << registration.DispatchId;
  EXPECT_EQ(registration.DispatchId, message.DispatchId);
  EXPECT_EQ(registration.DispatchId, Logger().DispatchId());
  EXPECT_EQ(registration.Text, "Viewer");
  EXPECT_EQ(message.Text, "hello");
  EXPECT_EQ(Manager().Connection().DispatchIds(), std::vector<std::string>{Logger().DispatchId()});
}

TEST_F(DispatchIds, ControlMessagesCarryOnlyTheSendersIdentity) {
  Logger().SetCategory("Druck");
  Logger().SendMsg("hello");
  ASSERT_FALSE(Messages().empty());
  const TLogWireMessage& registration = Messages()[0];
  EXPECT_EQ(registration.AppName, Manager().GetAppName());
  EXPECT_EQ(registration.ComputerName, Manager().GetComputerName());
  EXPECT_EQ(registration.Category, "Druck");
  EXPECT_EQ(registration.ProcessId, Manager().GetProcessId());
  // From here on come the fields that describe a single message instead of its sender. They stay
  // zero or empty in a registration; the category's name is sent, its two colours are not.
  EXPECT_EQ(registration.Time, 0u);
  EXPECT_EQ(registration.Date, 0u);
  EXPECT_EQ(registration.TimeZoneBias, 0);
  EXPECT_EQ(registration.ThreadName, "");
  EXPECT_EQ(registration.TypeName, "");
  EXPECT_EQ(registration.CategoryColor, 0u);
  EXPECT_EQ(registration.CategoryFontColor, 0u);
  EXPECT_EQ(registration.Details, "");
}

TEST_F(DispatchIds, LaterMessagesOfTheSameDayOnlySendTheMessage) {
  Logger().SendMsg("one");
  Logger().SendMsg("two");
  Logger().SendError("three");
  EXPECT_EQ(Log().Types(), (std::vector<uint32_t>{91, 0, 0, 2}));
  // Index 3 is the error, so the id is shared across message types and not only among plain
  // messages.
  EXPECT_EQ(Messages()[3].DispatchId, Messages()[0].DispatchId);
}

TEST_F(DispatchIds, ChangedDestinationReleasesTheOldIdAndRegistersANewOne) {
  Logger().SendMsg("before");
  const std::string old_id = Logger().DispatchId();
  ActivateLogFile("Prog.csl");
  Logger().SendMsg("after");
  // The second send accounts for the last three entries: 92 gives up the old id, 91 registers the
  // new one, and 0 is the message itself.
  ASSERT_EQ(Log().Types(), (std::vector<uint32_t>{91, 0, 92, 91, 0}));
  EXPECT_EQ(Messages()[2].DispatchId, old_id);
  const std::string new_id = Logger().DispatchId();
  EXPECT_NE(new_id, old_id);
  EXPECT_EQ(Messages()[3].DispatchId, new_id);
  EXPECT_EQ(Messages()[3].Text, "Viewer,File[Path=C:\\Prog\\Prog.csl]");
  EXPECT_EQ(Messages()[4].DispatchId, new_id);
  // Both ids stay in the table until the connection goes.
  EXPECT_EQ(Manager().Connection().DispatchIds(), (std::vector<std::string>{old_id, new_id}));
}

TEST_F(DispatchIds, AChangeTheSampledHashMissesIsStillNoticed) {
  ActivateLogFile("Prog.csl");
  Logger().SendMsg("before");
  const std::string before = Manager().DefaultDestination().GetDestinationString();
  ActivateLogFile("Pxog.csl");
  const std::string after = Manager().DefaultDestination().GetDestinationString();
  // These two checks make the case meaningful: the texts differ in one letter, yet their hashes
  // are equal. A logger that compared only hashes would go on with the old id and send 91, 0, 0.
  ASSERT_NE(before, after);
  ASSERT_EQ(TLogWireDestination::HashText(before), TLogWireDestination::HashText(after));

  Logger().SendMsg("after");
  ASSERT_EQ(Log().Types(), (std::vector<uint32_t>{91, 0, 92, 91, 0}));
  EXPECT_EQ(Messages()[3].Text, after);
}

TEST_F(DispatchIds, AnIdMadeBeforeYesterdayIsRenewedWithoutRelease) {
  const TDateTime today = EncodeDate(2024, 5, 1);
  auto clock = std::make_unique<TScopedClock>(today + 0.5);
  Logger().SendMsg("day 1");
  const std::string first_id = Logger().DispatchId();
  // The id keeps the whole day it was made on, without the half day of the clock.
  EXPECT_EQ(Logger().DispatchIdDate(), today);

  clock.reset();  // a scoped clock restores the one before it
  // The old clock has to go first. Assigning directly would build the new clock and then destroy
  // the old one, whose restore would undo the new setting. At today + 1.9 the date is one day
  // after the id's, so the id is kept.
  clock = std::make_unique<TScopedClock>(today + 1.9);
  Logger().SendMsg("day 2");
  EXPECT_EQ(Logger().DispatchId(), first_id);

  clock.reset();
  // Now the date is two days after the id's, although only 1.6 days have passed since the first
  // send. Whole dates count, so a new id is made; the sequence below shows 91 without a 92 before
  // it.
  clock = std::make_unique<TScopedClock>(today + 2.1);
  Logger().SendMsg("day 3");
  EXPECT_NE(Logger().DispatchId(), first_id);
  EXPECT_EQ(Logger().DispatchIdDate(), today + 2);
  EXPECT_EQ(Log().Types(), (std::vector<uint32_t>{91, 0, 0, 91, 0}));
  EXPECT_EQ(Manager().Connection().DispatchIds().size(), 2u);
}

TEST_F(DispatchIds, LoggersWithTheirOwnDestinationRegisterIt) {
  // Declared before the logger that is pointed at it, so it is destroyed after that logger.
  TLogWireDestination own(nullptr);
  own.Alias().SetActive(true);
  own.Alias().SetName("Zentral");
  TLogWireLogger second(nullptr);
  second.SetDestination(&own);
  Logger().SendMsg("global");
  second.SendMsg("own");
  ASSERT_EQ(Log().Types(), (std::vector<uint32_t>{91, 0, 91, 0}));
  EXPECT_EQ(Messages()[0].Text, "Viewer");
  EXPECT_EQ(Messages()[2].Text, "Alias[Name=Zentral]");
  EXPECT_NE(Messages()[2].DispatchId, Messages()[0].DispatchId);
}

TEST_F(DispatchIds, RefusedRegistrationFailsTheDeliveryAndSendsNothingMore) {
  // Only the registration is refused. A message would be answered with 1, so the result 0 can come
  // only from the registration.
  Log().answer = [](const TLogWireMessage& message) { return message.MsgType == 91 ? 0 : 1; };
  EXPECT_EQ(Logger().DoSendMsg(0, "x", "", ""), 0);
  EXPECT_EQ(Log().Types(), (std::vector<uint32_t>{91}));
  EXPECT_FALSE(Logger().Enabled());
}

TEST_F(DispatchIds, ASendThatRaisesCountsAsFailed) {
  // The registration gets its 1, so the exception strikes at the message itself.
  Log().answer = [](const TLogWireMessage& message) -> int32_t {
    if (message.MsgType == 0)
      throw std::runtime_error("pipe broken");
    return 1;
  };
  EXPECT_EQ(Logger().DoSendMsg(0, "x", "", ""), 0);
  EXPECT_FALSE(Logger().Enabled());
  // A registration that raises is refused as well.
  Log().answer = [](const TLogWireMessage&) -> int32_t { throw std::runtime_error("gone"); };
  // The first logger has switched itself off, so a fresh one is needed to reach the registration
  // again.
  TLogWireLogger second(nullptr);
  EXPECT_EQ(second.DoSendMsg(0, "y", "", ""), 0);
}

TEST_F(DispatchIds, TransportThatCannotSendFailsBeforeAnyId) {
  Log().can_send = false;
  EXPECT_EQ(Logger().DoSendMsg(0, "x", "", ""), 0);
  EXPECT_TRUE(Messages().empty());
  // The check for a usable transport comes before the id is made, so a failed attempt leaves no id
  // behind.
  EXPECT_EQ(Logger().DispatchId(), "");
}

TEST_F(DispatchIds, InvalidDestinationRaisesBeforeAnythingIsSent) {
  Manager().DefaultDestination().LogFile().SetActive(true);  // without a file name
  EXPECT_THROW(Logger().SendMsg("x"), ELogWireInvalidDestination);
  EXPECT_TRUE(Messages().empty());
  // A wrong setting reaches the caller as an exception and leaves the logger on, unlike a failed
  // delivery, which switches it off.
  EXPECT_TRUE(Logger().Enabled());
}

TEST_F(DispatchIds, FreeingTheConnectionReleasesEveryIdInTableOrder) {
  Logger().SetCategory("Druck");
  Logger().SendMsg("one");
  const std::string first_id = Logger().DispatchId();
  ActivateLogFile("Prog.csl");
  Logger().SendMsg("two");
  const std::string second_id = Logger().DispatchId();
  // Drops what was sent so far, so that only the releases of the shutdown are compared.
  Log().messages.clear();
  Log().answer = [](const TLogWireMessage&) { return 0; };  // failures are ignored

  LogWireLoggingFinalize();
  // The first id was released once already when the destination changed;
  // the table keeps every id, so it is released again at the end.
  ASSERT_EQ(Log().Types(), (std::vector<uint32_t>{92, 92}));
  EXPECT_EQ(Messages()[0].DispatchId, first_id);
  EXPECT_EQ(Messages()[1].DispatchId, second_id);
  for (const TLogWireMessage& release : Messages()) {
    EXPECT_EQ(release.Category, "");
    EXPECT_EQ(release.Text, "");
    // The manager is gone by now, so the expected name is worked out afresh from the program's
    // file name.
    EXPECT_EQ(release.AppName, LogWireApplicationName(ProgramFileName()));
  }
}

// A dispatch id that cannot be made is a failed delivery: 0, the logger
// switches itself off, nothing leaves and no exception reaches the caller.
TEST_F(DispatchIds, AnIdThatCannotBeMadeFailsTheDeliveryQuietly) {
  Log().guid_fails = true;
  EXPECT_NO_THROW(Logger().SendMsg("hello"));
  EXPECT_FALSE(Logger().Enabled());
  EXPECT_TRUE(Log().messages.empty());
  // Neither the logger nor the connection's table keeps an entry for the id that failed.
  EXPECT_TRUE(Logger().DispatchId().empty());
  EXPECT_TRUE(Manager().Connection().DispatchIds().empty());
}

TEST(DispatchIdText, IsABracedUpperCaseGuid) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string id = LogWireNewGuidText();
    EXPECT_TRUE(IsGuidText(id)) << id;
    seen.insert(id);
  }
  // A set drops duplicates, so 50 entries mean that no id came twice.
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
