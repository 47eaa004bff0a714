/*
 * Builds the printer list from the print system and resolves names to its info objects. Refresh
 * lays down the two fixed entries and then the enumerated printers; GetDefaultPrinterName matches
 * the user profile's device against them and stores the name that GetPrinterInfo later falls back
 * on. One lock covers the entries and the default name, and the private lookup helpers expect
 * their caller to hold it.
 */
#include "printers/printer_list.h"

#include <mutex>

#include "platform/rtl/text.h"

namespace {

const std::string kDefaultEntry = "Default";
const std::string kScreenEntry = "Screen";

bool IsLocal(uint32_t attributes) {
  // Only a network connection as such is remote; a shared local printer
  // carries more attributes and stays local.
  return attributes != kprPrinterAttributeNetwork;
}

}  // namespace

TprPrinterList::TprPrinterList(TprPrintSystem* system)
    : system_(system != nullptr ? *system : prOperatingSystemPrintSystem()) {
  // The entries must exist first, since the default printer is looked up among them. Refresh
  // itself doesn't determine the default again, so the stored name can outlive its entry.
  Refresh();
  GetDefaultPrinterName();
}

TprPrinterList::~TprPrinterList() {
  std::lock_guard lock(lock_);
  entries_.clear();
}

void TprPrinterList::Refresh() {
  std::lock_guard lock(lock_);
  // Runs with lock_ held and before the entries go. During the constructor's own refresh no
  // callback is set yet.
  if (OnEntriesDiscarded)
    OnEntriesDiscarded();
  entries_.clear();
  entries_.push_back({kDefaultEntry, std::make_shared<TprPrinterInfo>(kDefaultEntry, true, std::nullopt, std::nullopt,
                                                                      std::nullopt, &system_)});
  entries_.push_back({kScreenEntry, std::make_shared<TprScreenPrinterInfo>(&system_)});

  TprEnumerationLevel level =
      system_.IsNtFamily() ? TprEnumerationLevel::kNamesAndAttributes : TprEnumerationLevel::kNamesAndPorts;
  for (const TprEnumeratedPrinter& printer : system_.EnumeratePrinters(level))
    AddEnumeratedPrinter(printer, level);
}

// On the NT family the printer's name doubles as its device and no port is recorded. Elsewhere
// ports "LPT1:,FILE:" give two entries of the same name, and a printer without ports gives none.
void TprPrinterList::AddEnumeratedPrinter(const TprEnumeratedPrinter& printer, TprEnumerationLevel level) {
  bool local = IsLocal(printer.attributes);
  if (level == TprEnumerationLevel::kNamesAndAttributes) {
    entries_.push_back({printer.name, std::make_shared<TprPrinterInfo>(printer.name, local, std::nullopt, printer.name,
                                                                       std::nullopt, &system_)});
    return;
  }
  // Older systems list a printer once with all its ports; each port is an
  // entry of its own.
  TStringList ports;
  SplitCommaList(printer.port_names, ports);
  for (int32_t i = 0; i < ports.Count(); ++i) {
    entries_.push_back({printer.name, std::make_shared<TprPrinterInfo>(printer.name, local, ports.Line(i), printer.name,
                                                                       std::nullopt, &system_)});
  }
}

int32_t TprPrinterList::Count() const {
  std::lock_guard lock(lock_);
  return static_cast<int32_t>(entries_.size());
}

std::vector<std::string> TprPrinterList::Names() const {
  std::lock_guard lock(lock_);
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Entry& entry : entries_)
    names.push_back(entry.name);
  return names;
}

void TprPrinterList::GetNames(TStrings& lines) const {
  std::lock_guard lock(lock_);
  lines.Clear();
  // The lines get plain pointers without a share in ownership, so they must be filled again after
  // Refresh or FreePrinterInfos.
  for (const Entry& entry : entries_)
    lines.AddObject(entry.name, entry.info.get());
}

// Null for an index out of range, and also for a listed entry after FreePrinterInfos.
std::shared_ptr<TprPrinterInfo> TprPrinterList::Info(int32_t index) const {
  std::lock_guard lock(lock_);
  if (index < 0 || index >= static_cast<int32_t>(entries_.size()))
    return nullptr;
  return entries_[static_cast<size_t>(index)].info;
}

// The first match wins, so a printer listed once per port is found at its first port.
int32_t TprPrinterList::IndexOfName(std::string_view name) const {
  if (name.empty())
    return -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (AnsiSameText(entries_[i].name, name))
      return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TprPrinterList::IndexOfDeviceOnPort(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == kDefaultEntry || !entries_[i].info)
      continue;
    if (entries_[i].info->GetDeviceOnPort() == name)
      return static_cast<int32_t>(i);
  }
  return -1;
}

std::shared_ptr<TprPrinterInfo> TprPrinterList::GetPrinterInfo(std::string_view name) const {
  std::lock_guard lock(lock_);
  // Only the exact name "Default" stands for the default printer; another
  // letter case finds the entry of that name itself, which has no device.
  int32_t index = name == kDefaultEntry ? IndexOfName(default_printer_name_) : IndexOfName(name);
  // "Laser on LPT1:" is cut to the device "Laser", whose entry name is then looked up. A name like
  // "Front Desk" contains "on" but not " on", so the device is empty and nothing is found here.
  if (index < 0 && name.find("on") != std::string_view::npos) {
    size_t on = name.find(" on");
    std::string_view device = on == std::string_view::npos ? std::string_view() : name.substr(0, on);
    index = IndexOfName(NameForDeviceLocked(device));
  }
  // Only the enumeration used outside the NT family fills in ports, so only there can a "device an
  // port" text match a printer.
  if (index < 0 && !system_.IsNtFamily())
    index = IndexOfDeviceOnPort(name);
  if (index < 0)
    index = IndexOfName(default_printer_name_);
  // The default printer may have gone since it was determined.
  if (index < 0)
    index = IndexOfName(kScreenEntry);
  if (index < 0)
    return nullptr;
  return entries_[static_cast<size_t>(index)].info;
}

std::string TprPrinterList::GetDefaultPrinterName() {
  std::lock_guard lock(lock_);
  TStringList elements;
  // The device is the first element of the profile text: "Laser,winspool,LPT1:" gives "Laser".
  SplitCommaList(system_.DefaultDeviceProfile(), elements);
  std::string device = elements.Count() > 0 ? elements.Line(0) : std::string();
  if (device.empty())
    device = kScreenEntry;
  std::string name = NameForDeviceLocked(device);
  if (name.empty())
    name = NameForDeviceLocked(kScreenEntry);
  // Reached when even the screen entry has no match, as after FreePrinterInfos, when no entry has
  // a device left.
  if (name.empty())
    name = kScreenEntry;
  default_printer_name_ = name;
  return name;
}

std::string TprPrinterList::DefaultPrinterName() const {
  std::lock_guard lock(lock_);
  return default_printer_name_;
}

std::string TprPrinterList::PrinterNameForDevice(std::string_view device) const {
  std::lock_guard lock(lock_);
  return NameForDeviceLocked(device);
}

std::string TprPrinterList::NameForDeviceLocked(std::string_view device) const {
  // An empty device would match the device-less "Default" entry, which
  // stands for no printer of its own.
  if (device.empty())
    return {};
  std::string previous_device;
  for (const Entry& entry : entries_) {
    std::optional<std::string> own = entry.info ? entry.info->Device() : std::nullopt;
    std::string entry_device = own ? *own : previous_device;
    if (AnsiSameText(entry_device, device))
      return entry.name;
    previous_device = entry_device;
  }
  return {};
}

// Drops only the list's share: an info object that others still hold lives on.
void TprPrinterList::FreePrinterInfos() {
  std::lock_guard lock(lock_);
  for (Entry& entry : entries_)
    entry.info.reset();
}

// "LPT1:, FILE:" gives "LPT1:" and "FILE:". "a,,b" keeps an empty middle element, while "a," gives
// only "a" because the loop ends at the end of the text. Trailing blanks stay.
void TprPrinterList::SplitCommaList(std::string_view text, TStrings& list) {
  list.Clear();
  // Everything after a terminating zero is not part of the text (profile
  // values come from fixed buffers).
  text = text.substr(0, text.find('\0'));
  size_t start = 0;
  while (start < text.size()) {
    size_t comma = text.find(',', start);
    size_t end = comma == std::string_view::npos ? text.size() : comma;
    std::string_view element = text.substr(start, end - start);
    // An element of blanks only finds no other character; the minimum then removes its whole
    // length and leaves it empty.
    element.remove_prefix(std::min(element.find_first_not_of(' '), element.size()));
    list.Add(std::string(element));
    if (comma == std::string_view::npos)
      break;
    start = comma + 1;
  }
}
