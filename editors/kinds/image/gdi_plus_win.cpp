/*
 * Binds the GDI+ flat API from a library loaded on demand and keeps the result in one shared
 * state. lxCheckGdiPlus leads to lxLoadGdiPlus, which loads the library, resolves the table of
 * names, copies some of them into typed pointers and starts GDI+; a failure at any step undoes the
 * rest, so the binding is whole or absent. lxUnloadGdiPlus takes it down again and is registered
 * with the units loader as an end procedure. The PNG encoder lookup builds on the same binding and
 * is forgotten with it. Callers need a true result from lxCheckGdiPlus before they use the
 * pointers of lxGdiPlus.
 */
#include "editors/kinds/image/gdi_plus_win.h"

#include <bit>
#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"

// A name's position is its index in entry_points and in lxGdiPlusEntryPoint: "GdipAlloc" is 0,
// "GdiplusStartup" is 2. Every name must exist in the library, even one that no typed pointer
// uses, because a single missing export makes the whole binding fail.
const std::array<const char*, lxGdiPlusEntryPointCount> lxGdiPlusEntryPointNames{"GdipAlloc",
                                                                                 "GdipFree",
                                                                                 "GdiplusStartup",
                                                                                 "GdiplusShutdown",
                                                                                 "GdipCloneBrush",
                                                                                 "GdipDeleteBrush",
                                                                                 "GdipGetBrushType",
                                                                                 "GdipCreateSolidFill",
                                                                                 "GdipSetSolidFillColor",
                                                                                 "GdipGetSolidFillColor",
                                                                                 "GdipCreateLineBrushFromRectI",
                                                                                 "GdipGetLineRectI",
                                                                                 "GdipSetLineColors",
                                                                                 "GdipGetLineColors",
                                                                                 "GdipSetLineWrapMode",
                                                                                 "GdipGetLineWrapMode",
                                                                                 "GdipCreateHatchBrush",
                                                                                 "GdipGetHatchStyle",
                                                                                 "GdipGetHatchForegroundColor",
                                                                                 "GdipGetHatchBackgroundColor",
                                                                                 "GdipCreatePen1",
                                                                                 "GdipCreatePen2",
                                                                                 "GdipClonePen",
                                                                                 "GdipDeletePen",
                                                                                 "GdipGetPenFillType",
                                                                                 "GdipSetPenBrushFill",
                                                                                 "GdipGetPenBrushFill",
                                                                                 "GdipSetPenColor",
                                                                                 "GdipGetPenColor",
                                                                                 "GdipSetPenMode",
                                                                                 "GdipGetPenMode",
                                                                                 "GdipSetPenWidth",
                                                                                 "GdipGetPenWidth",
                                                                                 "GdipCreateFromHDC",
                                                                                 "GdipDeleteGraphics",
                                                                                 "GdipGetDC",
                                                                                 "GdipReleaseDC",
                                                                                 "GdipGraphicsClear",
                                                                                 "GdipDrawLineI",
                                                                                 "GdipFillRectangleI",
                                                                                 "GdipDrawArcI",
                                                                                 "GdipDrawBezierI",
                                                                                 "GdipDrawRectangleI",
                                                                                 "GdipDrawEllipseI",
                                                                                 "GdipDrawPieI",
                                                                                 "GdipDrawPolygonI",
                                                                                 "GdipDrawCurve2I",
                                                                                 "GdipDrawClosedCurve2I",
                                                                                 "GdipFillPolygonI",
                                                                                 "GdipFillEllipseI",
                                                                                 "GdipFillPieI",
                                                                                 "GdipFillClosedCurveI",
                                                                                 "GdipLoadImageFromStream",
                                                                                 "GdipCreateBitmapFromFile",
                                                                                 "GdipCreateBitmapFromStream",
                                                                                 "GdipCreateBitmapFromStreamICM",
                                                                                 "GdipCreateHBITMAPFromBitmap",
                                                                                 "GdipLoadImageFromFile",
                                                                                 "GdipGetImageDimension",
                                                                                 "GdipDrawImageRectI",
                                                                                 "GdipDisposeImage",
                                                                                 "GdipGetImageEncodersSize",
                                                                                 "GdipGetImageEncoders",
                                                                                 "GdipSaveImageToStream",
                                                                                 "GdipCreateBitmapFromHBITMAP",
                                                                                 "GdipGetEncoderParameterListSize",
                                                                                 "GdipGetEncoderParameterList",
                                                                                 "GdipCreateBitmapFromGdiDib",
                                                                                 "GdipCreateBitmapFromScan0",
                                                                                 "GdipBitmapLockBits",
                                                                                 "GdipBitmapUnlockBits",
                                                                                 "GdipDrawImageRectRectI",
                                                                                 "GdipDrawImageRectRect",
                                                                                 "GdipDrawImagePointRect",
                                                                                 "GdipCloneImage",
                                                                                 "GdipSetInterpolationMode",
                                                                                 "GdipGetInterpolationMode",
                                                                                 "GdipCreateCachedBitmap",
                                                                                 "GdipDeleteCachedBitmap",
                                                                                 "GdipDrawCachedBitmap",
                                                                                 "GdipCreateBitmapFromGraphics",
                                                                                 "GdipGetImageGraphicsContext",
                                                                                 "GdipGetImageWidth",
                                                                                 "GdipGetImageHeight",
                                                                                 "GdipSetCompositingMode",
                                                                                 "GdipGetCompositingMode",
                                                                                 "GdipSetCompositingQuality",
                                                                                 "GdipGetCompositingQuality",
                                                                                 "GdipSetSmoothingMode",
                                                                                 "GdipGetSmoothingMode",
                                                                                 "GdipCloneBitmapAreaI"};

namespace {

constexpr UINT kNoOpenFileErrorBox = 0x8000;  // SEM_NOOPENFILEERRORBOX

// Handed to GdiplusStartup as it stands, so the order and types of the fields must stay those of
// the GDI+ startup input structure.
struct TStartupInput {
  UINT32 GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  // As a BOOL this is -1, hence true: GDI+ starts no background thread of its own, and in return
  // its caller must call the notification hook and unhook that GdiplusStartup hands back.
  BOOL SuppressBackgroundThread = static_cast<BOOL>(0xFFFFFFFF);
  BOOL SuppressExternalCodecs = FALSE;
};

using TNotificationHook = TlxGpStatus(WINAPI*)(ULONG_PTR* token);
using TNotificationUnhook = void(WINAPI*)(ULONG_PTR token);

// Filled by GdiplusStartup. Both pointers lead into the loaded library, so they are cleared
// whenever it is released.
struct TStartupOutput {
  TNotificationHook NotificationHook = nullptr;
  TNotificationUnhook NotificationUnhook = nullptr;
};

using TStartup = TlxGpStatus(WINAPI*)(ULONG_PTR* token, const TStartupInput* input, TStartupOutput* output);
using TShutdown = void(WINAPI*)(ULONG_PTR token);

struct TBindingState {
  std::string library_name = "gdiplus.dll";
  HMODULE library = nullptr;
  // Set as soon as the library is loaded, because lxGetGdiPlusProc refuses to work without it.
  // Once lxLoadGdiPlus has returned, true means that every entry was found and GDI+ is started.
  bool available = false;
  std::array<FARPROC, lxGdiPlusEntryPointCount> entry_points{};
  // Typed copies of some entry_points; the two are filled and cleared together.
  TlxGdiPlusFunctions functions;
  // Identifies the GDI+ session to GdiplusShutdown. The hook has a token of its own, and the two
  // are not interchangeable.
  ULONG_PTR startup_token = 0;
  ULONG_PTR hook_token = 0;
  TStartupOutput startup_output;
  // All zero until lxCheckPngEncoder has found the encoder, and again after an unload.
  CLSID png_encoder{};
};

// Created at the first call, so code that runs during static initialization elsewhere can already
// use it.
TBindingState& Binding() {
  static TBindingState state;
  return state;
}

// Compares the text of the names, not their addresses. An unknown name gives the size of the
// table, one past the last valid index; Take and Entry index with the result directly, so their
// names must be spelled exactly as in the table.
constexpr size_t EntryIndex(std::string_view name) {
  for (size_t index = 0; index < lxGdiPlusEntryPointNames.size(); ++index)
    if (std::string_view(lxGdiPlusEntryPointNames[index]) == name)
      return index;
  return lxGdiPlusEntryPointNames.size();
}

template <class Function>
void Take(Function& target, std::string_view name) {
  // The cast changes only the pointer's type and checks no signature: the declared type of the
  // target must match the real export, calling convention included.
  target = std::bit_cast<Function>(Binding().entry_points[EntryIndex(name)]);
}

// A further typed function needs three things: a member in TlxGdiPlusFunctions, a line here and
// its name in the table. This also runs after an incomplete lookup, when some entries are null;
// lxLoadGdiPlus then clears the copies again.
void TakeFunctions() {
  TlxGdiPlusFunctions& f = Binding().functions;
  Take(f.GdipAlloc, "GdipAlloc");
  Take(f.GdipFree, "GdipFree");
  Take(f.GdipGetImageEncodersSize, "GdipGetImageEncodersSize");
  Take(f.GdipGetImageEncoders, "GdipGetImageEncoders");
  Take(f.GdipCreateBitmapFromScan0, "GdipCreateBitmapFromScan0");
  Take(f.GdipCreateBitmapFromStream, "GdipCreateBitmapFromStream");
  Take(f.GdipCloneImage, "GdipCloneImage");
  Take(f.GdipDisposeImage, "GdipDisposeImage");
  Take(f.GdipGetImageDimension, "GdipGetImageDimension");
  Take(f.GdipSaveImageToStream, "GdipSaveImageToStream");
  Take(f.GdipCreateHBITMAPFromBitmap, "GdipCreateHBITMAPFromBitmap");
  Take(f.GdipCreateFromHDC, "GdipCreateFromHDC");
  Take(f.GdipDeleteGraphics, "GdipDeleteGraphics");
  Take(f.GdipDrawImageRectRect, "GdipDrawImageRectRect");
}

FARPROC Entry(std::string_view name) { return Binding().entry_points[EntryIndex(name)]; }

// Looks at the first three fields only, so an identifier that differs from zero just in Data4
// counts as not set.
bool IsClsidSet(const CLSID& clsid) { return clsid.Data1 != 0 || clsid.Data2 != 0 || clsid.Data3 != 0; }

// Leaves the library: a failed binding must not keep it loaded.
void ReleaseLibrary() {
  TBindingState& state = Binding();
  if (state.library != nullptr)
    FreeLibrary(state.library);
  // Cleared so that a second release does nothing and lxGDIPlusUnitStart sees that no library is
  // bound.
  state.library = nullptr;
}

// Expects all entry points to be resolved. It reports failure by clearing the available flag,
// which makes lxLoadGdiPlus undo the binding.
void StartGdiPlus() {
  TBindingState& state = Binding();
  const auto startup = std::bit_cast<TStartup>(Entry("GdiplusStartup"));
  const TStartupInput input;
  bool started = lxGpIsOk(startup(&state.startup_token, &input, &state.startup_output));
  if (started) {
    // With the background thread suppressed, GDI+ is usable only once the hook has succeeded. A
    // missing or failing hook therefore counts as a failed start, and the session that was already
    // opened is shut down first, while its token and the library are still there.
    if (state.startup_output.NotificationHook == nullptr ||
        !lxGpIsOk(state.startup_output.NotificationHook(&state.hook_token))) {
      std::bit_cast<TShutdown>(Entry("GdiplusShutdown"))(state.startup_token);
      started = false;
    }
  }
  if (!started) {
    state.available = false;
    // The library is about to be released, and the hook pointers would otherwise point into
    // unloaded code.
    state.startup_output = TStartupOutput{};
  }
}

TlxModuleStartCount& GdiPlusModuleStart() {
  static TlxModuleStartCount start;
  return start;
}

std::unique_ptr<TlxUnitsLoader>& LoaderInstance() {
  static std::unique_ptr<TlxUnitsLoader> loader;
  return loader;
}

// GDI+ is bound at the first check, not at module start; a binding that
// already exists (and its started GDI+) is kept.
void lxGDIPlusUnitStart() {
  if (Binding().library == nullptr)
    Binding().available = false;
}

// Reached through the units loader, either from its Finalize or from RemoveUnit.
void lxGDIPlusUnitEnd() { lxUnloadGdiPlus(); }

}  // namespace

FARPROC lxGetGdiPlusProc(const char* name) {
  TBindingState& state = Binding();
  // During a load this makes the first failure final: if the name at index 5 is missing, the flag
  // turns false, and the entries from 6 on come back null without being looked up.
  if (!state.available)
    return nullptr;
  const FARPROC proc = GetProcAddress(state.library, name);
  state.available = proc != nullptr;
  return proc;
}

// Does nothing when GDI+ is already bound. Failure raises no exception; it shows in the available
// flag, and the state is then as empty as before the attempt.
void lxLoadGdiPlus() {
  TBindingState& state = Binding();
  if (state.available)
    return;
  // The handle of an earlier failed attempt was released with it.
  const UINT previous_mode = SetErrorMode(kNoOpenFileErrorBox);
  // The error mode belongs to the whole process, so it is changed for this one call and put back
  // at once, whether or not the load succeeded.
  state.library = LoadLibraryA(state.library_name.c_str());
  SetErrorMode(previous_mode);
  // Set before the loop, since lxGetGdiPlusProc returns null while it is false. From here on any
  // failed lookup, and then a failed start, clears it again.
  state.available = state.library != nullptr;
  if (!state.available)
    return;
  for (size_t index = 0; index < lxGdiPlusEntryPointCount; ++index)
    state.entry_points[index] = lxGetGdiPlusProc(lxGdiPlusEntryPointNames[index]);
  TakeFunctions();
  if (state.available)
    StartGdiPlus();
  // Pointers are dropped together with the library they lead into, so that no caller finds a stale
  // address after a failed attempt.
  if (!state.available) {
    state.entry_points.fill(nullptr);
    state.functions = TlxGdiPlusFunctions{};
    ReleaseLibrary();
  }
}

// A failed attempt is not remembered: while GDI+ is unavailable each call tries the load again,
// which lets a name set later by lxSetGdiPlusLibraryName take effect.
bool lxCheckGdiPlus() {
  if (!Binding().available)
    lxLoadGdiPlus();
  return Binding().available;
}

// The order matters: unhook, shut down, release the library, then clear the tables. Shutdown is
// found through entry_points, and both calls run code inside the library. Without a binding it
// only resets the state, so it can be called repeatedly. The library name is kept for the next
// load.
void lxUnloadGdiPlus() {
  TBindingState& state = Binding();
  if (state.available) {
    if (state.startup_output.NotificationUnhook != nullptr)
      state.startup_output.NotificationUnhook(state.hook_token);
    std::bit_cast<TShutdown>(Entry("GdiplusShutdown"))(state.startup_token);
  }
  ReleaseLibrary();
  state.available = false;
  state.entry_points.fill(nullptr);
  state.functions = TlxGdiPlusFunctions{};
  state.startup_output = TStartupOutput{};
  // Makes lxCheckPngEncoder ask again after the next binding.
  state.png_encoder = CLSID{};
}

// Returns 0 when the encoder is found and 1 otherwise; on 1 clsid keeps what it held. It binds
// GDI+ if that has not happened yet.
int32_t lxGetImageEncoderClsid(std::string_view mime_type, CLSID& clsid) {
  if (!lxCheckGdiPlus())
    return 1;
  const TlxGdiPlusFunctions& gdip = Binding().functions;
  UINT count = 0;
  UINT size = 0;
  // GDI+ reports the number of records and the bytes for the whole table separately. The bytes
  // exceed count times the record size because the texts are included, so size has to set the
  // buffer's length.
  if (!lxGpIsOk(gdip.GdipGetImageEncodersSize(&count, &size)) || size == 0)
    return 1;
  // The table holds the records followed by the texts they point at.
  std::vector<uint64_t> buffer((size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  auto* encoders = reinterpret_cast<TlxImageCodecInfo*>(buffer.data());
  if (!lxGpIsOk(gdip.GdipGetImageEncoders(count, size, encoders)))
    return 1;
  const std::string wanted = LowerCase(mime_type);
  for (UINT index = 0; index < count; ++index) {
    const WCHAR* mime = encoders[index].MimeType;
    if (mime == nullptr)
      continue;
    // Both sides are in lower case, so "image/PNG" finds "image/png". The first match wins.
    if (LowerCase(Utf16ToUtf8(reinterpret_cast<const char16_t*>(mime))) == wanted) {
      clsid = encoders[index].Clsid;
      return 0;
    }
  }
  return 1;
}

// Looks the encoder up once per binding. After a failure the identifier stays zero, so the next
// call tries again; lxPngEncoderKnown tells whether the identifier can be used.
void lxCheckPngEncoder() {
  TBindingState& state = Binding();
  if (!IsClsidSet(state.png_encoder))
    lxGetImageEncoderClsid("image/png", state.png_encoder);
}

const CLSID& lxPngEncoderClsid() { return Binding().png_encoder; }

bool lxPngEncoderKnown() { return IsClsidSet(Binding().png_encoder); }

// Asks which module contains this very function and compares it with the module of the process's
// executable. The reference count is left alone, so there is no handle to free. If the lookup
// fails the answer is false, as for an executable.
bool lxIsLibraryModule() {
  HMODULE own_module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&lxIsLibraryModule), &own_module);
  return own_module != nullptr && own_module != GetModuleHandleA(nullptr);
}

// The reference stays valid across loads and unloads, but the pointers behind it change; a copy of
// one must not outlive the binding.
const TlxGdiPlusFunctions& lxGdiPlus() { return Binding().functions; }

FARPROC lxGdiPlusEntryPoint(size_t index) {
  return index < lxGdiPlusEntryPointCount ? Binding().entry_points[index] : nullptr;
}

HMODULE lxGdiPlusLibrary() { return Binding().library; }

// Affects the next load only: a library already bound stays in use until lxUnloadGdiPlus. The
// former name is returned so that a caller can put it back.
std::string lxSetGdiPlusLibraryName(const std::string& name) {
  std::string previous = Binding().library_name;
  Binding().library_name = name;
  return previous;
}

// The loader is created at first use, and it is settled then whether start procedures run at once
// or are held back. After lxGdiPlusFinalize has dropped it, another call creates a new, empty one.
TlxUnitsLoader& lxUnitsLoader() {
  std::unique_ptr<TlxUnitsLoader>& loader = LoaderInstance();
  if (!loader)
    loader = std::make_unique<TlxUnitsLoader>(lxIsLibraryModule());
  return *loader;
}

void lxGdiPlusInitialize() {
  GdiPlusModuleStart().Start([] { lxUnitsLoader().AddUnit(&lxGDIPlusUnitStart, &lxGDIPlusUnitEnd); });
}

void lxGdiPlusFinalize() {
  GdiPlusModuleStart().End([] {
    std::unique_ptr<TlxUnitsLoader>& loader = LoaderInstance();
    // In a library the start was held back, so the reset below would forget the end procedures
    // without running them and leave GDI+ started. The exception comes before the reset, so the
    // loader and its list are still intact.
    if (Binding().available && lxIsLibraryModule() && loader && !loader->EndList().empty())
      throw Exception("Need call lxFinalizeGDIPlus before free library!");
    // Destroying the loader runs its Finalize, which in an executable calls lxGDIPlusUnitEnd and
    // so unloads GDI+.
    loader.reset();
  });
}
