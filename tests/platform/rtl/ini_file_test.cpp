/*
 * Loads bytes into a TMemIniFile, reads or changes the object in memory and compares what
 * UpdateFile writes with the exact text expected. Changes stay in memory until UpdateFile, which
 * ends lines with CR LF and puts a blank line after each section, so expected texts end in two
 * line ends where input has one. Table tests run one loop body over their rows and print the row's
 * name on failure. Round trips go through a second object, so that values come from the file and
 * not from memory.
 */
#include "platform/rtl/ini_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "tests/platform/rtl/ini_file_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using IniFileTest = IniFileFixture;

TEST_F(IniFileTest, ReadsCaseInsensitivelyWithDefaults) {
  // Mixes CR LF with lone LF and pads the Global line with blanks, so the exact match on
  // "C:\Prog\" below also shows that both ends of a value are trimmed.
  WriteFile("; settings\r\n[INI-DATEI]\r\n  Global = C:\\Prog\\ \r\n[LogWire]\nAktiv=1\nPause=$10\nBad=12x\n");
  TMemIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("ini-datei", "GLOBAL", "x"), "C:\\Prog\\");
  EXPECT_EQ(ini.ReadString("INI-DATEI", "Missing", "fallback"), "fallback");
  EXPECT_EQ(ini.ReadString("NoSection", "Global", "d"), "d");
  EXPECT_TRUE(ini.ReadBool("logwire", "aktiv", false));
  // A leading "$" marks hexadecimal: "$10" is 16, not 10.
  EXPECT_EQ(ini.ReadInteger("LogWire", "Pause", 0), 16);
  // Text that is not a number in full gives the caller's default, so "12x" yields 7 and not 12.
  EXPECT_EQ(ini.ReadInteger("LogWire", "Bad", 7), 7);
  EXPECT_TRUE(ini.SectionExists("LOGWIRE"));
  EXPECT_TRUE(ini.ValueExists("LogWire", "PAUSE"));
  EXPECT_FALSE(ini.ValueExists("LogWire", "Nope"));
  EXPECT_FALSE(ini.SectionExists("Nope"));
}

TEST_F(IniFileTest, MissingFileGivesAnEmptyObjectAndNoFileUntilUpdate) {
  TMemIniFile ini(path_);
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_FALSE(FileExists(path_));
  ini.WriteString("A", "k", "v");
  ini.UpdateFile();
  // The last section gets its blank line too, hence the double line end.
  EXPECT_EQ(ReadFile(), "[A]\r\nk=v\r\n\r\n");
}

// One row: the file before, the operations, the file UpdateFile writes.
struct OrderCase {
  const char* name;
  const char* before;
  // Runs on the object loaded from before. An empty lambda checks what a plain load and write does
  // to the file.
  std::function<void(TMemIniFile&)> change;
  const char* after;
};

// A rewritten key keeps its place but takes the spelling of the latest write: "B" written over
// "b=2" gives "B=20" between a and c. The section header keeps the file's spelling, even when "s"
// was asked for and "[S]" stands there. A name that is deleted or erased first loses its place and
// comes back at the end, a key at the end of its section and a section at the end of the file.
TEST_F(IniFileTest, OrderAndEmptySectionRules) {
  const OrderCase cases[] = {
      {"rewritten key keeps its place", "[S]\r\na=1\r\nb=2\r\nc=3\r\n",
       [](TMemIniFile& ini) { ini.WriteString("s", "B", "20"); }, "[S]\r\na=1\r\nB=20\r\nc=3\r\n\r\n"},
      {"deleted and rewritten key goes last", "[S]\r\na=1\r\nb=2\r\nc=3\r\n",
       [](TMemIniFile& ini) {
         ini.DeleteKey("S", "b");
         ini.WriteString("S", "b", "2");
       },
       "[S]\r\na=1\r\nc=3\r\nb=2\r\n\r\n"},
      {"new key at the end of its section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
       [](TMemIniFile& ini) { ini.WriteString("a", "z", "3"); }, "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n\r\n"},
      {"new section at the end of the file", "[A]\r\nx=1\r\n",
       [](TMemIniFile& ini) { ini.WriteString("New", "k", "v"); }, "[A]\r\nx=1\r\n\r\n[New]\r\nk=v\r\n\r\n"},
      {"empty section from the file survives", "[Empty]\r\n[B]\r\ny=2\r\n", [](TMemIniFile&) {},
       "[Empty]\r\n\r\n[B]\r\ny=2\r\n\r\n"},
      {"section emptied by deleting its last key survives", "[A]\r\nx=1\r\n",
       [](TMemIniFile& ini) { ini.DeleteKey("A", "X"); }, "[A]\r\n\r\n"},
      {"section created empty by write and delete", "",
       [](TMemIniFile& ini) {
         // Deleting the last key leaves the section standing, so writing and deleting a dummy key
         // is a way to get a header with nothing under it.
         ini.WriteString("GridLayouts", "#", "#");
         ini.DeleteKey("GridLayouts", "#");
       },
       "[GridLayouts]\r\n\r\n"},
      {"erased section disappears with its comments", "[A]\r\n;note\r\nx=1\r\n[B]\r\ny=2\r\n",
       [](TMemIniFile& ini) { ini.EraseSection("a"); }, "[B]\r\ny=2\r\n\r\n"},
      {"erased and rewritten section goes last", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
       [](TMemIniFile& ini) {
         // Erasing takes the header along with its lines, so the write that follows finds no [A]
         // and starts a new one after [B].
         ini.EraseSection("A");
         ini.WriteString("A", "x", "1");
       },
       "[B]\r\ny=2\r\n\r\n[A]\r\nx=1\r\n\r\n"},
      {"comments and raw lines stay, blank lines go", "; top\r\n\r\n[A]\r\n; about x\r\nx = 1\r\nraw line\r\n\r\n",
       [](TMemIniFile&) {}, "; top\r\n[A]\r\n; about x\r\nx=1\r\nraw line\r\n\r\n"},
      {"lines before the first section stay", "; about\r\norphan = 1\r\nraw\r\n[A]\r\n",
       [](TMemIniFile& ini) { ini.WriteString("A", "k", "v"); }, "; about\r\norphan = 1\r\nraw\r\n[A]\r\nk=v\r\n\r\n"},
      {"a file of lines before any section", "orphan=1", [](TMemIniFile&) {}, "orphan=1\r\n"},
      {"repeated section stays where each copy stands", "[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n", [](TMemIniFile&) {},
       "[A]\r\nx=1\r\n\r\n[B]\r\n\r\n[a]\r\ny=2\r\n\r\n"},
      {"new key of a repeated section goes to the first copy", "[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n",
       [](TMemIniFile& ini) { ini.WriteString("A", "z", "3"); },
       "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\n\r\n[a]\r\ny=2\r\n\r\n"},
      {"key of the second copy is rewritten in place", "[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n",
       [](TMemIniFile& ini) { ini.WriteString("A", "Y", "20"); }, "[A]\r\nx=1\r\n\r\n[B]\r\n\r\n[a]\r\nY=20\r\n\r\n"},
      {"erasing a repeated section erases every copy", "[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n",
       [](TMemIniFile& ini) { ini.EraseSection("a"); }, "[B]\r\n\r\n"},
      {"header with blanks inside the brackets", "[ Spaced ]\r\nk=v\r\n", [](TMemIniFile&) {},
       "[Spaced]\r\nk=v\r\n\r\n"},
      {"header with blanks after it", "[GridLayouts]   \r\nk=v\r\n", [](TMemIniFile&) {},
       "[GridLayouts]\r\nk=v\r\n\r\n"},
      {"comment after a header is kept", "[Sec] ; note\r\nk=v\r\n",
       [](TMemIniFile& ini) { ini.WriteString("sec", "k", "w"); }, "[Sec] ; note\r\nk=w\r\n\r\n"},
      {"blanks around a key and \"=\" are not kept", "[Fensterpositionen]\r\n  fmMain = 1,2,3,4 \r\n",
       [](TMemIniFile& ini) { ini.WriteString("Fensterpositionen", "fmMain", "5,6,7,8"); },
       "[Fensterpositionen]\r\nfmMain=5,6,7,8\r\n\r\n"},
      {"names written with blanks around them", "[A]\r\nk=1\r\n",
       [](TMemIniFile& ini) {
         // Names are trimmed before they are looked up or stored. " A" with a tab finds [A], and
         // the padded k rewrites k=1 in place instead of adding a second key.
         ini.WriteString(" A\t", "\tk ", "2");
         ini.WriteString("  New ", " n ", "3");
       },
       "[A]\r\nk=2\r\n\r\n[New]\r\nn=3\r\n\r\n"},
  };
  for (const OrderCase& c : cases) {
    // The constructor loads the file, so the row's text has to be on disk before the object is
    // made.
    WriteFile(c.before);
    TMemIniFile ini(path_);
    c.change(ini);
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(), c.after) << c.name;
  }
}

TEST_F(IniFileTest, RepeatedKeysTheFirstCountsUntilDeleted) {
  WriteFile("[A]\r\nk=first\r\nK=second\r\n");
  TMemIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("A", "k", ""), "first");
  // One call removes one line. The first takes k=first and uncovers K=second, and the second
  // leaves no k at all.
  ini.DeleteKey("A", "k");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "second");
  ini.DeleteKey("A", "k");
  EXPECT_FALSE(ini.ValueExists("A", "k"));
}

TEST_F(IniFileTest, SectionListsComeInFileOrder) {
  WriteFile("[Z]\r\nb=2\r\na=1\r\nraw\r\n[Y]\r\n");
  TMemIniFile ini(path_);
  TStringList list;
  // The leftover entry shows that a read replaces the list's content instead of adding to it; a
  // missing section likewise leaves the list empty.
  list.Add("stale");
  ini.ReadSection("z", list);
  EXPECT_EQ(list.CommaText(), "b,a");
  ini.ReadSectionValues("Z", list);
  // A line without "=" has no key, so ReadSection leaves "raw" out while ReadSectionValues hands
  // it on in its place.
  EXPECT_EQ(list.CommaText(), "b=2,a=1,raw");
  ini.ReadSections(list);
  EXPECT_EQ(list.CommaText(), "Z,Y");
  ini.ReadSection("missing", list);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(IniFileTest, ByteOrderMarkIsKeptAndUtf8TextSurvives) {
  // The literals are split because a \x escape takes in every hex digit that follows: "\x9C"
  // joined to "berTPC" would swallow the "be". The three bytes in front are the mark; [LogWire]
  // must be found although it does not start at the first byte.
  WriteFile(
      "\xEF\xBB\xBF[LogWire]\r\nVerbinde\xC3\x9C"
      "berTPC=False\r\n");
  TMemIniFile ini(path_);
  EXPECT_EQ(ini.Encoding(), TIniEncoding::kUtf8Bom);
  EXPECT_EQ(ini.ReadString("LogWire",
                           "Verbinde\xC3\x9C"
                           "berTPC",
                           ""),
            "False");
  ini.WriteString("LogWire",
                  "Gr\xC3\xB6\xC3\x9F"
                  "e",
                  "1");
  ini.UpdateFile();
  // The mark noticed on loading goes in front again, and the added name with its two-byte
  // characters comes out byte for byte.
  EXPECT_EQ(ReadFile(),
            "\xEF\xBB\xBF[LogWire]\r\nVerbinde\xC3\x9C"
            "berTPC=False\r\nGr\xC3\xB6\xC3\x9F"
            "e=1\r\n\r\n");

  // The other direction: a file that had no mark must not gain one.
  WriteFile("[A]\r\n");
  TMemIniFile plain(path_);
  plain.UpdateFile();
  EXPECT_EQ(ReadFile(), "[A]\r\n\r\n");
}

TEST_F(IniFileTest, IntegersAndBooleans) {
  TMemIniFile ini(path_);
  // Numbers and booleans are stored as text, so they can be read as strings too: -42 as "-42" and
  // true as "1".
  ini.WriteInteger("N", "i", -42);
  ini.WriteBool("N", "t", true);
  ini.WriteBool("N", "f", false);
  ini.WriteString("N", "hex", "0xFFFFFFFF");
  ini.WriteString("N", "big", "99999999999");
  EXPECT_EQ(ini.ReadString("N", "i", ""), "-42");
  EXPECT_EQ(ini.ReadString("N", "t", ""), "1");
  EXPECT_EQ(ini.ReadInteger("N", "i", 0), -42);
  EXPECT_FALSE(ini.ReadBool("N", "f", true));
  // "0x" marks hexadecimal as "$" does. 0xFFFFFFFF sets all 32 bits, which is -1 as a signed
  // number, so it counts as a value and does not fall back to the default 0.
  EXPECT_EQ(ini.ReadInteger("N", "hex", 0), -1);
  // 99999999999 does not fit in 32 bits, and the default 5 comes back rather than a cut-off
  // number.
  EXPECT_EQ(ini.ReadInteger("N", "big", 5), 5);
}

// UpdateFile writes under the temporary name first, so a failure there has not yet touched the
// settings file. The object keeps its change through the exception, and the same call succeeds
// once the obstacle is gone, with no need to write x again.
TEST_F(IniFileTest, FailedUpdateLeavesTheOldFileWhole) {
  WriteFile("[A]\r\nx=old\r\n");
  TMemIniFile ini(path_);
  ini.WriteString("A", "x", "new");
  {
    // Another handle holds the temporary name exclusively: the write fails.
    TFileStream blocker(path_ + ".~new", fmCreate | fmShareExclusive);
    EXPECT_THROW(ini.UpdateFile(), EStreamError);
  }
  EXPECT_EQ(ReadFile(), "[A]\r\nx=old\r\n");
  // The blocker's file may outlive its handle. This overload of remove throws on real errors but
  // accepts a file that is already gone.
  std::filesystem::remove(path_ + ".~new");
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(), "[A]\r\nx=new\r\n\r\n");
}

// A missing file loads as an empty object, but a file that exists and cannot be opened must raise.
// Taken for empty, it would lose its settings at the next UpdateFile.
TEST_F(IniFileTest, LockedFileRaisesOnOpen) {
  WriteFile("[A]\r\n");
  TFileStream locked(path_, fmOpenReadWrite | fmShareExclusive);
  EXPECT_THROW(TMemIniFile ini(path_), EFOpenError);
}

TEST_F(IniFileTest, RenameAndStringsRoundTrip) {
  TMemIniFile ini("");
  ini.WriteString("A", "k", "v");
  ini.UpdateFile();  // no file name: nothing to write
  TStringList lines;
  // Gives the lines as UpdateFile would write them, the blank line after the section included, and
  // SetStrings takes that form back.
  ini.GetStrings(lines);
  EXPECT_EQ(lines.Text(), "[A]\r\nk=v\r\n\r\n");
  TMemIniFile copy("");
  copy.SetStrings(lines);
  EXPECT_EQ(copy.ReadString("a", "K", ""), "v");

  WriteFile("[Other]\r\nq=1\r\n");
  // Without reload the file at the new path is not read, so [Other] stays unknown. With reload its
  // content replaces what the object held instead of being merged in, and [A] is gone.
  copy.Rename(path_, /*reload=*/false);
  EXPECT_FALSE(copy.SectionExists("Other"));
  copy.Rename(path_, /*reload=*/true);
  EXPECT_TRUE(copy.SectionExists("Other"));
  EXPECT_FALSE(copy.SectionExists("A"));
}

TEST_F(IniFileTest, BinaryGarbageIsReadAsLinesWithoutHarm) {
  std::string garbage;
  // 7919 is odd, so i * 7919 modulo 256 runs through every byte value once in 256 steps, NUL, CR
  // and LF among them; 4096 steps make 16 such rounds. The largest product, 4095 * 7919 =
  // 32428305, still fits in an int.
  for (int i = 0; i < 4096; ++i)
    garbage += static_cast<char>((i * 7919) % 256);
  WriteFile(garbage);
  TMemIniFile ini(path_);
  TStringList sections;
  ini.ReadSections(sections);
  ini.UpdateFile();
  TMemIniFile reread(path_);
  // The outcome is not compared with the garbage itself, since trimming and dropped blank lines
  // may change it. What has to hold is that a written file reads back to the same text.
  EXPECT_EQ(reread.Text(), ini.Text());
}

// One row: a file and what a read of one key gives.
struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* ident;
  // The loop passes "default" as the fallback, so a row that expects "default" says the key must
  // not be found.
  const char* expected;
};

TEST_F(IniFileTest, NamesAreReadAsTheSystemsProfileFunctionsReadThem) {
  // A header's name runs from its first bracket to the last closing one and is then trimmed:
  // "[X]y]" names "X]y". Without a closing bracket the line is an ordinary one, so k below "[Open"
  // still belongs to A. A key ends at the first "=", which makes "k==v=w" the key k with the value
  // "=v=w". Blanks and tabs inside a name or value count; only those around it go.
  const ReadCase cases[] = {
      {"blanks after the header", "[GridLayouts]   \r\nGrid1=abc\r\n", "GridLayouts", "Grid1", "abc"},
      {"blanks and tabs inside the brackets", "[ \tSp aced\t ]\r\nk=v\r\n", "Sp aced", "k", "v"},
      {"indented header", "  [Ind]\r\nk=v\r\n", "Ind", "k", "v"},
      {"comment after the header", "[Sec] ;note\r\nk=v\r\n", "Sec", "k", "v"},
      {"the name ends at the last bracket", "[X]y]\r\nk=v\r\n", "X]y", "k", "v"},
      {"no closing bracket is no header", "[A]\r\n[Open\r\nk=v\r\n", "A", "k", "v"},
      {"blanks around the key and \"=\"", "[Fensterpositionen]\r\n  fmMain = 1,2,3,4 \r\n", "Fensterpositionen",
       "fmMain", "1,2,3,4"},
      {"tabs around and inside names", "[A]\r\n\tTab\tKey\t=\tv\tx\t\r\n", "A", "Tab\tKey", "v\tx"},
      {"blanks in the names asked for", "[GridLayouts]\r\nfmMain=1\r\n", " GridLayouts\t", " fmMain ", "1"},
      {"a value with \"=\" in it", "[A]\r\nk==v=w\r\n", "A", "k", "=v=w"},
      {"an empty key name", "[A]\r\n = v\r\n", "A", "", "v"},
      {"the second copy of a section", "[Dup]\r\nd=1\r\n[Other]\r\n[dup]\r\ne=2\r\nd=9\r\n", "Dup", "e", "2"},
      {"the first copy counts for a repeated key", "[Dup]\r\nd=1\r\n[Other]\r\n[dup]\r\nd=9\r\n", "Dup", "d", "1"},
      {"a comment is no key", "[A]\r\n;k=v\r\n", "A", ";k", "default"},
      {"lines before the first section belong to none", "k=v\r\n[A]\r\n", "", "k", "default"},
      {"an empty header names the section \"\"", "[]\r\nk=v\r\n", "", "k", "v"},
  };
  for (const ReadCase& c : cases) {
    WriteFile(c.file);
    TMemIniFile ini(path_);
    EXPECT_EQ(ini.ReadString(c.section, c.ident, "default"), c.expected) << c.name;
  }
}

TEST_F(IniFileTest, RepeatedSectionsReadAsOneInFileOrder) {
  WriteFile("[A]\r\nx=1\r\nraw\r\n[B]\r\nb=1\r\n[a]\r\ny=2\r\nx=9\r\n");
  TMemIniFile ini(path_);
  TStringList list;
  ini.ReadSections(list);
  // Both copies are listed as one name, in the spelling and at the place of the first.
  EXPECT_EQ(list.CommaText(), "A,B");
  ini.ReadSection("A", list);
  // Copies are joined but repeated keys are not: x is listed once for each line that has it.
  EXPECT_EQ(list.CommaText(), "x,y,x");
  EXPECT_EQ(SectionValues(ini, "a"), (Lines{"x=1", "raw", "y=2", "x=9"}));

  // Deleting the first x lets the one in the second copy count.
  ini.DeleteKey("A", "X");
  EXPECT_EQ(ini.ReadString("A", "x", ""), "9");
  ini.DeleteKey("A", "x");
  EXPECT_FALSE(ini.ValueExists("A", "x"));
  EXPECT_TRUE(ini.SectionExists("A"));
}

// A section's lines as another program left them, read and written back as
// they are: what the settings keep for others must survive a round trip.
TEST_F(IniFileTest, SectionLinesReadAndWrittenBackWhole) {
  const struct {
    const char* name;
    const char* before;
    // What ReadSectionLines gives for "g": the lines of every copy in file order, trimmed, without
    // headers and blank lines.
    Lines lines;
    const char* after;
  } cases[] = {
      {"repeated section: every copy read, one copy written where the first stood",
       "[G]\r\na=1\r\n[B]\r\nb=1\r\n[g] ; second\r\nc=3\r\na=2\r\n", Lines{"a=1", "c=3", "a=2"},
       "[G]\r\na=1\r\nc=3\r\na=2\r\n\r\n[B]\r\nb=1\r\n\r\n"},
      {"blanks after the header", "[G]   \r\nk=v\r\n", Lines{"k=v"}, "[G]\r\nk=v\r\n\r\n"},
      {"comment after the header stays", "[G] ; x\r\nk=v\r\n", Lines{"k=v"}, "[G] ; x\r\nk=v\r\n\r\n"},
      {"blanks inside the brackets", "[ G ]\r\nk=v\r\n", Lines{"k=v"}, "[G]\r\nk=v\r\n\r\n"},
      {"comments, raw lines, empty values and repeated keys",
       "[G]\r\n; c=1\r\n k = v \r\nempty=\r\n\r\nraw\r\n[not a header\r\n=v\r\nK=again\r\n",
       Lines{"; c=1", "k=v", "empty=", "raw", "[not a header", "=v", "K=again"},
       "[G]\r\n; c=1\r\nk=v\r\nempty=\r\nraw\r\n[not a header\r\n=v\r\nK=again\r\n\r\n"},
      {"empty section stays", "[G]\r\n[B]\r\n", Lines{}, "[G]\r\n\r\n[B]\r\n\r\n"},
      {"no section, nothing written", "[B]\r\n", Lines{}, "[B]\r\n\r\n"},
  };
  for (const auto& c : cases) {
    WriteFile(c.before);
    TMemIniFile ini(path_);
    TStringList lines;
    lines.Add("stale");
    ini.ReadSectionLines("g", lines);
    Lines read;
    for (int32_t i = 0; i < lines.Count(); ++i)
      read.push_back(lines[i]);
    EXPECT_EQ(read, c.lines) << c.name;
    // The lines go back as they were read, so before and after differ by tidying alone: blanks
    // trimmed, blank lines dropped, later copies folded into the first. A comment behind the first
    // header stays, while "; second" goes with its copy. An empty list keeps a header that exists
    // and creates none that is missing.
    ini.WriteSectionLines("G", lines);
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(), c.after) << c.name;
    // Read as a whole, the section answers as before: of repeated keys the
    // first counts.
    TStringList before_lines;
    // Parsed from memory, because the file on disk has been rewritten by now.
    before_lines.SetText(c.before);
    TMemIniFile before_file("");
    before_file.SetStrings(before_lines);
    TMemIniFile after_file(path_);
    EXPECT_EQ(SectionValues(after_file, "G"), SectionValues(before_file, "G")) << c.name;
  }
}

TEST_F(IniFileTest, SectionLinesGoWhereTheSectionIsOrAtTheEnd) {
  WriteFile("[A]\r\nx=1\r\n[G]\r\nold=1\r\n[B]\r\n[G]\r\nolder=2\r\n");
  TMemIniFile ini(path_);
  TStringList lines;
  lines.Add("new=1");
  // Blank after trimming, so it leaves no line in the file.
  lines.Add("  ");
  lines.Add(" ; note ");
  // Replaces the section as a whole: old=1 goes, and so does the second copy with older=2, while
  // the new lines stand where the first [G] stood.
  ini.WriteSectionLines(" g ", lines);
  ini.WriteSectionLines("Missing", lines);
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(),
            "[A]\r\nx=1\r\n\r\n[G]\r\nnew=1\r\n; note\r\n\r\n[B]\r\n\r\n[Missing]\r\nnew=1\r\n; note\r\n\r\n");
  EXPECT_EQ(ini.ReadString("G", "older", "gone"), "gone");
  EXPECT_EQ(ini.ReadString("g", "NEW", ""), "1");
}

TEST_F(IniFileTest, SectionLinesAFileCouldNotHoldAreRefusedAndChangeNothing) {
  WriteFile("[G]\r\nk=old\r\n[H]\r\n");
  TMemIniFile ini(path_);
  const std::string before = ini.Text();
  // Read back, each of these would be something other than one line of the section. "[Evil]" and "
  // [x] = 1" would be headers, and the three with CR or LF would fall apart into two lines.
  for (const char* bad : {"[Evil]", " [x] = 1", "a\r\nb=1", "a\nb", "a\rb"}) {
    TStringList lines;
    // A good line goes in front of the bad one, so an unchanged Text() shows that nothing is
    // applied before all the lines have been checked.
    lines.Add("fine=1");
    lines.Add(bad);
    EXPECT_THROW(ini.WriteSectionLines("G", lines), EInvalidArgument) << bad;
    EXPECT_EQ(ini.Text(), before) << bad;
  }
  TStringList lines;
  lines.Add("k=1");
  // A break in the section name would split its header in two, so the name is checked as well as
  // the lines.
  EXPECT_THROW(ini.WriteSectionLines("G\nH", lines), EInvalidArgument);
  EXPECT_EQ(ini.Text(), before);
}

TEST_F(IniFileTest, LineEndsOfEverySystemAndOddFiles) {
  const struct {
    const char* name;
    // A string and not a char pointer, as the last row has a NUL inside. Its length is given as
    // 12: 5 bytes for the header line, 5 for the key line and 2 for the line end. In the mixed row
    // the first CR LF ends j=2 and the two CR after it end empty lines, which yield no value.
    std::string file;
    Lines values;
  } cases[] = {
      {"CR LF", "[A]\r\nk=1\r\nj=2\r\n", {"k=1", "j=2"}},
      {"LF only", "[A]\nk=1\nj=2\n", {"k=1", "j=2"}},
      {"CR only", "[A]\rk=1\rj=2\r", {"k=1", "j=2"}},
      {"mixed", "[A]\rk=1\nj=2\r\n\r\ri=3", {"k=1", "j=2", "i=3"}},
      {"no line end at the end", "[A]\r\nk=1", {"k=1"}},
      {"empty file", "", {}},
      {"only line ends", "\r\n\n\r", {}},
      {"a NUL byte inside a value", std::string("[A]\r\nk=a\0b\r\n", 12), {std::string("k=a\0b", 5)}},
  };
  for (const auto& c : cases) {
    WriteFile(c.file);
    TMemIniFile ini(path_);
    EXPECT_EQ(SectionValues(ini, "A"), c.values) << c.name;
    // Written back with CR LF only and read back the same.
    ini.UpdateFile();
    std::string without_crlf = ReadFile();
    // Taking out each CR LF must leave no CR or LF behind. The search goes on from the same
    // position because the rest has moved down to it. A pair that forms across the gap, as in CR
    // CR LF LF, starts one byte earlier, is not erased and so fails the check below.
    for (size_t at = without_crlf.find("\r\n"); at != std::string::npos; at = without_crlf.find("\r\n", at))
      without_crlf.erase(at, 2);
    EXPECT_EQ(without_crlf.find_first_of("\r\n"), std::string::npos) << c.name;
    TMemIniFile reread(path_);
    EXPECT_EQ(reread.Text(), ini.Text()) << c.name;
  }
}

TEST_F(IniFileTest, ValuesAreKeptVerbatim) {
  // Quotes, "%", "#", ";" and backslashes have no meaning inside a value: it is not unquoted,
  // expanded or cut at a ";".
  const Lines values = {
      "\"C:\\Programme\\Lumar Print\\\"",   "'einfach'", "100% & mehr", "#1 ; kein Kommentar", "%PATH%", "a\"b'c",
      "\\\\server\\share\\#neu&alt%20.pdf", "x\ty",
  };
  TMemIniFile ini(path_);
  for (size_t i = 0; i < values.size(); ++i)
    ini.WriteString("Werte", std::to_string(i), values[i]);
  ini.UpdateFile();
  TMemIniFile reread(path_);
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(reread.ReadString("Werte", std::to_string(i), ""), values[i]) << values[i];
  // Looks at the bytes as well, since a change made on writing and undone on reading would not
  // show in the loop above.
  EXPECT_NE(ReadFile().find("0=\"C:\\Programme\\Lumar Print\\\"\r\n"), std::string::npos);

  // Blanks around a value cannot be read back from a file, so they go at
  // once rather than at the next start.
  ini.WriteString("Werte", "padded", " \t x y \t");
  EXPECT_EQ(ini.ReadString("Werte", "padded", ""), "x y");
}

TEST_F(IniFileTest, LinesOfAHundredKilobytes) {
  const std::string long_value(100 * 1024, 'v');
  const std::string long_name = std::string(100 * 1024, 'n') + "\xC3\x9C";
  WriteFile("[A]\r\n" + long_name + "=" + long_value + "\r\n; " + std::string(100 * 1024, 'c') + "\r\n[" +
            std::string(100 * 1024, 's') + "]\r\nk=1\r\n");
  TMemIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("A", long_name, ""), long_value);
  // Asked for in capitals, so the comparison without regard to case has to cover the full length
  // of the name.
  EXPECT_EQ(ini.ReadInteger(std::string(100 * 1024, 'S'), "k", 0), 1);
  const std::string before = ReadFile();
  ini.UpdateFile();
  TMemIniFile reread(path_);
  EXPECT_EQ(reread.Text(), ini.Text());
  // The lines have no blanks to trim and end in CR LF already, so the growth is exactly 2 sections
  // * 2 bytes.
  EXPECT_EQ(ReadFile().size(), before.size() + 4);  // two blank lines after the sections
}

TEST_F(IniFileTest, WritesAFileCouldNotHoldAreRefusedAndChangeNothing) {
  // Each row would read back differently from what was written. "k=j" would become the key k with
  // the value "j=1", and " ;k" trims to a comment. "[k" with "v]" makes the line "[k=v]", a
  // header, though either part alone is fine.
  const struct {
    const char* name;
    const char* section;
    const char* ident;
    const char* value;
  } cases[] = {
      {"line break in the value", "A", "k", "a\r\n[Evil]\r\nx=1"},
      {"lone LF in the value", "A", "k", "a\nb"},
      {"line break in the key", "A", "k\rj", "1"},
      {"line break in the section", "A\nB", "k", "1"},
      {"\"=\" in the key", "A", "k=j", "1"},
      {"key that starts with \";\"", "A", " ;k", "1"},
      {"key line that reads as a header", "A", "[k", "v]"},
      {"key with both brackets", "A", "[k]", "v"},
  };
  WriteFile("[A]\r\nk=old\r\n");
  TMemIniFile ini(path_);
  // One object serves all the rows, as a refused write has to leave it exactly as loaded.
  const std::string before = ini.Text();
  for (const auto& c : cases) {
    EXPECT_THROW(ini.WriteString(c.section, c.ident, c.value), EInvalidArgument) << c.name;
    EXPECT_EQ(ini.Text(), before) << c.name;
  }
  // Brackets and ";" elsewhere are fine.
  ini.WriteString("A", "k;j[x]", "[v]");
  // The header becomes "[[Odd] Name]", which reads back whole because the name ends at the last
  // bracket. The key "[k" passes as its line has no closing bracket.
  ini.WriteString("[Odd] Name", "[k", "v");
  ini.UpdateFile();
  TMemIniFile reread(path_);
  EXPECT_EQ(reread.ReadString("A", "k;j[x]", ""), "[v]");
  EXPECT_EQ(reread.ReadString("[Odd] Name", "[k", ""), "v");
}

}  // namespace
