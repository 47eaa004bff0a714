#include "platform/rtl/file_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/file_utils.h"

namespace {

namespace fs = std::filesystem;

// The cause a file function's error carries, or none when nothing raised.
std::optional<TFileFailure> FailureOf(const std::function<void()>& act) {
  try {
    act();
  } catch (const Exception& error) {
    return FileFailureOf(error);
  }
  return std::nullopt;
}

// The causes a program words its messages by, as the file functions meet
// them: the system's English text is no use to a German sentence.
TEST(FileErrorTest, TheFileFunctionsErrorsCarryTheirCause) {
  const fs::path folder = fs::temp_directory_path() /
                          ("lx-file-error-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(folder);
  fs::create_directories(folder / "ein Ordner");
  const std::string file = (folder / "datei.ini").string();
  WriteFileAtomically(file, "[a]\r\n");

  struct TCase {
    const char* name;
    std::function<void()> act;
    TFileFailure failure;
  };
  std::optional<TFileStream> held;
  const TCase cases[] = {
      {"a missing file opened", [&] { TFileStream((folder / "fehlt.ini").string(), fmOpenRead); },
       TFileFailure::kNotFound},
      {"a file written into a missing folder",
       [&] { WriteFileAtomically((folder / "fehlt" / "datei.ini").string(), "x"); }, TFileFailure::kNotFound},
      {"a file another handle holds whole opened",
       [&] {
         held.emplace(file, fmOpenReadWrite | fmShareExclusive);
         TFileStream(file, fmOpenRead | fmShareDenyWrite);
       },
       TFileFailure::kInUse},
      {"a folder in the file's place created", [&] { TFileStream((folder / "ein Ordner").string(), fmCreate); },
       TFileFailure::kAccessDenied},
      {"an error of no file function", [] { throw Exception("anderes"); }, TFileFailure::kOther},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FailureOf(row.act), std::optional<TFileFailure>(row.failure));
    held.reset();
  }
  // The error is still caught as the class it always was.
  EXPECT_THROW(TFileStream((folder / "fehlt.ini").string(), fmOpenRead), EFOpenError);
  fs::remove_all(folder);
}

}  // namespace
