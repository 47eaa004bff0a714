/*
 * Keeps one printer's list entry, handle, device mode and context, making each when first asked
 * for and keeping it until the printer changes or resources are freed. GetDC is the centre: it
 * looks the printer up again, loads the device mode, makes the context, binds the canvas and reads
 * the metrics the other queries use. TprPrinter feeds setup changes into this through ApplySetup,
 * which ends in a new device mode. Methods call one another while holding the lock, so the lock
 * must be re-entrant.
 */
#include "printers/printer.h"

#include <mutex>
#include <utility>

#include "platform/rtl/text.h"
#include "printers/printer_module.h"
#include "printers/report_helpers.h"

namespace {

const std::string kScreenName = "Screen";

// The setup's notifications stay off for a scope, whatever way it is left.
class TNotificationsOff {
 public:
  // The destructor turns notifications on whatever their state was before, so these scopes must
  // not be nested on one setup.
  explicit TNotificationsOff(TprPrinterSetup& setup) : setup_(setup) { setup_.SetNotifyEnabled(false); }
  ~TNotificationsOff() { setup_.SetNotifyEnabled(true); }
  TNotificationsOff(const TNotificationsOff&) = delete;
  TNotificationsOff& operator=(const TNotificationsOff&) = delete;

 private:
  TprPrinterSetup& setup_;
};

}  // namespace

TprCustomPrinter::TprCustomPrinter() = default;

// Letting the context go first unbinds the canvas, which is still alive here because members are
// destroyed after this body.
TprCustomPrinter::~TprCustomPrinter() {
  std::lock_guard lock(lock_);
  ReleaseContext();
  ReleaseDevMode();
  ReleaseHandle();
}

void TprCustomPrinter::SetPrinterName(const std::string& name) {
  std::lock_guard lock(lock_);
  if (printing_)
    return;
  TprPrinterList& list = prGetPrinterList();
  // The system's default printer may have changed since the list was made.
  if (SameText(name, prDefaultName))
    list.GetDefaultPrinterName();
  std::shared_ptr<TprPrinterInfo> info = list.GetPrinterInfo(name);
  if (!info || !info->Valid())
    info = list.GetPrinterInfo(kScreenName);
  // Choosing the same list entry again keeps the context, the handle and a device mode set by
  // SetDevMode.
  if (!info || info == info_)
    return;
  if (info_) {
    ReleaseContext();
    ReleaseDevMode();
    ReleaseHandle();
  }
  // The name is taken from the entry found, so after a fallback PrinterName() gives the screen's
  // name and not the one asked for.
  printer_name_ = info->Name();
  info_ = info;
}

std::shared_ptr<TprPrinterInfo> TprCustomPrinter::GetPrinterInfo() {
  std::lock_guard lock(lock_);
  // The first request resolves the initial name. While printing, SetPrinterName does nothing, so
  // the result can still be null.
  if (!info_)
    SetPrinterName(printer_name_);
  return info_;
}

TprPrinterCapabilities* TprCustomPrinter::GetCapabilities() {
  std::shared_ptr<TprPrinterInfo> info = GetPrinterInfo();
  return info ? &info->GetCapabilities() : nullptr;
}

prdevice::Handle TprCustomPrinter::GetPrinterHandle() {
  std::lock_guard lock(lock_);
  // A failed open leaves 0, so the next call tries again.
  if (printer_handle_ == 0) {
    std::shared_ptr<TprPrinterInfo> info = GetPrinterInfo();
    std::optional<std::string> device = info ? info->Device() : std::nullopt;
    if (device)
      printer_handle_ = prdevice::OpenPrinterHandle(*device);
  }
  return printer_handle_;
}

// Callers hold the lock. The optional tells "not read yet" from a mode that was set, even an empty
// one; a failed read is not remembered and is tried again.
bool TprCustomPrinter::LoadDevMode() {
  if (dev_mode_)
    return true;
  std::shared_ptr<TprPrinterInfo> info = GetPrinterInfo();
  std::optional<std::string> device = info ? info->Device() : std::nullopt;
  if (!device)
    return false;
  int16_t default_source = 0;
  dev_mode_ = prdevice::ReadDeviceMode(GetPrinterHandle(), *device, default_source);
  if (dev_mode_)
    default_source_ = default_source;
  return dev_mode_.has_value();
}

// The reference points into the printer's own state and holds until the device mode is replaced or
// released; CopyDevMode gives a result without that limit.
const std::vector<uint8_t>& TprCustomPrinter::GetDevMode() {
  static const std::vector<uint8_t> kNone;
  std::lock_guard lock(lock_);
  return LoadDevMode() ? *dev_mode_ : kNone;
}

std::vector<uint8_t> TprCustomPrinter::CopyDevMode() {
  std::lock_guard lock(lock_);
  return LoadDevMode() ? *dev_mode_ : std::vector<uint8_t>();
}

// A context is made from a device mode, so the old one is dropped for GetDC to make anew. During a
// print job it has to stay, and the pending flag records the change instead.
void TprCustomPrinter::SetDevMode(const std::vector<uint8_t>& device_mode) {
  std::lock_guard lock(lock_);
  if (printing_)
    reset_pending_ = true;
  else
    ReleaseContext();
  dev_mode_ = device_mode;
}

prdevice::Handle TprCustomPrinter::GetDC() {
  std::lock_guard lock(lock_);
  if (context_ != 0)
    return context_;
  // Looked up by name again instead of using `info_`, because a refreshed list holds new entry
  // objects. `info_` keeps the old entry alive until it is replaced.
  std::shared_ptr<TprPrinterInfo> info = prGetPrinterList().GetPrinterInfo(printer_name_);
  if (!info || !info->Valid())
    return 0;
  if (info_ != info) {
    // The list was refreshed; follow it.
    ReleaseDevMode();
    ReleaseHandle();
    info_ = info;
  }
  bool screen = info->Is(TprScreenPrinterInfo::kClass);
  if (screen && printing_)
    throw EPrintError("Screen printer does not support printing.");
  // Outside a print job an information context is enough for metrics and measuring.
  prdevice::ContextKind kind = screen      ? prdevice::ContextKind::kScreen
                               : printing_ ? prdevice::ContextKind::kDevice
                                           : prdevice::ContextKind::kInformation;
  LoadDevMode();
  std::optional<std::string> device = info->Device();
  prdevice::Handle context = prdevice::CreateContext(kind, info->Driver(), device.value_or(std::string()), info->Port(),
                                                     dev_mode_ ? &*dev_mode_ : nullptr);
  if (context == 0) {
    // Marking the entry makes later SetPrinterName calls for it choose the screen at once.
    info->SetValid(false);
    // There is nothing to fall back to here: the screen is itself the fallback, and the printer
    // cannot be changed while printing.
    if (printing_ || screen)
      return 0;
    SetPrinterName(kScreenName);
    // Goes one level deep at most, since a failure for the screen returns 0 above.
    return GetDC();
  }
  context_ = context;
  // Kept because the context must be released as the kind it was made as.
  context_kind_ = kind;
  if (canvas_)
    canvas_->BindContext(context_);
  metrics_ = prdevice::ReadMetrics(context_, prGetPrintSystem().IsNtFamily());
  return context_;
}

void TprCustomPrinter::SetCanvas(std::unique_ptr<IprContextCanvas> canvas) {
  std::lock_guard lock(lock_);
  // The old canvas lets go of the context before the assignment below destroys it.
  if (canvas_)
    canvas_->BindContext(0);
  canvas_ = std::move(canvas);
  if (canvas_ && context_ != 0)
    canvas_->BindContext(context_);
}

// Without a context the metrics are the defaults: zero sizes, and so zero margins, and colour on.
const prdevice::Metrics& TprCustomPrinter::DeviceMetrics() {
  std::lock_guard lock(lock_);
  GetDC();
  return metrics_;
}

// What is left of the sheet after the left offset and the printable width: 4960 - 118 - 4720 gives
// 122 pixels.
int32_t TprCustomPrinter::RightMargin() {
  const prdevice::Metrics& metrics = DeviceMetrics();
  return metrics.physical_width - metrics.physical_offset_x - metrics.printable_width;
}

int32_t TprCustomPrinter::BottomMargin() {
  const prdevice::Metrics& metrics = DeviceMetrics();
  return metrics.physical_height - metrics.physical_offset_y - metrics.printable_height;
}

bool TprCustomPrinter::IsColor() { return DeviceMetrics().color; }

TprPixelsPerInch TprCustomPrinter::PixelsPerInch() {
  std::lock_guard lock(lock_);
  GetDC();
  // One unusable axis is enough to take the screen's value for both, so callers can divide by
  // either.
  if (context_ == 0 || metrics_.pixels_per_inch_x <= 0 || metrics_.pixels_per_inch_y <= 0) {
    int32_t screen = prScreenPixelsPerInch();
    return {screen, screen};
  }
  return {metrics_.pixels_per_inch_x, metrics_.pixels_per_inch_y};
}

bool TprCustomPrinter::EnsureForm(const TprFormRequest& form) {
  std::lock_guard lock(lock_);
  if (!prGetPrintSystem().IsNtFamily())
    return false;
  prdevice::Handle printer = GetPrinterHandle();
  return printer != 0 && prdevice::EnsureForm(printer, form);
}

// The name and list entry stay, so the next request builds the rest again. A mode given to
// SetDevMode is lost and the driver's is read anew.
void TprCustomPrinter::FreeResources() {
  std::lock_guard lock(lock_);
  if (printing_)
    return;
  ReleaseContext();
  ReleaseDevMode();
  ReleaseHandle();
}

// The canvas is unbound before the release so that it holds no dead handle. Clearing the metrics
// keeps the old device's sizes from being reported later.
void TprCustomPrinter::ReleaseContext() {
  if (canvas_ && context_ != 0)
    canvas_->BindContext(0);
  if (context_ != 0)
    prdevice::ReleaseContext(context_kind_, context_);
  context_ = 0;
  metrics_ = prdevice::Metrics();
}

void TprCustomPrinter::ReleaseDevMode() { dev_mode_.reset(); }

void TprCustomPrinter::ReleaseHandle() {
  if (printer_handle_ != 0)
    prdevice::ClosePrinterHandle(printer_handle_);
  printer_handle_ = 0;
}

// TprPrinter

TprPrinter::TprPrinter() : setup_(std::make_unique<TprPrinterSetup>()) {
  setup_->OnPageChanged = [this](TprPrinterSetup&) { ApplySetup(); };
  setup_->OnPrinterSettingsChanged = [this](TprPrinterSetup&) { ApplySetup(); };
  setup_->OnGetPrinter = [this]() -> TprCustomPrinter* { return this; };
}

TprPrinter::~TprPrinter() {
  // The handlers capture `this`, and `setup_` outlives this body; clearing them keeps its
  // destruction from calling into a half-destroyed printer.
  setup_->OnPageChanged = nullptr;
  setup_->OnPrinterSettingsChanged = nullptr;
  setup_->OnGetPrinter = nullptr;
}

void TprPrinter::ApplySetup() {
  std::lock_guard lock(Lock());
  // ApplySetup is the handler for these notifications, so a change to the setup in here would
  // otherwise start it again.
  TNotificationsOff quiet(*setup_);
  // The printer comes first, because the device mode copied below must be that of the new printer.
  // Copying it also loads the default source passed to the request.
  SetPrinterName(setup_->PrinterName());
  SetDocumentName(setup_->DocumentName());
  std::vector<uint8_t> device_mode = CopyDevMode();
  if (device_mode.empty())
    return;
  TprDeviceModeRequest request =
      prBuildDeviceModeRequest(*setup_, prGetPrintSystem().IsNtFamily(), DriverDefaultSource());
  // The form is registered before the driver checks a device mode that may refer to it. A refusal
  // does not stop the rest.
  if (request.form)
    EnsureForm(*request.form);
  std::shared_ptr<TprPrinterInfo> info = GetPrinterInfo();
  std::optional<std::string> device = info ? info->Device() : std::nullopt;
  SetDevMode(
      prdevice::ApplyDeviceModeRequest(GetPrinterHandle(), device.value_or(std::string()), device_mode, request));
}
