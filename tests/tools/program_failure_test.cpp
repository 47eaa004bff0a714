// The entry of every tool and stand-in: what escapes its start or its run
// ends it with the failure status and one line on its error output, after
// the program's name, rather than through std::terminate with no word; a
// normal end keeps its own status and writes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/program_failure_win.h"
#include "tests/support/test_paths.h"

namespace program_failure_test {

// This process's error output goes to a file of its own while this lives.
class ErrorOutputInFile {
 public:
  explicit ErrorOutputInFile(const std::string& path)
      : path_(path),
        earlier_(GetStdHandle(STD_ERROR_HANDLE)),
        file_(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr)) {
    SetStdHandle(STD_ERROR_HANDLE, file_);
  }
  ~ErrorOutputInFile() {
    SetStdHandle(STD_ERROR_HANDLE, earlier_);
    CloseHandle(file_);
  }
  ErrorOutputInFile(const ErrorOutputInFile&) = delete;
  ErrorOutputInFile& operator=(const ErrorOutputInFile&) = delete;

  std::string Written() const {
    std::ifstream file(path_, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

 private:
  std::string path_;
  HANDLE earlier_;
  HANDLE file_;
};

TEST(ProgramFailure, AnErrorThatEscapesAToolEndsItWithTheStatusAndOneLine) {
  struct Case {
    const char* name;
    std::function<int()> body;
    int failed_status;
    int status;
    std::string written;
  };
  const Case cases[] = {
      {"a normal end", [] { return 2; }, kProgramFailedExitStatus, 2, ""},
      {"a library's error", []() -> int { throw std::runtime_error("Größe unbekannt"); }, kProgramFailedExitStatus,
       kProgramFailedExitStatus, "tools_standins_test: Größe unbekannt\n"},
      {"a message over two lines",
       []() -> int { throw std::runtime_error("System Error.  Code: 1400.\r\nCreateWindow TFrmDispatcher"); },
       kProgramFailedExitStatus, kProgramFailedExitStatus,
       "tools_standins_test: System Error.  Code: 1400. CreateWindow TFrmDispatcher\n"},
      {"no std::exception", []() -> int { throw 42; }, kProgramFailedExitStatus, kProgramFailedExitStatus,
       "tools_standins_test: unknown error\n"},
      {"a status of the tool's own", []() -> int { throw std::bad_alloc(); }, 256, 256,
       "tools_standins_test: std::bad_alloc\n"},
  };
  const std::string folder = test_support::MakeTemporaryFolder("program-failure");
  for (const Case& c : cases) {
    const ErrorOutputInFile error_output(folder + "error-output.txt");
    EXPECT_EQ(RunReportingFailure(c.body, c.failed_status), c.status) << c.name;
    EXPECT_EQ(error_output.Written(), c.written) << c.name;
  }
}

}  // namespace program_failure_test
