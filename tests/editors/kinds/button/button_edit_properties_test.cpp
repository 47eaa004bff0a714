/*
 * Checks the settings of a button edit without a window: the one button a new object starts with,
 * how stored buttons take its place, and the registration of the kind. The storage test sends the
 * settings through a memory stream inside a small repository item, whose class record names its
 * parent, a constructor and a publisher.
 */
#include "editors/kinds/button/button_edit_properties.h"

#include <gtest/gtest.h>

#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/memory_stream.h"

namespace button_edit_properties_test {

class ButtonItem : public TlxEditRepositoryItemOf<ButtonItem, TlxButtonEditProperties> {
 public:
  static constexpr TClass kClass{"TestButtonRepositoryItem", &TlxEditRepositoryItem::kClass,
                                 &ConstructInstance<ButtonItem>, &ButtonItem::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxEditRepositoryItemOf::TlxEditRepositoryItemOf;
};

TEST(ButtonEditPropertiesTest, ANewButtonEditHasOneDefaultEllipsis) {
  TlxButtonEditProperties properties(nullptr);
  ASSERT_EQ(properties.Buttons()->Count(), 1);
  EXPECT_EQ(properties.Buttons()->GetButton(0)->Kind(), bkEllipsis);
  EXPECT_TRUE(properties.Buttons()->GetButton(0)->Default());
  // 16397 is 16384, the Ctrl flag of a shortcut, plus 13, the code of Enter.
  EXPECT_EQ(properties.ClickKey(), 16397);  // Ctrl+Enter
}

TEST(ButtonEditPropertiesTest, StoredButtonsReplaceTheDefaultOne) {
  ButtonItem written(nullptr);
  TlxEditButtons* buttons = written.GetProperties()->Buttons();
  buttons->GetButton(0)->SetKind(bkText);
  buttons->GetButton(0)->SetCaption("A");
  // With two stored buttons, a reader that kept its own default beside them would end with three.
  TlxEditButton* second = buttons->AddButton();
  second->SetKind(bkGlyph);
  TMemoryStream stream;
  stream.WriteComponent(written);

  ButtonItem read(nullptr);
  // Writing has moved the position to the end, so reading must start again from 0.
  stream.SetPosition(0);
  stream.ReadComponent(&read);
  const TlxEditButtons* loaded = read.GetProperties()->Buttons();
  ASSERT_EQ(loaded->Count(), 2);
  EXPECT_EQ(loaded->GetButton(0)->Kind(), bkText);
  EXPECT_EQ(loaded->GetButton(0)->Caption(), "A");
  EXPECT_EQ(loaded->GetButton(1)->Kind(), bkGlyph);
}

TEST(ButtonEditModuleTest, RegistersTheKind) {
  lxButtonEditModuleStart();
  EXPECT_NE(lxGetRegisteredEditProperties().FindByClassName("TlxButtonEditProperties"), nullptr);
  lxButtonEditModuleEnd();
  lxFreeRegisteredEditProperties();
}

}  // namespace button_edit_properties_test
