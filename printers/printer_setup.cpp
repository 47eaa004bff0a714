/*
 * Keeps a set of print settings consistent with one another and with the capability lists of the
 * chosen printer. Lengths live in page_ as whole thousandths of a millimetre and pass through
 * Converter on the way in and out, so the unit in use affects only what callers see. A length
 * setter changes a copy of the page, offers it to Accepts, and only then stores it and reports the
 * change. A paper's name, size and number are tied together by one index into parallel lists.
 * Methods call one another, and run the callbacks, with lock_ held, so that lock has to be
 * re-entrant.
 */
#include "printers/printer_setup.h"

#include <cmath>
#include <mutex>
#include <utility>

#include "platform/rtl/filer.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "printers/paper_tables.h"
#include "printers/printer.h"
#include "printers/printer_module.h"
#include "printers/report_helpers.h"

namespace {

// Stands for a size that matches no listed paper. SetUnits and SetPaperName also test for it,
// because there is no listed size to look up under this name.
const std::string kCustomPaper = "Custom";
// Taken as a bin or printer name on input, and replaced by prDefaultName before anything is
// stored.
const std::string kCurrentName = "Current";

// A length a setter can take: not negative, and a number.
bool IsUsableLength(float value) { return value >= 0; }

// Reading the capability lists of a printer happens under its lock.
class TCapabilitiesReader {
 public:
  // The reader holds the printer's lock from construction to destruction, so references into the
  // lists may be used only while it lives. Without a printer it takes no lock and tests false.
  // GetPaperNumber calls FindPaperNameForSize with its own reader still open, which takes the same
  // lock twice on one thread.
  explicit TCapabilitiesReader(const std::shared_ptr<TprPrinterInfo>& info) : info_(info) {
    if (!info_)
      return;
    info_->Lock().Acquire();
    // A driver that fails leaves no lock behind: the destructor does not
    // run for a reader that was never made.
    TScopeFail release([this] { info_->Lock().Release(); });
    capabilities_ = &info_->GetCapabilities();
  }
  ~TCapabilitiesReader() {
    if (info_)
      info_->Lock().Release();
  }
  TCapabilitiesReader(const TCapabilitiesReader&) = delete;
  TCapabilitiesReader& operator=(const TCapabilitiesReader&) = delete;

  // Null when there is no printer. Callers test the reader first, or use an index of -1 to stop
  // before they get here.
  const TprPrinterCapabilities* operator->() const { return capabilities_; }
  explicit operator bool() const { return capabilities_ != nullptr; }

 private:
  std::shared_ptr<TprPrinterInfo> info_;
  const TprPrinterCapabilities* capabilities_ = nullptr;
};

}  // namespace

// Units, DelegateCopies and the page's stored lengths are not registered here; DefineProperties
// stores the lengths. The trailing values given for Collation, Copies, Duplex and Orientation
// equal the initial values of their fields, so the two places have to change together.
void TprPrinterSetup::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TprPrinterSetup>();
  p.String("BinName", &TprPrinterSetup::BinName, &TprPrinterSetup::SetBinName);
  p.Boolean("Collation", &TprPrinterSetup::Collation, &TprPrinterSetup::SetCollation, true);
  p.Integer("Copies", &TprPrinterSetup::Copies, &TprPrinterSetup::SetCopies, 1);
  p.String("DocumentName", &TprPrinterSetup::DocumentName, &TprPrinterSetup::SetDocumentName);
  // The names stand in the order of the enumeration's values: dpNone is 0, dpHorizontal 1,
  // dpVertical 2.
  p.Enumeration("Duplex", &TprPrinterSetup::Duplex, &TprPrinterSetup::SetDuplex,
                {"dpNone", "dpHorizontal", "dpVertical"}, std::optional<TprDuplexType>(dpNone));
  p.Float("MarginBottom", &TprPrinterSetup::MarginBottom, &TprPrinterSetup::SetMarginBottom);
  p.Float("MarginLeft", &TprPrinterSetup::MarginLeft, &TprPrinterSetup::SetMarginLeft);
  p.Float("MarginRight", &TprPrinterSetup::MarginRight, &TprPrinterSetup::SetMarginRight);
  p.Float("MarginTop", &TprPrinterSetup::MarginTop, &TprPrinterSetup::SetMarginTop);
  p.Enumeration("Orientation", &TprPrinterSetup::Orientation, &TprPrinterSetup::SetOrientation,
                {"poPortrait", "poLandscape"}, std::optional<TPrinterOrientation>(poPortrait));
  p.Float("PaperHeight", &TprPrinterSetup::PaperHeight, &TprPrinterSetup::SetPaperHeight);
  p.String("PaperName", &TprPrinterSetup::PaperName, &TprPrinterSetup::SetPaperName);
  p.Float("PaperWidth", &TprPrinterSetup::PaperWidth, &TprPrinterSetup::SetPaperWidth);
  p.String("PrinterName", &TprPrinterSetup::PrinterName, &TprPrinterSetup::SetPrinterName);
}

// The page is filled in directly, without validation or callbacks. The numbers are thousandths of
// a millimetre: 210000 is 210 mm, and the margins of 6350 are 6.35 mm, a quarter of an inch.
TprPrinterSetup::TprPrinterSetup(TComponent* owner) : owner_(owner) {
  // Where numbers are written with a decimal point, pages are Letter;
  // elsewhere A4.
  if (UserLocale().Settings().DecimalSeparator == '.') {
    page_.SetmmWidth(215900);
    page_.SetmmHeight(279401);
  } else {
    page_.SetmmWidth(210000);
    page_.SetmmHeight(297000);
  }
  page_.SetmmMarginLeft(6350);
  page_.SetmmMarginRight(6350);
  page_.SetmmMarginTop(6350);
  page_.SetmmMarginBottom(6350);
  // printer_name_ still holds its initial "Default" here. The result may be null, and the methods
  // that use info_ allow for that.
  info_ = prGetPrinterList().GetPrinterInfo(printer_name_);
}

TprPrinterSetup::~TprPrinterSetup() = default;

// Notifications

bool TprPrinterSetup::OwnerReading() const { return owner_ != nullptr && owner_->ComponentState().Contains(csReading); }

// Reads notify_ without locking, so callers hold lock_ already. It decides more than the
// callbacks: SetUnits, SetPaperName and SetPrinterName also skip their follow-up work on the paper
// when it answers false.
bool TprPrinterSetup::MayNotify() const {
  if (!notify_)
    return false;
  return owner_ == nullptr ||
         !(owner_->ComponentState().Contains(csLoading) || owner_->ComponentState().Contains(csReading));
}

// Runs with lock_ held by the caller. The callback may call back into the setup from the same
// thread, while other threads wait until it returns.
void TprPrinterSetup::PageChanged() {
  if (MayNotify() && OnPageChanged)
    OnPageChanged(*this);
}

void TprPrinterSetup::PrinterSettingsChanged() {
  if (MayNotify() && OnPrinterSettingsChanged)
    OnPrinterSettingsChanged(*this);
}

bool TprPrinterSetup::NotifyEnabled() const {
  std::lock_guard lock(lock_);
  return notify_;
}

void TprPrinterSetup::SetNotifyEnabled(bool enabled) {
  std::lock_guard lock(lock_);
  notify_ = enabled;
}

// Without a callback every page is accepted. The setters pass a changed copy, so a refusal leaves
// page_ as it was.
bool TprPrinterSetup::Accepts(const TprPageDef& page) { return !OnValidatePage || OnValidatePage(*this, page); }

// Units

TprUnitConverter TprPrinterSetup::Converter() const {
  IprPixelDevice* printer = nullptr;
  // Only printer pixels need the printer; asking for it would otherwise
  // create the process-wide printer for nothing.
  if (units_ == prutPrinterPixels) {
    if (OnGetPrinter)
      printer = OnGetPrinter();
    else
      printer = prGetPrinter().get();
  }
  return TprUnitConverter::ForScreen(printer);
}

// The axis matters for pixel units, where the two directions may differ in resolution. In inches,
// 6350 becomes 0.25.
float TprPrinterSetup::ToUnit(int32_t microns, TprAxis axis) const {
  return static_cast<float>(Converter().FromMicrons(microns, units_, axis));
}

int32_t TprPrinterSetup::ToMicrons(float value, TprAxis axis) const {
  return Converter().ToMicrons(units_, axis, value);
}

TprUnitType TprPrinterSetup::Units() const {
  std::lock_guard lock(lock_);
  return units_;
}

// The unit is stored before the lookup below, because GetPaperSizeForName answers in units_ and
// ToMicrons reads the same field. While notifications are held back only the unit changes.
void TprPrinterSetup::SetUnits(TprUnitType units) {
  std::lock_guard lock(lock_);
  if (units == units_)
    return;
  units_ = units;
  if (!MayNotify())
    return;
  // A named paper gets its listed size again. If the printer does not list the name, the lookup
  // returns the current size, which is then written back.
  if (paper_name_ != kCustomPaper) {
    float width = 0;
    float height = 0;
    GetPaperSizeForName(paper_name_, width, height);
    page_.SetmmWidth(ToMicrons(width, TprAxis::kX));
    page_.SetmmHeight(ToMicrons(height, TprAxis::kY));
  }
  PageChanged();
}

// Page values

float TprPrinterSetup::PaperWidth() const {
  std::lock_guard lock(lock_);
  return ToUnit(page_.mmWidth(), TprAxis::kX);
}

float TprPrinterSetup::PaperHeight() const {
  std::lock_guard lock(lock_);
  return ToUnit(page_.mmHeight(), TprAxis::kY);
}

void TprPrinterSetup::SetPaperWidth(float value) { SetPaperSide(TprAxis::kX, value); }

void TprPrinterSetup::SetPaperHeight(float value) { SetPaperSide(TprAxis::kY, value); }

// Shared by both sides of the paper. Unlike SetMargin it does not compare with the old value, so
// setting the same size again still asks Accepts and reports a change.
void TprPrinterSetup::SetPaperSide(TprAxis axis, float value) {
  std::lock_guard lock(lock_);
  if (!IsUsableLength(value))
    return;
  bool width = axis == TprAxis::kX;
  // A size read with the owner does not reach page_; the lengths read by DefineProperties are
  // written there directly.
  if (OwnerReading()) {
    (width ? read_width_ : read_height_) = value;
    return;
  }
  TprPageDef page = page_;
  if (width)
    page.SetmmWidth(ToMicrons(value, axis));
  else
    page.SetmmHeight(ToMicrons(value, axis));
  if (!Accepts(page))
    return;
  page_ = page;
  // The name follows the size: it becomes the first listed paper that fits, or "Custom". This
  // needs the new page_ in place, since both sides are taken from it.
  paper_name_ = FindPaperNameForSize(page_.mmHeight(), page_.mmWidth());
  PageChanged();
}

// The accessor pair selects the margin, so all four share the same checks. The axis has to suit
// the margin: kX for left and right, kY for top and bottom.
void TprPrinterSetup::SetMargin(int32_t (TprPageDef::*get)() const, void (TprPageDef::*set)(int32_t), TprAxis axis,
                                float value) {
  std::lock_guard lock(lock_);
  if (!IsUsableLength(value))
    return;
  TprPageDef page = page_;
  (page.*set)(ToMicrons(value, axis));
  // The comparison is made after conversion to whole thousandths, so differences too small to
  // store are no change. On a new setup in inches, a left margin of 0.25 converts to 6350, equals
  // the stored value and triggers neither validation nor a callback.
  if ((page.*get)() == (page_.*get)() || !Accepts(page))
    return;
  page_ = page;
  PageChanged();
}

float TprPrinterSetup::MarginBottom() const {
  std::lock_guard lock(lock_);
  return ToUnit(page_.mmMarginBottom(), TprAxis::kY);
}
float TprPrinterSetup::MarginLeft() const {
  std::lock_guard lock(lock_);
  return ToUnit(page_.mmMarginLeft(), TprAxis::kX);
}
float TprPrinterSetup::MarginRight() const {
  std::lock_guard lock(lock_);
  return ToUnit(page_.mmMarginRight(), TprAxis::kX);
}
float TprPrinterSetup::MarginTop() const {
  std::lock_guard lock(lock_);
  return ToUnit(page_.mmMarginTop(), TprAxis::kY);
}
void TprPrinterSetup::SetMarginBottom(float value) {
  SetMargin(&TprPageDef::mmMarginBottom, &TprPageDef::SetmmMarginBottom, TprAxis::kY, value);
}
void TprPrinterSetup::SetMarginLeft(float value) {
  SetMargin(&TprPageDef::mmMarginLeft, &TprPageDef::SetmmMarginLeft, TprAxis::kX, value);
}
void TprPrinterSetup::SetMarginRight(float value) {
  SetMargin(&TprPageDef::mmMarginRight, &TprPageDef::SetmmMarginRight, TprAxis::kX, value);
}
void TprPrinterSetup::SetMarginTop(float value) {
  SetMargin(&TprPageDef::mmMarginTop, &TprPageDef::SetmmMarginTop, TprAxis::kY, value);
}

float TprPrinterSetup::PrintableHeight() const {
  std::lock_guard lock(lock_);
  return ToUnit(page_.PrintableHeight(), TprAxis::kY);
}

float TprPrinterSetup::PrintableWidth() const {
  std::lock_guard lock(lock_);
  return ToUnit(page_.PrintableWidth(), TprAxis::kX);
}

TprPageDef TprPrinterSetup::PageDef() const {
  std::lock_guard lock(lock_);
  return page_;
}

TPrinterOrientation TprPrinterSetup::Orientation() const {
  std::lock_guard lock(lock_);
  return orientation_;
}

// The page is turned only when the orientation really differs; turning it on a repeated call would
// leave page and orientation disagreeing. Both fields are stored together after the page is
// accepted.
void TprPrinterSetup::SetOrientation(TPrinterOrientation orientation) {
  std::lock_guard lock(lock_);
  if (orientation == orientation_)
    return;
  TprPageDef page = page_;
  page.Turn();
  if (!Accepts(page))
    return;
  orientation_ = orientation;
  page_ = page;
  PageChanged();
}

// Papers

TprPrinterCapabilities* TprPrinterSetup::Capabilities() const { return info_ ? &info_->GetCapabilities() : nullptr; }

// Called with lock_ held; it is const because it only settles the mutable name and number. Zero
// means nothing is waiting. The number is looked up as text, and its index picks the name from the
// parallel list.
void TprPrinterSetup::ResolvePendingPaperNumber() const {
  if (pending_paper_number_ == 0)
    return;
  TCapabilitiesReader capabilities(info_);
  if (capabilities) {
    int32_t index = capabilities->PaperNumbers().IndexOf(std::to_string(pending_paper_number_));
    if (index >= 0 && index < capabilities->PaperNames().Count())
      paper_name_ = capabilities->PaperNames().Line(index);
  }
  // Cleared whether or not the number was found, so the lookup is tried once and an unlisted
  // number leaves the name as it was.
  pending_paper_number_ = 0;
}

std::string TprPrinterSetup::PaperName() const {
  std::lock_guard lock(lock_);
  ResolvePendingPaperNumber();
  return paper_name_;
}

void TprPrinterSetup::SetPaperName(const std::string& name) {
  std::lock_guard lock(lock_);
  // While loading or muted only the name is kept, and the page stays as it is. "Custom" has no
  // listed size, so it also changes nothing but the name.
  if (!MayNotify() || name == kCustomPaper) {
    paper_name_ = name;
    return;
  }
  // A number still waiting is settled before the new name is stored; otherwise the next call to
  // PaperName could replace that name with the older paper.
  ResolvePendingPaperNumber();
  // Envelopes are fed sideways.
  if (name.find("Envelope") != std::string::npos)
    orientation_ = poLandscape;
  float width = 0;
  float height = 0;
  // The size comes back already turned for orientation_, so the orientation has to be settled
  // before this call.
  GetPaperSizeForName(name, width, height);
  TprPageDef page = page_;
  page.SetmmWidth(ToMicrons(width, TprAxis::kX));
  page.SetmmHeight(ToMicrons(height, TprAxis::kY));
  if (!Accepts(page))
    return;
  paper_name_ = name;
  page_ = page;
  PageChanged();
}

// Both results are in units_. For a paper listed as 2100 by 2970 tenths, a portrait setup in
// millimetres gets 210 by 297 and a landscape one 297 by 210.
void TprPrinterSetup::GetPaperSizeForName(const std::string& name, float& width, float& height) const {
  std::lock_guard lock(lock_);
  TCapabilitiesReader capabilities(info_);
  int32_t index = capabilities ? capabilities->IndexOfPaper(name) : -1;
  // With no printer the index is -1, so the first test ends the condition before the null reader
  // is used. The current size is returned without swapping, since page_ is already turned.
  if (index < 0 || index >= capabilities->PaperWidths().Count() || index >= capabilities->PaperHeights().Count()) {
    width = ToUnit(page_.mmWidth(), TprAxis::kX);
    height = ToUnit(page_.mmHeight(), TprAxis::kY);
    return;
  }
  TprUnitConverter converter = Converter();
  width =
      static_cast<float>(converter.FromTenthsMM(prNumberAt(capabilities->PaperWidths(), index), units_, TprAxis::kX));
  height =
      static_cast<float>(converter.FromTenthsMM(prNumberAt(capabilities->PaperHeights(), index), units_, TprAxis::kY));
  // The lists hold papers unturned, so landscape exchanges the two sides.
  if (orientation_ == poLandscape)
    std::swap(width, height);
}

// Takes the height first, unlike GetPaperSizeForName. If several papers are close enough, their
// order in the printer's list decides.
std::string TprPrinterSetup::FindPaperNameForSize(int32_t height, int32_t width) const {
  std::lock_guard lock(lock_);
  TCapabilitiesReader capabilities(info_);
  if (!capabilities)
    return kCustomPaper;
  TprUnitConverter converter = Converter();
  int32_t height_tenths = converter.ToTenthsMM(prutMMThousandths, TprAxis::kY, height);
  int32_t width_tenths = converter.ToTenthsMM(prutMMThousandths, TprAxis::kX, width);
  // Turns the page back to compare it with the unturned lists: a landscape page 297000 wide and
  // 210000 high becomes height 2970 and width 2100.
  if (orientation_ == poLandscape)
    std::swap(height_tenths, width_tenths);
  const TStringList& names = capabilities->PaperNames();
  const TStringList& widths = capabilities->PaperWidths();
  const TStringList& heights = capabilities->PaperHeights();
  // Ends with the shortest of the three lists, so a driver that reports lists of unequal length
  // causes no read past an end.
  for (int32_t i = 0; i < names.Count() && i < widths.Count() && i < heights.Count(); ++i) {
    // Ten tenths are one millimetre, and both sides must fit: a height of 2970 matches listed
    // values from 2960 to 2980.
    if (std::abs(prNumberAt(heights, i) - height_tenths) <= 10 && std::abs(prNumberAt(widths, i) - width_tenths) <= 10)
      return names.Line(i);
  }
  return kCustomPaper;
}

int32_t TprPrinterSetup::GetPaperNumber() const {
  std::lock_guard lock(lock_);
  ResolvePendingPaperNumber();
  TCapabilitiesReader capabilities(info_);
  if (!capabilities)
    return kprCustomPaper;
  // The first paper of the list is a paper like any other.
  int32_t index = capabilities->IndexOfPaper(paper_name_);
  // A name this printer does not know, such as "Custom", gets a second chance through the size. If
  // no size fits either, the search for "Custom" normally fails again and the custom id is
  // returned.
  if (index < 0)
    index = capabilities->IndexOfPaper(FindPaperNameForSize(page_.mmHeight(), page_.mmWidth()));
  if (index < 0 || index >= capabilities->PaperNumbers().Count())
    return kprCustomPaper;
  // An entry that is not a number also gives the custom id.
  return StrToIntDef(capabilities->PaperNumbers().Line(index), kprCustomPaper);
}

void TprPrinterSetup::GetPaperNames(TStrings& names) const {
  std::lock_guard lock(lock_);
  names.Clear();
  TCapabilitiesReader capabilities(info_);
  if (capabilities)
    names.AddStrings(capabilities->PaperNames());
}

// Bins

std::string TprPrinterSetup::BinName() const {
  std::lock_guard lock(lock_);
  return bin_name_;
}

void TprPrinterSetup::SetBinName(const std::string& name) {
  std::lock_guard lock(lock_);
  ChangeSetting(bin_name_, name == kCurrentName ? prDefaultName : name);
}

// The result is -1 for the default bin, and also when there is no printer, the name is not listed,
// or the listed number cannot be read.
int32_t TprPrinterSetup::GetBinNumber() const {
  std::lock_guard lock(lock_);
  if (SameText(bin_name_, prDefaultName))
    return -1;
  TCapabilitiesReader capabilities(info_);
  if (!capabilities)
    return -1;
  int32_t index = capabilities->BinNames().IndexOf(bin_name_);
  if (index < 0 || index >= capabilities->BinNumbers().Count())
    return -1;
  return StrToIntDef(capabilities->BinNumbers().Line(index), -1);
}

void TprPrinterSetup::GetBinNames(TStrings& names) const {
  std::lock_guard lock(lock_);
  names.Clear();
  TCapabilitiesReader capabilities(info_);
  if (capabilities)
    names.AddStrings(capabilities->BinNames());
}

// Printer

std::string TprPrinterSetup::PrinterName() const {
  std::lock_guard lock(lock_);
  return printer_name_;
}

// Moves the setup to another printer and carries the paper over by number, because drivers may
// give the same paper different names. A name the printer list cannot resolve leaves everything as
// it was.
void TprPrinterSetup::SetPrinterName(const std::string& name) {
  std::lock_guard lock(lock_);
  const std::string& asked = name == kCurrentName ? prDefaultName : name;
  // Has to run before info_ is replaced, since the number is looked up in the old printer's lists.
  int32_t paper_number = GetPaperNumber();
  std::shared_ptr<TprPrinterInfo> info = prGetPrinterList().GetPrinterInfo(asked);
  if (!info)
    return;
  info_ = info;
  // The default printer is kept under prDefaultName rather than its actual name, so a later
  // lookup, as in Assign, asks for the default again.
  printer_name_ = SameText(asked, prDefaultName) ? prDefaultName : info->Name();
  if (!MayNotify())
    return;
  std::string paper;
  // If the old printer gave number 9, the paper takes whatever name the new printer lists beside
  // 9. Custom papers have no number to carry over.
  if (paper_number != 0 && paper_number != kprCustomPaper) {
    TCapabilitiesReader capabilities(info_);
    int32_t index = capabilities ? capabilities->PaperNumbers().IndexOf(std::to_string(paper_number)) : -1;
    if (index >= 0 && index < capabilities->PaperNames().Count())
      paper = capabilities->PaperNames().Line(index);
  }
  // Falls back to the size, which may end in "Custom". The page itself is not changed here, so
  // only the printer callback runs.
  if (paper.empty())
    paper = FindPaperNameForSize(page_.mmHeight(), page_.mmWidth());
  paper_name_ = paper;
  PrinterSettingsChanged();
}

std::shared_ptr<TprPrinterInfo> TprPrinterSetup::PrinterInfo() const {
  std::lock_guard lock(lock_);
  return info_;
}

std::string TprPrinterSetup::PrinterDescription() const {
  std::lock_guard lock(lock_);
  return info_ ? info_->GetDeviceOnPort() : std::string();
}

// Reads only the process-wide printer list, not the setup's fields, so lock_ is not taken.
void TprPrinterSetup::GetPrinterNames(TStrings& names) const {
  names.Clear();
  for (const std::string& name : prGetPrinterList().Names())
    names.Add(name);
}

// The reference is to a list inside the setup, which the next call clears and refills; a caller
// that needs the names for longer should copy them. The two methods below work the same way.
const TStringList& TprPrinterSetup::PaperNamesList() const {
  GetPaperNames(paper_names_list_);
  return paper_names_list_;
}

const TStringList& TprPrinterSetup::BinNamesList() const {
  GetBinNames(bin_names_list_);
  return bin_names_list_;
}

const TStringList& TprPrinterSetup::PrinterNamesList() const {
  GetPrinterNames(printer_names_list_);
  return printer_names_list_;
}

// Other settings

template <class Value>
void TprPrinterSetup::ChangeSetting(Value& field, const Value& value) {
  // Callers hold lock_. An equal value ends here, so repeating a setting does not report a change.
  if (field == value)
    return;
  field = value;
  PrinterSettingsChanged();
}

bool TprPrinterSetup::Collation() const {
  std::lock_guard lock(lock_);
  return collation_;
}

void TprPrinterSetup::SetCollation(bool collation) {
  std::lock_guard lock(lock_);
  ChangeSetting(collation_, collation);
}

int32_t TprPrinterSetup::Copies() const {
  std::lock_guard lock(lock_);
  return copies_;
}

void TprPrinterSetup::SetCopies(int32_t copies) {
  std::lock_guard lock(lock_);
  ChangeSetting(copies_, copies);
}

std::string TprPrinterSetup::DocumentName() const {
  std::lock_guard lock(lock_);
  return document_name_;
}

void TprPrinterSetup::SetDocumentName(const std::string& name) {
  std::lock_guard lock(lock_);
  ChangeSetting(document_name_, name);
}

TprDuplexType TprPrinterSetup::Duplex() const {
  std::lock_guard lock(lock_);
  return duplex_;
}

void TprPrinterSetup::SetDuplex(TprDuplexType duplex) {
  std::lock_guard lock(lock_);
  ChangeSetting(duplex_, duplex);
}

bool TprPrinterSetup::DelegateCopies() const {
  std::lock_guard lock(lock_);
  return delegate_copies_;
}

// Stored without a callback, unlike the settings that go through ChangeSetting.
void TprPrinterSetup::SetDelegateCopies(bool delegate) {
  std::lock_guard lock(lock_);
  delegate_copies_ = delegate;
}

// Storing and copying

void TprPrinterSetup::DefineProperties(TFiler& filer) {
  TPersistent::DefineProperties(filer);
  const auto* ancestor = dynamic_cast<const TprPrinterSetup*>(filer.Ancestor());
  struct StoredLength {
    const char* name;
    int32_t (TprPageDef::*get)() const;
    void (TprPageDef::*set)(int32_t);
  };
  // These go straight between the stream and page_, without unit conversion, validation or
  // callbacks, so the result does not depend on units_.
  const StoredLength lengths[] = {
      {"mmMarginBottom", &TprPageDef::mmMarginBottom, &TprPageDef::SetmmMarginBottom},
      {"mmMarginLeft", &TprPageDef::mmMarginLeft, &TprPageDef::SetmmMarginLeft},
      {"mmMarginRight", &TprPageDef::mmMarginRight, &TprPageDef::SetmmMarginRight},
      {"mmMarginTop", &TprPageDef::mmMarginTop, &TprPageDef::SetmmMarginTop},
      {"mmPaperHeight", &TprPageDef::mmHeight, &TprPageDef::SetmmHeight},
      {"mmPaperWidth", &TprPageDef::mmWidth, &TprPageDef::SetmmWidth},
  };
  for (const StoredLength& length : lengths) {
    // Without an ancestor setup each length counts as different; with one, only lengths that
    // deviate from it do.
    bool differs = ancestor == nullptr || (ancestor->page_.*length.get)() != (page_.*length.get)();
    filer.DefineProperty(
        length.name, [this, set = length.set](TReader& reader) { (page_.*set)(prReadIntegerOrFloat(reader)); },
        [this, get = length.get](TWriter& writer) { writer.WriteInteger((page_.*get)()); }, differs);
  }
  bool paper_differs = ancestor == nullptr || ancestor->GetPaperNumber() != GetPaperNumber();
  // Reading only notes the number; ResolvePendingPaperNumber turns it into a name later. Writing
  // asks GetPaperNumber, which settles a waiting number first.
  filer.DefineProperty(
      "PaperSize", [this](TReader& reader) { pending_paper_number_ = prReadIntegerOrFloat(reader); },
      [this](TWriter& writer) { writer.WriteInteger(GetPaperNumber()); }, paper_differs);
}

// Copies fields directly instead of using the setters, so no half-copied state is reported. The
// owner, the callbacks and the notification switch stay the target's own. A null source or one of
// another type goes to the base class.
void TprPrinterSetup::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TprPrinterSetup*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this)
    return;
  std::lock_guard lock(lock_);
  std::lock_guard other_lock(other->lock_);
  // Settles the source's waiting number first, so that the name copied below is the one its
  // PaperName would return.
  other->ResolvePendingPaperNumber();
  bin_name_ = other->bin_name_;
  collation_ = other->collation_;
  copies_ = other->copies_;
  document_name_ = other->document_name_;
  duplex_ = other->duplex_;
  orientation_ = other->orientation_;
  paper_name_ = other->paper_name_;
  printer_name_ = other->printer_name_;
  units_ = other->units_;
  delegate_copies_ = other->delegate_copies_;
  page_ = other->page_;
  info_ = prGetPrinterList().GetPrinterInfo(printer_name_);
  // Both callbacks run once, after all fields agree, even if the copied values were equal to the
  // old ones.
  PrinterSettingsChanged();
  PageChanged();
}
