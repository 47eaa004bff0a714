/*
 * Exercises the adapter that offers a toolkit stream as a COM IStream: reading, writing, seeking,
 * resizing, copying and lifetime. Adapters are made with new and freed by their last Release, not
 * by delete. The wrapped stream survives that unless soOwned is passed.
 */
#include "platform/toolkit/stream_adapter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/memory_stream.h"

namespace {

// Counts its own destruction, to see an owned stream freed with the adapter.
class CountedStream : public TMemoryStream {
 public:
  explicit CountedStream(int& destroyed) : destroyed_(destroyed) {}
  ~CountedStream() override { ++destroyed_; }

 private:
  // Refers to the test's counter, which has to outlive the stream because the destructor writes to
  // it.
  int& destroyed_;
};

TEST(StreamAdapterTest, ReadsWritesAndSeeksTheStream) {
  TMemoryStream stream;
  IStream* adapter = nullptr;
  // A new adapter starts without a reference; QueryInterface adds the first, which is why the
  // single Release at the end returns 0.
  ASSERT_EQ((new TStreamAdapter(stream))->QueryInterface(__uuidof(IStream), reinterpret_cast<void**>(&adapter)), S_OK);
  ULONG moved = 0;
  ASSERT_EQ(adapter->Write("abcdef", 6, &moved), S_OK);
  EXPECT_EQ(moved, 6u);
  LARGE_INTEGER offset{};
  offset.QuadPart = -4;
  ULARGE_INTEGER position{};
  ASSERT_EQ(adapter->Seek(offset, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position.QuadPart, 2u);
  char buffer[8] = {};
  // Asks for more than is left: from position 2 of 6 only 4 bytes remain, and the short read still
  // returns S_OK, so the caller has to look at the count.
  ASSERT_EQ(adapter->Read(buffer, 8, &moved), S_OK);
  EXPECT_EQ(moved, 4u);
  EXPECT_EQ(std::string(buffer, 4), "cdef");
  STATSTG statistics{};
  ASSERT_EQ(adapter->Stat(&statistics, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(statistics.cbSize.QuadPart, 6u);
  EXPECT_EQ(statistics.type, static_cast<DWORD>(STGTY_STREAM));
  ULARGE_INTEGER size{};
  size.QuadPart = 3;
  ASSERT_EQ(adapter->SetSize(size), S_OK);
  EXPECT_EQ(stream.Size(), 3);
  offset.QuadPart = 0;
  EXPECT_EQ(adapter->Seek(offset, 7, nullptr), STG_E_INVALIDFUNCTION);
  void* other = nullptr;
  EXPECT_EQ(adapter->QueryInterface(__uuidof(IDispatch), &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(adapter->Release(), 0u);
  EXPECT_EQ(stream.Size(), 3);  // held by reference: still ours
}

TEST(StreamAdapterTest, CopiesIntoAnotherSystemStream) {
  TMemoryStream source;
  source.WriteBuffer("0123456789", 10);
  // Copying starts at the source's current position, so 5 bytes from offset 2 give "23456" rather
  // than "01234".
  source.SetPosition(2);
  TMemoryStream target;
  auto* from = new TStreamAdapter(source);
  auto* to = new TStreamAdapter(target);
  from->AddRef();
  to->AddRef();
  ULARGE_INTEGER count{};
  count.QuadPart = 5;
  ULARGE_INTEGER read{};
  ULARGE_INTEGER written{};
  EXPECT_EQ(from->CopyTo(to, count, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 5u);
  EXPECT_EQ(written.QuadPart, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.Memory()), 5), "23456");
  from->Release();
  to->Release();
}

TEST(StreamAdapterTest, AnOwnedStreamGoesWithTheLastReference) {
  int destroyed = 0;
  auto* adapter = new TStreamAdapter(*new CountedStream(destroyed), soOwned);
  // Two references are taken so that the first Release can show the stream still alive and the
  // second its destruction.
  adapter->AddRef();
  adapter->AddRef();
  adapter->Release();
  EXPECT_EQ(destroyed, 0);
  adapter->Release();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
