#pragma once
// TRefusalWatch: what a dataset's refusable call tests first (see
// TDataSet::RefuseInsideOperation), and TSharedRefusalWatch, the dataset's
// watch as the data controllers whose views read its records keep it.
//
// A view's layout reads cell after cell, each inside a read of its own
// (TDataSetViewReadScope), and a read is one count in the watch: the
// watch lives on its own block, kept by the dataset and by those
// controllers, so that a read ends on it although a handler freed the
// dataset and the controller meanwhile. A block that nobody keeps any more
// while reads are still counted in it waits in a list of its own until
// they have ended (looked at as the next such block comes).

#include <bit>
#include <cstdint>
#include <utility>

struct TRefusalWatch {
  // Whether the innermost operation under way is in its guarded phase (a
  // data controller's work, which has none, passes on the one it was
  // begun in).
  bool guarded_phase = false;
  // Whether the program's code runs deeper than the load under way began.
  bool load_code = false;
  // The views' reads under way: never set aside, as the block lives for
  // them; a load begun inside them remembers how many it began in.
  uint16_t view_reads = 0;

  // False when none of them may refuse a call: the one test of a call.
  bool MayRefuse() const { return std::bit_cast<uint32_t>(*this) != 0; }
};
static_assert(sizeof(TRefusalWatch) == sizeof(uint32_t));

// The block a shared watch lives on, and how many keep it.
struct TRefusalWatchBlock {
  TRefusalWatch watch;
  uint32_t keepers = 1;
};

class TSharedRefusalWatch {
 public:
  // A watch of its own, kept by this one alone.
  TSharedRefusalWatch();
  TSharedRefusalWatch(const TSharedRefusalWatch& other) : shared_(other.shared_) { ++shared_->keepers; }
  TSharedRefusalWatch& operator=(const TSharedRefusalWatch& other) {
    TSharedRefusalWatch kept(other);
    std::swap(shared_, kept.shared_);
    return *this;
  }
  ~TSharedRefusalWatch() {
    if (--shared_->keepers == 0)
      LetGo(shared_);
  }

  TRefusalWatch& operator*() const { return shared_->watch; }
  TRefusalWatch* operator->() const { return &shared_->watch; }

 private:
  // Frees a block nobody keeps, or lets it wait for the reads counted in
  // it, freeing the waiting blocks whose reads have ended.
  static void LetGo(TRefusalWatchBlock* block);

  TRefusalWatchBlock* shared_;
};
