// The file list over the in-memory dataset: rows with size, date and sort
// key; failures that leave nothing half-added.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/file_list.h"
#include "platform/db/client_data_set.h"
#include "platform/db/field.h"
#include "platform/rtl/component.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "tests/app/file_list_data_set.h"
#include "tests/app/long_path.h"
#include "tests/platform/db/file_list.h"

namespace {

namespace fs = std::filesystem;

// Runs the file list against real files in a temporary folder and a client dataset built like the
// main window's. A test makes files, hands their paths to the list and reads the rows back through
// the dataset or through the list's own answers. Where the view matters, Watch ties a recording
// link to the dataset, and the link's Take yields the notifications since the last call. Recurring
// checks after a failure are that the dataset is back in dsBrowse, that its controls are enabled
// and that the next sort key fits the rows that stayed.
class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the folder's name, so two tests of this class don't meet
    // in one folder.
    folder_ = fs::temp_directory_path() /
              ("lx-file-list-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that broke off may have left the folder behind, and its old files would mix with the
    // new ones.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The link goes first because it is attached to the data source, which the owner frees in the
    // next step. The files go last, after the dataset.
    link_.reset();
    owner_.reset();
    std::error_code error;
    // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
    // fail the test.
    fs::remove_all(folder_, error);
  }

  std::string MakeFile(const std::string& name, size_t size) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    return path.string();
  }

  // Follows the list as a view does.
  db_test::TRecordingLink& Watch() {
    source_ = new TDataSource(owner_.get());
    source_->SetDataSet(list_.DataSet());
    link_ = std::make_unique<db_test::TRecordingLink>();
    link_->SetDataSource(source_);
    // Connecting may already have told the link something. Taking it here lets the next Take show
    // just what the test itself caused.
    link_->Take();
    return *link_;
  }

  fs::path folder_;
  std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);
  // Members are initialised in the order they are declared, so owner_ has to stand above list_,
  // whose initialiser dereferences it.
  FileList list_{app_test::MakeFileListDataSet(*owner_)};
  TDataSource* source_ = nullptr;
  std::unique_ptr<db_test::TRecordingLink> link_;
};

TEST_F(FileListTest, RowsCarryPathSizeDateAndIncreasingSortKeys) {
  const std::string first = MakeFile("eins.pdf", 1234);
  const std::string second = MakeFile("zwei.pdf", 0);
  list_.AddFile(first);
  list_.AddFile(second);
  list_.AddFile(first);  // the same file twice is two rows
  EXPECT_EQ(list_.RowCount(), 3);
  // Three rows took the keys 1, 2 and 3, the repeated file included, so the next key is 4.
  EXPECT_EQ(list_.NextSortkey(), 4);
  EXPECT_EQ(list_.Paths(), (std::vector<std::string>{first, second, first}));

  TDataSet* data = list_.DataSet();
  data->First();
  EXPECT_EQ(data->FieldByName("Groesse")->AsFloat(), 1234.0);
  EXPECT_EQ(data->FieldByName("Sortkey")->AsInteger(), 1);
  // A TDateTime counts in days, so the tolerance of 1.0 lets the file's date lie up to a day from
  // now.
  EXPECT_NEAR(data->FieldByName("Datum")->AsDateTime(), Now(), 1.0);
  data->Last();
  EXPECT_EQ(data->FieldByName("Sortkey")->AsInteger(), 3);

  list_.Clear();
  EXPECT_EQ(list_.RowCount(), 0);
  EXPECT_EQ(list_.NextSortkey(), 1);
}

TEST_F(FileListTest, AFileThatCannotBeReadAddsNothing) {
  list_.AddFile(MakeFile("gut.pdf", 10));
  // The path is in the test's folder but no such file was made. The row of gut.pdf and its key 1
  // must survive the error, which leaves 2 as the next key.
  EXPECT_THROW(list_.AddFile((folder_ / "fehlt.pdf").string()), Exception);
  EXPECT_EQ(list_.RowCount(), 1);
  EXPECT_EQ(list_.NextSortkey(), 2);
  // Any other state would mean that a begun row was left open in the dataset.
  EXPECT_EQ(list_.DataSet()->State(), dsBrowse);
}

TEST_F(FileListTest, ALockedFileAddsNothing) {
  const std::string locked = MakeFile("gesperrt.pdf", 10);
  // The stream holds the file exclusively until the end of the test, so the list can't open it
  // although it exists.
  TFileStream holder(locked, fmOpenReadWrite | fmShareExclusive);
  EXPECT_THROW(list_.AddFile(locked), Exception);
  EXPECT_EQ(list_.RowCount(), 0);
  EXPECT_EQ(list_.DataSet()->State(), dsBrowse);
}

TEST_F(FileListTest, SizesBeyondFourGigabytesStayExact) {
  const fs::path big = folder_ / "gross.pdf";
  { std::ofstream(big, std::ios::binary) << 'x'; }
  // Sparse, so no disk is used; a file system (or a file size limit) that
  // holds nothing beyond 4 GB cannot show the case at all.
  std::error_code error;
  // The size is 5 * 2^30 + 7 = 5368709127 bytes. Cut to 32 bits it would read 1073741831, so a
  // lost upper half shows at once. The odd 7 also shows rounding, and a double holds whole numbers
  // of this size exactly.
  fs::resize_file(big, (int64_t{5} << 30) + 7, error);
  if (error)
    GTEST_SKIP() << "no file beyond 4 GB can be made here: " << error.message();
  EXPECT_EQ(FileSize64(big.string()), (int64_t{5} << 30) + 7);
  list_.AddFile(big.string());
  list_.DataSet()->First();
  EXPECT_EQ(list_.DataSet()->FieldByName("Groesse")->AsFloat(), static_cast<double>((int64_t{5} << 30) + 7));
}

TEST(IsPdfPath, ComparesTheUpperCasedExtension) {
  struct Case {
    const char* path;
    bool pdf;
  };
  // The extension of the last path part decides: "C:\x.pdf\a" has it on a folder, "a.pdf.bak" ends
  // in another one and "C:\x\pdf" has no dot. The empty path is answered with false and not with
  // an error.
  for (const Case& c :
       {Case{"C:\\x\\a.pdf", true}, Case{"C:\\x\\a.Pdf", true}, Case{"C:\\x\\a.PDF", true},
        Case{"C:\\x\\übersicht.pdf", true}, Case{"C:\\x\\a.pdf.bak", false}, Case{"C:\\x\\a.txt", false},
        Case{"C:\\x\\pdf", false}, Case{"C:\\x.pdf\\a", false}, Case{"", false}}) {
    EXPECT_EQ(IsPdfPath(c.path), c.pdf) << c.path;
  }
}

TEST_F(FileListTest, TakesExistingPdfFilesAndPassesOverEverythingElse) {
  // A folder whose name ends in .pdf passes a test of the name alone, so this case needs a look at
  // what the path really is.
  fs::create_directories(folder_ / "ordner.pdf");
  struct Case {
    std::string path;
    bool listed;
  };
  const Case cases[] = {
      {MakeFile("a.pdf", 1), true},
      {MakeFile("b.PDF", 1), true},
      {MakeFile("c.pdf.bak", 1), false},
      {MakeFile("d.txt", 1), false},
      {(folder_ / "ordner.pdf").string(), false},  // a folder
      {(folder_ / "fehlt.pdf").string(), false},   // gone since it was named
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListsFile(c.path), c.listed) << c.path;
}

TEST_F(FileListTest, AddingManyFilesTellsTheViewOnceAtTheEnd) {
  std::vector<std::string> paths;
  // Every tenth file, with i = 9, 19 up to 199, is a .txt. That makes 20 files to pass over and
  // 180 to list, with the keys 1 to 180.
  for (int i = 0; i < 200; ++i)
    paths.push_back(MakeFile("datei-" + std::to_string(i) + (i % 10 == 9 ? ".txt" : ".pdf"), 1));
  db_test::TRecordingLink& link = Watch();

  list_.AddListedFiles(paths);
  EXPECT_EQ(list_.RowCount(), 180);
  EXPECT_EQ(list_.NextSortkey(), 181);
  // One notification for 180 rows shows that the controls were disabled while the rows were added.
  // Without that the view would hear of the rows one by one.
  EXPECT_EQ(link.Take(), std::vector<std::string>{"changed"});
  EXPECT_FALSE(list_.DataSet()->ControlsDisabled());
}

TEST_F(FileListTest, AnErrorEndsTheAddingKeepsTheRowsBeforeAndClosesTheBracket) {
  const std::string locked = MakeFile("gesperrt.pdf", 10);
  // The locked file stands between two good ones, so the test sees both the row before the error
  // and the file after it, which is no longer reached.
  const std::vector<std::string> paths = {MakeFile("erst.pdf", 1), locked, MakeFile("letzt.pdf", 1)};
  db_test::TRecordingLink& link = Watch();
  {
    // The lock lasts for this block, so the file is free again before the folder is removed.
    TFileStream holder(locked, fmOpenReadWrite | fmShareExclusive);
    EXPECT_THROW(list_.AddListedFiles(paths), Exception);
  }
  EXPECT_EQ(link.Take(), std::vector<std::string>{"changed"}) << "the view still learns of the row added";
  EXPECT_FALSE(list_.DataSet()->ControlsDisabled());
  EXPECT_EQ(list_.DataSet()->State(), dsBrowse);
  EXPECT_EQ(list_.Paths(), std::vector<std::string>{paths[0]});
  EXPECT_EQ(list_.NextSortkey(), 2);
}

TEST_F(FileListTest, ReplacingTheRowsStartsTheSortKeysAgainAtTheFirstRow) {
  list_.AddListedFiles({MakeFile("alt-1.pdf", 1), MakeFile("alt-2.pdf", 1)});
  // The second path names no file and the third is no PDF. The rows that remain are paths[0] and
  // paths[3] with the keys 1 and 2, so the next key is 3.
  const std::vector<std::string> paths = {MakeFile("neu-1.pdf", 1), (folder_ / "weg.pdf").string(),
                                          MakeFile("neu-2.txt", 1), MakeFile("neu-3.pdf", 1)};
  db_test::TRecordingLink& link = Watch();
  // The current row is moved off the first one beforehand, so that standing on the first row
  // afterwards is the work of the replacing. The Take below drops what this move reported.
  list_.DataSet()->Last();
  link.Take();
  list_.ReplaceWithListedFiles(paths);
  EXPECT_EQ(link.Take(), std::vector<std::string>{"changed"});
  EXPECT_EQ(list_.DataSet()->FieldByName("Sortkey")->AsInteger(), 1) << "on the first row";
  EXPECT_EQ(list_.Paths(), (std::vector<std::string>{paths[0], paths[3]}));
  EXPECT_EQ(list_.NextSortkey(), 3);
}

TEST_F(FileListTest, DeletingRowsBySortKeyKeepsTheOthersInOrderAndTheNextKey) {
  const std::vector<std::string> paths = {MakeFile("r1.pdf", 1), MakeFile("r2.pdf", 1), MakeFile("r3.pdf", 1),
                                          MakeFile("r4.pdf", 1), MakeFile("r5.pdf", 1)};
  list_.AddListedFiles(paths);
  db_test::TRecordingLink& link = Watch();

  // The first, a middle and the last row leave; a key no row has is ignored.
  list_.DeleteRows({5, 1, 3, 99});
  // The keys come unsorted. Of 1 to 5 the rows 2 and 4 stay, which are paths[1] and paths[3], and
  // the next key remains 6 because freed keys aren't given out again.
  EXPECT_EQ(link.Take(), std::vector<std::string>{"changed"}) << "the view learns of it once";
  EXPECT_FALSE(list_.DataSet()->ControlsDisabled());
  EXPECT_EQ(list_.Paths(), (std::vector<std::string>{paths[1], paths[3]}));
  EXPECT_EQ(list_.NextSortkey(), 6);

  list_.DeleteRows({});
  EXPECT_EQ(list_.RowCount(), 2);
  // The remaining rows still answer to their old keys 2 and 4. Had they been renumbered to 1 and
  // 2, one row would be left over.
  list_.DeleteRows({2, 4});
  EXPECT_EQ(list_.RowCount(), 0);
}

TEST_F(FileListTest, PathsOfAnyLengthAreKeptWhole) {
  // 250 characters lie below Windows' classic limit of 260 for a path, and the other lengths lie
  // above it.
  for (size_t length : {250u, 500u, 501u, 520u, 1100u, 3000u}) {
    const std::string path = MakeFileWithPathLength(folder_, length);
    list_.AddListedFiles({path});
    EXPECT_EQ(list_.Paths().back(), path) << length;
    RemoveFileWithPathLength(path, folder_);
  }
  // The file is removed after each pass but its row stays, so six lengths leave six rows.
  EXPECT_EQ(list_.RowCount(), 6);
}

// The list takes its dataset as the window's description makes it: a
// description that lost a field, or gave one another class, is refused.
TEST(FileListDataSetTest, ADataSetWithoutTheDescribedFieldsIsRefused) {
  struct Case {
    const char* name;
    const char* field;
    const TClass* field_class;
  };
  const Case cases[] = {
      {"size as integer", "Groesse", &TIntegerField::kClass},
      {"path as float", "Datei", &TFloatField::kClass},
      {"no sort key", "Sortkey", nullptr},
  };
  for (const Case& c : cases) {
    TComponent owner(nullptr);
    TClientDataSet& data_set = app_test::MakeFileListDataSet(owner);
    // Deleting the field takes it out of the dataset. The case without a class stops there, and
    // the other two put a field of the same field name but another class in its place.
    delete data_set.FindField(c.field);
    if (c.field_class != nullptr) {
      auto* replacement = static_cast<TField*>(c.field_class->CreateInstance(&owner));
      replacement->SetFieldName(c.field);
      replacement->SetDataSet(&data_set);
    }
    EXPECT_THROW(FileList list(data_set), EReadError) << c.name;
    // A refused dataset must not be left open.
    EXPECT_FALSE(data_set.Active()) << c.name;
  }
}

}  // namespace
