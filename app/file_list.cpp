/*
 * Keeps a list of files as rows of a client dataset, reached through four typed field pointers
 * that the constructor looks up once. AddListedFiles passes on to AddFile only the paths that
 * ListsFile takes; AddFile itself does not filter. Rows take their keys from a counter that only
 * Clear sets back, so DeleteRows can name rows by key wherever they stand.
 */
#include "app/file_list.h"

#include <algorithm>

#include "platform/db/client_data_set.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

namespace {

template <class Field>
Field* FieldOfList(TClientDataSet& data_set, const char* name) {
  auto* field = dynamic_cast<Field*>(data_set.FindField(name));
  if (field == nullptr)
    throw EReadError(std::string("The file list ") + data_set.Name() + " lacks its field " + name + " of class " +
                     std::string(Field::kClass.ClassName()));
  return field;
}

}  // namespace

FileList::FileList(TClientDataSet& data_set)
    : data_set_(&data_set),
      datei_(FieldOfList<TStringField>(data_set, "Datei")),
      groesse_(FieldOfList<TFloatField>(data_set, "Groesse")),
      datum_(FieldOfList<TDateTimeField>(data_set, "Datum")),
      sortkey_(FieldOfList<TIntegerField>(data_set, "Sortkey")) {
  data_set_->CreateDataSet();
}

int32_t FileList::RowCount() const { return data_set_->RecordCount(); }

void FileList::AddFile(const std::string& path) {
  const int64_t size = FileSize64(path);
  TDateTime modified{};
  if (!FileAge(path, modified))
    throw Exception("Das Änderungsdatum von " + path + " kann nicht gelesen werden.");

  data_set_->Append();
  // From here until Post has succeeded, an exception takes back the row that Append began.
  TScopeFail cancel_row([this] { data_set_->Cancel(); });
  datei_->SetAsString(path);
  groesse_->SetAsFloat(static_cast<double>(size));
  datum_->SetAsDateTime(modified);
  sortkey_->SetAsInteger(next_sortkey_);
  data_set_->Post();
  // Counts up only after Post, so a failed row uses up no key: if the row with key 5 is cancelled,
  // the next file gets 5.
  ++next_sortkey_;
}

void FileList::AddListedFiles(const std::vector<std::string>& paths) {
  TControlsDisabledScope quiet(*data_set_);
  for (const std::string& path : paths) {
    if (ListsFile(path))
      AddFile(path);
  }
}

void FileList::ReplaceWithListedFiles(const std::vector<std::string>& paths) {
  // This outer bracket also spans the one AddListedFiles opens, so emptying, refilling and the
  // move to the first row fall within a single one.
  TControlsDisabledScope quiet(*data_set_);
  Clear();
  AddListedFiles(paths);
  data_set_->First();
}

void FileList::DeleteRows(const std::vector<int32_t>& sortkeys) {
  // The binary search below needs sorted keys, and the caller's vector is const, hence the copy.
  // Repeated keys, or keys no row has, do no harm.
  std::vector<int32_t> leaving = sortkeys;
  std::sort(leaving.begin(), leaving.end());
  TControlsDisabledScope quiet(*data_set_);
  data_set_->DeleteRecords(
      [this, &leaving] { return std::binary_search(leaving.begin(), leaving.end(), sortkey_->AsInteger()); });
  data_set_->First();
}

void FileList::Clear() {
  data_set_->EmptyDataSet();
  next_sortkey_ = 1;
}

std::vector<std::string> FileList::Paths() const {
  std::vector<std::string> paths;
  TControlsDisabledScope quiet(*data_set_);
  const TBookmark position = data_set_->Bookmark();
  for (data_set_->First(); !data_set_->Eof(); data_set_->Next())
    paths.push_back(datei_->AsString());
  // The walk leaves the cursor behind the last row, so the row that was current before is made
  // current again if its bookmark still holds.
  if (!position.empty() && data_set_->BookmarkValid(position))
    data_set_->GotoBookmark(position);
  return paths;
}

// Only the last extension counts: "a.Pdf" passes, "a.pdf.txt" does not.
bool IsPdfPath(std::string_view path) { return AnsiUpperCase(ExtractFileExt(path)) == ".PDF"; }

bool ListsFile(const std::string& path) { return IsPdfPath(path) && FileExists(path); }

int64_t FileSize64(const std::string& path) {
  TFileStream file(path, fmOpenRead | fmShareDenyNone);
  try {
    return file.Size();
  } catch (const Exception&) {
    return 0;
  }
}
