// Read errors say where they happened: the component, the property's path
// and the stored value; a setter's own complaint is kept beside them. A
// read that fails leaves nothing it made behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rtl/collection.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/string_stream.h"
#include "tests/support/form_text.h"

namespace component_read_errors_test {

// Components of this test alive at any time: a failed read must bring the
// count back to where it was.
int32_t living_parts = 0;

enum class TKind : uint8_t { kPlain, kBold };

class TBorder : public TPersistent {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TBorder>();
    p.Integer("Size", &TBorder::Size, &TBorder::SetSize, 1);
  }
  static constexpr TClass kClass{"TBorder", &TPersistent::kClass, &ConstructInstance<TBorder>, &TBorder::Publish};
  const TClass* ClassType() const override { return &kClass; }
  int32_t Size() const { return size_; }
  void SetSize(int32_t size) { size_ = size; }

 private:
  int32_t size_ = 1;
};

class TBand : public TCollectionItem {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TBand>();
    p.Integer("Width", &TBand::Width, &TBand::SetWidth, 50);
  }
  static constexpr TClass kClass{"TBand", &TCollectionItem::kClass, &ConstructInstance<TBand>, &TBand::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TCollectionItem::TCollectionItem;
  int32_t Width() const { return width_; }
  void SetWidth(int32_t width) { width_ = width; }

 private:
  int32_t width_ = 50;
};

class TPart : public TComponent {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TPart>();
    p.Integer("Width", &TPart::Width, &TPart::SetWidth, 64);
    p.Enumeration("Kind", &TPart::Kind, &TPart::SetKind, {"kPlain", "kBold"}, std::optional<TKind>(TKind::kPlain));
    p.SetOf("Sides", &TPart::Sides, &TPart::SetSides, {"sLeft", "sRight"}, 0);
    p.Boolean("Visible", &TPart::Visible, &TPart::SetVisible, true);
    p.Persistent("Border", TBorder::kClass, [](const TPart& part) { return const_cast<TBorder*>(&part.border_); });
    p.Persistent("Bands", TBand::kClass, [](const TPart& part) { return const_cast<TCollection*>(&part.bands_); });
    p.Reference<TPart>("Buddy", &TPart::Buddy, &TPart::SetBuddy);
  }
  static constexpr TClass kClass{"TPart", &TComponent::kClass, &ConstructInstance<TPart>, &TPart::Publish};
  const TClass* ClassType() const override { return &kClass; }
  explicit TPart(TComponent* owner) : TComponent(owner), bands_(TBand::kClass, this) { ++living_parts; }
  ~TPart() override { --living_parts; }

  int32_t Width() const { return width_; }
  void SetWidth(int32_t width) {
    if (width < 0)
      throw EInvalidArgument("A width is never negative");
    width_ = width;
  }
  TKind Kind() const { return kind_; }
  void SetKind(TKind kind) { kind_ = kind; }
  uint32_t Sides() const { return sides_; }
  void SetSides(uint32_t sides) { sides_ = sides; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  TPart* Buddy() const { return buddy_; }
  void SetBuddy(TPart* buddy) { buddy_ = buddy; }

 private:
  int32_t width_ = 64;
  TKind kind_ = TKind::kPlain;
  uint32_t sides_ = 0;
  bool visible_ = true;
  TBorder border_;
  TCollection bands_;
  TPart* buddy_ = nullptr;
};

class ComponentReadErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterStreamableClasses({&TPart::kClass, &TComponent::kClass}); }
  void TearDown() override {
    UnRegisterStreamableClass(TPart::kClass);
    UnRegisterStreamableClass(TComponent::kClass);
  }

  static std::string Binary(const std::string& text) { return test_support::FormTextToBinary(text); }
  // The message of the read of `text` into `root`, or "no error".
  static std::string ReadError(const std::string& text, TComponent& root) {
    TStringStream stream(Binary(text));
    try {
      stream.ReadComponent(&root);
    } catch (const EReadError& error) {
      return error.Message();
    }
    return "no error";
  }
  // A form holding one part "ColKunde" with the given lines.
  static std::string FormWithPart(const std::string& lines) {
    return "object Form1: TComponent\n"
           "  object ColKunde: TPart\n" +
           lines +
           "  end\n"
           "end\n";
  }
};

TEST_F(ComponentReadErrorsTest, ErrorsNameTheComponentThePropertyAndTheValue) {
  struct Case {
    const char* lines;
    const char* message;
  };
  const Case cases[] = {
      {"Width = 'breit'", "Invalid property value for ColKunde.Width: 'breit'"},
      {"Width = 3000000000", "Invalid property value for ColKunde.Width: '3000000000'"},
      {"Width = -5", "Invalid property value for ColKunde.Width: '-5' (A width is never negative)"},
      {"Kind = kItalic", "Invalid property value for ColKunde.Kind: 'kItalic'"},
      {"Visible = vielleicht", "Invalid property value for ColKunde.Visible: 'vielleicht'"},
      {"Sides = [sLeft, sTop]", "Invalid property value for ColKunde.Sides: '[sLeft, sTop]'"},
      {"Border.Size = 'dick'", "Invalid property value for ColKunde.Border.Size: 'dick'"},
      {"Bands = <\n item\n Width = 10\n end\n item\n Width = 'x'\n end>",
       "Invalid property value for ColKunde.Bands[1].Width: 'x'"},
      {"Breite = 10", "Property ColKunde.Breite does not exist"},
      {"Border.Farbe = 1", "Property ColKunde.Border.Farbe does not exist"},
      {"Buddy = Nobody", "Invalid property value for ColKunde.Buddy: 'Nobody' (Component Nobody does not exist)"},
      {"Buddy = Form1", "Invalid property value for ColKunde.Buddy: 'Form1' (Component Form1 is not a TPart)"},
  };
  for (const Case& c : cases) {
    TComponent form(nullptr);
    EXPECT_EQ(ReadError(FormWithPart(std::string("    ") + c.lines + "\n"), form), c.message) << c.lines;
    EXPECT_EQ(form.ComponentCount(), 0) << c.lines;
  }
}

// A root read without a name of its own is named by its class.
TEST_F(ComponentReadErrorsTest, AnUnnamedRootIsNamedByItsClass) {
  TPart root(nullptr);
  EXPECT_EQ(ReadError("object TPart\n  Width = 'breit'\nend\n", root),
            "Invalid property value for TPart.Width: 'breit'");
}

// A reference to a component read later in the same stream resolves; a
// name that never appears fails the read once all of it is in.
TEST_F(ComponentReadErrorsTest, ReferencesResolveOnceTheWholeStreamIsIn) {
  TComponent form(nullptr);
  EXPECT_EQ(ReadError("object Form1: TComponent\n"
                      "  object First: TPart\n"
                      "    Buddy = Second\n"
                      "  end\n"
                      "  object Second: TPart\n"
                      "    Buddy = First\n"
                      "  end\n"
                      "end\n",
                      form),
            "no error");
  auto* first = static_cast<TPart*>(form.FindComponent("First"));
  auto* second = static_cast<TPart*>(form.FindComponent("Second"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Buddy(), second);
  EXPECT_EQ(second->Buddy(), first);
}

// Whether the read fails early (a bad value), late (a reference that does
// not resolve, after every component is made) or in a setter, what it made
// is gone and what the root already had stays.
TEST_F(ComponentReadErrorsTest, AFailedReadLeavesNothingItMadeBehind) {
  const char* const tails[] = {
      "  object Third: TPart\n    Width = 'breit'\n  end\n",
      "  object Third: TPart\n    Buddy = Nobody\n  end\n",
      "  object Third: TPart\n    Width = -1\n  end\n",
  };
  for (const char* tail : tails) {
    TComponent form(nullptr);
    auto* kept = new TPart(&form);
    kept->SetName("First");
    const int32_t living_before = living_parts;
    const std::string text = std::string(
                                 "object Form1: TComponent\n"
                                 "  object First: TPart\n    Width = 7\n  end\n"
                                 "  object Second: TPart\n"
                                 "    object Inner: TPart\n    end\n"
                                 "  end\n") +
                             tail + "end\n";
    EXPECT_NE(ReadError(text, form), "no error") << tail;
    EXPECT_EQ(living_parts, living_before) << tail;
    ASSERT_EQ(form.ComponentCount(), 1) << tail;
    EXPECT_EQ(form.Components(0), kept) << tail;
    EXPECT_TRUE(kept->ComponentState().Empty()) << tail;
  }
}

// Many siblings read back in the order written, each findable by name.
TEST_F(ComponentReadErrorsTest, ManySiblingsReadBackInOrder) {
  std::string text = "object Form1: TComponent\n";
  for (int32_t i = 0; i < 2000; ++i)
    text += "  object Part" + std::to_string(i) + ": TPart\n    Width = " + std::to_string(i) + "\n  end\n";
  text += "end\n";
  TComponent form(nullptr);
  ASSERT_EQ(ReadError(text, form), "no error");
  ASSERT_EQ(form.ComponentCount(), 2000);
  for (int32_t i : {0, 1, 999, 1999}) {
    auto* part = static_cast<TPart*>(form.FindComponent("PART" + std::to_string(i)));
    ASSERT_NE(part, nullptr) << i;
    EXPECT_EQ(part->Width(), i);
    EXPECT_EQ(form.Components(i), part);
  }
  // A second stream naming the same parts updates them in place.
  EXPECT_EQ(ReadError("object Form1: TComponent\n  object Part5: TPart\n    Width = 50\n  end\nend\n", form),
            "no error");
  EXPECT_EQ(form.ComponentCount(), 2000);
  EXPECT_EQ(static_cast<TPart*>(form.Components(5))->Width(), 50);
}

}  // namespace component_read_errors_test
