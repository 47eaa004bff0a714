/*
 * Checks the path functions, which work on text, and the file functions, which work on a real
 * folder. Path expectations are written with "/" and converted, so one table serves both kinds of
 * system. The file tests share a fixture that gives each test a temporary folder named after it.
 * Queries and simple operations report failure in their return value, while the atomic write
 * throws and must leave the old content in place.
 */
#include "platform/rtl/file_utils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"

namespace {

// Paths written with "/" and turned into this build's delimiter.
std::string P(std::string path) {
  // Where the delimiter is "/" already, the text comes back unchanged.
  for (char& c : path) {
    if (c == '/')
      c = PathDelim;
  }
  return path;
}

// The input name, followed by what each of the four extract functions must return for it.
struct PathCase {
  std::string name;
  std::string ext;
  std::string file;
  std::string path;
  std::string dir;
};

TEST(PathTest, SplitsNamesPathsAndExtensions) {
  // The path part keeps its trailing delimiter and the folder part drops it, except for the root,
  // which would otherwise become empty. Only the last dot of the last name starts an extension:
  // "b.d" in the middle gives none, and ".hidden" is all extension.
  const PathCase cases[] = {
      {P("/a/b/file.pdf"), ".pdf", "file.pdf", P("/a/b/"), P("/a/b")},
      {P("/a/b.d/file"), "", "file", P("/a/b.d/"), P("/a/b.d")},
      {"file.tar.gz", ".gz", "file.tar.gz", "", ""},
      {".hidden", ".hidden", ".hidden", "", ""},
      {P("/"), "", "", P("/"), P("/")},
      {"", "", "", "", ""},
      {P("/a/b/"), "", "", P("/a/b/"), P("/a/b")},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
  }
#ifdef _WIN32
  // The colon after a drive letter ends the path part just as a delimiter does.
  EXPECT_EQ(ExtractFileName("C:file.txt"), "file.txt");
  // The backslash must stay, since "C:" alone means the current folder of that drive and not its
  // root.
  EXPECT_EQ(ExtractFileDir("C:\\"), "C:\\");
#endif
}

TEST(PathTest, ChangesExtensionsAndTrailingDelimiters) {
  EXPECT_EQ(ChangeFileExt(P("/x/prog.exe"), ".ini"), P("/x/prog.ini"));
  // The dot belongs to the folder, so the extension is appended and nothing is replaced.
  EXPECT_EQ(ChangeFileExt(P("/x.y/prog"), ".ini"), P("/x.y/prog.ini"));
  EXPECT_EQ(ChangeFileExt("prog.exe", ""), "prog");
  EXPECT_EQ(IncludeTrailingPathDelimiter(P("/x")), P("/x/"));
  EXPECT_EQ(IncludeTrailingPathDelimiter(P("/x/")), P("/x/"));
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), P("/"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(P("/x/")), P("/x"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(P("/x")), P("/x"));
}

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("lx_file_utils_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An aborted earlier run may have left its files here, and leftovers would upset tests that
    // expect a name to be free.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  static std::string Read(const std::string& path) {
    TMemoryStream content;
    content.LoadFromFile(path);
    // The length is passed along so that a zero byte in the file does not end the text early.
    return std::string(reinterpret_cast<const char*>(content.Memory()), content.Bytes().size());
  }

  std::filesystem::path folder_;
};

TEST_F(FileUtilsTest, QueriesTellFilesFromFolders) {
  const std::string file = PathOf("data.bin");
  // The stream is a temporary, destroyed at the end of this statement. That writes out and closes
  // the file before its size is asked for.
  std::ofstream(file, std::ios::binary) << std::string(1234, 'x');
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_TRUE(DirectoryExists(folder_.string()));
  EXPECT_FALSE(FileExists(folder_.string()));
  EXPECT_EQ(FileSize(file), 1234);
  // The result -1 keeps "no such file" apart from an empty file, whose size is 0; a folder gives
  // -1 as well.
  EXPECT_EQ(FileSize(PathOf("missing")), -1);
  EXPECT_EQ(FileSize(folder_.string()), -1);

  TDateTime age = 0;
  ASSERT_TRUE(FileAge(file, age));
  // Written just now: within a day of the local clock's date count.
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // Turns seconds since 1970 into days, 25569 being the day number of 1970-01-01. This count is in
  // UTC and the file's age in local time, so the tolerance of one day leaves room for the time
  // zone.
  const double unix_days = static_cast<double>(now) / 86400.0 + 25569.0;
  EXPECT_NEAR(age, unix_days, 1.0);
  EXPECT_FALSE(FileAge(PathOf("missing"), age));
}

// The look-up tells "not there" (the file or a folder of its path) from a
// look-up that failed, which says nothing of the file; FileExists answers
// true for a file only, as before.
TEST_F(FileUtilsTest, TheLookUpTellsAMissingFileFromAFailedLookUp) {
  const std::string file = PathOf("da.pdf");
  std::ofstream(file) << "x";
  struct LookUpCase {
    std::string path;
    TFileLookup state;
  };
  // The last row uses a file as if it were a folder. Nothing can exist below it, so that counts as
  // missing and not as a failed look-up.
  std::vector<LookUpCase> cases = {
      {file, TFileLookup::kFile},
      {folder_.string(), TFileLookup::kNotAFile},
      {PathOf("weg.pdf"), TFileLookup::kMissing},
      {PathOf(P("weg/x.pdf")), TFileLookup::kMissing},
      {PathOf(P("da.pdf/x.pdf")), TFileLookup::kMissing},
  };
#ifdef _WIN32
  // A failure of the look-up itself: a name the system does not take
  // (ERROR_INVALID_NAME).
  cases.push_back({PathOf("a<b>.pdf"), TFileLookup::kFailed});
#else
  // Failures of the look-up itself that even root meets: a name longer than
  // the system takes, and links that lead round in a circle.
  cases.push_back({PathOf(std::string(300, 'x') + ".pdf"), TFileLookup::kFailed});
  // The target comes first: "a" points to "b" and "b" back to "a", so following either one never
  // arrives at a file.
  std::filesystem::create_symlink(folder_ / "b", folder_ / "a");
  std::filesystem::create_symlink(folder_ / "a", folder_ / "b");
  cases.push_back({PathOf("a"), TFileLookup::kFailed});
#endif
  for (const LookUpCase& c : cases) {
    const TFileLookupResult found = LookUpFile(c.path);
    EXPECT_EQ(found.state, c.state) << c.path;
    // Only these two states are real answers and come with error 0. A missing file carries the
    // system's code too, although the look-up itself worked.
    const bool answered = c.state == TFileLookup::kFile || c.state == TFileLookup::kNotAFile;
    EXPECT_EQ(found.error == 0, answered) << c.path << ": " << found.error;
    EXPECT_EQ(FileExists(c.path), c.state == TFileLookup::kFile) << c.path;
  }
#ifdef _WIN32
  EXPECT_EQ(LookUpFile(PathOf("weg.pdf")).error, 2);       // ERROR_FILE_NOT_FOUND
  EXPECT_EQ(LookUpFile(PathOf(P("weg/x.pdf"))).error, 3);  // ERROR_PATH_NOT_FOUND
#else
  EXPECT_EQ(LookUpFile(PathOf("weg.pdf")).error, ENOENT);
  // The code differs from the plain missing file above, yet both map to the same state; callers
  // that need the difference must read the error.
  EXPECT_EQ(LookUpFile(PathOf(P("da.pdf/x.pdf"))).error, ENOTDIR);
  EXPECT_EQ(LookUpFile(PathOf("a")).error, ELOOP);
#endif
}

TEST_F(FileUtilsTest, CurrentFolderAndExpandedNames) {
  // The current folder belongs to the whole process. It is saved here and restored below, before
  // the fixture removes the folder and before other tests run.
  const std::string previous = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(folder_.string()));
  // Read back instead of using the fixture's path, because the system may spell the folder
  // differently, for instance when the temporary folder is reached through a link.
  const std::string here = GetCurrentDir();
  EXPECT_EQ(ExpandFileName("a.txt"), IncludeTrailingPathDelimiter(here) + "a.txt");
  // Neither "sub" nor "b.txt" exists, so expanding must resolve ".." without needing the files to
  // be there.
  EXPECT_EQ(ExpandFileName(P("sub/../b.txt")), IncludeTrailingPathDelimiter(here) + "b.txt");
  EXPECT_EQ(ExpandFileName(P("./c/./d.txt")), IncludeTrailingPathDelimiter(here) + P("c/d.txt"));
  ASSERT_TRUE(SetCurrentDir(previous));
  EXPECT_FALSE(SetCurrentDir(PathOf("missing")));
  EXPECT_TRUE(FileExists(ProgramFileName()));
}

TEST_F(FileUtilsTest, CreatesRenamesAndRemoves) {
  const std::string nested = PathOf(P("x/y/z"));
  // Creates "x" and "x/y" on the way to the last folder.
  EXPECT_TRUE(ForceDirectories(nested));
  EXPECT_TRUE(DirectoryExists(nested));
  // An existing folder counts as failure here, since nothing was created.
  EXPECT_FALSE(CreateDir(nested));
  const std::string a = PathOf("a.txt");
  const std::string b = PathOf("b.txt");
  std::ofstream(a) << "a";
  std::ofstream(b) << "b";
  // The POSIX rename call replaces an existing target silently, so this refusal needs more than
  // that call alone.
  EXPECT_FALSE(RenameFile(a, b));  // never replaces
  EXPECT_TRUE(RemoveFile(b));
  EXPECT_TRUE(RenameFile(a, b));
  EXPECT_EQ(Read(b), "a");
  // The rename has moved the file away, and removing a missing file returns false instead of
  // throwing.
  EXPECT_FALSE(RemoveFile(a));
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheWholeFileOrNothing) {
  const std::string target = PathOf("settings.ini");
  WriteFileAtomically(target, "first");
  EXPECT_EQ(Read(target), "first");
  WriteFileAtomically(target, "second, longer");
  EXPECT_EQ(Read(target), "second, longer");
  // New content is written beside the target under this name first, and a successful write must
  // not leave it behind.
  EXPECT_FALSE(FileExists(target + ".~new"));

  // A folder in the way of the new file: the old content stays.
  std::filesystem::create_directories(target + ".~new");
  // The folder holds the name of the intermediate file, so the write fails before the target is
  // touched.
  EXPECT_THROW(WriteFileAtomically(target, "third"), EStreamError);
  EXPECT_EQ(Read(target), "second, longer");
  std::filesystem::remove_all(target + ".~new");

  // Missing folders are not created; the caller has to do that first.
  EXPECT_THROW(WriteFileAtomically(PathOf(P("missing/x.ini")), "x"), EFCreateError);
}

}  // namespace
