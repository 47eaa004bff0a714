/*
 * Checks the conversion of stored component trees between the binary form and readable text, in
 * both directions. A sample form written call by call through a TWriter and one text constant are
 * each other's expected result, so both converters must agree with the same pair. Small helpers
 * run a converter over memory streams and return the output as a string. The remaining tests feed
 * in loosely spaced, malformed, deeply nested and cut-off input, and look at the error raised and
 * at whether output was left behind.
 */
#include "platform/rtl/form_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"

namespace form_text_test {

// Copies the buffer by its length, so the zero bytes of a binary form survive; the stream's
// position plays no part.
std::string Bytes(TMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

std::string ToText(TMemoryStream& binary) {
  // WriteSampleForm leaves the position at the end, so without this the converter would find
  // nothing to read.
  binary.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(binary, text);
  return Bytes(text);
}

std::string ToBinary(const std::string& text) {
  TMemoryStream input;
  input.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  input.SetPosition(0);
  TMemoryStream binary;
  ObjectTextToBinary(input, binary);
  return Bytes(binary);
}

// A form with a value of every kind that has a text form of its own, as
// the writer stores it.
void WriteSampleForm(TMemoryStream& stream) {
  TWriter writer(stream);
  // The binary form stores the class name before the component's name; the text turns them round
  // to "object fmMain: TfmMain".
  writer.WriteSignature();
  writer.WriteStr("TfmMain");
  writer.WriteStr("fmMain");
  writer.WritePropName("Caption");
  writer.WriteString("Lumar PDF-Printer");
  writer.WritePropName("Left");
  writer.WriteInteger(271);
  writer.WritePropName("Big");
  // Minus 2 to the 40th needs more than 32 bits, which brings in the wide integer form.
  writer.WriteInteger(-(int64_t{1} << 40));
  writer.WritePropName("Font.Height");
  writer.WriteInteger(-11);
  writer.WritePropName("Ratio");
  writer.WriteFloat(0.1);
  writer.WritePropName("Amount");
  // The raw amount counts ten-thousandths: -125000 is -12.5, printed with all four decimals and a
  // "c" that keeps it a currency value when read back.
  writer.WriteVariant(Variant(Currency::FromRaw(-125000)));
  writer.WritePropName("Stamp");
  writer.WriteVariant(Variant::FromDate(45000.5));
  writer.WritePropName("Title");
  // In the text the inner quotes are doubled and the line break leaves the quotes as #13#10.
  writer.WriteString("Größe 'x'\r\n");
  writer.WritePropName("Empty");
  writer.WriteString("");
  writer.WritePropName("Align");
  writer.WriteIdent("alTop");
  writer.WritePropName("Visible");
  writer.WriteBoolean(false);
  writer.WritePropName("Menu");
  writer.WriteIdent("nil");
  writer.WritePropName("Options");
  // A set has no count: its names follow one another until an empty string ends them.
  writer.WriteValue(vaSet);
  writer.WriteStr("pcoGradient");
  writer.WriteStr("pcoSort");
  writer.WriteStr("");
  writer.WritePropName("Tabs.Strings");
  writer.WriteListBegin();
  writer.WriteString("Eins");
  writer.WriteString("Zwei");
  writer.WriteListEnd();
  writer.WritePropName("Columns");
  writer.WriteValue(vaCollection);
  writer.WriteListBegin();
  writer.WritePropName("Caption");
  writer.WriteString("Datei");
  writer.WriteListEnd();
  // An integer in front of an item's list is the item's number and prints as "item [3]"; the first
  // item has none and prints as plain "item".
  writer.WriteInteger(3);
  writer.WriteListBegin();
  writer.WriteListEnd();
  writer.WriteListEnd();
  const uint8_t data[] = {0x0A, 0xFF, 0x00};
  writer.WritePropName("Data");
  writer.WriteBinary(data, sizeof data);
  // Ends the property list of fmMain. What follows are its child objects, and each child closes
  // two lists of its own, properties and then children; the last call of the function closes the
  // form's list of children.
  writer.WriteListEnd();
  writer.WriteStr("TPanel");
  writer.WriteStr("paDrucken");
  writer.WriteListEnd();
  writer.WriteListEnd();
  writer.WriteStr("TTimer");
  // With an empty name the text drops the colon as well and reads "object TTimer".
  writer.WriteStr("");
  writer.WriteListEnd();
  writer.WriteListEnd();
  writer.WriteListEnd();
}

// Used as expected output and as input, so it must match the printer to the blank: two blanks per
// level, and closing brackets on the line of the last element.
constexpr char kSampleText[] =
    "object fmMain: TfmMain\n"
    "  Caption = 'Lumar PDF-Printer'\n"
    "  Left = 271\n"
    "  Big = -1099511627776\n"
    "  Font.Height = -11\n"
    "  Ratio = 0.1\n"
    "  Amount = -12.5000c\n"
    "  Stamp = 45000.5d\n"
    "  Title = 'Größe ''x'''#13#10\n"
    "  Empty = ''\n"
    "  Align = alTop\n"
    "  Visible = False\n"
    "  Menu = nil\n"
    "  Options = [pcoGradient, pcoSort]\n"
    "  Tabs.Strings = (\n"
    "    'Eins'\n"
    "    'Zwei')\n"
    "  Columns = <\n"
    "    item\n"
    "      Caption = 'Datei'\n"
    "    end\n"
    "    item [3]\n"
    "    end>\n"
    "  Data = {0AFF00}\n"
    "  object paDrucken: TPanel\n"
    "  end\n"
    "  object TTimer\n"
    "  end\n"
    "end\n";

TEST(FormTextTest, BinaryFormPrintsAsReadableText) {
  TMemoryStream binary;
  WriteSampleForm(binary);
  EXPECT_EQ(ToText(binary), kSampleText);
}

TEST(FormTextTest, TextFormConvertsToTheSameBinaryForm) {
  TMemoryStream binary;
  WriteSampleForm(binary);
  // Equal bytes mean that the text keeps the kind of every value too; the suffixes "c" and "d"
  // tell currency and date from a plain float.
  EXPECT_EQ(ToBinary(kSampleText), Bytes(binary));
}

// What people write by hand: other spacing, strings joined with + and
// character codes, single values, long binary data over lines.
TEST(FormTextTest, HandWrittenTextReadsBackAsPrinted) {
  // The caption joins to a, b, character 65 (A) and one quote, hence 'abA''' in print. 2e3 comes
  // back as 2000.0, with a decimal point that keeps it apart from an integer.
  const std::string text =
      "object   Form1 : TForm\n"
      "\tCaption = 'a' + 'b'#65 + ''''\n"
      "  Scale = 1.5s\n"
      "  Weight = 2e3\n"
      "  Data = {\n"
      "    0102\n"
      "    0304}\n"
      "end";
  const std::string binary = ToBinary(text);
  TMemoryStream stream;
  stream.WriteBuffer(binary.data(), static_cast<int64_t>(binary.size()));
  EXPECT_EQ(ToText(stream),
            "object Form1: TForm\n"
            "  Caption = 'abA'''\n"
            "  Scale = 1.5s\n"
            "  Weight = 2000.0\n"
            "  Data = {01020304}\n"
            "end\n");
}

TEST(FormTextTest, MalformedTextIsAParserErrorWithItsLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "'object' expected on line 1"},
      {"object A: TA\n  Caption = 'open\nend", "Unterminated string on line 2"},
      {"object A: TA\n  Left = )\nend", "A value expected on line 2"},
      {"object A: TA\n  Left =\nend", "'object' expected on line 3"},
      {"object A: TA\n  Left = 12x\nend", "'=' expected on line 3"},
      {"object A: TA\n  Data = {0A0}\nend", "Odd number of hexadecimal digits on line 2"},
      {"object A: TA\n  Data = {0G}\nend", "Invalid binary value on line 2"},
      {"object A: TA\n  Options = [a b]\nend", "',' or ']' expected on line 2"},
      {"object A: TA\n  Left = 99999999999999999999\nend", "Invalid number on line 2"},
      {"object A: TA\n  Caption = #55296\nend", "Invalid character code on line 2"},
      {"object A: TA\nend\nobject B: TB\nend", "Text after the end of the object on line 3"},
      {"object A: TA\n  Items = <\n    thing\n  >\nend", "'item' expected on line 3"},
      {"object A: TA\n  object B: TB\n", "'object' expected on line 3"},
  };
  for (const auto& c : cases) {
    TMemoryStream input;
    input.WriteBuffer(c.text, static_cast<int64_t>(std::char_traits<char>::length(c.text)));
    input.SetPosition(0);
    TMemoryStream output;
    try {
      ObjectTextToBinary(input, output);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const EParserError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.text;
    }
    // Holds for errors found late as well: a failed conversion must not leave the part it had
    // already converted.
    EXPECT_EQ(output.Size(), 0) << c.text;
  }
}

TEST(FormTextTest, DeepNestingIsRefused) {
  // Both texts are balanced, objects here and list brackets below, so the depth of 100 is the only
  // ground for refusing them.
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "object A: TA\n";
  for (int i = 0; i < 100; ++i)
    text += "end\n";
  EXPECT_THROW(ToBinary(text), EParserError);
  std::string lists = "object A: TA\n  L = ";
  lists += std::string(100, '(') + std::string(100, ')') + "\nend\n";
  EXPECT_THROW(ToBinary(lists), EParserError);
}

// A cut-off or damaged binary form is a read error, and no text is put out.
TEST(FormTextTest, DamagedBinaryFormIsAReadError) {
  TMemoryStream binary;
  WriteSampleForm(binary);
  const std::string whole = Bytes(binary);
  // The cuts fall before and inside the signature, inside the class name, halfway, and just before
  // the mark that ends the form's list of children.
  for (size_t length : {size_t{0}, size_t{3}, size_t{10}, whole.size() / 2, whole.size() - 1}) {
    TMemoryStream cut;
    cut.WriteBuffer(whole.data(), static_cast<int64_t>(length));
    cut.SetPosition(0);
    TMemoryStream text;
    EXPECT_THROW(ObjectBinaryToText(cut, text), EReadError) << length;
    EXPECT_EQ(text.Size(), 0) << length;
  }
  std::string bad_name = whole;
  bad_name[5] = ' ';  // inside the class name
  TMemoryStream damaged;
  damaged.WriteBuffer(bad_name.data(), static_cast<int64_t>(bad_name.size()));
  damaged.SetPosition(0);
  TMemoryStream text;
  EXPECT_THROW(ObjectBinaryToText(damaged, text), EReadError);
}

}  // namespace form_text_test
