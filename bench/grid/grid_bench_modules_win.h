#pragma once
// What every grid benchmark program does around its grids: the editor and
// grid modules start before the first grid, and the grids go before the
// editor repositories they use, not at static destruction in whatever
// order that takes.

#include <benchmark/benchmark.h>

#include <functional>

#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/kinds/db_repository_items.h"
#include "grid/table_view/grid_db_table_view_win.h"

namespace grid_bench {

inline void StartGridModules() {
  lxEditDBRegisteredRepositoryItemsModuleStart();
  lxGridDBTableViewModuleStart();
}

// Runs the benchmarks asked for; `free_grids` frees the grids the run made
// and answers whether there were any. Returns the program's exit code.
inline int RunGridBenchmarks(int argc, char** argv, const std::function<bool()>& free_grids) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!free_grids())
    return 0;
  lxGridDBTableViewModuleEnd();
  lxEditDBRegisteredRepositoryItemsModuleEnd();
  lxFreeEditDataRegisteredRepositoryItems();
  lxFreeDefaultEditRepository();
  return 0;
}

}  // namespace grid_bench
