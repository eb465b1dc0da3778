// The identifier field and the frame of the sign-in pages.

#include <gtest/gtest.h>

#include "engine/testing/tester.h"
#include "shared/widgets/auth_page_shell.h"
#include "shared/widgets/email_or_phone_field.h"

namespace hub::widgets {
namespace {

using namespace engine;

KeyboardType keyboardOf(Tester& t) {
  return t.primitive(byFieldLabel(kEmailOrPhoneLabel)).props<TextFieldProps>().keyboard;
}

TEST(EmailOrPhoneField, FollowsWhatTheTextLooksLikeWithoutRewritingIt) {
  // The controllers outlive the tree, which detaches its fields from them.
  TextEditingController controller;
  FormController form;
  Tester t;
  t.mount(Form(
      {.controller = &form, .child = make<EmailOrPhoneField>(EmailOrPhoneField::Props{.controller = &controller})}));
  EXPECT_TRUE(t.exists(byIcon("person_outline")));
  t.expectText("Email address or phone with country code");

  t.enterText(byFieldLabel(kEmailOrPhoneLabel), "+");
  EXPECT_TRUE(t.exists(byIcon("phone")));
  EXPECT_EQ(keyboardOf(t), KeyboardType::Phone);
  t.expectText("Include country code (e.g. +265…)");

  t.enterText(byFieldLabel(kEmailOrPhoneLabel), "0991@");  // "@" wins over the digits typed before it
  EXPECT_TRUE(t.exists(byIcon("mail_outline")));
  EXPECT_EQ(keyboardOf(t), KeyboardType::Email);
  t.expectNoText("Include country code (e.g. +265…)");

  // Letters only: an undecided field, refused as a phone number on submit.
  t.enterText(byFieldLabel(kEmailOrPhoneLabel), "Farmer");
  EXPECT_TRUE(t.exists(byIcon("person_outline")));
  EXPECT_FALSE(form.validate());
  t.pump();
  EXPECT_EQ(t.errorTextOf(byFieldLabel(kEmailOrPhoneLabel)), kInvalidPhoneMessage);
  EXPECT_EQ(controller.text(), "Farmer");
}

// A parent that can hand the field another controller.
class Holder final : public StatefulComponent {
 public:
  Holder(TextEditingController* a, TextEditingController* b) : a(a), b(b) {}
  TextEditingController *a, *b;
  std::unique_ptr<StateBase> createState() const override;
};
class HolderState final : public State<Holder> {
 public:
  void swap() {
    setState([&] { second_ = true; });
  }
  Node build(BuildContext&) override {
    return make<EmailOrPhoneField>(EmailOrPhoneField::Props{.controller = second_ ? widget().b : widget().a});
  }

 private:
  bool second_ = false;
};
std::unique_ptr<StateBase> Holder::createState() const { return std::make_unique<HolderState>(); }

TEST(EmailOrPhoneField, FollowsAControllerHandedOverByTheParent) {
  TextEditingController first("0991 234 567"), second("ama@example.com");
  Tester t;
  t.mount(make<Holder>(&first, &second));
  EXPECT_TRUE(t.exists(byIcon("phone")));
  t.stateOf<HolderState>(byType<Holder>()).swap();
  t.pump();
  EXPECT_TRUE(t.exists(byIcon("mail_outline")));
  first.setText("letters");  // the old controller is no longer heard
  t.pump();
  EXPECT_TRUE(t.exists(byIcon("mail_outline")));
  second.setText("+265");
  t.pump();
  EXPECT_TRUE(t.exists(byIcon("phone")));
}

TEST(AuthPageShell, SideMarginsWidenAbove600Pixels) {
  EXPECT_EQ(authShellSideMargin(600), 24);
  EXPECT_EQ(authShellSideMargin(601), 48);
}

}  // namespace
}  // namespace hub::widgets
