// The application's calls on the Windows shell and desktop, against real
// processes and the private print server.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/text.h"
#include "tests/app/long_path.h"
#include "tests/support/drop_handle.h"
#include "tests/support/helper_process.h"
#include "tests/support/message_pump.h"
#include "tests/support/registry_text.h"
#include "tests/support/test_paths.h"

namespace shell_win_test {

namespace fs = std::filesystem;
using test_support::HelperProcess;

// The quotes keep a title with blanks together as one argument. Waiting for the window matters,
// since a search right after the start could run before there is one. The checks are EXPECT
// because ASSERT needs a function returning void.
HelperProcess StartReader(const std::string& title) {
  HelperProcess reader;
  EXPECT_TRUE(reader.Start(test_support::ExecutableFolder() + "reader_standin.exe", "\"" + title + "\""));
  EXPECT_NE(reader.WaitForWindow(title), nullptr);
  return reader;
}

TEST(CloseReaderWindows, AsksOtherProgramsWindowsWithTheTitleButNeverOurOwn) {
  HelperProcess reader = StartReader("Adobe Reader - eins.pdf");
  HelperProcess other = StartReader("Editor - notizen.txt");
  // This window belongs to the test process and its title contains the searched text, so leaving
  // it out has to rest on its owner, not on its title.
  HWND own = CreateWindowExA(0, "STATIC", "Adobe Reader im eigenen Fenster", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(own, nullptr);

  int announced = 0;
  EXPECT_EQ(CloseReaderWindows("Adobe Reader", [&] { ++announced; }), 1);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(reader.WaitForExit(), 0u);
  EXPECT_TRUE(other.running());
  EXPECT_TRUE(IsWindow(own));

  // A plain substring search finds an empty text in every title, so the editor's window, still
  // open here, would be counted if the empty text were not treated apart.
  EXPECT_EQ(CloseReaderWindows(""), 0) << "an empty title occurs nowhere";
  EXPECT_EQ(CloseReaderWindows("adobe reader"), 0) << "letter case counts";
  DestroyWindow(own);
}

// A handle to wait on `helper` with, closed by the caller.
HANDLE WaitableHandleOf(const HelperProcess& helper) {
  // SYNCHRONIZE is needed to wait on the process, the query right for GetExitCodeProcess. The
  // result is null if the process cannot be opened, which the caller checks.
  return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, helper.id());
}

TEST(WaitForHandler, TellsAHandlerThatHasEndedFromOneThatWaitsForInputOrHangs) {
  struct Case {
    const char* what;
    std::string program;
    std::string arguments;
    bool ended;
    DWORD exit_code;
  };
  const std::string folder = test_support::ExecutableFolder();
  const Case cases[] = {
      {"ended with a code", folder + "run_unix.exe", "/bin/sh -c \"exit 3\"", true, 3},
      // Past the bound of this case: the wait gives up, the handler runs on.
      {"hung", folder + "run_unix.exe", "/bin/sh -c \"sleep 5\"", false, STILL_ACTIVE},
      {"waits for input", folder + "reader_standin.exe", "\"Adobe Reader - wartet.pdf\"", false, STILL_ACTIVE},
  };
  for (const Case& c : cases) {
    HelperProcess handler;
    const bool started = handler.Start(c.program, c.arguments);
    ASSERT_TRUE(started) << c.what << ", system error " << GetLastError();
    HANDLE process = WaitableHandleOf(handler);
    ASSERT_NE(process, nullptr) << c.what;
    // A handler that should end gets up to 60 seconds, so a slow machine does not fail the case.
    // The others get 1 second, well below the 5 seconds of the sleep.
    EXPECT_EQ(WaitForHandler(process, c.ended ? 60000 : 1000), c.ended) << c.what;
    DWORD exit_code = 0;
    // GetExitCodeProcess gives STILL_ACTIVE for a running process, so this also checks that giving
    // up the wait did not end the handler.
    GetExitCodeProcess(process, &exit_code);
    EXPECT_EQ(exit_code, c.exit_code) << c.what;
    CloseHandle(process);
  }
}

fs::path SamplePdf() {
  return fs::path(test_support::WindowsPathOfUnixPath(test_support::EnvironmentValue("LX_SOURCE_DIR"))) / "tests" /
         "data" / "one-page.pdf";
}

TEST(ShellPrintTo, HandsTheDocumentToTheFilePrinter) {
  const std::string output = test_support::EnvironmentValue("LX_PRINT_OUTPUT");
  ASSERT_FALSE(output.empty());
  const fs::path printed = fs::path(test_support::WindowsPathOfUnixPath(output)) / "file";
  // The process id tells this run's output from files of earlier runs: process 4711 looks for a
  // name containing "shell-4711".
  const std::string stem = "shell-" + std::to_string(GetCurrentProcessId());
  const fs::path document = fs::path(test_support::MakeTemporaryFolder("shell-print")) / (stem + ".pdf");
  fs::copy_file(SamplePdf(), document);

  ShellPrintTo(nullptr, document.string(), "\"Datei\" \"winspool\" \"CUPS:Datei\"");
  // The raw file printer keeps the document's own bytes, in a file named
  // after the job's title.
  const auto job_output = [&]() -> fs::path {
    // With an error_code, a folder that does not exist yet gives an empty iteration instead of an
    // exception, so the lambda returns an empty path and PumpUntil asks again.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(printed, error))
      if (entry.path().filename().string().find(stem) != std::string::npos)
        return entry.path();
    return {};
  };
  // This is an ASSERT because the next step calls fs::file_size, which throws on an empty path.
  // That second wait is needed since the file can show up before all its bytes are written.
  ASSERT_TRUE(test_support::PumpUntil([&] { return !job_output().empty(); }, 60000));
  EXPECT_TRUE(test_support::PumpUntil([&] { return fs::file_size(job_output()) == fs::file_size(SamplePdf()); }));
}

TEST(ShellPrintTo, ARefusalOfTheShellRaisesWithTheSystemsText) {
  const std::string folder = test_support::MakeTemporaryFolder("printto-refused");
  // The first path is not created; the second is a file whose type has no program. The temporary
  // stream closes it at the end of the statement, before the shell is asked.
  const std::vector<std::string> refused = {folder + "fehlt.pdf", folder + "kein-programm.lxunknown"};
  std::ofstream(refused[1]) << "x";
  for (const std::string& path : refused) {
    try {
      ShellPrintTo(nullptr, path, "\"PDF\" \"\" \"\"");
      ADD_FAILURE() << "accepted " << path;
    } catch (const Exception& error) {
      EXPECT_FALSE(error.Message().empty()) << path;
      // A system text that takes an insert has a placeholder such as %1, so a percent sign left
      // here means that it was not filled in.
      EXPECT_EQ(error.Message().find('%'), std::string::npos) << error.Message();
    }
  }
}

// A type without a "printto" program is told in a whole German sentence
// naming the type, not by a system text cut short for want of its insert.
TEST(ShellPrintTo, AFileWithoutAPrintProgramIsToldThatNoneIsRegistered) {
  const std::string folder = test_support::MakeTemporaryFolder("printto-no-handler");
  const struct {
    std::string name;
    // The type is named in capitals without its dot, so ".lxunknown" gives LXUNKNOWN. A name
    // without a dot has no type and gets a sentence of its own.
    std::string reason;
  } cases[] = {
      {"kein-programm.lxunknown", "Für das Drucken von LXUNKNOWN-Dateien ist kein Programm registriert"},
      {"ohne-typ", "Für das Drucken von Dateien ohne Dateityp ist kein Programm registriert"},
  };
  for (const auto& c : cases) {
    const std::string path = folder + c.name;
    std::ofstream(path) << "x";
    try {
      ShellPrintTo(nullptr, path, "\"PDF\" \"\" \"\"");
      ADD_FAILURE() << "accepted " << path;
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), c.reason);
    }
  }
}

TEST(ShellPrintTo, AHandlerThatCannotReachAPrintServerFailsSayingSo) {
  const fs::path document = fs::path(test_support::MakeTemporaryFolder("printto-no-server")) / "ohne-server.pdf";
  // A real PDF is needed: the handler refuses what the tools cannot read, and the failure would
  // then have another cause than the server.
  fs::copy_file(SamplePdf(), document);
  // The print server is looked for where none answers, as on a machine
  // whose print server is not running: the handler's lp fails.
  test_support::ScopedEnvironmentValue no_server("CUPS_SERVER", "/nirgends-lx/cups.sock");
  try {
    ShellPrintTo(nullptr, document.string(), "\"Datei\" \"winspool\" \"CUPS:Datei\"");
    ADD_FAILURE() << "a job that no print server took passed for printed";
  } catch (const Exception& failure) {
    EXPECT_EQ(failure.Message(), "Der Druckserver für den Drucker „Datei“ antwortet nicht");
  }
}

// While it lives, documents ending in ".lxdruck" have a "printto" command
// whose program is a text file.
class PrintToByATextFile {
 public:
  // The extension's entry points to Lx.DruckTest, and the command stands below that name; the
  // shell follows them in this order and puts the document in place of %1 and the printer in place
  // of %2. If the first entry fails, the second is skipped and registered_ is false.
  explicit PrintToByATextFile(const std::string& folder) : handler_(folder + "kein-programm.txt") {
    std::ofstream(handler_) << "kein Programm";
    registered_ = test_support::SetRegistryText(HKEY_CLASSES_ROOT, L".lxdruck", nullptr, L"Lx.DruckTest") &&
                  test_support::SetRegistryText(HKEY_CLASSES_ROOT, L"Lx.DruckTest\\shell\\printto\\command", nullptr,
                                                L"\"" + WideHandler() + L"\" \"%1\" \"%2\"");
  }
  ~PrintToByATextFile() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Lx.DruckTest");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".lxdruck");
  }
  // A copy would delete the keys at its own end while the original still counts on them.
  PrintToByATextFile(const PrintToByATextFile&) = delete;
  PrintToByATextFile& operator=(const PrintToByATextFile&) = delete;

  bool registered() const { return registered_; }
  const std::string& handler() const { return handler_; }

 private:
  // The cast relies on wchar_t and char16_t both being 16 bits wide on Windows. The returned
  // string copies the characters before the temporary one is destroyed at the end of the
  // statement.
  std::wstring WideHandler() const { return reinterpret_cast<const wchar_t*>(Utf8ToUtf16(handler_).c_str()); }

  std::string handler_;
  bool registered_ = false;
};

TEST(ShellPrintTo, TheSystemsTextForARefusalNamesTheProgramInsteadOfAPlaceholder) {
  const std::string folder = test_support::MakeTemporaryFolder("printto-text-handler");
  PrintToByATextFile registration(folder);
  ASSERT_TRUE(registration.registered());
  const std::string document = folder + "brief.lxdruck";
  std::ofstream(document) << "x";
  try {
    ShellPrintTo(nullptr, document, "\"PDF\" \"\" \"\"");
    ADD_FAILURE() << "a text file was started as a program";
  } catch (const Exception& refusal) {
    // The system's text for a file that is no program has the program's
    // name as its insert.
    EXPECT_EQ(refusal.Message().find('%'), std::string::npos) << refusal.Message();
    // The check for the percent sign would also pass if the insert were merely dropped; finding
    // the path shows that it was filled in.
    EXPECT_NE(refusal.Message().find(registration.handler()), std::string::npos) << refusal.Message();
  }
}

// Whether `a` and `b` open the same file (same volume and file index).
bool SameFile(const std::u16string& a, const std::u16string& b) {
  // Access 0 is enough to query the file's identity, and the wide sharing avoids clashes with
  // other handles. A path that cannot be opened gives false, so two bad paths do not pass as the
  // same file.
  const auto identity = [](const std::u16string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return false;
    const bool read = GetFileInformationByHandle(file, &info) != FALSE;
    CloseHandle(file);
    return read;
  };
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return identity(a, first) && identity(b, second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

TEST(ShellOpenablePath, LongPathsBecomeAFormTheShellOpensThatNamesTheSameFile) {
  // On a path that ends with a separator, parent_path() takes off just that: "C:\t\openable\"
  // gives "C:\t\openable", not the folder above.
  const fs::path folder = fs::path(test_support::MakeTemporaryFolder("openable")).parent_path();
  // The lengths lie on both sides of MAX_PATH, 260, which counts the closing zero: 259 characters
  // still fit, 260 do not.
  for (size_t length : {100u, 255u, 256u, 259u, 260u, 300u, 520u, 1100u}) {
    const std::string path = MakeFileWithPathLength(folder, length);
    const std::u16string openable = ShellOpenablePath(Utf8ToUtf16(path));
    if (length < kShortestLongPath) {
      EXPECT_EQ(openable, Utf8ToUtf16(path)) << length;
    } else {
      // Either form will do, since a volume need not keep short names. A short form that is still
      // too long would have gained nothing.
      const bool short_form = openable.size() < kShortestLongPath && !openable.starts_with(u"\\\\?\\");
      const bool extended_form = openable.starts_with(u"\\\\?\\");
      EXPECT_TRUE(short_form || extended_form) << length << " " << Utf16ToUtf8(openable);
    }
    // The prefix lets CreateFileW open the original at lengths where the plain path would fail, so
    // the long cases have something to compare with.
    EXPECT_TRUE(SameFile(openable, u"\\\\?\\" + Utf8ToUtf16(path))) << length << " " << Utf16ToUtf8(openable);
    RemoveFileWithPathLength(path, folder);
  }
}

TEST(ShellPrintTo, FilesWithLongPathsArePrinted) {
  const std::string output = test_support::EnvironmentValue("LX_PRINT_OUTPUT");
  ASSERT_FALSE(output.empty());
  const fs::path printed = fs::path(test_support::WindowsPathOfUnixPath(output)) / "file";
  const fs::path folder = fs::path(test_support::MakeTemporaryFolder("printto-long")).parent_path();
  const auto outputs = [&] {
    size_t count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(printed, error))
      count += entry.path().filename().string().find("fffff") != std::string::npos ? 1 : 0;
    return count;
  };
  // Output of earlier jobs may lie there already, so the growth is what counts: with 2 files
  // before and 5 sent, the wait is for 7.
  const size_t before = outputs();
  size_t sent = 0;
  for (size_t length : {size_t{250}, size_t{256}, size_t{300}, size_t{700}, kLongestShellPath}) {
    const std::string path = MakeFileWithPathLength(folder, length);
    EXPECT_NO_THROW(ShellPrintTo(nullptr, path, "\"Datei\" \"winspool\" \"CUPS:Datei\"")) << length;
    // Counted even if the call threw, as EXPECT_NO_THROW does not leave the loop; a refused file
    // then also shows as a missing output.
    ++sent;
  }
  EXPECT_TRUE(test_support::PumpUntil([&] { return outputs() >= before + sent; }, 60000))
      << outputs() - before << " of " << sent << " printed";

  // Beyond what the shell takes the file is refused with a reason, never
  // handed on.
  const std::string too_long = MakeFileWithPathLength(folder, kLongestShellPath + 1);
  // The path is one character longer than the last one printed above, which tests the limit from
  // both sides. The expected text spells the number out, so a changed limit has to reach it too.
  try {
    ShellPrintTo(nullptr, too_long, "\"Datei\" \"winspool\" \"CUPS:Datei\"");
    ADD_FAILURE() << "handed on";
  } catch (const Exception& refusal) {
    EXPECT_NE(refusal.Message().find("länger als 1024 Zeichen"), std::string::npos) << refusal.Message();
  }
}

TEST(TakeDroppedFileNames, ReadsNamesOfAnyLengthInOrder) {
  // 3 + 300 + 9 = 312 characters, more than a buffer of MAX_PATH holds. Standing between two short
  // names, it also shows that reading goes on at the right place.
  const std::string long_name = "C:\\" + std::string(300, 'x') + "\\lang.pdf";
  const std::vector<std::string> names = {"C:\\Daten\\Größe.pdf", long_name, "C:\\a.txt"};
  EXPECT_EQ(TakeDroppedFileNames(test_support::MakeDropHandle(names)), names);
}

// A drop block: a DROPFILES header, then `list`; the header names
// `list_offset` as the list's start (where the list stands, unless a test
// says otherwise).
HDROP MakeDropBlock(const std::string& list, bool wide, DWORD list_offset = sizeof(DROPFILES)) {
  // GHND zeroes the memory, so header fields not set below are 0. No room is added for an end
  // mark: a list passed without one fills the requested size to its end, which the tests of broken
  // blocks need.
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size());
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = list_offset;
  header->fWide = wide ? TRUE : FALSE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size());
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// Each name is followed by a zero, and one more zero ends the list: {u"a"} gives 3 units, 6 bytes,
// or 4 bytes without the end mark. The units are returned as raw bytes, so MakeDropBlock can take
// wide and ANSI lists alike.
std::string WideList(const std::vector<std::u16string>& names, bool terminated = true) {
  std::u16string packed;
  for (const std::u16string& name : names)
    packed += name + u'\0';
  if (terminated)
    packed += u'\0';
  return std::string(reinterpret_cast<const char*>(packed.data()), packed.size() * sizeof(char16_t));
}

// What the shell's own query gives, name by name.
std::vector<std::string> NamesByShellQuery(HDROP drop) {
  std::vector<std::string> names;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // Without a buffer the call gives the length less the closing zero, hence + 1. The second call
    // returns the characters copied, and the resize cuts off the zero: "C:\a.pdf" takes a buffer
    // of 9 and ends as 8.
    std::u16string name(DragQueryFileW(drop, i, nullptr, 0) + 1, u'\0');
    name.resize(DragQueryFileW(drop, i, reinterpret_cast<wchar_t*>(name.data()), static_cast<UINT>(name.size())));
    names.push_back(Utf16ToUtf8(name));
  }
  return names;
}

// Every path length the tool takes, umlauts, and many names: one walk over
// the block reads what the shell's query reads.
TEST(TakeDroppedFileNames, ReadsWhatTheShellsQueryReads) {
  std::vector<std::vector<std::string>> drops = {
      {"C:\\Daten\\Äpfel Öl Über ß.pdf", "C:\\a.pdf"},
      {"C:\\" + std::string(kShortestLongPath, 'l') + ".pdf", "C:\\" + std::string(kLongestShellPath, 'm')},
      {"\\\\server\\freigabe\\Größe €.PDF", "Z:\\tmp\\x"},
  };
  std::vector<std::string> many;
  for (int i = 0; i < 5000; ++i)
    many.push_back("C:\\viele\\Datei " + std::to_string(i) + " ä.pdf");
  drops.push_back(many);
  for (const std::vector<std::string>& names : drops) {
    HDROP drop = test_support::MakeDropHandle(names);
    // The shell's query has to come before TakeDroppedFileNames is given the handle; the tests do
    // not use a handle again after that call.
    const std::vector<std::string> by_query = NamesByShellQuery(drop);
    ASSERT_EQ(by_query, names);
    EXPECT_EQ(TakeDroppedFileNames(drop), by_query);
  }
}

TEST(TakeDroppedFileNames, ReadsAnsiNamesInTheSystemsCodePage) {
  std::string list = "C:\\Daten\\";
  list += static_cast<char>(0xC4);  // Ä in the Western code page
  list += "pfel.pdf";
  list += '\0';
  list += "C:\\b.pdf";
  list += std::string(2, '\0');
  HDROP drop = MakeDropBlock(list, false);
  // What the byte 0xC4 turns into depends on the machine's code page, so the expected names come
  // from the shell and just their number is fixed.
  const std::vector<std::string> by_query = NamesByShellQuery(drop);
  ASSERT_EQ(by_query.size(), 2u);
  EXPECT_EQ(TakeDroppedFileNames(drop), by_query);
}

// A block another program wrote into ours is handed over by pointer, not
// as memory of the heap: it is read up to the end of its committed region,
// and refused when its list runs on to there.
TEST(TakeDroppedFileNames, ABlockHandedOverByPointerIsReadWithinItsRegion) {
  const auto block_of = [](const std::string& list) {
    void* memory = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(memory, &header, sizeof header);
    // The copy is cut to what the page holds: the header takes 20 bytes, so 4076 of 4096 x's fit
    // and no zero follows the header.
    std::memcpy(static_cast<char*>(memory) + sizeof header, list.data(),
                std::min<size_t>(list.size(), 4096 - sizeof header));
    return static_cast<HDROP>(memory);
  };
  EXPECT_EQ(TakeDroppedFileNames(block_of(WideList({u"C:\\a.pdf", u"C:\\Größe.pdf"}))),
            (std::vector<std::string>{"C:\\a.pdf", "C:\\Größe.pdf"}));
  EXPECT_THROW(TakeDroppedFileNames(block_of(std::string(4096, 'x'))), Exception);
}

// An empty name ends the list, as it does for the shell; a list without an
// end inside its block, or outside the block, is refused with a German text.
TEST(TakeDroppedFileNames, AnEmptyNameEndsTheListAndABrokenBlockIsRefused) {
  const std::string two_lists = WideList({u"C:\\a.pdf"}) + WideList({u"C:\\b.pdf"});
  EXPECT_EQ(TakeDroppedFileNames(MakeDropBlock(two_lists, true)), (std::vector<std::string>{"C:\\a.pdf"}));
  EXPECT_TRUE(TakeDroppedFileNames(MakeDropBlock(WideList({}), true)).empty());

  struct Broken {
    const char* what;
    HDROP drop;
  };
  // 8 characters and their zero make 18 bytes; the extra byte makes 19, which leaves half a UTF-16
  // unit at the end.
  std::string half_unit = WideList({u"C:\\a.pdf"}, false);
  half_unit += 'x';
  // WideList without its end mark still closes each name with a zero; what is missing is the empty
  // name after the last. The ANSI text has no zero at all. Offset 4 lies within the header's 20
  // bytes, 1 << 20 far beyond these small blocks.
  const Broken broken[] = {
      {"the last name runs past the block", MakeDropBlock(WideList({u"C:\\a.pdf", u"C:\\b"}, false), true)},
      {"the list ends with half a character", MakeDropBlock(half_unit, true)},
      {"an ANSI name runs past the block", MakeDropBlock("C:\\a.pdf", false)},
      {"the list starts inside the header", MakeDropBlock(WideList({u"C:\\a.pdf"}), true, 4)},
      {"the list starts past the block", MakeDropBlock(WideList({u"C:\\a.pdf"}), true, 1 << 20)},
  };
  for (const Broken& block : broken) {
    try {
      const std::vector<std::string> names = TakeDroppedFileNames(block.drop);
      ADD_FAILURE() << block.what << ": read " << names.size() << " names";
    } catch (const Exception& refusal) {
      EXPECT_NE(refusal.Message().find("konnten nicht gelesen werden"), std::string::npos) << refusal.Message();
    }
  }
}

}  // namespace shell_win_test
