/*
 * Loads the system's visual-styles library at run time and wraps its functions, so the program
 * still starts where the library or one of its exports is absent. The first call that needs the
 * library runs lxUxThemeStartup, which checks the system version, loads the module and fills a
 * table of function pointers. Each wrapper then fetches its pointer by name through Bound and,
 * when it is null, returns a fallback: E_NOTIMPL, false or null. The module and the table sit in
 * one static object that frees the module at exit.
 */
#include "ui/foundation/themes/visual_styles_win.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "ui/foundation/themes/theme_object_types.h"

namespace {

// Every export of the visual-styles library the foundation binds, in the
// order it looks them up. Only some are called; the rest are bound so that
// later code can ask for them.
constexpr std::array<std::string_view, 52> kExportNames{
    "CloseThemeData",
    "DrawThemeBackground",
    "DrawThemeEdge",
    "DrawThemeIcon",
    "DrawThemeParentBackground",
    "DrawThemeText",
    "DrawThemeTextEx",
    "EnableThemeDialogTexture",
    "GetCurrentThemeName",
    "GetThemeAppProperties",
    "GetThemeBackgroundContentRect",
    "GetThemeBackgroundRegion",
    "GetThemeBackgroundExtent",
    "GetThemeBool",
    "GetThemeColor",
    "GetThemeDocumentationProperty",
    "GetThemeEnumValue",
    "GetThemeFilename",
    "GetThemeFont",
    "GetThemeInt",
    "GetThemeIntList",
    "GetThemeMargins",
    "GetThemeMetric",
    "GetThemePartSize",
    "GetThemePosition",
    "GetThemePropertyOrigin",
    "GetThemeRect",
    "GetThemeString",
    "GetThemeSysBool",
    "GetThemeSysColor",
    "GetThemeSysColorBrush",
    "GetThemeSysFont",
    "GetThemeSysInt",
    "GetThemeSysSize",
    "GetThemeSysString",
    "GetThemeTextExtent",
    "GetThemeTextMetrics",
    "GetWindowTheme",
    "HitTestThemeBackground",
    "IsAppThemed",
    "IsThemeActive",
    "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent",
    "IsThemeDialogTextureEnabled",
    "OpenThemeData",
    "SetThemeAppProperties",
    "SetWindowTheme",
    "BufferedPaintInit",
    "BufferedPaintUnInit",
    "BeginBufferedPaint",
    "EndBufferedPaint",
    "BufferedPaintSetAlpha",
};

// The position found here is also the position in the functions array, since both follow
// kExportNames: "DrawThemeText" gives 5 in each. An unknown name gives the array size, 52, which
// is out of range, so callers must test the result before indexing.
constexpr size_t ExportIndex(std::string_view name) {
  for (size_t index = 0; index < kExportNames.size(); ++index) {
    if (kExportNames[index] == name)
      return index;
  }
  return kExportNames.size();
}

// The loaded library and its bound functions; frees the library at exit.
struct VisualStylesLibrary {
  ~VisualStylesLibrary() {
    if (module != nullptr)
      FreeLibrary(module);
  }

  HMODULE module = nullptr;
  bool xp_or_later = false;
  std::array<FARPROC, kExportNames.size()> functions{};
};

// Built on first call without loading anything, so startup and lxUxBindFunctions can reach the
// table while the binding is still under way.
VisualStylesLibrary& Library() {
  static VisualStylesLibrary library;
  return library;
}

// The bound function `name`, typed like the system's declaration; null when
// unbound. Binds the library first when no one has yet.
template <auto& Declaration>
auto Bound(std::string_view name) {
  using Function = decltype(&Declaration);
  // Nothing checks that the name matches Declaration: the pointer found under the name is simply
  // reinterpreted with the type of the declaration. A wrapper that pairs the wrong two would call
  // a function with the wrong signature, so change both together.
  lxUxThemeStartup();
  const size_t index = ExportIndex(name);
  if (index >= kExportNames.size())
    return Function{nullptr};
  return std::bit_cast<Function>(Library().functions[index]);
}

std::optional<OSVERSIONINFOA> SystemVersion() {
  OSVERSIONINFOA version{};
  // GetVersionExA fails unless the structure's size is filled in before the call.
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExA(&version))
    return std::nullopt;
  return version;
}

// WCHAR and char16_t are both 16 bits wide on Windows, so only the pointer type changes. The
// view's length is lost here, so the text must be terminated or its length passed separately.
const WCHAR* WideText(std::u16string_view text) { return reinterpret_cast<const WCHAR*>(text.data()); }

}  // namespace

// Runs the binding once, through the initializer of a local static; later calls find it done, and
// threads that arrive during it wait. Code called from inside the initializer must not call this
// function again, directly or through Bound, because re-entering a static's initialization is
// undefined. That is why the steps below use Library() and lxDetectXPOrLater rather than
// lxRunningOnXPOrLater.
void lxUxThemeStartup() {
  static const bool started = [] {
    VisualStylesLibrary& library = Library();
    library.xp_or_later = lxDetectXPOrLater();
    InitCommonControls();
    // On an older system, or when the load fails, module stays null and so does the whole table,
    // which sends every wrapper to its fallback.
    if (library.xp_or_later) {
      library.module = LoadLibraryA("UxTheme.dll");
      if (library.module != nullptr)
        lxUxBindFunctions(library.module);
    }
    return true;
  }();
  (void)started;
}

bool lxUxThemeLibraryLoaded() {
  lxUxThemeStartup();
  return Library().module != nullptr;
}

// Gives the answer stored at startup, while lxDetectXPOrLater asks the system anew on each call.
bool lxRunningOnXPOrLater() {
  lxUxThemeStartup();
  return Library().xp_or_later;
}

bool lxDetectXPOrLater() {
  const std::optional<OSVERSIONINFOA> version = SystemVersion();
  return version && lxIsXPOrLaterVersion(version->dwMajorVersion, version->dwMinorVersion);
}

// 0 means the version could not be read, so a "at least" test on the result fails as it would on
// an old system.
uint32_t lxWindowsMajorVersion() {
  const std::optional<OSVERSIONINFOA> version = SystemVersion();
  return version ? version->dwMajorVersion : 0;
}

// Refills the whole table, so an export missing from this library replaces an earlier pointer with
// null, and a null library unbinds everything. GetProcAddress needs terminated names; data() is
// enough because the views in kExportNames cover whole string literals.
void lxUxBindFunctions(HMODULE library) {
  auto& functions = Library().functions;
  for (size_t index = 0; index < kExportNames.size(); ++index)
    functions[index] = library != nullptr ? GetProcAddress(library, kExportNames[index].data()) : nullptr;
}

// Reads the table as it stands and does not start the binding, so before startup the answer is
// false for any name.
bool lxUxFunctionBound(std::string_view export_name) {
  const size_t index = ExportIndex(export_name);
  return index < kExportNames.size() && Library().functions[index] != nullptr;
}

HTHEME lxUxOpenThemeData(HWND window, std::u16string_view class_list) {
  const auto open = Bound<OpenThemeData>("OpenThemeData");
  if (!open)
    return nullptr;
  // A string_view need not end in a zero, and OpenThemeData takes no length, so a terminated copy
  // is passed. It has to be a named variable that lives through the call.
  const std::u16string terminated(class_list);
  return open(window, WideText(terminated));
}

HRESULT lxUxCloseThemeData(HTHEME theme) {
  const auto close = Bound<CloseThemeData>("CloseThemeData");
  // E_NOTIMPL is a failure code, so callers that test with FAILED handle an unbound function and a
  // failed call in the same way.
  return close ? close(theme) : E_NOTIMPL;
}

HRESULT lxUxDrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect, const RECT* clip_rect) {
  const auto draw = Bound<DrawThemeBackground>("DrawThemeBackground");
  return draw ? draw(theme, dc, part, state, &rect, clip_rect) : E_NOTIMPL;
}

HRESULT lxUxDrawThemeBackgroundRect(HTHEME theme, HDC dc, int part, int state, const RECT& rect,
                                    const RECT* clip_rect) {
  return lxUxDrawThemeBackground(theme, dc, part, state, rect, clip_rect);
}

HRESULT lxUxDrawThemeText(HTHEME theme, HDC dc, int part, int state, std::u16string_view text, DWORD flags,
                          DWORD flags2, const RECT& rect) {
  const auto draw = Bound<DrawThemeText>("DrawThemeText");
  if (!draw)
    return E_NOTIMPL;
  const std::u16string terminated(text);
  // The count leaves out the terminator: "Tab" is passed as 3.
  return draw(theme, dc, part, state, WideText(terminated), static_cast<int>(terminated.size()), flags, flags2, &rect);
}

HRESULT lxUxDrawThemeTextAnsi(HTHEME theme, HDC dc, int part, int state, std::string_view text, DWORD flags,
                              DWORD flags2, const RECT& rect) {
  std::u16string wide;
  // MultiByteToWideChar reports an error for a zero length, so empty text skips the conversion and
  // is drawn as an empty string.
  if (!text.empty()) {
    // The first call only measures. The result can be shorter than the input: in a double-byte
    // code page, 4 bytes may make 2 characters. If measuring fails, length is 0, the string stays
    // empty and the second call writes nothing.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    wide.resize(static_cast<size_t>(std::max(length, 0)));
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<WCHAR*>(wide.data()),
                        length);
  }
  return lxUxDrawThemeText(theme, dc, part, state, wide, flags, flags2, rect);
}

HRESULT lxUxGetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT& bounds,
                                          RECT& content) {
  const auto get = Bound<GetThemeBackgroundContentRect>("GetThemeBackgroundContentRect");
  return get ? get(theme, dc, part, state, &bounds, &content) : E_NOTIMPL;
}

HRESULT lxUxGetThemePartSize(HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE size_kind,
                             SIZE& size) {
  const auto get = Bound<GetThemePartSize>("GetThemePartSize");
  // A null rect is passed on as it is, which lxUxGetThemePartSizeNoRect relies on. The cast lets
  // the call also fit a declaration that takes a non-const RECT pointer.
  return get ? get(theme, dc, part, state, const_cast<RECT*>(rect), size_kind, &size) : E_NOTIMPL;
}

HRESULT lxUxGetThemePartSizeNoRect(HTHEME theme, HDC dc, int part, int state, THEMESIZE size_kind, SIZE& size) {
  return lxUxGetThemePartSize(theme, dc, part, state, nullptr, size_kind, size);
}

HRESULT lxUxGetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT& rect, HRGN& region) {
  const auto get = Bound<GetThemeBackgroundRegion>("GetThemeBackgroundRegion");
  // When the function is unbound, region keeps the caller's value, so the result code must be
  // checked before the handle is used.
  return get ? get(theme, dc, part, state, &rect, &region) : E_NOTIMPL;
}

HRESULT lxUxDrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT& rect, UINT edge, UINT flags,
                          RECT* content) {
  const auto draw = Bound<DrawThemeEdge>("DrawThemeEdge");
  return draw ? draw(theme, dc, part, state, &rect, edge, flags, content) : E_NOTIMPL;
}

bool lxUxIsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) {
  const auto is_transparent = Bound<IsThemeBackgroundPartiallyTransparent>("IsThemeBackgroundPartiallyTransparent");
  // An unbound function counts as "not transparent", so a caller that relies on this to decide
  // whether to paint the parent will skip that step.
  return is_transparent && is_transparent(theme, part, state);
}

HRESULT lxUxDrawThemeParentBackground(HWND window, HDC dc, const RECT* rect) {
  const auto draw = Bound<DrawThemeParentBackground>("DrawThemeParentBackground");
  if (!draw)
    return E_NOTIMPL;
  // The parent's painting may select its own font into the DC.
  const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  const HRESULT result = draw(window, dc, const_cast<RECT*>(rect));
  // The font goes back whether or not the drawing succeeded, and the result is kept aside so that
  // the caller still sees the outcome of the drawing.
  SelectObject(dc, font);
  return result;
}

HRESULT lxUxGetThemeColor(HTHEME theme, int part, int state, int property, COLORREF& color) {
  const auto get = Bound<GetThemeColor>("GetThemeColor");
  return get ? get(theme, part, state, property, &color) : E_NOTIMPL;
}

bool lxUxIsThemeActive() {
  if (!lxUxThemeLibraryLoaded())
    return false;
  const auto is_active = Bound<IsThemeActive>("IsThemeActive");
  // The null test comes first, so a library without this export reads as themes switched off.
  return is_active && is_active();
}

HRESULT lxUxGetCurrentThemeName(std::u16string& file_name, std::u16string& color_name, std::u16string& size_name) {
  const auto get = Bound<GetCurrentThemeName>("GetCurrentThemeName");
  if (!get)
    return E_NOTIMPL;
  constexpr int kNameCapacity = 1024;
  std::array<WCHAR, kNameCapacity> file{};
  std::array<WCHAR, kNameCapacity> color{};
  std::array<WCHAR, kNameCapacity> size{};
  const HRESULT result = get(file.data(), kNameCapacity, color.data(), kNameCapacity, size.data(), kNameCapacity);
  // Returning here leaves all three output strings as the caller passed them; they change only on
  // success.
  if (FAILED(result))
    return result;
  // The buffers come back terminated; the last element stays 0 regardless.
  file.back() = color.back() = size.back() = 0;
  // Each assignment copies up to the first zero, so a string holds at most 1023 characters and
  // none of the buffer's unused tail.
  file_name = reinterpret_cast<const char16_t*>(file.data());
  color_name = reinterpret_cast<const char16_t*>(color.data());
  size_name = reinterpret_cast<const char16_t*>(size.data());
  return result;
}

HPAINTBUFFER lxUxBeginBufferedPaint(HDC target, const RECT& target_rect, BP_BUFFERFORMAT format, BP_PAINTPARAMS* params,
                                    HDC& buffer_dc) {
  // Cleared first so that the caller gets a null DC along with the null buffer when buffered
  // painting is not bound, and can paint straight to the target instead.
  buffer_dc = nullptr;
  const auto begin = Bound<BeginBufferedPaint>("BeginBufferedPaint");
  return begin ? begin(target, &target_rect, format, params, &buffer_dc) : nullptr;
}

HRESULT lxUxEndBufferedPaint(HPAINTBUFFER buffer, bool update_target) {
  const auto end = Bound<EndBufferedPaint>("EndBufferedPaint");
  // TRUE copies the buffer to the target DC before the buffer is released; FALSE discards what was
  // drawn.
  return end ? end(buffer, update_target ? TRUE : FALSE) : E_NOTIMPL;
}

HRESULT lxUxBufferedPaintSetAlpha(HPAINTBUFFER buffer, const RECT* rect, BYTE alpha) {
  const auto set_alpha = Bound<BufferedPaintSetAlpha>("BufferedPaintSetAlpha");
  // A null rect applies the alpha value to the whole buffer.
  return set_alpha ? set_alpha(buffer, rect, alpha) : E_NOTIMPL;
}
