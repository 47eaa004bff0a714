// Damaged form descriptions of datasets and their fields: a stream cut off
// anywhere, or one that names a field twice, fails the read with an error
// and leaves nothing it made behind; a field that owns the dataset it
// belongs to is freed once, whichever of the two goes first.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/client_data_set.h"
#include "platform/db/data_set_classes.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/string_stream.h"
#include "tests/support/form_text.h"

namespace data_set_read_damage_test {

using test_support::FormTextToBinary;

// The dataset's field "Name" holds a dataset of its own, whose field has
// the name of the first again. Fields belong to the form's root, so both
// would be the root's components of one name.
const char kRepeatedFieldName[] =
    "object Kunden: TClientDataSet\n"
    "  object Name: TStringField\n"
    "    FieldName = 'Name'\n"
    "    object Inner: TClientDataSet\n"
    "      object Name: TStringField\n"
    "        FieldName = 'Name'\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "end\n";

// A name repeated beside itself reads into the one component again, as
// stored forms rely on (a form writes a style sheet of its repository both
// with the repository and as its own).
const char kRepeatedInOneDataSet[] =
    "object Kunden: TClientDataSet\n"
    "  object Name: TStringField\n"
    "    Size = 30\n"
    "  end\n"
    "  object Name: TStringField\n"
    "    FieldName = 'Name'\n"
    "  end\n"
    "end\n";

// The repetition inside what it names, two levels further down, and under
// a form that holds the dataset.
const char kRepeatedThreeLevelsDown[] =
    "object Kunden: TClientDataSet\n"
    "  object Name: TStringField\n"
    "    object Inner: TClientDataSet\n"
    "      object Ort: TStringField\n"
    "        object Innerst: TClientDataSet\n"
    "          object Name: TStringField\n"
    "          end\n"
    "        end\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "end\n";
const char kRepeatedUnderAForm[] =
    "object Form1: TComponent\n"
    "  object Kunden: TClientDataSet\n"
    "    object Name: TStringField\n"
    "      object Inner: TClientDataSet\n"
    "        object Name: TStringField\n"
    "        end\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "end\n";

// Legal: the two datasets named "Inner" have different owners (the field
// and the form).
const char kSameNameOtherOwners[] =
    "object Form1: TComponent\n"
    "  object Kunden: TClientDataSet\n"
    "    object Name: TStringField\n"
    "      object Inner: TClientDataSet\n"
    "        object Ort: TStringField\n"
    "        end\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object Inner: TClientDataSet\n"
    "  end\n"
    "end\n";

class DataSetReadDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDataSetClasses();
    RegisterStreamableClass(TComponent::kClass);
  }

  // The message of reading `bytes` into a new instance of the stored
  // class, or "no error".
  static std::string ReadError(const std::string& bytes) {
    TStringStream stream(bytes);
    try {
      std::unique_ptr<TComponent> root(stream.ReadComponent(nullptr));
    } catch (const Exception& error) {
      return std::string(error.ClassName()) + ": " + error.Message();
    }
    return "no error";
  }

  // As ReadError, into an existing root of the stored class, which must
  // hold nothing afterwards when the read failed.
  static std::string ReadErrorInto(const std::string& bytes, bool root_is_data_set) {
    std::unique_ptr<TComponent> root;
    if (root_is_data_set)
      root = std::make_unique<TClientDataSet>(nullptr);
    else
      root = std::make_unique<TComponent>(nullptr);
    TStringStream stream(bytes);
    try {
      stream.ReadComponent(root.get());
    } catch (const Exception& error) {
      EXPECT_EQ(root->ComponentCount(), 0);
      if (auto* data_set = dynamic_cast<TDataSet*>(root.get())) {
        EXPECT_EQ(data_set->Fields().Count(), 0);
      }
      EXPECT_TRUE(root->ComponentState().Empty());
      return std::string(error.ClassName()) + ": " + error.Message();
    }
    return "no error";
  }

  // The stored bytes of `text` up to the header of the last field named
  // `name`: the stream ends right after naming it.
  static std::string CutAfterLastField(const std::string& text, const std::string& name) {
    const std::string bytes = FormTextToBinary(text);
    const std::string header = "\x0cTStringField" + std::string(1, static_cast<char>(name.size())) + name;
    const size_t found = bytes.rfind(header);
    EXPECT_NE(found, std::string::npos);
    return bytes.substr(0, found + header.size());
  }
};

constexpr char kNameTaken[] = "EComponentError: A component named Name already exists";

// The form the reader's fuzz target found: the stream ends right after the
// nested dataset's field names the outer field again. Cut there or whole,
// the form is refused for the name it repeats; cut just before the name,
// for its end.
TEST_F(DataSetReadDamageTest, ARepeatedFieldNameFailsTheReadCutOrWhole) {
  const std::string cut = CutAfterLastField(kRepeatedFieldName, "Name");
  EXPECT_EQ(ReadError(cut), kNameTaken);
  EXPECT_EQ(ReadErrorInto(cut, true), kNameTaken);
  const std::string cut_in_name = cut.substr(0, cut.size() - 1);
  EXPECT_EQ(ReadError(cut_in_name), "EReadError: Stream read error");
  EXPECT_EQ(ReadErrorInto(cut_in_name, true), "EReadError: Stream read error");

  const std::string whole = FormTextToBinary(kRepeatedFieldName);
  EXPECT_EQ(ReadError(whole), kNameTaken);
  EXPECT_EQ(ReadErrorInto(whole, true), kNameTaken);
}

TEST_F(DataSetReadDamageTest, TheRepetitionFailsAtEveryDepth) {
  struct Case {
    const char* text;
    bool root_is_data_set;
  };
  const Case cases[] = {
      {kRepeatedThreeLevelsDown, true},
      {kRepeatedUnderAForm, false},
  };
  for (const Case& c : cases) {
    const std::string whole = FormTextToBinary(c.text);
    EXPECT_EQ(ReadError(whole), kNameTaken) << c.text;
    EXPECT_EQ(ReadErrorInto(whole, c.root_is_data_set), kNameTaken) << c.text;
    const std::string cut = CutAfterLastField(c.text, "Name");
    EXPECT_EQ(ReadError(cut), kNameTaken) << c.text;
    EXPECT_EQ(ReadErrorInto(cut, c.root_is_data_set), kNameTaken) << c.text;
  }
}

TEST_F(DataSetReadDamageTest, ANameRepeatedBesideItselfReadsIntoOneComponent) {
  TStringStream stream(FormTextToBinary(kRepeatedInOneDataSet));
  std::unique_ptr<TComponent> root(stream.ReadComponent(nullptr));
  auto* kunden = dynamic_cast<TClientDataSet*>(root.get());
  ASSERT_NE(kunden, nullptr);
  ASSERT_EQ(kunden->Fields().Count(), 1);
  auto* name = dynamic_cast<TStringField*>(kunden->Fields()[0]);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Name(), "Name");
  EXPECT_EQ(name->Size(), 30);
  EXPECT_EQ(name->FieldName(), "Name");
}

// A name repeated under another owner is legal: both components are read,
// each where it was stored.
TEST_F(DataSetReadDamageTest, TheSameNameUnderAnotherOwnerReads) {
  TStringStream stream(FormTextToBinary(kSameNameOtherOwners));
  std::unique_ptr<TComponent> form(stream.ReadComponent(nullptr));
  auto* kunden = dynamic_cast<TClientDataSet*>(form->FindComponent("Kunden"));
  auto* name = dynamic_cast<TField*>(form->FindComponent("Name"));
  auto* ort = dynamic_cast<TField*>(form->FindComponent("Ort"));
  auto* outer_inner = dynamic_cast<TClientDataSet*>(form->FindComponent("Inner"));
  ASSERT_NE(kunden, nullptr);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(ort, nullptr);
  ASSERT_NE(outer_inner, nullptr);
  auto* field_inner = dynamic_cast<TClientDataSet*>(name->FindComponent("Inner"));
  ASSERT_NE(field_inner, nullptr);
  EXPECT_NE(field_inner, outer_inner);
  EXPECT_EQ(name->DataSet(), kunden);
  EXPECT_EQ(ort->DataSet(), field_inner);
  EXPECT_EQ(outer_inner->Fields().Count(), 0);
}

// Cut off at every byte, each of these forms fails to read and leaves
// nothing behind, read into a new root or into an existing one.
TEST_F(DataSetReadDamageTest, AFormCutAtAnyByteFailsCleanly) {
  for (const char* text : {kRepeatedFieldName, kRepeatedThreeLevelsDown, kSameNameOtherOwners, kRepeatedInOneDataSet}) {
    const std::string whole = FormTextToBinary(text);
    const bool root_is_data_set = whole.find("TComponent") == std::string::npos;
    for (size_t length = 0; length < whole.size(); ++length) {
      const std::string cut = whole.substr(0, length);
      EXPECT_NE(ReadError(cut), "no error") << text << " cut at " << length;
      EXPECT_NE(ReadErrorInto(cut, root_is_data_set), "no error") << text << " cut at " << length;
    }
  }
}

// Built in code: a field that owns the dataset it belongs to. Freeing the
// dataset lets the field live on without it; freeing the form frees both
// once.
TEST_F(DataSetReadDamageTest, AFieldOwningItsDataSetIsFreedOnce) {
  for (const bool free_data_set_first : {true, false}) {
    auto form = std::make_unique<TComponent>(nullptr);
    auto* field = new TStringField(form.get());
    auto* inner = new TClientDataSet(field);
    field->SetDataSet(inner);
    if (free_data_set_first) {
      delete inner;
      ASSERT_EQ(form->ComponentCount(), 1);
      EXPECT_EQ(field->DataSet(), nullptr);
      EXPECT_EQ(field->ComponentCount(), 0);
    }
    form.reset();
  }
}

}  // namespace data_set_read_damage_test
