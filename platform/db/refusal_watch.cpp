#include "platform/db/refusal_watch.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

// The blocks nobody keeps whose views' reads have not ended yet. Rare: a
// handler freed a dataset and the controllers that kept its watch in the
// middle of a read. They go as the next such block comes, and whatever
// still waits at the program's end goes then.
struct TWaitingBlocks {
  std::mutex lock;
  std::vector<std::unique_ptr<TRefusalWatchBlock>> blocks;
};

TWaitingBlocks& WaitingBlocks() {
  static TWaitingBlocks waiting;
  return waiting;
}

}  // namespace

TSharedRefusalWatch::TSharedRefusalWatch() : shared_(new TRefusalWatchBlock) {}

void TSharedRefusalWatch::LetGo(TRefusalWatchBlock* block) {
  std::unique_ptr<TRefusalWatchBlock> let_go(block);
  if (let_go->watch.view_reads == 0)
    return;
  TWaitingBlocks& waiting = WaitingBlocks();
  const std::lock_guard locked(waiting.lock);
  std::erase_if(waiting.blocks, [](const std::unique_ptr<TRefusalWatchBlock>& waiting_block) {
    return waiting_block->watch.view_reads == 0;
  });
  waiting.blocks.push_back(std::move(let_go));
}
