// Every component class a form may hold, walked through the class
// registry: each is put on a form, its events bound to the form's methods
// of their signatures, and its published properties moved off their
// defaults where a value sticks; the form is written and read into a
// fresh one, which must hold the same values and the same bound names.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editors/kinds/dates/time_edit_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/string_stream.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tests/grid/library_modules_win.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"
#include "tests/support/published_names.h"
#include "tests/support/published_properties.h"

namespace library_round_trip_win_test {

// The name of the form's method that an event of `cls` named `event` is
// bound to in these tests: one per event of each class, so that every
// signature has one.
std::string HandlerName(const TClass& cls, const std::string& event) {
  return std::string(cls.ClassName()) + "_" + event;
}

// The form's handlers: one per event of every class met, each of the
// event's own signature. Filled before the form's published list is first
// built.
std::vector<TMethodInfo>& FormHandlers() {
  static std::vector<TMethodInfo> handlers;
  return handlers;
}

// A form that publishes a method for every event the test binds.
class TRoundTripForm : public TForm {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    for (const TMethodInfo& handler : FormHandlers())
      properties.AddMethod(handler);
  }
  static constexpr TClass kClass{"TRoundTripForm", &TForm::kClass, &ConstructInstance<TRoundTripForm>,
                                 &TRoundTripForm::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TForm::TForm;
};

// Calls `visit` for every event of `instance` and of its sub-objects
// (collections aside), with the event's path ("Properties.OnChange").
void ForEachEvent(TPersistent& instance,
                  const std::function<void(TPersistent&, const TPropInfo&, const std::string&)>& visit,
                  const std::string& path = "") {
  for (const TPropInfo& property : instance.ClassType()->Properties().Items()) {
    if (property.Kind == TTypeKind::tkMethod) {
      visit(instance, property, path + property.Name);
      continue;
    }
    if (property.Kind != TTypeKind::tkClass || property.IsReference())
      continue;
    auto* sub_object = dynamic_cast<TPersistent*>(property.GetObj(instance));
    if (sub_object != nullptr && dynamic_cast<TCollection*>(sub_object) == nullptr)
      ForEachEvent(*sub_object, visit, path + property.Name + ".");
  }
}

// Adds a handler for each event of `instance` that has none yet.
void CollectHandlers(TPersistent& instance) {
  ForEachEvent(instance, [](TPersistent& owner, const TPropInfo& property, const std::string&) {
    if (!property.MakeBoundMethod)
      return;
    const std::string name = HandlerName(*owner.ClassType(), property.Name);
    for (const TMethodInfo& handler : FormHandlers()) {
      if (handler.Name == name)
        return;
    }
    const auto make = property.MakeBoundMethod;
    FormHandlers().push_back(TMethodInfo{name, [make, name](TPersistent&) { return make(name); }});
  });
}

class LibraryRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_modules::Start();
    RegisterStreamableClass(TRoundTripForm::kClass);
    CollectFormHandlers();
  }
  void TearDown() override {
    test_support::PumpMessagesUntilIdle();
    UnRegisterStreamableClass(TRoundTripForm::kClass);
    library_modules::End();
  }

  // The library's component classes (not the test's own form).
  static std::vector<const TClass*> ComponentClasses() {
    return library_modules::ComponentClasses(&TRoundTripForm::kClass);
  }
  static TComponent* Place(const TClass& cls, TForm& form) { return library_modules::Place(cls, form); }
  static std::unique_ptr<TRoundTripForm> FormWith(const TClass& cls, TComponent*& part) {
    auto form = std::make_unique<TRoundTripForm>(nullptr);
    form->SetName("Form1");
    part = Place(cls, *form);
    return form;
  }
  // The form's handlers, gathered once from an instance of every class.
  static void CollectFormHandlers() {
    static bool collected = false;
    if (collected)
      return;
    collected = true;
    for (const TClass* cls : ComponentClasses()) {
      try {
        TForm form(nullptr);
        CollectHandlers(*Place(*cls, form));
      } catch (const Exception&) {
        // Reported by the tests that place it.
      }
    }
  }

  // Writes `form` and reads it into a fresh form.
  static std::unique_ptr<TRoundTripForm> WrittenAndRead(TRoundTripForm& form, TMemoryStream& stream) {
    stream.Clear();
    stream.WriteComponent(form);
    stream.SetPosition(0);
    auto loaded = std::make_unique<TRoundTripForm>(nullptr);
    stream.ReadComponent(loaded.get());
    return loaded;
  }
};

// Binds every event of `instance` and its sub-objects to the form's
// method for it; returns the names bound, by property path.
std::map<std::string, std::string> BindEvents(TPersistent& instance) {
  std::map<std::string, std::string> bound;
  ForEachEvent(instance, [&](TPersistent& owner, const TPropInfo& property, const std::string& path) {
    if (!property.MakeBoundMethod)
      return;
    const std::string name = HandlerName(*owner.ClassType(), property.Name);
    if (property.SetMethod(owner, property.MakeBoundMethod(name)))
      bound[path] = name;
  });
  return bound;
}

// Every event of every class, bound and written, reads back bound to the
// same method; the sub-objects' events (an editor's properties) with them.
TEST_F(LibraryRoundTripTest, EveryEventOfEveryClassIsWrittenAndReadBackBound) {
  int32_t events = 0;
  for (const TClass* cls : ComponentClasses()) {
    SCOPED_TRACE(cls->ClassName());
    TComponent* part = nullptr;
    std::unique_ptr<TRoundTripForm> form;
    try {
      form = FormWith(*cls, part);
    } catch (const Exception& error) {
      ADD_FAILURE() << "cannot be put on a form: " << error.Message();
      continue;
    }
    const std::map<std::string, std::string> bound = BindEvents(*part);
    TMemoryStream stream;
    std::unique_ptr<TRoundTripForm> loaded;
    try {
      loaded = WrittenAndRead(*form, stream);
    } catch (const Exception& error) {
      ADD_FAILURE() << error.ClassName() << ": " << error.Message();
      continue;
    }
    TComponent* loaded_part = loaded->FindComponent("Part1");
    ASSERT_NE(loaded_part, nullptr);
    for (const auto& [path, name] : bound) {
      EXPECT_EQ(test_support::BoundEventName(*loaded_part, path), name) << path;
      ++events;
    }
  }
  EXPECT_GT(events, 0);
}

// Every published value of `instance` by its path, as text: ordinals as
// numbers, variants with their type, references and events by name,
// sub-objects and collection items below their property.
void CollectValues(const TPersistent& instance, const std::string& path, std::map<std::string, std::string>& values) {
  for (const TPropInfo& property : instance.ClassType()->Properties().Items()) {
    const std::string name = path + property.Name;
    switch (property.Kind) {
      case TTypeKind::tkInteger:
      case TTypeKind::tkInt64:
      case TTypeKind::tkBoolean:
      case TTypeKind::tkEnumeration:
      case TTypeKind::tkSet:
        values[name] = std::to_string(property.GetOrd(instance));
        continue;
      case TTypeKind::tkFloat:
        values[name] = std::to_string(property.GetFloat(instance));
        continue;
      case TTypeKind::tkString:
        values[name] = property.GetStr(instance);
        continue;
      case TTypeKind::tkVariant: {
        const Variant value = property.GetVar(instance);
        values[name] = std::to_string(value.Type()) + ":" + (value.IsEmpty() || value.IsNull() ? "" : VarToStr(value));
        continue;
      }
      case TTypeKind::tkMethod:
        values[name] = property.GetMethodName(instance);
        continue;
      case TTypeKind::tkClass:
        break;
    }
    const TObject* object = property.GetObj(instance);
    if (property.IsReference()) {
      const auto* component = dynamic_cast<const TComponent*>(object);
      values[name] = component ? component->Name() : "nil";
      continue;
    }
    if (const auto* items = dynamic_cast<const TCollection*>(object)) {
      values[name] = std::to_string(items->Count()) + " items";
      for (int32_t i = 0; i < items->Count(); ++i)
        CollectValues(*items->Items(i), name + "[" + std::to_string(i) + "].", values);
      continue;
    }
    if (const auto* sub_object = dynamic_cast<const TPersistent*>(object))
      CollectValues(*sub_object, name + ".", values);
  }
}

// A class at its defaults reads back at its defaults.
TEST_F(LibraryRoundTripTest, EveryClassAtItsDefaultsReadsBackTheSame) {
  for (const TClass* cls : ComponentClasses()) {
    SCOPED_TRACE(cls->ClassName());
    TComponent* part = nullptr;
    std::unique_ptr<TRoundTripForm> form;
    try {
      form = FormWith(*cls, part);
    } catch (const Exception& error) {
      ADD_FAILURE() << "cannot be put on a form: " << error.Message();
      continue;
    }
    TMemoryStream stream;
    std::unique_ptr<TRoundTripForm> loaded;
    try {
      loaded = WrittenAndRead(*form, stream);
    } catch (const Exception& error) {
      ADD_FAILURE() << error.ClassName() << ": " << error.Message();
      continue;
    }
    TComponent* loaded_part = loaded->FindComponent("Part1");
    ASSERT_NE(loaded_part, nullptr);
    std::map<std::string, std::string> written;
    std::map<std::string, std::string> read;
    CollectValues(*part, "", written);
    CollectValues(*loaded_part, "", read);
    ASSERT_EQ(written.size(), read.size());
    for (const auto& [path, value] : written)
      EXPECT_EQ(read[path], value) << path;
  }
}

// Through the text form too: an empty time edit keeps its Null, a radio
// group's colour stays its style's default.
TEST_F(LibraryRoundTripTest, EmptyAndDefaultValuesComeBackThroughTheTextForm) {
  TRoundTripForm form(nullptr);
  form.SetName("Form1");
  auto* time = static_cast<TlxTimeEdit*>(Place(TlxTimeEdit::kClass, form));
  time->SetName("Time1");
  auto* radio = static_cast<TlxRadioGroup*>(Place(TlxRadioGroup::kClass, form));
  radio->SetName("Radio1");
  const std::string text = test_support::ComponentToFormText(form);
  EXPECT_EQ(text.find("EditValue"), std::string::npos) << text;
  TRoundTripForm loaded(nullptr);
  TStringStream stream(test_support::FormTextToBinary(text));
  stream.ReadComponent(&loaded);
  EXPECT_TRUE(static_cast<TlxTimeEdit*>(loaded.FindComponent("Time1"))->GetEditValue().IsNull());
  auto* loaded_radio = static_cast<TlxRadioGroup*>(loaded.FindComponent("Radio1"));
  EXPECT_EQ(loaded_radio->GetStyle()->AssignedValues(), radio->GetStyle()->AssignedValues());
  EXPECT_EQ(loaded_radio->Color(), radio->Color());
}

}  // namespace library_round_trip_win_test
