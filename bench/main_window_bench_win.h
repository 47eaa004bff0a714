#pragma once
// What the benchmarks of the main window share: the program's folder below
// the temporary folder, the main window made once for the run as the program
// makes it, small PDF files to drop, the system's own work for a drop (the
// baseline of every drop measurement), and a main() that frees the window
// with the program's modules after the last benchmark.

#include <benchmark/benchmark.h>

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/config.h"
#include "app/main_window_win.h"
#include "app/program_win.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/application.h"
#include "tests/support/drop_handle.h"
#include "tests/support/message_pump.h"

namespace main_window_bench {

namespace fs = std::filesystem;

// The desktop of a program started from `folder`: no dialog is shown, no
// logging is configured.
class TBenchDesktop final : public IConfigDesktop {
 public:
  explicit TBenchDesktop(fs::path folder) : folder_(std::move(folder)) {}

  std::string ProgramFileName() override { return (folder_ / "LumarPdfPrinter.exe").string(); }
  std::string CurrentDirectory() override { return folder_.string(); }
  bool ApplicationDestroying() override { return false; }
  void ShowWarning(const std::string&) override {}
  void ShowError(const std::string&) override {}
  std::string WindowsFolder() override { return {}; }
  void ConfigureLogging(const LogWireSettings&) override {}

 private:
  fs::path folder_;
};

// The one main window of the run (a program has one).
inline TfmMain* main_window = nullptr;

// The main window as the program creates it when started from `folder`,
// made on the first call; the settings files the folder holds (or lacks)
// at that call decide how it opens.
inline TfmMain& MainWindow(const fs::path& folder) {
  if (main_window == nullptr) {
    fs::create_directories(folder);
    StartProgramModules(std::make_unique<TBenchDesktop>(folder));
    Application->Initialize();
    Application->CreateForm(main_window);
    main_window->Show();
    test_support::PumpMessagesUntilIdle();
  }
  return *main_window;
}

// Frees the window with the program's modules, as the program does at its
// end, and not at static destruction in whatever order that takes.
inline void EndMainWindow() {
  if (main_window == nullptr)
    return;
  main_window = nullptr;
  std::vector<std::exception_ptr> errors = EndApplication();
  const std::vector<std::exception_ptr> module_errors = EndProgramModules();
  errors.insert(errors.end(), module_errors.begin(), module_errors.end());
  if (!errors.empty())
    ThrowFirstReportingTheRest(errors);
}

// One call to the file system for a file that is there already, two more
// for a new one: making many files is most of a first run.
inline void MakeSmallPdf(const fs::path& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  static const char kContent[] = "%PDF-1.4\n";
  DWORD written = 0;
  WriteFile(file, kContent, sizeof(kContent) - 1, &written, nullptr);
  CloseHandle(file);
}

// `count` small PDF files below `folder`, kept for later runs, listed in a
// scattered name order so that sorting them has work to do. They lie in
// subfolders of a thousand: in one folder of 100,000, Wine took a quarter
// of an hour to make them on a first run, half a minute this way.
inline std::vector<std::string> SmallPdfFiles(const fs::path& folder, int count) {
  constexpr int kFilesPerFolder = 1000;
  for (int first = 0; first < count; first += kFilesPerFolder)
    fs::create_directories(folder / std::to_string(first / kFilesPerFolder));
  std::vector<std::string> names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) {
    // A multiplicative step by a prime scatters the names.
    const int scattered = static_cast<int>((static_cast<int64_t>(i) * 7919) % count);
    const fs::path path =
        folder / std::to_string(scattered / kFilesPerFolder) / ("datei-" + std::to_string(scattered) + ".pdf");
    MakeSmallPdf(path);
    names.push_back(path.string());
  }
  return names;
}

// Drops `names` into the window as the shell would.
inline void SendDrop(TfmMain& form, const std::vector<std::string>& names) {
  HDROP drop = test_support::MakeDropHandle(names);
  SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

// Opens the file for its size and time, as a drop must; its size, 0 when
// it cannot be opened.
inline int64_t OpenForSizeAndTime(const wchar_t* name) {
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return 0;
  LARGE_INTEGER size{};
  FILETIME written{};
  GetFileSizeEx(file, &size);
  GetFileTime(file, nullptr, nullptr, &written);
  CloseHandle(file);
  return size.QuadPart;
}

// What the system does for a drop at the least: each name read from the
// handle and the file opened for its size and time. Frees the handle, as
// the receiver of a drop does; the sum of the sizes keeps the work alive.
inline int64_t ReadNamesAndFileFacts(HDROP drop) {
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  int64_t total_size = 0;
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    DragQueryFileW(drop, i, name.data(), length + 1);
    total_size += OpenForSizeAndTime(name.c_str());
  }
  DragFinish(drop);
  return total_size;
}

// The body of a main-window benchmark program's main().
inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  EndMainWindow();
  return 0;
}

}  // namespace main_window_bench
