// The settings file against the system itself: the read-only attribute and
// a helper file the system will not create, the code page as the system
// converts it, and names read as the system's profile functions read them.
#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/code_page_1252.h"
#include "platform/rtl/ini_file.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/text.h"
#include "tests/platform/rtl/ini_file_fixture.h"

namespace {

// wchar_t has 16 bits on Windows, so the UTF-16 units are copied one by one, surrogates included.
std::wstring Wide(std::string_view utf8) {
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(const std::wstring& wide) { return Utf16ToUtf8(std::u16string(wide.begin(), wide.end())); }

class IniFileWinTest : public IniFileFixture {
 protected:
  // Gives INVALID_FILE_ATTRIBUTES when nothing can be found at the path, which the tests use to
  // tell whether the helper file is there.
  DWORD Attributes(const std::string& path) const { return GetFileAttributesW(Wide(path).c_str()); }
  bool SetAttributes(const std::string& path, DWORD attributes) const {
    return SetFileAttributesW(Wide(path).c_str(), attributes) != 0;
  }
  // The value the system's profile function reads ("<none>" for none).
  std::string SystemRead(const std::string& section, const std::string& key) const {
    wchar_t buffer[1024];
    // The path has to be a full one, because the system looks for a bare file name in the Windows
    // folder. The 1024 counts the closing NUL, so a value of up to 1023 units comes back whole.
    GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), L"<none>", buffer, 1024, Wide(path_).c_str());
    return Narrow(buffer);
  }
};

// Has no blank line after the section, so a write-back would show even if x kept its value.
constexpr char kOldContent[] = "[A]\r\nx=old\r\n";

TEST_F(IniFileWinTest, ReadOnlyAttributeKeepsTheFileAndItsAttributes) {
  WriteFile(kOldContent);
  TMemIniFile ini(path_);
  // Made once and kept in memory through both refused updates; the last UpdateFile writes it after
  // the mark is cleared.
  ini.WriteString("A", "x", "new");
  for (DWORD marks : {DWORD{FILE_ATTRIBUTE_READONLY}, DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}}) {
    ASSERT_TRUE(SetAttributes(path_, marks));
    // Read back instead of compared with marks, as the system may report further bits beside the
    // ones set.
    const DWORD before = Attributes(path_);
    try {
      ini.UpdateFile();
      ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EFCreateError& error) {
      EXPECT_NE(error.Message().find(path_), std::string::npos) << error.Message();
    }
    EXPECT_EQ(Attributes(path_), before);
    EXPECT_EQ(ReadFile(), kOldContent);
    // A refused update must not leave its helper file lying in the folder.
    EXPECT_EQ(Attributes(HelperFile()), INVALID_FILE_ATTRIBUTES);
  }
  ASSERT_TRUE(SetAttributes(path_, FILE_ATTRIBUTE_NORMAL));
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(), "[A]\r\nx=new\r\n\r\n");
}

TEST_F(IniFileWinTest, HelperFileTheSystemWillNotCreate) {
  struct Blocker {
    const char* name;
    // Puts something in the helper file's place; the handle it keeps open,
    // if any, is closed after the write-back was tried.
    HANDLE (*block)(const std::wstring& helper);
    // Runs after the handle is closed, because a file held without sharing cannot be deleted.
    void (*unblock)(const std::wstring& helper);
  };
  const Blocker blockers[] = {
      {"a folder",
       [](const std::wstring& helper) -> HANDLE {
         // A folder keeps the name taken by itself, so there is no handle to hold.
         CreateDirectoryW(helper.c_str(), nullptr);
         return INVALID_HANDLE_VALUE;
       },
       [](const std::wstring& helper) { RemoveDirectoryW(helper.c_str()); }},
      {"a file another program holds without sharing",
       [](const std::wstring& helper) -> HANDLE {
         // Share mode 0 makes other attempts to open the file fail for as long as this handle is
         // open.
         return CreateFileW(helper.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
       },
       [](const std::wstring& helper) { DeleteFileW(helper.c_str()); }},
  };
  WriteFile(kOldContent);
  TMemIniFile ini(path_);
  ini.WriteString("A", "x", "new");
  const std::wstring helper = Wide(HelperFile());
  for (const Blocker& blocker : blockers) {
    HANDLE held = blocker.block(helper);
    // Makes sure the obstacle is in place; otherwise the throw expected next would say nothing
    // about it.
    ASSERT_NE(Attributes(HelperFile()), INVALID_FILE_ATTRIBUTES) << blocker.name;
    EXPECT_THROW(ini.UpdateFile(), EFCreateError) << blocker.name;
    if (held != INVALID_HANDLE_VALUE)
      CloseHandle(held);
    EXPECT_EQ(ReadFile(), kOldContent) << blocker.name;
    blocker.unblock(helper);
    // An obstacle left behind would spoil the next row or the final update, so the test stops
    // here.
    ASSERT_EQ(Attributes(HelperFile()), INVALID_FILE_ATTRIBUTES) << blocker.name;
  }
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(), "[A]\r\nx=new\r\n\r\n");
}

// Windows refuses to write over a read-only file; the emulation does it and
// the file then keeps the mark. Either way the settings file must not come
// out read-only, and a refusal must leave it whole.
TEST_F(IniFileWinTest, ReadOnlyFileInTheHelperFilesPlaceDoesNotMarkTheSettingsFile) {
  WriteFile(kOldContent);
  TMemIniFile ini(path_);
  ini.WriteString("A", "x", "new");
  const std::wstring helper = Wide(HelperFile());
  HANDLE file = CreateFileW(helper.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Only the file and its mark are wanted. Held open without sharing, it would stop the update for
  // a different reason.
  CloseHandle(file);
  ASSERT_TRUE(SetAttributes(HelperFile(), FILE_ATTRIBUTE_READONLY));
  try {
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(), "[A]\r\nx=new\r\n\r\n");
  } catch (const EFCreateError&) {
    EXPECT_EQ(ReadFile(), kOldContent);
  }
  EXPECT_EQ(Attributes(path_) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST(CodePage1252Win, BytesBecomeTheCharactersTheSystemMakesOfThem) {
  for (int byte = 0; byte < 256; ++byte) {
    const char narrow = static_cast<char>(byte);
    wchar_t system = 0;
    // With flags 0 the system also converts bytes the code page leaves unassigned, such as 0x81,
    // to the control character of the same number, so all 256 must give one character. Byte 0
    // works too, since lengths are passed and no text ends at a NUL.
    ASSERT_EQ(MultiByteToWideChar(1252, 0, &narrow, 1, &system, 1), 1) << byte;
    EXPECT_EQ(Utf8ToUtf16(Cp1252ToUtf8(std::string(1, narrow))), std::u16string(1, static_cast<char16_t>(system)))
        << byte;
  }
}

TEST(CodePage1252Win, CharactersHaveABytePreciselyWhereTheSystemGivesOneBack) {
  // The system may fit a character to a similar one; only an exact way
  // back counts as a byte of the code page.
  for (char32_t character = 1; character < 0xD800; ++character) {
    // The loop ends below the surrogates, which start at 0xD800, so one wchar_t holds the whole
    // character.
    const wchar_t wide = static_cast<wchar_t>(character);
    char narrow = 0;
    BOOL used_default = FALSE;
    const int converted = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &wide, 1, &narrow, 1, nullptr, &used_default);
    wchar_t back = 0;
    const bool system_has_byte =
        converted == 1 && !used_default && MultiByteToWideChar(1252, 0, &narrow, 1, &back, 1) == 1 && back == wide;
    std::string utf8;
    // Appends, so the string is made anew for each character.
    AppendUtf8(utf8, character);
    std::string ours;
    const bool we_have_byte = Utf8ToCp1252(utf8, ours);
    // Compared both ways, so a byte too many fails like a missing one. It stops at the first
    // mismatch instead of going on through up to 55295 characters.
    ASSERT_EQ(we_have_byte, system_has_byte) << std::hex << static_cast<uint32_t>(character);
    if (we_have_byte) {
      EXPECT_EQ(ours, std::string(1, narrow)) << std::hex << static_cast<uint32_t>(character);
    }
  }
}

TEST_F(IniFileWinTest, NamesReadAsTheSystemsProfileFunctionsReadThem) {
  WriteFile(
      "[GridLayouts]   \r\n"
      "  fmMain = 1,2,3,4 \r\n"
      "\tTab\tKey\t=\tv\tx\t\r\n"
      "[ Spaced ]\r\n"
      "a=1\r\n"
      "[Sec] ;note\r\n"
      "b=2\r\n"
      "[X]y]\r\n"
      "z=1\r\n"
      "  [Ind]\r\n"
      "w = =3\r\n");
  // No expected values are listed, as the system's answer is the measure. "X" is asked for beside
  // "X]y" to catch a name cut at the first bracket, and "Missing" covers a section that is not
  // there.
  const struct {
    const char* section;
    const char* key;
  } queries[] = {
      {"GridLayouts", "fmMain"},
      {"gridlayouts", "Tab\tKey"},
      {" GridLayouts ", " fmMain "},
      {"Spaced", "a"},
      {"Sec", "b"},
      {"X]y", "z"},
      {"X", "z"},
      {"Ind", "w"},
      {"GridLayouts", "fmmain "},
      {"Missing", "a"},
  };
  TMemIniFile ini(path_);
  for (const auto& query : queries) {
    // The default equals the one in SystemRead, so a key that neither side finds compares equal.
    EXPECT_EQ(ini.ReadString(query.section, query.key, "<none>"), SystemRead(query.section, query.key))
        << "[" << query.section << "] " << query.key;
  }
}

TEST_F(IniFileWinTest, Utf16FilesWrittenBackAreReadByTheSystem) {
  TMemIniFile ini(path_);
  // Applies to what UpdateFile writes. The text below has letters with no byte in code page 1252,
  // such as U+0141, so a file written in that code page could not pass.
  ini.SetEncoding(TIniEncoding::kUtf16LE);
  ini.WriteString("Drucker", "Name",
                  "Gr\xC3\xB6\xC3\x9F"
                  "e \xE2\x82\xAC \xC5\x81\xC3\xB3"
                  "d\xC5\xBA");
  ini.WriteString(
      "Gr\xC3\xB6\xC3\x9F"
      "e",
      "Schl\xC3\xBC"
      "ssel",
      "1");
  ini.UpdateFile();
  EXPECT_EQ(SystemRead("Drucker", "Name"), ini.ReadString("Drucker", "Name", ""));
  // Section and key are outside ASCII here, so the names have to survive the encoding as well as
  // the value.
  EXPECT_EQ(SystemRead("Gr\xC3\xB6\xC3\x9F"
                       "e",
                       "Schl\xC3\xBC"
                       "ssel"),
            "1");
}

}  // namespace

#endif  // _WIN32
