/*
 * Keeps one process-wide state with the detected scheme, the palette's colours and a use count for
 * the GDI objects made from them. A computation detects the scheme first, then takes that scheme's
 * colours or, failing that, derives them from the current system colours. It runs on a first read,
 * on the first acquire and on each reload. Once computed, the colours outlast the final release,
 * while the brushes and bitmaps are tied to the count.
 */
#include "ui/foundation/colors/office11_colors_win.h"

#include <string>

#include "ui/foundation/colors/color_mix_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

// What exists only while the palette is acquired.
struct PaletteResources {
  PaletteResources() = default;
  PaletteResources(const PaletteResources&) = delete;
  PaletteResources& operator=(const PaletteResources&) = delete;
  ~PaletteResources() { Free(); }

  // Overwrites the handles without freeing them, so call it only on a fresh object or after Free.
  void Create(const TlxOffice11Palette& palette) {
    grip_dark = CreateSolidBrush(ColorToColorRef(palette.GripDarkColor));
    grip_light = CreateSolidBrush(ColorToColorRef(palette.GripLightColor));
    const HINSTANCE program = GetModuleHandleA(nullptr);
    expand_minus = LoadBitmapA(program, "LXEXPANDBUTTON_MINUS");
    expand_plus = LoadBitmapA(program, "LXEXPANDBUTTON_PLUS");
  }

  void Free() {
    for (HGDIOBJ object : {HGDIOBJ{grip_dark}, HGDIOBJ{grip_light}, HGDIOBJ{expand_minus}, HGDIOBJ{expand_plus}}) {
      if (object != nullptr)
        DeleteObject(object);
    }
    // Nulling the handles makes a second Free harmless, as from the destructor after the last
    // release, and lets the getters report that nothing exists.
    grip_dark = grip_light = nullptr;
    expand_minus = expand_plus = nullptr;
  }

  HBRUSH grip_dark = nullptr;
  HBRUSH grip_light = nullptr;
  HBITMAP expand_minus = nullptr;
  HBITMAP expand_plus = nullptr;
};

struct PaletteState {
  bool computed = false;
  TlxOffice11Scheme scheme = lxOffice11SchemeNone;
  TlxOffice11Palette palette;
  int32_t acquire_count = 0;
  PaletteResources resources;
};

PaletteState& State() {
  static PaletteState state;
  return state;
}

TlxRGB NearestScreenRGB(TlxRGB color) { return lxGetNearestScreenColor(color); }

TlxOffice11SystemColors CurrentSystemColors() {
  TlxOffice11SystemColors system;
  system.BtnFace = ColorToRGB(clBtnFace);
  system.BtnShadow = ColorToRGB(clBtnShadow);
  system.BtnHighlight = ColorToRGB(clBtnHighlight);
  system.BtnText = ColorToRGB(clBtnText);
  system.GrayText = ColorToRGB(clGrayText);
  system.Highlight = ColorToRGB(clHighlight);
  system.Window = ColorToRGB(clWindow);
  return system;
}

}  // namespace

TlxOffice11Scheme lxDetectOffice11Scheme() {
  if (!lxThemesAvailableForTypes({}))
    return lxOffice11SchemeNone;
  std::u16string file_name, color_name, size_name;
  if (FAILED(lxUxGetCurrentThemeName(file_name, color_name, size_name)))
    return lxOffice11SchemeNone;
  return lxOffice11SchemeFromStyleNames(file_name, color_name, lxWindowsMajorVersion());
}

TlxOffice11Scheme lxOffice11CurrentScheme() { return State().scheme; }

// Availability is asked anew, but the scheme is that of the last computation, and none before the
// first.
bool lxOffice11UsesSchemeColors() { return lxThemesAvailableForTypes({}) && State().scheme != lxOffice11SchemeNone; }

const TlxOffice11Palette& lxOffice11Palette() {
  if (!State().computed)
    lxComputeOffice11Palette();
  return State().palette;
}

void lxComputeOffice11Palette() {
  PaletteState& state = State();
  state.scheme = lxDetectOffice11Scheme();
  std::optional<TlxOffice11Palette> scheme_palette;
  // The optional stays empty without visual styles or if the scheme yields no palette; the system
  // colours then take over.
  if (lxThemesAvailableForTypes({}))
    scheme_palette = lxOffice11SchemePalette(state.scheme, &NearestScreenRGB);
  state.palette = scheme_palette ? *scheme_palette : lxOffice11SystemPalette(CurrentSystemColors(), &NearestScreenRGB);
  state.computed = true;
}

void lxAcquireOffice11Palette() {
  PaletteState& state = State();
  // The count rises even on the early return: the first call sees 0 and goes on, the second sees 1
  // and leaves with the count at 2.
  if (state.acquire_count++ > 0)
    return;
  // Runs even if a reader has already had the palette computed, so the brushes match the colours
  // of this moment.
  lxComputeOffice11Palette();
  state.resources.Create(state.palette);
}

void lxReleaseOffice11Palette() {
  PaletteState& state = State();
  if (state.acquire_count == 0)
    return;
  if (--state.acquire_count == 0)
    state.resources.Free();
}

void lxReloadOffice11Palette() {
  PaletteState& state = State();
  lxComputeOffice11Palette();
  if (state.acquire_count == 0)
    return;
  // Handles fetched before a reload are dead after it, so callers must ask the getters again
  // rather than keep them.
  state.resources.Free();
  state.resources.Create(state.palette);
}

int32_t lxOffice11PaletteAcquireCount() { return State().acquire_count; }

HBRUSH lxOffice11GripDarkBrush() { return State().resources.grip_dark; }

HBRUSH lxOffice11GripLightBrush() { return State().resources.grip_light; }

HBITMAP lxOffice11ExpandButtonBitmap(bool expanded) {
  const PaletteResources& resources = State().resources;
  return expanded ? resources.expand_minus : resources.expand_plus;
}

TColor lxMixRGB(TColor c1, TColor c2, int32_t percent) {
  return NearestScreenRGB(lxMixChannels(ColorToRGB(c1), ColorToRGB(c2), percent));
}

TColor lxLightColorFromSystem(int8_t face_percent, int8_t highlight_percent, int8_t window_percent) {
  return lxMixSystemColors(face_percent, highlight_percent, window_percent);
}

TColor lxNearestScreenColor(TColor color) { return lxGetNearestScreenColor(color); }

// Unlike lxMixRGB, this does not match the result to the nearest screen colour.
TColor lxScaleRGB(TColor color, int32_t percent) { return lxScaleChannels(ColorToRGB(color), percent); }
