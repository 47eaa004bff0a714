/*
 * Checks a read-only stream over bytes that someone else owns, first step by step against a
 * TMemoryStream holding the same bytes, then for refusing writes and resizes. It goes on to
 * BytesInPlace, which gives a span of a stream's remaining bytes, or no value where they cannot be
 * pointed at. The last tests load a component: StoreHolder writes a TBlockHolder into a
 * TMemoryStream, which is read back directly or through TForwardingStream, a wrapper that hides
 * the memory. The holder records the address it was offered, so a test can tell a view into the
 * form from a copy.
 */
#include "platform/rtl/memory_view_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/string_stream.h"

namespace memory_view_stream_test {

namespace {

const std::vector<uint8_t> kBytes = {'a', 'b', 'c', 'd', 'e', 'f'};

TEST(MemoryViewStreamTest, ReadsAndSeeksLikeAMemoryStreamOverTheSameBytes) {
  struct Step {
    const char* what;
    int64_t offset;
    TSeekOrigin origin;
    int64_t read;
    int64_t expected_position;
    std::string expected_bytes;
  };
  // The rows run in order on the same two streams, so a row with soCurrent starts where the row
  // above stopped. The first reads 4 bytes from 0; the second therefore starts at 4 and gets only
  // "ef" of the 10 bytes asked for, which leaves the third at 6.
  const Step steps[] = {
      {"from the start", 0, soBeginning, 4, 0, "abcd"}, {"the rest", 0, soCurrent, 10, 4, "ef"},
      {"at the end", 0, soCurrent, 3, 6, ""},           {"back from the end", -3, soEnd, 2, 3, "de"},
      {"past the end", 20, soBeginning, 1, 20, ""},     {"before the start", -2, soBeginning, 1, -2, ""},
      {"nothing asked", 1, soBeginning, 0, 1, ""},
  };
  TMemoryViewStream view(kBytes);
  TMemoryStream memory;
  // Writing leaves this stream at its end while the view stands at 0. The first step seeks from
  // the beginning, which brings the two together.
  memory.WriteBuffer(kBytes.data(), static_cast<int64_t>(kBytes.size()));
  EXPECT_EQ(view.Size(), 6);
  EXPECT_EQ(view.Position(), 0);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(view.Seek(step.offset, step.origin), step.expected_position);
    memory.Seek(step.offset, step.origin);
    std::string view_read(static_cast<size_t>(std::max<int64_t>(step.read, 0)), '\0');
    std::string memory_read = view_read;
    // The count that Read returns cuts the buffer down to what was delivered, so a read at
    // position 20 or -2 leaves an empty string.
    view_read.resize(static_cast<size_t>(view.Read(view_read.data(), step.read)));
    memory_read.resize(static_cast<size_t>(memory.Read(memory_read.data(), step.read)));
    EXPECT_EQ(view_read, step.expected_bytes);
    EXPECT_EQ(view_read, memory_read);
    EXPECT_EQ(view.Position(), memory.Position());
  }
}

TEST(MemoryViewStreamTest, NeverWritesNorResizesTheBytesItViews) {
  std::vector<uint8_t> bytes = kBytes;
  TMemoryViewStream view(bytes);
  // Write reports 0 bytes, and WriteBuffer, which insists on the full count, turns that short
  // write into an exception.
  EXPECT_EQ(view.Write("x", 1), 0);
  EXPECT_THROW(view.WriteBuffer("x", 1), EWriteError);
  // The new size is ignored without an exception.
  view.SetSize(2);
  EXPECT_EQ(view.Size(), 6);
  EXPECT_EQ(bytes, kBytes);
  char buffer[6] = {};
  EXPECT_THROW(view.ReadBuffer(buffer, 7), EReadError);
}

// A stream that holds its bytes elsewhere: they have to be read.
class TForwardingStream : public TStream {
 public:
  explicit TForwardingStream(TStream& target) : target_(target) {}
  int64_t Read(void* buffer, int64_t count) override { return target_.Read(buffer, count); }
  int64_t Write(const void* buffer, int64_t count) override { return target_.Write(buffer, count); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return target_.Seek(offset, origin); }

 private:
  // Held by reference, so the target must outlive this stream. The two share one position: a seek
  // here moves the target too.
  TStream& target_;
};

TEST(MemoryViewStreamTest, BytesInPlaceAreTheStreamsOwnFromItsPosition) {
  TStringStream text("abcdef");
  text.SetPosition(2);
  const auto from_text = BytesInPlace(text);
  ASSERT_TRUE(from_text.has_value());
  EXPECT_EQ(from_text->data(), text.Memory() + 2);
  EXPECT_EQ(from_text->size(), 4u);

  TMemoryViewStream view(kBytes);
  view.SetPosition(5);
  const auto from_view = BytesInPlace(view);
  ASSERT_TRUE(from_view.has_value());
  EXPECT_EQ(from_view->data(), kBytes.data() + 5);
  EXPECT_EQ(from_view->size(), 1u);

  // Position 9 lies past the 6 bytes. The result is an empty span, which is not the same as no
  // value.
  view.SetPosition(9);
  const auto past_the_end = BytesInPlace(view);
  ASSERT_TRUE(past_the_end.has_value());
  EXPECT_TRUE(past_the_end->empty());

  view.SetPosition(-1);
  EXPECT_FALSE(BytesInPlace(view).has_value()) << "before the start there is nothing to view";

  TForwardingStream elsewhere(text);
  EXPECT_FALSE(BytesInPlace(elsewhere).has_value());
}

// A component with two binary blocks and a number after them; the first
// block's reader reads only as much as it is told to.
class TBlockHolder : public TComponent {
 public:
  static constexpr TClass kClass{"TBlockHolder", &TComponent::kClass, &ConstructInstance<TBlockHolder>};
  const TClass* ClassType() const override { return &kClass; }
  using TComponent::TComponent;

  // Serves loading and storing alike, with one function for each direction. The properties are
  // read in this order, so Second and After come out right only if the reader has moved past the
  // whole of First.
  void DefineProperties(TFiler& filer) override {
    TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "First",
        [this](TStream& stream) {
          // No value becomes an empty span, whose data() is null. Only the address is kept, for
          // the test to compare with the form's memory.
          first_in_place = BytesInPlace(stream).value_or(std::span<const uint8_t>()).data();
          // With a limit of 2 and a block of 5 bytes, 2 are read here and the other 3 are left for
          // the reader to skip.
          first.resize(static_cast<size_t>(std::min<int64_t>(stream.Size(), first_read_limit)));
          stream.ReadBuffer(first.data(), static_cast<int64_t>(first.size()));
        },
        [this](TStream& stream) { stream.WriteBuffer(first.data(), static_cast<int64_t>(first.size())); }, true);
    filer.DefineBinaryProperty(
        "Second",
        [this](TStream& stream) {
          second.resize(static_cast<size_t>(stream.Size()));
          stream.ReadBuffer(second.data(), static_cast<int64_t>(second.size()));
        },
        [this](TStream& stream) { stream.WriteBuffer(second.data(), static_cast<int64_t>(second.size())); }, true);
    filer.DefineProperty(
        "After", [this](TReader& reader) { after = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(after); }, true);
  }

  std::vector<uint8_t> first;
  std::vector<uint8_t> second;
  int64_t after = 0;
  int64_t first_read_limit = INT64_MAX;
  const uint8_t* first_in_place = nullptr;
};

void StoreHolder(TMemoryStream& stream) {
  TBlockHolder stored(nullptr);
  stored.first = {1, 2, 3, 4, 5};
  stored.second = {9, 8};
  stored.after = 77;
  stream.WriteComponent(stored);
  // Writing ends behind the form; without the rewind a following ReadComponent would start there.
  stream.SetPosition(0);
}

// A stored form in memory hands each block over where it lies; one held
// elsewhere is copied. Either way every block reads whole and the reader
// goes on after it, however much of it the property read.
TEST(MemoryViewStreamTest, AFormInMemoryHandsItsBinaryBlocksOverWhereTheyLie) {
  struct Case {
    const char* what;
    bool in_memory;
    int64_t first_read_limit;
  };
  const Case cases[] = {
      {"in memory, read whole", true, INT64_MAX},
      {"in memory, read in part", true, 2},
      {"elsewhere, read whole", false, INT64_MAX},
      {"elsewhere, read in part", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMemoryStream stream;
    StoreHolder(stream);
    TForwardingStream elsewhere(stream);
    TBlockHolder read(nullptr);
    read.first_read_limit = c.first_read_limit;
    (c.in_memory ? static_cast<TStream&>(stream) : elsewhere).ReadComponent(&read);
    const std::vector<uint8_t> expected_first =
        c.first_read_limit == 2 ? std::vector<uint8_t>{1, 2} : std::vector<uint8_t>{1, 2, 3, 4, 5};
    EXPECT_EQ(read.first, expected_first);
    EXPECT_EQ(read.second, (std::vector<uint8_t>{9, 8}));
    EXPECT_EQ(read.after, 77);
    // Holds for the forwarded cases too, because the wrapper moves the position of this same
    // stream.
    EXPECT_EQ(stream.Position(), stream.Size());
    const uint8_t* begin = stream.Memory();
    const uint8_t* end = stream.Memory() + stream.Size();
    const bool inside_the_form = read.first_in_place >= begin && read.first_in_place < end;
    EXPECT_EQ(inside_the_form, c.in_memory);
    // Here the pointer refers to the form's own bytes, which live as long as stream does. All five
    // can be seen even when the property read only two.
    if (c.in_memory) {
      EXPECT_EQ(std::vector<uint8_t>(read.first_in_place, read.first_in_place + 5),
                (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    }
  }
}

TEST(MemoryViewStreamTest, ABlockLongerThanTheFormIsRefusedBeforeItIsViewed) {
  TMemoryStream stream;
  StoreHolder(stream);
  // The first block's length follows its name and value type.
  const std::string bytes(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  const size_t name = bytes.find("First");
  ASSERT_NE(name, std::string::npos);
  // The five letters of the name and one byte for the value type lead to the lowest byte of the
  // length. The check for 5 below confirms the sum.
  const size_t length = name + 5 + 1;
  ASSERT_EQ(stream.Memory()[length], 5);
  // Both passes overwrite the same two bytes, so the first need not be undone.
  for (const uint8_t lie : {uint8_t{0x7F}, uint8_t{0xFF}}) {
    stream.Memory()[length] = lie;
    // With the middle bytes 0, the length becomes 0x7F00007F, over two billion, or 0xFF0000FF,
    // which is -16776961 as a signed 32-bit number.
    stream.Memory()[length + 3] = lie;  // the highest byte: far too long, or negative
    stream.SetPosition(0);
    TBlockHolder read(nullptr);
    EXPECT_THROW(stream.ReadComponent(&read), EReadError);
    EXPECT_EQ(read.first_in_place, nullptr);
  }
}

}  // namespace

}  // namespace memory_view_stream_test
