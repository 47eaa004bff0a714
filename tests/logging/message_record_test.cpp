// The message record byte for byte: the header offsets, the text and
// details area, the length rules and the cutting of fixed-size text fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging/message_record.h"
#include "platform/rtl/exceptions.h"

namespace {

// Builds records from messages and compares them with literal bytes, offsets and sizes, so that a
// change in the layout fails here. A record is a header of 243 bytes, then text, details and three
// zeros, which makes 246 bytes when both are empty. One test compares a full record with a hex
// string; the others set one or two values and look at their place through small helpers. The
// helpers do not check ranges, so tests assert the record's size before they read from it. The hex
// reader takes two digits for a byte and drops an odd last one.
std::vector<uint8_t> FromHex(std::string_view hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// Puts the number together with the lowest byte first: 95 2c b3 02 gives 0x02b32c95, which is
// 45296789. The top byte is made unsigned before the shift, because from 0x80 on it would not fit
// a signed int.
uint32_t ReadUInt32(const std::vector<uint8_t>& record, size_t offset) {
  return record[offset] | record[offset + 1] << 8 | record[offset + 2] << 16 |
         static_cast<uint32_t>(record[offset + 3]) << 24;
}

// Takes a range and not a C string, so zero bytes inside it are kept. The caller must make sure
// that offset plus count lies within the record.
std::string Bytes(const std::vector<uint8_t>& record, size_t offset, size_t count) {
  return std::string(record.begin() + static_cast<std::ptrdiff_t>(offset),
                     record.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

TEST(MessageRecord, EveryFieldLandsAtItsOffset) {
  TLogWireMessage message;
  message.MsgType = 2;
  message.Time = 45296789;  // 12:34:56.789
  message.Date = 739000;
  // A negative value checks the signed form: -60 is stored as c4 ff ff ff.
  message.TimeZoneBias = -60;
  // Nine bytes, as "ö" and "ß" take two each; without the final line break seven are counted.
  message.Text = "Größe\r\n";
  message.Details = "a\nb";
  message.ProcessId = 0x1234;
  message.ThreadName = "1234";
  message.DispatchId = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
  message.ComputerName = "HOST";
  message.AppName = "lumar";
  message.Category = "Druck";
  message.CategoryColor = 16777215;
  message.CategoryFontColor = 128;
  message.TypeName = "TfmMain";

  // One line for each field, in record order. Short texts are filled up with zeros to the full
  // field, and numbers have their lowest byte first. The last line holds seven bytes of text,
  // three of details and the three closing zeros.
  const std::string golden =
      "02000000"                                                                              // 0 type
      "952cb302"                                                                              // 4 time
      "b8460b00"                                                                              // 8 day
      "c4ffffff"                                                                              // 12 bias
      "07000000"                                                                              // 16 T
      "03000000"                                                                              // 20 D
      "34120000"                                                                              // 24 process
      "3132333400000000000000000000000000000000000000000000"                                  // 28 thread
      "7b36463936313946462d384238362d443031312d423432442d3030433034464339363446467d00000000"  // 54 id
      "484f5354000000000000000000000000"                                                      // 96 computer
      "6c756d6172000000000000000000000000000000000000000000000000000000000000000000000000"    // 112 app
      "447275636b000000000000000000000000000000000000000000000000000000000000000000000000"    // 153 category
      "ffffff00"                                                                              // 194 colour
      "80000000"                                                                              // 198 font colour
      "54666d4d61696e00000000000000000000000000000000000000000000000000000000000000000000"    // 202 type name
      "4772c3b6c39f65610a62000000";                                                           // 243 text, details

  EXPECT_EQ(LogWireBuildRecord(message), FromHex(golden));
  const TLogWireRecordSize size = LogWireGetRecordSize(message);
  EXPECT_EQ(size.TextLength, 7u);
  EXPECT_EQ(size.DetailsLength, 3u);
  // 246 fixed bytes plus 7 of text and 3 of details.
  EXPECT_EQ(size.Size, 256u);
}

TEST(MessageRecord, EmptyMessageIsTwoHundredFortySixZeroBytes) {
  // A message that nobody filled has zero in its numbers and colours and empty texts, so not a
  // single byte may differ from zero. ExpectField relies on this.
  EXPECT_EQ(LogWireBuildRecord(TLogWireMessage{}), std::vector<uint8_t>(246, 0));
}

TEST(MessageRecord, TextLengthLeavesOutOneFinalLineBreak) {
  struct Case {
    std::string text;
    uint32_t expected_length;
  };
  // A pair of CR and LF at the very end is left out, and just one: "a\r\n\r\n" keeps its first
  // pair and counts 3. A single CR or LF, or the two in the wrong order, counts as text.
  const Case cases[] = {
      {"abc\r\n", 3}, {"\r\n", 0}, {"\r", 1}, {"\n", 1}, {"", 0}, {"a\r\n\r\n", 3}, {"a\n\r", 3}, {"abc\r", 4},
  };
  for (const Case& c : cases) {
    // Prints line breaks in escaped form, so that a failing case can be told from its neighbours.
    SCOPED_TRACE(testing::PrintToString(c.text));
    TLogWireMessage message;
    message.Text = c.text;
    message.Details = "xy";
    const std::vector<uint8_t> record = LogWireBuildRecord(message);
    // The 2 is the details "xy". The size is checked first, as the reads below depend on it.
    ASSERT_EQ(record.size(), 246u + c.expected_length + 2);
    EXPECT_EQ(ReadUInt32(record, LogWireRecord::kTextLength), c.expected_length);
    // The details follow the counted text directly, then three zeros.
    EXPECT_EQ(Bytes(record, 243, c.expected_length), c.text.substr(0, c.expected_length));
    // Two bytes of details and three zeros. The length is given because the literal holds zeros.
    EXPECT_EQ(Bytes(record, 243 + c.expected_length, 5), std::string("xy\0\0\0", 5));
  }
}

TEST(MessageRecord, ZeroByteInTextIsCarriedAndCounted) {
  TLogWireMessage message;
  // Built with a length, since a plain literal would end at the zero byte and hold just "ab".
  message.Text = std::string("ab\0cd", 5);
  message.Details = "D";
  const std::vector<uint8_t> record = LogWireBuildRecord(message);
  ASSERT_EQ(record.size(), 246u + 5 + 1);
  EXPECT_EQ(ReadUInt32(record, LogWireRecord::kTextLength), 5u);
  // The details start at 243 + 5 = 248, so "D" follows the text at once. Had the zero ended the
  // text, it would stand further forward.
  EXPECT_EQ(Bytes(record, 243, 6), std::string("ab\0cdD", 6));
  EXPECT_EQ(Bytes(record, 249, 3), std::string(3, '\0'));
}

struct TextField {
  const char* name;
  // A pointer to the member, so that one helper can fill whichever field a row names.
  std::string TLogWireMessage::*member;
  uint32_t offset;
  size_t field_size;  // including the terminating zero
};

// Each row's offset plus size reaches the next field: 28 + 26 = 54, 54 + 42 = 96 and so on to 194.
// There the two colours take eight bytes, and the type name starts at 202.
const TextField kTextFields[] = {
    {"ThreadName", &TLogWireMessage::ThreadName, 28, 26},     {"DispatchId", &TLogWireMessage::DispatchId, 54, 42},
    {"ComputerName", &TLogWireMessage::ComputerName, 96, 16}, {"AppName", &TLogWireMessage::AppName, 112, 41},
    {"Category", &TLogWireMessage::Category, 153, 41},        {"TypeName", &TLogWireMessage::TypeName, 202, 41},
};

// Fills one field with `text` and checks that the field holds `expected`
// followed only by zeros, and that no neighbouring byte was touched.
void ExpectField(const TextField& field, const std::string& text, const std::string& expected) {
  TLogWireMessage message;
  message.*field.member = text;
  const std::vector<uint8_t> record = LogWireBuildRecord(message);
  // Text and details are empty, so the size is fixed. A failed assertion leaves just this helper;
  // the caller goes on with its next check.
  ASSERT_EQ(record.size(), 246u);
  std::string expected_field = expected;
  // Filling up with zeros makes the comparison cover the terminator and the unused rest of the
  // field too.
  expected_field.resize(field.field_size, '\0');
  EXPECT_EQ(Bytes(record, field.offset, field.field_size), expected_field);
  std::vector<uint8_t> outside = record;
  // Blanks the field under test in a copy, so whatever is left over was written outside it.
  std::fill(outside.begin() + field.offset, outside.begin() + field.offset + field.field_size, 0);
  EXPECT_EQ(outside, std::vector<uint8_t>(246, 0));
}

TEST(MessageRecord, TextFieldsAreCutToTheirLimitAndZeroTerminated) {
  for (const TextField& field : kTextFields) {
    SCOPED_TRACE(field.name);
    // One byte of the field is kept for the terminating zero, so a field of 26 holds 25 bytes of
    // text.
    const size_t limit = field.field_size - 1;
    const std::string fitting(limit, 'x');
    ExpectField(field, fitting, fitting);
    // Two bytes too many: both must go, and the zero after the text must remain.
    ExpectField(field, fitting + "yz", fitting);
  }
}

TEST(MessageRecord, TextFieldsAreCutBeforeACharacterThatWouldNotFitWhole) {
  for (const TextField& field : kTextFields) {
    SCOPED_TRACE(field.name);
    const size_t limit = field.field_size - 1;
    // "ä" and "ß" take two bytes, "€" three: a run of them crosses the
    // limit inside a character for some field sizes.
    std::string umlauts;
    // Runs until the text is longer than the limit, so that a cut is needed for each field.
    while (umlauts.size() <= limit)
      umlauts += "äß";
    // With two-byte characters an odd limit loses one byte: 25 gives 24, while 40 stays 40.
    ExpectField(field, umlauts, umlauts.substr(0, limit - limit % 2));
    std::string euros;
    while (euros.size() <= limit)
      euros += "€";
    // With three bytes each, a limit of 40 keeps 13 characters or 39 bytes, and 15 is filled
    // exactly.
    ExpectField(field, euros, euros.substr(0, limit - limit % 3));
    // One ASCII letter first moves every boundary by one.
    const std::string shifted = "a" + umlauts;
    // One byte goes to the "a" and the rest must be even. A limit of 40 leaves 39, of which 38 are
    // used, so 39 bytes in all; a limit of 25 is now filled exactly.
    ExpectField(field, shifted, shifted.substr(0, 1 + (limit - 1) - (limit - 1) % 2));
  }
}

TEST(MessageRecord, FieldTextKeepsWholeCharactersAndCutsBrokenTextAtTheLimit) {
  // "ö" takes bytes 3 and 4, so a limit of 3 stops before it and a limit of 4 includes it. The
  // whole word has 7 bytes.
  EXPECT_EQ(LogWireFieldText("Größe", 3), "Gr");
  EXPECT_EQ(LogWireFieldText("Größe", 4), "Grö");
  EXPECT_EQ(LogWireFieldText("Größe", 7), "Größe");
  // A first character that is longer than the limit leaves nothing at all; the result is empty,
  // not a broken piece.
  EXPECT_EQ(LogWireFieldText("€", 2), "");
  EXPECT_EQ(LogWireFieldText("𝄞x", 3), "");
  EXPECT_EQ(LogWireFieldText("𝄞x", 4), "𝄞");
  // Stray continuation bytes are not a character to keep whole.
  const std::string broken(8, '\x80');
  // Going back to the start of a character would find none here and empty the field, so such text
  // is cut at exactly 5 bytes.
  EXPECT_EQ(LogWireFieldText(broken, 5), broken.substr(0, 5));
}

TEST(MessageRecord, FillingABlockOfTheWrongSizeIsRefused) {
  TLogWireMessage message;
  message.Text = "abc";
  const TLogWireRecordSize size = LogWireGetRecordSize(message);
  // One byte less than the 249 needed for three bytes of text. The call must raise instead of
  // writing past the block.
  std::vector<uint8_t> short_block(size.Size - 1, 0);
  EXPECT_THROW(LogWireFillRecord(message, size, short_block), EInvalidArgument);
}

}  // namespace
