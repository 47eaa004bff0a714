#include "app/config.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "app/ini_helpers.h"
#include "app/update_registration.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_attributes.h"
#include "platform/rtl/file_error.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/ini_file.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"

namespace {

constexpr char kSettingIniName[] = "Setting.Ini";

// A settings file whose write-back failed, and why.
struct UnsavedFile {
  std::string file_name;
  std::string reason;
};

struct ConfigModule {
  std::unique_ptr<IConfigDesktop> desktop;
  std::string start_dir;
  std::string ini_file_name;
  std::unique_ptr<TMemIniFile> app_ini;
  std::unique_ptr<TMemIniFile> setting_ini;
  // Each open file's content as it was read, so that a close leaves a file
  // nothing was changed in as it is.
  std::string app_text_as_read;
  std::string setting_text_as_read;
  std::unique_ptr<TStringList> window_positions;
  std::unique_ptr<TStringList> grid_layouts;
  bool log_wire_configured = false;
  bool update_registered = false;
  // Told once, at the module's end.
  std::vector<UnsavedFile> unsaved_files;
  // Settings files refused for their size, each told once.
  std::set<std::string> refused_files;
  // Settings files that could not be opened, told once while they stay so.
  std::set<std::string> unreadable_files;
};

ConfigModule& Module() {
  static ConfigModule module;
  return module;
}

std::string WithTrailingDelimiter(std::string folder) {
  if (folder.empty() || folder.back() != PathDelim)
    folder += PathDelim;
  return folder;
}

std::string ConfiguredProgramFileName() { return Module().desktop->ProgramFileName(); }
std::string ProgramFolder() { return WithTrailingDelimiter(ExtractFilePath(ConfiguredProgramFileName())); }
std::string ProgramIniName() { return ChangeFileExt(ExtractFileName(ConfiguredProgramFileName()), ".ini"); }

bool ApplicationDestroying() { return Module().desktop != nullptr && Module().desktop->ApplicationDestroying(); }

void ShowConfigError(const std::string& message) {
  if (Module().desktop != nullptr)
    Module().desktop->ShowError(message);
}

const TIniErrorCallback& ErrorCallback() {
  static const TIniErrorCallback callback = [](const std::string& message) { ShowConfigError(message); };
  return callback;
}

// Why a settings file could not be read or written, in the program's
// words: the system's text is in the system's language and names the call
// that failed. A file marked read-only is said so, whatever the system
// answered the write.
std::string FileProblemText(const std::string& path, const std::exception& error) {
  if (FileIsReadOnly(path) && dynamic_cast<const EFOpenError*>(&error) == nullptr)
    return "schreibgeschützt";
  switch (FileFailureOf(error)) {
    case TFileFailure::kNotFound:
      return "nicht vorhanden";
    case TFileFailure::kAccessDenied:
      return "keine Berechtigung";
    case TFileFailure::kInUse:
      return "von einem anderen Programm geöffnet";
    case TFileFailure::kDiskFull:
      return "der Datenträger ist voll";
    case TFileFailure::kOther:
      break;
  }
  return dynamic_cast<const EWriteError*>(&error) != nullptr ? "Schreibfehler" : "nicht zugänglich";
}

void NoteUnsavedFile(const std::string& file_name, const std::string& reason) {
  std::vector<UnsavedFile>& unsaved = Module().unsaved_files;
  const bool noted =
      std::any_of(unsaved.begin(), unsaved.end(), [&](const UnsavedFile& file) { return file.file_name == file_name; });
  if (!noted)
    unsaved.push_back(UnsavedFile{file_name, reason});
}

// Writes an INI object back and frees it. A file that cannot be written (a
// read-only one, say) stays as it is; the program goes on, and the user
// hears of it once, at the end, rather than at every close. A file nothing
// was changed in is not written: "Setting.Ini" is shared with other
// programs, and a write in this module's own layout would change how it
// looks to them for nothing.
bool WriteBackAndFree(std::unique_ptr<TMemIniFile>& ini, const std::string& text_as_read) {
  if (!ini)
    return true;
  if (ini->Text() == text_as_read) {
    ini.reset();
    return true;
  }
  bool written = true;
  try {
    ini->UpdateFile();
  } catch (const Exception& error) {
    NoteUnsavedFile(ini->FileName(), FileProblemText(ini->FileName(), error));
    written = false;
  }
  ini.reset();
  return written;
}

void ReportUnsavedFilesOnce() {
  std::vector<UnsavedFile> unsaved = std::exchange(Module().unsaved_files, {});
  if (unsaved.empty())
    return;
  std::string message = "Die Einstellungen konnten nicht gespeichert werden:";
  for (const UnsavedFile& file : unsaved)
    message += "\r\n" + file.file_name + " (" + file.reason + ")";
  ShowConfigError(message);
}

// A settings file that another program holds open (writing it, or locked
// whole) cannot be read for the moment; it must not keep the program from
// starting or a command from ending. The program goes on as without it and
// leaves it as it is. The user hears of it once while it stays so; at the
// end, where the settings it would have taken are lost, it is named with
// the files that could not be saved.
void ReportUnreadableFile(const std::string& path, const std::string& reason) {
  if (ApplicationDestroying()) {
    NoteUnsavedFile(path, reason);
    return;
  }
  if (!Module().unreadable_files.insert(path).second)
    return;
  ShowConfigError("Die Einstellungsdatei " + path + " kann nicht gelesen werden (" + reason +
                  "). Das Programm arbeitet ohne ihre Einstellungen weiter und lässt die Datei unverändert.");
}

// A settings file far beyond any real one is not read: it would hold up
// the start, and one damaged file must not keep the program from starting.
// The program goes on as without it and never writes it back; the user
// hears of it once.
std::unique_ptr<TMemIniFile> OpenIniFile(const std::string& path, std::string& text_as_read) {
  try {
    auto file = std::make_unique<TMemIniFile>(path);
    text_as_read = file->Text();
    Module().unreadable_files.erase(path);
    return file;
  } catch (const EIniFileTooLarge& refusal) {
    if (Module().refused_files.insert(path).second && !ApplicationDestroying())
      ShowConfigError("Die Einstellungsdatei " + path + " ist mit " + std::to_string(refusal.Size() >> 20) +
                      " MB viel zu groß und wird nicht gelesen. Das Programm startet ohne ihre Einstellungen und "
                      "lässt die Datei unverändert.");
    return nullptr;
  } catch (const EFOpenError& error) {
    ReportUnreadableFile(path, FileProblemText(path, error));
    return nullptr;
  }
}

void ConfigureLogWireOnce() {
  ConfigModule& module = Module();
  if (module.log_wire_configured)
    return;
  if (SettingReadBool("LogWire", "EinstellungenSetzen", false)) {
    LogWireSettings settings;
    settings.enabled = SettingReadBool("LogWire", "Aktiv", false);
    settings.live_viewer = SettingReadBool("LogWire", "LiveViewer", false);
    settings.log_file = SettingReadBool("LogWire", "LogFile", true);
    settings.log_file_name = ChangeFileExt(ExtractFileName(ConfiguredProgramFileName()), ".csl");
    settings.log_file_folder = ProgramFolder();
    settings.tcp_transport = SettingReadBool("LogWire", "VerbindeÜberTPC", false);
    module.desktop->ConfigureLogging(settings);
  }
  module.log_wire_configured = true;
}

// A line of a raw section that holds a key; comments and lines without "="
// are no window's place and stay in the file as they are.
bool IsKeyLine(std::string_view line) { return !line.starts_with(';') && line.find('=') != std::string_view::npos; }

// Each window's place is written once, with the value the program holds:
// its first line, which every read takes and SaveFormPosition updates. A
// name listed twice (two copies of the section, a repeated line, another
// letter case) would otherwise write its later, older value over the place
// just saved, since a write updates the key's first line in the file. The
// later lines stay in the file as they were.
void WriteBackWindowPositions(const TStrings& positions) {
  std::set<std::string> written;
  for (int32_t i = 0; i < positions.Count(); ++i) {
    if (!IsKeyLine(positions.Get(i)))
      continue;
    const std::string name = positions.Names(i);
    if (written.insert(AnsiUpperCase(TrimBlanks(name))).second)
      SettingWriteStr("Fensterpositionen", name, positions.ValueFromIndex(i));
  }
}

}  // namespace

void uConfigInitialize(std::unique_ptr<IConfigDesktop> desktop) {
  ConfigModule& module = Module();
  module = ConfigModule{};
  module.desktop = std::move(desktop);
  module.ini_file_name = ProgramIniName();
  module.start_dir = WithTrailingDelimiter(module.desktop->CurrentDirectory());
}

void uConfigFinalize() {
  ConfigModule& module = Module();
  CloseConfig();
  ReportUnsavedFilesOnce();
  module.window_positions.reset();
  module.grid_layouts.reset();
  if (!module.update_registered) {
    RegisterInstallFolder(ConfiguredProgramFileName(), module.desktop->WindowsFolder(), ShowConfigError);
    module.update_registered = true;
  }
  module.start_dir.clear();
  module.ini_file_name.clear();
}

void ShowConfigWarning(const std::string& message) {
  if (Module().desktop != nullptr)
    Module().desktop->ShowWarning(message);
}

std::string FindSettingIni() {
  const std::string in_start_dir = Module().start_dir + kSettingIniName;
  if (FileExists(in_start_dir))
    return in_start_dir;
  const std::string in_program_folder = ProgramFolder() + kSettingIniName;
  if (FileExists(in_program_folder))
    return in_program_folder;
  return {};
}

bool OpenConfig() {
  ConfigModule& module = Module();
  if (module.ini_file_name.empty())
    module.ini_file_name = ProgramIniName();
  CloseConfig();

  const std::string setting_path = FindSettingIni();
  if (setting_path.empty()) {
    if (!ApplicationDestroying())
      ShowConfigWarning("Die Setting.Ini konnte nicht gefunden werden.");
    return false;
  }
  module.setting_ini = OpenIniFile(setting_path, module.setting_text_as_read);
  if (!module.setting_ini)
    return false;

  std::string folder = SettingReadStr("INI-DATEI", "Global", ProgramFolder());
  if (folder == ".")
    folder = module.start_dir;
  folder = WithTrailingDelimiter(folder);

  if (!FileExists(folder + module.ini_file_name))
    module.ini_file_name = ProgramIniName();
  const std::string app_path = folder + module.ini_file_name;
  if (!FileExists(app_path)) {
    CloseConfig();
    if (!ApplicationDestroying())
      ShowConfigWarning("Die " + module.ini_file_name + " konnte nicht gefunden werden.");
    return false;
  }
  module.app_ini = OpenIniFile(app_path, module.app_text_as_read);
  if (!module.app_ini) {
    CloseConfig();
    return false;
  }
  // The switches are for the run; read at the end (a start that could not
  // read "Setting.Ini"), they would only write their defaults into a file
  // the start promised to leave as it was.
  if (!ApplicationDestroying())
    ConfigureLogWireOnce();
  return true;
}

bool OpenSettingIni() {
  CloseConfig();
  const std::string setting_path = FindSettingIni();
  if (setting_path.empty())
    return false;
  ConfigModule& module = Module();
  module.setting_ini = OpenIniFile(setting_path, module.setting_text_as_read);
  return module.setting_ini != nullptr;
}

bool CloseConfig() {
  ConfigModule& module = Module();
  const bool app_written = WriteBackAndFree(module.app_ini, module.app_text_as_read);
  const bool setting_written = WriteBackAndFree(module.setting_ini, module.setting_text_as_read);
  return app_written && setting_written;
}

std::string SettingReadStr(const std::string& section, const std::string& key, const std::string& fallback) {
  return IniReadStr(Module().setting_ini.get(), ErrorCallback(), section, key, fallback);
}

bool SettingReadBool(const std::string& section, const std::string& key, bool fallback) {
  return IniReadBool(Module().setting_ini.get(), ErrorCallback(), section, key, fallback);
}

void SettingWriteStr(const std::string& section, const std::string& key, const std::string& value) {
  IniWriteStr(Module().setting_ini.get(), ErrorCallback(), section, key, value);
}

void SettingEraseSection(const std::string& section) {
  IniEraseSection(Module().setting_ini.get(), ErrorCallback(), section);
}

void SettingWriteSectionLines(const std::string& section, const TStrings& lines) {
  IniWriteSectionLines(Module().setting_ini.get(), ErrorCallback(), section, lines);
}

std::string ConfigReadStr(const std::string& section, const std::string& key, const std::string& fallback) {
  return IniReadStr(Module().app_ini.get(), ErrorCallback(), section, key, fallback);
}

int32_t ConfigReadInt(const std::string& section, const std::string& key, int32_t fallback) {
  return IniReadInt(Module().app_ini.get(), ErrorCallback(), section, key, fallback);
}

void ConfigWriteStr(const std::string& section, const std::string& key, const std::string& value) {
  IniWriteStr(Module().app_ini.get(), ErrorCallback(), section, key, value);
}

void ConfigEraseSection(const std::string& section) {
  IniEraseSection(Module().app_ini.get(), ErrorCallback(), section);
}

void ConfigDeleteKey(const std::string& section, const std::string& key) {
  IniDeleteKey(Module().app_ini.get(), ErrorCallback(), section, key);
}

bool ConfigValueExists(const std::string& section, const std::string& key) {
  return IniValueExists(Module().app_ini.get(), ErrorCallback(), section, key);
}

void ConfigReadSectionValues(const std::string& section, TStrings& list) {
  IniReadSectionValues(Module().app_ini.get(), ErrorCallback(), section, list);
}

void ConfigWriteSectionList(const std::string& section, const TStrings& texts) {
  IniWriteSectionList(Module().app_ini.get(), ErrorCallback(), section, texts);
}

void ConfigResetEntry(const std::string& section, const std::string& key, const std::string& fallback) {
  ResetIniEntry(Module().app_ini.get(), ErrorCallback(), section, key, fallback);
}

void ExtractRawSection(const std::string& section, TStrings& target, const TMemIniFile& file) {
  file.ReadSectionLines(section, target);
}

// The open "Setting.Ini" is the file as the INI reader read it: taking the
// raw sections from it finds them exactly where every other read does.
void LoadLayouts() {
  ConfigModule& module = Module();
  if (!module.setting_ini)
    return;
  if (!module.window_positions)
    module.window_positions = std::make_unique<TStringList>();
  if (!module.grid_layouts)
    module.grid_layouts = std::make_unique<TStringList>();
  ExtractRawSection("Fensterpositionen", *module.window_positions, *module.setting_ini);
  ExtractRawSection("GridLayouts", *module.grid_layouts, *module.setting_ini);
}

// The grid layouts belong to other programs as much as to this one: the
// section goes back as every line of it was read at start-up, comments,
// empty values and repeated keys included.
void SaveLayouts() {
  ConfigModule& module = Module();
  if (module.setting_ini) {
    if (module.window_positions)
      WriteBackWindowPositions(*module.window_positions);
    if (module.grid_layouts)
      SettingWriteSectionLines("GridLayouts", *module.grid_layouts);
  }
  module.window_positions.reset();
  module.grid_layouts.reset();
}

bool LayoutsLoaded() { return Module().window_positions != nullptr; }

std::string StoredWindowPosition(const std::string& component_name) {
  const auto& positions = Module().window_positions;
  return positions ? positions->Values(component_name) : std::string();
}

void StoreWindowPosition(const std::string& component_name, int32_t left, int32_t top, int32_t width, int32_t height) {
  auto& positions = Module().window_positions;
  if (!positions)
    return;
  positions->SetValues(component_name, std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) +
                                           "," + std::to_string(height));
}

const std::string& ConfigStartDir() { return Module().start_dir; }
const std::string& ConfigIniFileName() { return Module().ini_file_name; }
TMemIniFile* ConfigSettingIni() { return Module().setting_ini.get(); }
TMemIniFile* ConfigAppIni() { return Module().app_ini.get(); }
