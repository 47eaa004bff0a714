/*
 * Connects the theme cache to the system: an adapter turns its library calls into lxUx calls, and
 * a hidden window turns WM_THEMECHANGED into ThemeChanged. The adapter, cache and receiver live in
 * one static object that Module() builds on its first call, and the free functions reach the cache
 * through it.
 */
#include "ui/foundation/themes/theme_manager_win.h"

#include <memory>
#include <string>

#include "platform/toolkit/utility_window.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

// The cache's view of the real visual-styles library.
class SystemThemeLibrary : public TlxThemeLibrary {
 public:
  bool Loaded() const override { return lxUxThemeLibraryLoaded(); }
  bool IsThemeActive() const override { return lxUxIsThemeActive(); }
  TlxThemeHandle OpenThemeData(std::u16string_view class_list) override {
    return reinterpret_cast<TlxThemeHandle>(lxUxOpenThemeData(nullptr, class_list));
  }
  int32_t CloseThemeData(TlxThemeHandle theme) override { return lxUxCloseThemeData(reinterpret_cast<HTHEME>(theme)); }
  std::u16string UpperCase(std::u16string_view text) const override {
    // CharUpperBuffW works in place on a counted buffer, so it gets a copy and needs no
    // terminator.
    std::u16string upper(text);
    if (!upper.empty())
      CharUpperBuffW(reinterpret_cast<WCHAR*>(upper.data()), static_cast<DWORD>(upper.size()));
    return upper;
  }
};

// The manager's parts, built on first use after the library binding, so
// they go (closing their handles) before the library is freed at exit.
struct ThemeManagerModule {
  ThemeManagerModule() : cache(library) {
    if (cache.LibraryLoaded())
      receiver = std::make_unique<TlxThemeChangedEventReceiver>(cache);
  }
  ~ThemeManagerModule() {
    // Destroying the receiver switches themes off, after which CloseThemeHandle refuses to work;
    // CloseAllThemeHandles ignores that flag and still releases what is open.
    receiver.reset();
    cache.CloseAllThemeHandles();
  }

  // The declaration order matters: the cache refers to the library and the receiver to the cache,
  // so each is built after, and destroyed before, what it uses.
  SystemThemeLibrary library;
  TlxThemeCache cache;
  std::unique_ptr<TlxThemeChangedEventReceiver> receiver;
};

ThemeManagerModule& Module() {
  // Function statics are destroyed in reverse order of construction, so this call has to come
  // before the static below.
  lxUxThemeStartup();
  static ThemeManagerModule module;
  return module;
}

}  // namespace

TlxThemeChangedEventReceiver::TlxThemeChangedEventReceiver(TlxThemeCache& cache) : cache_(cache) {
  window_ = AllocateHWnd([this](TMessage& message) { WndProc(message); });
}

TlxThemeChangedEventReceiver::~TlxThemeChangedEventReceiver() {
  cache_.SwitchThemesOff();
  DeallocateHWnd(window_);
}

void TlxThemeChangedEventReceiver::WndProc(TMessage& message) {
  // Default handling goes first because it may write Result; the zero is stored before the
  // listeners run, so it stands even if one of them throws.
  CallDefaultWindowProc(window_, message);
  if (message.Msg != WM_THEMECHANGED)
    return;
  message.Result = 0;
  cache_.ThemeChanged();
}

TlxThemeCache& lxThemeManager() { return Module().cache; }

TlxThemeChangedEventReceiver* lxThemeChangedEventReceiver() { return Module().receiver.get(); }

bool lxThemesAvailableForTypes(const TlxThemedObjectTypes& types) {
  return lxThemeManager().ThemesAvailableForTypes(types);
}

bool lxThemeAvailableFor(TlxThemedObjectType type) { return lxThemeManager().ThemeAvailableFor(type); }

HTHEME lxOpenThemeHandle(TlxThemedObjectType type, std::optional<std::u16string_view> class_list) {
  return reinterpret_cast<HTHEME>(lxThemeManager().OpenThemeHandle(type, class_list));
}

// When themes are not available this gives 1, which SUCCEEDED accepts, so a caller that cares must
// compare the value.
HRESULT lxCloseThemeHandle(TlxThemedObjectType type) { return lxThemeManager().CloseThemeHandle(type); }

void lxCloseAllThemeHandles() { lxThemeManager().CloseAllThemeHandles(); }

bool lxIsStockVisualStyle() {
  if (!lxThemesAvailableForTypes({}))
    return false;
  std::u16string file_name, color_name, size_name;
  if (FAILED(lxUxGetCurrentThemeName(file_name, color_name, size_name)))
    return false;
  return lxIsStockVisualStyleFileName(file_name);
}
