// Form descriptions of every class a form may hold, damaged the ways
// stored forms get damaged (cut off, bytes changed, a value of another
// kind in place of a property's own), read into a fresh form. Each read
// either succeeds or fails with the reader's errors (EFilerError and its
// kin, EComponentError for a name the form cannot take), and a failed read
// leaves the form as it was: no component, no control, no window.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "tabs/tab_control_win.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "tests/grid/library_modules_win.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/bitmaps/lx_image_list_win.h"

namespace damaged_forms_win_test {

using Bytes = std::vector<uint8_t>;

int32_t ThreadWindowCount() {
  int32_t count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND, LPARAM counter) -> BOOL {
        ++*reinterpret_cast<int32_t*>(counter);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

class DamagedFormsTest : public ::testing::Test {
 protected:
  void SetUp() override { library_modules::Start(); }
  void TearDown() override {
    test_support::PumpMessagesUntilIdle();
    library_modules::End();
  }

  // The written form of one component of `cls`, as the class-registry walk
  // places it; some classes with content of their own.
  static Bytes WrittenForm(const TClass& cls) {
    TForm form(nullptr);
    form.SetName("Form1");
    TComponent* part = library_modules::Place(cls, form);
    if (auto* tabs = dynamic_cast<TlxTabControl*>(part)) {
      tabs->Tabs().Add("Eins");
      tabs->Tabs().Add("Zwei");
      tabs->Tabs().GetTab(1)->SetHighlighted(true);
      tabs->SetTabIndex(0);
    }
    if (auto* images = dynamic_cast<TlxImageList*>(part)) {
      TBitmap image(16, 16, pf32bit);
      image.Canvas().Brush().SetColor(clRed);
      image.Canvas().FillRect(TRect(0, 0, 16, 16));
      images->AddImage(image, nullptr);
    }
    TMemoryStream stream;
    stream.WriteComponent(form);
    return stream.Bytes();
  }

  // Reads `bytes` into a fresh form. A failure must be one of the reader's
  // errors and leave the form as it was; once the form is gone, so are
  // all windows the read made (the form's own window among them, which
  // a page control asks for as its pages come).
  static void ExpectReadOrCleanFailure(const Bytes& bytes, const std::string& damage) {
    const int32_t windows_before = ThreadWindowCount();
    auto form = std::make_unique<TForm>(nullptr);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    try {
      stream.ReadComponent(form.get());
      return;
    } catch (const EFilerError&) {
    } catch (const EComponentError&) {
    } catch (const Exception& error) {
      ADD_FAILURE() << damage << ": " << error.ClassName() << ": " << error.Message();
      return;
    }
    EXPECT_EQ(form->ComponentCount(), 0) << damage;
    EXPECT_EQ(form->ControlCount(), 0) << damage;
    form.reset();
    EXPECT_EQ(ThreadWindowCount(), windows_before) << damage;
  }

  // Every class's written form read once intact first: what a class makes
  // once per process (a shared hidden window) is not counted as left behind.
  static std::vector<std::pair<const TClass*, Bytes>> IntactForms() {
    std::vector<std::pair<const TClass*, Bytes>> forms;
    for (const TClass* cls : library_modules::ComponentClasses(nullptr)) {
      Bytes bytes;
      try {
        bytes = WrittenForm(*cls);
      } catch (const Exception& error) {
        ADD_FAILURE() << cls->ClassName() << " cannot be written: " << error.Message();
        continue;
      }
      TForm form(nullptr);
      TMemoryStream stream;
      stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
      stream.SetPosition(0);
      stream.ReadComponent(&form);
      forms.emplace_back(cls, std::move(bytes));
    }
    return forms;
  }
};

// A form cut off at any length: the classes with lists, items, images and
// sub-objects of their own, and one plain control.
TEST_F(DamagedFormsTest, AFormCutOffAnywhereFailsCleanly) {
  const std::vector<std::string> classes = {"TlxTabControl",      "TlxTabSheet", "TlxImageList",
                                            "TlxGridDBTableView", "TlxTimeEdit", "TlxScrollBar"};
  std::vector<std::pair<const TClass*, Bytes>> forms = IntactForms();
  for (const auto& [cls, bytes] : forms) {
    if (std::find(classes.begin(), classes.end(), cls->ClassName()) == classes.end())
      continue;
    SCOPED_TRACE(cls->ClassName());
    for (size_t length = 0; length < bytes.size(); ++length)
      ExpectReadOrCleanFailure(Bytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length)),
                               "cut at " + std::to_string(length));
  }
}

// Bytes of every class's form changed, at places spread over the form, to
// values that stand for the stream's types and lengths.
TEST_F(DamagedFormsTest, ChangedBytesReadOrFailCleanly) {
  constexpr size_t kPlaces = 24;
  const uint8_t values[] = {0x00, 0x01, 0x06, 0x0E, 0x7F, 0x80, 0xF2, 0xFF};
  for (const auto& [cls, bytes] : IntactForms()) {
    SCOPED_TRACE(cls->ClassName());
    // The signature stays: without it nothing else would be read.
    const size_t step = std::max<size_t>(1, (bytes.size() - 4) / kPlaces);
    for (size_t place = 4, k = 0; place < bytes.size(); place += step, ++k) {
      Bytes damaged = bytes;
      damaged[place] = values[k % std::size(values)];
      if (damaged[place] == bytes[place])
        damaged[place] ^= 0x55;
      ExpectReadOrCleanFailure(damaged, "byte " + std::to_string(place) + " = " + std::to_string(damaged[place]));
    }
  }
}

// Each stored property of every class's form given a value of another kind
// (through the text form, as a person editing it would): the read fails
// with the reader's error or takes the value, and nothing is left behind.
TEST_F(DamagedFormsTest, ValuesOfAnotherKindReadOrFailCleanly) {
  const std::vector<std::string> values = {"'breit'",    "-7",     "1.5",  "True", "[xyz]",     "(1 2)",
                                           "<item end>", "{0102}", "Null", "nil",  "Unbekannt", "99999999999"};
  size_t next = 0;
  for (const auto& [cls, bytes] : IntactForms()) {
    SCOPED_TRACE(cls->ClassName());
    TMemoryStream binary;
    binary.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    binary.SetPosition(0);
    TMemoryStream text_stream;
    ObjectBinaryToText(binary, text_stream);
    const std::string text(reinterpret_cast<const char*>(text_stream.Memory()),
                           static_cast<size_t>(text_stream.Size()));
    std::vector<std::string> lines;
    std::istringstream reader(text);
    for (std::string line; std::getline(reader, line);)
      lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
      const size_t equals = lines[i].find(" = ");
      if (equals == std::string::npos)
        continue;
      // A value running over several lines ("(", "<", "{") is left whole.
      const std::string value = lines[i].substr(equals + 3);
      if (value == "(" || value == "<" || value == "{" || value.ends_with("(") || value.ends_with("<"))
        continue;
      const std::string replacement = values[next++ % values.size()];
      std::string damaged;
      for (size_t j = 0; j < lines.size(); ++j)
        damaged += (j == i ? lines[j].substr(0, equals + 3) + replacement : lines[j]) + "\n";
      std::string damaged_binary;
      try {
        damaged_binary = test_support::FormTextToBinary(damaged);
      } catch (const EFilerError& error) {
        ADD_FAILURE() << "text not converted: " << error.Message() << "\n" << damaged;
        continue;
      }
      ExpectReadOrCleanFailure(Bytes(damaged_binary.begin(), damaged_binary.end()),
                               lines[i].substr(0, equals) + " = " + replacement);
    }
  }
}

}  // namespace damaged_forms_win_test
