// Reopening the tab-list menu of a control with 250 and 2,000 tabs, one of
// them renamed since the last opening: the menu was shown before, so its
// system menu exists and is emptied and filled again. The baseline builds a system menu of as many entries by
// hand (create, insert each entry, destroy) in the same run; a refill that
// rebuilt the system menu once per entry would grow with the square of the
// count and leave the baseline far behind. Runs under Wine.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/rtl/text.h"
#include "tabs/pc_go_dialog_win.h"
#include "tabs/tab.h"
#include "tabs/tab_control_model.h"
#include "tabs/tabs.h"

namespace {

std::vector<std::string> MakeCaptions(int32_t count) {
  std::vector<std::string> captions;
  captions.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    captions.push_back("Druckauftrag " + std::to_string(i));
  return captions;
}

void BM_TabListMenu(benchmark::State& state) {
  TlxTabControlModel control;
  for (const std::string& caption : MakeCaptions(static_cast<int32_t>(state.range(0))))
    control.Tabs().Add(caption);
  TlxPCGoDialog menu(nullptr);
  menu.BuildItems(control, false);
  menu.Handle();  // shown once before
  // A tab renamed between two openings: the system menu is built anew.
  TlxTab& renamed = *control.Tabs().GetTab(0);
  const std::string caption = renamed.Caption();
  bool marked = false;
  for (auto _ : state) {
    marked = !marked;
    renamed.SetCaption(marked ? caption + " *" : caption);
    menu.BuildItems(control, false);
    benchmark::DoNotOptimize(GetMenuItemCount(menu.Handle()));
  }
  state.counters["entries"] = GetMenuItemCount(menu.Handle());
}
BENCHMARK(BM_TabListMenu)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_TabListMenuBaseline(benchmark::State& state) {
  std::vector<std::u16string> captions;
  for (const std::string& caption : MakeCaptions(static_cast<int32_t>(state.range(0))))
    captions.push_back(Utf8ToUtf16(caption));
  for (auto _ : state) {
    HMENU menu = CreatePopupMenu();
    for (size_t i = 0; i < captions.size(); ++i) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING;
      info.fType = MFT_STRING;
      info.wID = static_cast<UINT>(i + 1);
      info.dwTypeData = reinterpret_cast<wchar_t*>(captions[i].data());
      info.cch = static_cast<UINT>(captions[i].size());
      InsertMenuItemW(menu, static_cast<UINT>(i), TRUE, &info);
    }
    benchmark::DoNotOptimize(GetMenuItemCount(menu));
    DestroyMenu(menu);
  }
}
BENCHMARK(BM_TabListMenuBaseline)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
