#pragma once
// The main window's file list as a master grid over a second list of
// pages for its detail levels: shown in front, laid out and focused. The
// pages outlive the form, whose detail views read them until it is freed.

#include <windows.h>

#include <memory>

#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/message_pump.h"

namespace grid_pages_detail {

class PagesDetailGridFixture : public grid_file_list_form::FileListGridFixture {
 protected:
  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  void TearDown() override {
    FileListGridFixture::TearDown();
    pages_.reset();
  }

  // The master rows: `count` numbered files in the main window's four
  // columns, not edited, keyed by "Sortkey" as their pages are.
  void AddNumberedFilesMaster(int count) {
    AddNumberedFiles(count);
    files_->cds->First();
    AddFileListColumns(46, 300, 100, 140);
    view_->OptionsData()->SetEditing(false);
    view_->DataController()->SetKeyFieldNames("Sortkey");
  }

  std::unique_ptr<db_test::TFileList> pages_;
};

}  // namespace grid_pages_detail
