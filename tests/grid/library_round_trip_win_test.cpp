// Every component class a form may hold, walked through the class
// registry: each is put on a form, its events bound to the form's methods
// of their signatures, and its published properties moved off their
// defaults where a value sticks; the form is written and read into a
// fresh one, which must hold the same values and the same bound names.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editors/kinds/dates/time_edit_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tests/grid/library_modules_win.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"
#include "tests/support/published_names.h"
#include "tests/support/published_properties.h"
#include "ui/foundation/bitmaps/lx_image_list_win.h"
#include "ui/foundation/controls/scroll_bar_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/styles/styles_win.h"
#include "ui/foundation/system/lx_timer_win.h"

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

// Calls `visit` for every event of `instance` and of its sub-objects, a
// collection's own events included (not its items'), with the event's
// path ("Properties.OnChange").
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
    if (auto* sub_object = dynamic_cast<TPersistent*>(property.GetObj(instance)))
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

// Settings that move a class off its defaults: every property it publishes
// beyond its platform class gets a value that sticks, values that
// constrain each other set together.
struct ClassSettings {
  const TClass* cls;
  std::function<void(TComponent&)> apply;
};

const std::vector<ClassSettings>& SettingsTable() {
  static const std::vector<ClassSettings> table = {
      {&TlxScrollBar::kClass,
       [](TComponent& part) {
         auto& bar = static_cast<TlxScrollBar&>(part);
         bar.SetConstraints(TSizeConstraints{40, 300, 10, 150});
         bar.SetCtl3D(false);
         bar.SetDragCursor(crHandPoint);
         bar.SetKind(sbVertical);
         bar.SetLargeChange(25);
         bar.LookAndFeel().SetKind(lfFlat);
         bar.SetMin(-50);
         bar.SetMax(-10);
         bar.SetPageSize(5);
         bar.SetPosition(-20);
         bar.SetSmallChange(5);
         bar.SetUnlimitedTracking(true);
         bar.ParentShowHintSetting().SetOwnShowHint(true);
       }},
      {&TlxTimer::kClass,
       [](TComponent& part) {
         auto& timer = static_cast<TlxTimer&>(part);
         timer.SetEnabled(false);
         timer.SetInterval(250);
       }},
      {&TlxImageList::kClass,
       [](TComponent& part) {
         auto& images = static_cast<TlxImageList&>(part);
         images.SetBlendColor(clRed);
         images.SetBkColor(clBlue);
         images.SetCompressData(true);
         images.SetDrawingStyle(dsTransparent);
         images.SetSize(32, 24);
         images.SetImageType(itMask);
         images.SetShareImages(true);
       }},
      {&TlxLookAndFeelController::kClass,
       [](TComponent& part) {
         auto& controller = static_cast<TlxLookAndFeelController&>(part);
         controller.SetKind(lfOffice11);
         controller.SetNativeStyle(true);
         controller.SetSkinName("Blau");
       }},
      {&TlxStyle::kClass,
       [](TComponent& part) {
         auto& style = static_cast<TlxStyle&>(part);
         style.SetColor(clRed);
         style.SetTextColor(clBlue);
         style.Font()->SetSize(14);
         style.Bitmap()->SetSize(4, 4);
       }},
      {&TlxStyleRepository::kClass, [](TComponent& part) { static_cast<TlxStyleRepository&>(part).SetScalable(true); }},
  };
  return table;
}

// The platform class `cls` builds on: the names it publishes are that
// class's concern.
const TClass& PlatformBase(const TClass& cls) {
  const TClass* base = cls.ClassParent();
  while (base != nullptr && std::string(base->ClassName()).rfind("Tlx", 0) == 0)
    base = base->ClassParent();
  return base != nullptr ? *base : TObject::kClass;
}

// Whether the form text stores `name` for the form's component (its lines
// are indented four blanks): as a value, or as values of its sub-object.
bool TextStores(const std::string& text, const std::string& name) {
  return text.find("\n    " + name + " = ") != std::string::npos ||
         text.find("\n    " + name + ".") != std::string::npos;
}

// Each class of the table, moved off its defaults with every event bound,
// stores every name it publishes beyond its platform class and reads back
// with the same values and the same bound names.
TEST_F(LibraryRoundTripTest, ClassesMovedOffTheirDefaultsStoreEveryNameAndReadBackTheSame) {
  const std::vector<const TClass*> registered = ComponentClasses();
  for (const ClassSettings& entry : SettingsTable()) {
    SCOPED_TRACE(entry.cls->ClassName());
    EXPECT_NE(std::find(registered.begin(), registered.end(), entry.cls), registered.end()) << "not registered";
    TComponent* part = nullptr;
    std::unique_ptr<TRoundTripForm> form = FormWith(*entry.cls, part);
    entry.apply(*part);
    BindEvents(*part);
    const std::string text = test_support::ComponentToFormText(*form);
    const std::set<std::string> inherited = test_support::PublishedNames(PlatformBase(*entry.cls));
    for (const std::string& name : test_support::PublishedNames(*entry.cls)) {
      if (!inherited.count(name)) {
        EXPECT_TRUE(TextStores(text, name)) << name << " is not stored:\n" << text;
      }
    }
    TMemoryStream stream;
    std::unique_ptr<TRoundTripForm> loaded;
    ASSERT_NO_THROW(loaded = WrittenAndRead(*form, stream));
    TComponent* loaded_part = loaded->FindComponent("Part1");
    ASSERT_NE(loaded_part, nullptr);
    test_support::ExpectSamePublished(*part, *loaded_part);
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
  test_support::ReadFormTextInto(loaded, text);
  EXPECT_TRUE(static_cast<TlxTimeEdit*>(loaded.FindComponent("Time1"))->GetEditValue().IsNull());
  auto* loaded_radio = static_cast<TlxRadioGroup*>(loaded.FindComponent("Radio1"));
  EXPECT_EQ(loaded_radio->GetStyle()->AssignedValues(), radio->GetStyle()->AssignedValues());
  EXPECT_EQ(loaded_radio->Color(), radio->Color());
}

}  // namespace library_round_trip_win_test
