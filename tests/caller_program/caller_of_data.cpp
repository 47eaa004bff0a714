// A caller's program linking only the data library: the memory pool of a
// record storage, whose blocks and chunks come and go with it.
#include <cstring>

#include "data/storage/storage_pool.h"
#include "tests/caller_program/caller_check.h"

namespace {

constexpr int kTexts = 2000;
constexpr char kText[] = "Rechnung an Müller";

bool PoolKeepsEveryText() {
  TlxStoragePool pool;
  void* blocks[kTexts];
  for (void*& block : blocks) {
    block = pool.Allocate(sizeof(kText), TlxBlockUse::kText);
    std::memcpy(block, kText, sizeof(kText));
  }
  bool all_kept = pool.ChunkBytes() >= kTexts * sizeof(kText);
  for (void* block : blocks) {
    all_kept = all_kept && std::memcmp(block, kText, sizeof(kText)) == 0;
    pool.Free(block, sizeof(kText));
  }
  return all_kept;
}

}  // namespace

int main() { return caller_check::CheckLibraryWork("caller_of_data", PoolKeepsEveryText); }
