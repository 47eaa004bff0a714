#pragma once
// TprPrinterCanvas: the platform canvas on a printer's context. Given to a
// printer (TprCustomPrinter::SetCanvas), it draws on whatever context the
// printer holds and has no handle while the printer has none.

#include <windows.h>

#include "platform/toolkit/canvas.h"
#include "printers/printer.h"

class TprPrinterCanvas : public TCanvas, public IprContextCanvas {
 public:
  static constexpr TClass kClass{"TprPrinterCanvas", &TCanvas::kClass};
  const TClass* ClassType() const override { return &kClass; }

  void BindContext(prdevice::Handle context) override { SetHandle(reinterpret_cast<HDC>(context)); }
};
