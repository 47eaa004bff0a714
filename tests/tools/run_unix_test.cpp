// run_unix.exe, the bridge through which our Wine prefixes run the Unix
// "printto" handler: it ends with the Unix program's exit code, after the
// program has ended, and hands the program its arguments unchanged.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/rtl/text.h"
#include "tests/support/helper_process.h"
#include "tests/support/test_paths.h"

namespace {

using test_support::HelperProcess;

std::optional<DWORD> RunUnix(const std::string& arguments) {
  HelperProcess runner;
  if (!runner.Start(test_support::ExecutableFolder() + "run_unix.exe", arguments))
    return std::nullopt;
  return runner.WaitForExit(60000);
}

TEST(RunUnix, EndsWithTheExitCodeOfTheProgramOnceItHasEnded) {
  struct Case {
    std::string arguments;
    DWORD exit_code;
  };
  const Case cases[] = {
      {"/bin/sh -c \"exit 0\"", 0},
      {"/bin/sh -c \"exit 3\"", 3},
      {"/bin/sh -c \"sleep 1; exit 255\"", 255},
      // The shell's answer for a program that is not there.
      {"/nirgends-lx/printto-lp x.pdf", 127},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunUnix(c.arguments), c.exit_code) << c.arguments;
}

// The Unix name Wine gives a Windows path; empty when this is not Wine.
std::string UnixPathOf(const std::string& path) {
  using Convert = char*(CDECL*)(const wchar_t*);
  const auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  const std::u16string wide = Utf8ToUtf16(path);
  char* name = convert != nullptr ? convert(reinterpret_cast<const wchar_t*>(wide.c_str())) : nullptr;
  if (name == nullptr)
    return {};
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

TEST(RunUnix, HandsTheArgumentsOnUnchanged) {
  const std::string listed = test_support::MakeTemporaryFolder("run-unix") + "arguments.txt";
  const std::string unix_listed = UnixPathOf(listed);
  ASSERT_FALSE(unix_listed.empty()) << "not running under Wine";
  // The shell writes each argument after its own between brackets, one a
  // line: quotes, a trailing backslash, an empty one, umlauts and a percent
  // sign must arrive as given.
  const std::string arguments = "/bin/sh -c \"for a in \\\"$@\\\"; do printf '[%s]\\n' \\\"$a\\\"; done >'" +
                                unix_listed +
                                "'\" sh \"C:\\Daten\\Größe 100%.pdf\" \"\" \"Drucker \\\"A\\\"\" \"end\\\\\"";
  ASSERT_EQ(RunUnix(arguments), 0u);
  std::ifstream file(listed, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), "[C:\\Daten\\Größe 100%.pdf]\n[]\n[Drucker \"A\"]\n[end\\]\n");
}

}  // namespace
