// A look-and-feel controller read from a form gives the root, which every
// control follows, the form's values once the read has succeeded; a read
// that fails after the controller was made leaves the root as it was,
// also while another controller keeps the root's values.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/form_text.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"

namespace look_and_feel_controller_read_win_test {

// Each test starts from a fresh root object and ends with none.
class LookAndFeelControllerReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxFinishLookAndFeels();
    lxStartLookAndFeels();
    RegisterStreamableClasses({&TlxLookAndFeelController::kClass, &TComponent::kClass});
  }
  void TearDown() override { lxFinishLookAndFeels(); }

  static TlxLookAndFeel& Root() { return *lxGetRootLookAndFeel(); }

  // A form holding a controller with `lines`.
  static std::string FormWithController(const std::string& lines) {
    return "object Form1: TComponent\n  object Controller1: TlxLookAndFeelController\n" + lines + "  end\nend\n";
  }
};

TEST_F(LookAndFeelControllerReadTest, ASuccessfulReadGivesTheRootTheFormsValues) {
  std::unique_ptr<TComponent> form = test_support::ReadComponentFromFormText<TComponent>(
      FormWithController("    Kind = lfFlat\n    NativeStyle = True\n    SkinName = 'Blau'\n"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Root().Kind(), lfFlat);
  EXPECT_TRUE(Root().NativeStyle());
  EXPECT_EQ(Root().SkinName(), "Blau");
  auto* controller = static_cast<TlxLookAndFeelController*>(form->FindComponent("Controller1"));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->Kind(), lfFlat);
  // Set after the read, a value goes to the root at once.
  controller->SetKind(lfOffice11);
  EXPECT_EQ(Root().Kind(), lfOffice11);
}

TEST_F(LookAndFeelControllerReadTest, AFailedReadLeavesTheRootAsItWas) {
  struct Case {
    const char* name;
    bool other_controller;
  };
  const Case cases[] = {
      {"the only controller", false},
      {"beside a controller that keeps the root's values", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lxFinishLookAndFeels();
    lxStartLookAndFeels();
    std::unique_ptr<TlxLookAndFeelController> other;
    if (c.other_controller) {
      other = std::make_unique<TlxLookAndFeelController>(nullptr);
      other->SetKind(lfStandard);
    }
    const TlxLookAndFeelKind kind = Root().Kind();
    const TlxLookAndFeelValues assigned = Root().AssignedValues();
    EXPECT_THROW(test_support::ReadComponentFromFormText<TComponent>(
                     FormWithController("    Kind = lfFlat\n    NativeStyle = True\n    Unbekannt = 1\n")),
                 EReadError);
    EXPECT_EQ(Root().Kind(), kind);
    EXPECT_FALSE(Root().NativeStyle());
    EXPECT_EQ(Root().AssignedValues().Bits(), assigned.Bits());
  }
}

}  // namespace look_and_feel_controller_read_win_test
