// Path macros at the start of a log file's FilePath.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "logging/destination.h"
#include "logging/system_info.h"
#include "platform/rtl/file_utils.h"

namespace {

// The folder comes back with its closing backslash, so the expected values below append "logs\\"
// directly.
std::string ProgramFolder() { return ExtractFilePath(ProgramFileName()); }

// A null value removes the variable. SetEnvironmentVariableA does that by itself, while setenv
// needs a real string, hence the separate unsetenv branch.
void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  SetEnvironmentVariableA(name, value);
#else
  if (value == nullptr)
    unsetenv(name);
  else
    setenv(name, value, 1);
#endif
}

class PathMacro : public ::testing::Test {
 protected:
  std::string Expand(std::string_view path) { return destination_.LogFile().ExpandPath(path); }
  TLogWireDestination destination_{nullptr};
};

// The folder already ends in a backslash, so the one after the macro must not be doubled:
// "$(AppExeDir)\\" gives just the folder. The macro name is matched without regard to case.
TEST_F(PathMacro, AppExeDirIsTheProgramFolderFollowedByTheRest) {
  ASSERT_FALSE(ProgramFolder().empty());
  EXPECT_EQ(Expand("$(AppExeDir)\\logs"), ProgramFolder() + "logs\\");
  EXPECT_EQ(Expand("$(appexedir)"), ProgramFolder());
  EXPECT_EQ(Expand("$(AppExeDir)\\"), ProgramFolder());
  EXPECT_EQ(Expand("$(AppExeDir)\\logs\\2024"), ProgramFolder() + "logs\\2024\\");
}

// Only a backslash may be swallowed after the macro. The single letter "l" would vanish if one
// character were skipped blindly.
TEST_F(PathMacro, TextRightAfterTheMacroIsKeptWhole) {
  EXPECT_EQ(Expand("$(AppExeDir)logs"), ProgramFolder() + "logs\\");
  EXPECT_EQ(Expand("$(AppExeDir)l"), ProgramFolder() + "l\\");
}

// The value has no closing backslash, so the one after the macro stays as the separator. Once the
// variable is removed, the macro text is left as written.
TEST_F(PathMacro, EnvironmentVariableBetweenPercentSigns) {
  SetEnvironment("LW_TEST_LOG_ROOT", "C:\\Daten");
  EXPECT_EQ(Expand("$(%LW_TEST_LOG_ROOT%)\\Prog"), "C:\\Daten\\Prog\\");
  EXPECT_EQ(Expand("$(%LW_TEST_LOG_ROOT%)"), "C:\\Daten\\");
  SetEnvironment("LW_TEST_LOG_ROOT", nullptr);
  EXPECT_EQ(Expand("$(%LW_TEST_LOG_ROOT%)\\Prog"), "$(%LW_TEST_LOG_ROOT%)\\Prog\\");
}

TEST_F(PathMacro, PathsWithoutAKnownMacroOnlyGainATrailingBackslash) {
  EXPECT_EQ(Expand("C:\\Logs"), "C:\\Logs\\");
  EXPECT_EQ(Expand("C:\\Logs\\"), "C:\\Logs\\");
  EXPECT_EQ(Expand("$(Temp)\\x"), "$(Temp)\\x\\");
  // A lone percent sign encloses no variable name, so this is not treated as an environment macro.
  EXPECT_EQ(Expand("$(%)\\x"), "$(%)\\x\\");
}

TEST_F(PathMacro, MacroWithoutClosingParenthesisRaises) {
  try {
    Expand("$(AppExeDir\\logs");
    ADD_FAILURE() << "no exception";
  } catch (const ELogWireInvalidDestination& error) {
    EXPECT_EQ(error.Message(), "Invalid File Destination -- missing or incorrect FilePath parameter");
  }
}

// The macro is resolved when the destination string is built, with the file name following the
// expanded folder.
TEST_F(PathMacro, TheDestinationStringCarriesTheExpandedPath) {
  destination_.LogFile().SetActive(true);
  destination_.LogFile().SetFilePath("$(AppExeDir)logs");
  destination_.LogFile().SetFileName("Prog.csl");
  EXPECT_EQ(destination_.GetDestinationString(), "File[Path=" + ProgramFolder() + "logs\\Prog.csl]");
}

#ifdef _WIN32
TEST_F(PathMacro, MyDocsIsTheUsersDocumentsFolder) {
  LogWireGlobalInitialize();
  const std::string documents = LogWireDocumentsFolder();
  LogWireGlobalFinalize();
  ASSERT_FALSE(documents.empty());
  EXPECT_NE(documents.find(':'), std::string::npos);
  // Finalizing drops the shell binding, so the macro needs a fresh initialization even though the
  // folder text was already fetched.
  LogWireGlobalInitialize();
  EXPECT_EQ(Expand("$(MyDocs)\\Logs"), documents + "\\Logs\\");
  LogWireGlobalFinalize();
  // Without the bound shell function the macro stays as it is.
  EXPECT_EQ(Expand("$(MyDocs)\\Logs"), "$(MyDocs)\\Logs\\");
}
#else
TEST_F(PathMacro, MyDocsStaysUnexpandedWithoutAShell) { EXPECT_EQ(Expand("$(MyDocs)\\Logs"), "$(MyDocs)\\Logs\\"); }
#endif

}  // namespace
