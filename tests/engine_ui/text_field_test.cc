// Text fields: state kept across rebuilds, input filters, keyboard actions and forms.

#include <gtest/gtest.h>

#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

class FieldHost final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

// Rebuilds its fields on demand and prints how often it has built, so the test can prove that the
// rebuilds really took place. The second field is there to show that focus has not strayed to it.
class FieldHostState final : public State<FieldHost> {
 public:
  Node build(BuildContext&) override {
    ++builds;
    // No controller: the field owns one, which must survive these rebuilds.
    return Column({Text("build " + std::to_string(builds)),
                   TextField({.label = "Name", .onChanged = [this](std::string s) { last = s; }}),
                   TextField({.label = "Other"})});
  }
  int builds = 0;
  // Set by onChanged without setState, so typing does not add to the build count.
  std::string last;
};
std::unique_ptr<StateBase> FieldHost::createState() const { return std::make_unique<FieldHostState>(); }

TEST(TextField, KeepsTextCursorAndFocusAcrossHundredParentRebuilds) {
  Tester t;
  t.mount(make<FieldHost>());
  t.enterText(byFieldLabel("Name"), "Ada Lovelace");
  auto& field = t.primitive(byFieldLabel("Name"));
  // A range in the middle of the text, so that a cursor put back to either end would be noticed.
  field.textController()->setSelection({3, 5});
  ASSERT_TRUE(t.hasFocus(byFieldLabel("Name")));

  auto& host = t.stateOf<FieldHostState>(byType<FieldHost>());
  for (int i = 0; i < 100; ++i) {
    // Nothing is changed, only a rebuild requested. Pumping in every round keeps the requests from
    // merging into one build.
    host.setState();
    t.pump();
  }
  // One build from mounting and one for each of the 100 rounds.
  t.expectText("build 101");
  auto& after = t.primitive(byFieldLabel("Name"));
  // The same address means that the primitive was updated in place. Equal text alone could also
  // come from a replacement that had copied it.
  EXPECT_EQ(&after, &field);
  EXPECT_EQ(t.fieldText(byFieldLabel("Name")), "Ada Lovelace");
  EXPECT_EQ(after.textController()->selection(), (TextSelection{3, 5}));
  EXPECT_TRUE(t.hasFocus(byFieldLabel("Name")));
  EXPECT_FALSE(t.hasFocus(byFieldLabel("Other")));
  EXPECT_EQ(host.last, "Ada Lovelace");
}

// `typed` is the whole text after the edit, not the characters added to `before`; `kept` is what
// the field should hold afterwards.
struct FilterCase {
  const char* name;
  InputFilter filter;
  std::string before;
  std::string typed;
  std::string kept;
};

TEST(TextField, InputFiltersDecideWhatTheFieldKeeps) {
  // Filters work in two ways. Some drop what does not fit and keep the rest, as "12a3-4" becomes
  // "1234". Others refuse the whole edit: "12345" against at most four digits leaves the old
  // "123", not "1234". In the length case é takes two bytes in UTF-8, so counting bytes would stop
  // at "hé".
  std::vector<FilterCase> cases = {
      {"digits drop letters", InputFilter::digitsOnly(), "", "12a3-4", "1234"},
      {"decimal accepts two places", InputFilter::decimal(2), "", "12.50", "12.50"},
      {"decimal refuses a third place", InputFilter::decimal(2), "12.50", "12.505", "12.50"},
      {"decimal refuses a second dot", InputFilter::decimal(), "1.2", "1.2.", "1.2"},
      {"decimal refuses letters", InputFilter::decimal(), "7", "7e", "7"},
      {"max length cuts by code points", InputFilter::maxLength(3), "", "héllo", "hél"},
      {"allow keeps matching characters", InputFilter::allow("[0-9+ ]"), "", "+254 (712)", "+254 712"},
      {"whole-text pattern refuses", InputFilter::wholeText("^\\d{0,4}$"), "123", "12345", "123"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tester t;
    // The controller starts with the earlier text and is handed over by pointer, which lets the
    // test read the outcome directly from it.
    TextEditingController controller(c.before);
    t.mount(TextField({.controller = &controller, .label = "F", .filters = {c.filter}}));
    t.enterText(byFieldLabel("F"), c.typed);
    EXPECT_EQ(controller.text(), c.kept);
  }
}

TEST(TextField, MaxLengthLimitsAndCounts) {
  Tester t;
  t.mount(TextField({.label = "Code", .maxLength = 4}));
  // Text that is too long is cut and not refused: the first four characters stay, and the counter
  // shows the kept length, not the typed one.
  t.enterText(byFieldLabel("Code"), "123456");
  EXPECT_EQ(t.fieldText(byFieldLabel("Code")), "1234");
  t.expectText("4/4");
}

TEST(TextField, DisabledOrReadOnlyFieldsRefuseEdits) {
  Tester t;
  TextEditingController a("keep"), b("fixed");
  // Two separate ways to block edits, each with its own controller so that a change to either
  // would show.
  t.mount(Column({TextField({.controller = &a, .label = "A", .enabled = false}),
                  TextField({.controller = &b, .label = "B", .readOnly = true})}));
  t.enterText(byFieldLabel("A"), "changed");
  t.enterText(byFieldLabel("B"), "changed");
  EXPECT_EQ(a.text(), "keep");
  EXPECT_EQ(b.text(), "fixed");
  EXPECT_FALSE(t.isEnabled(byFieldLabel("A")));
}

class LoginForm final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

// The button and the password field's Done action both end in `submit`. `attempts` counts the
// calls and `accepted` those where the form was valid, so the test can tell a refused submit from
// one that never happened.
class LoginFormState final : public State<LoginForm> {
 public:
  Node build(BuildContext&) override {
    return Form({.controller = &form,
                 .child = Column({
                     TextField({.label = "Email",
                                .action = KeyboardAction::Next,
                                .validator = [](const std::string& s) -> std::optional<std::string> {
                                  // A validator returns the message to show, or nullopt when the
                                  // value is acceptable.
                                  if (s.empty()) return "Please enter your email";
                                  return std::nullopt;
                                },
                                .autofocus = true}),
                     TextField({.label = "Password",
                                .obscure = true,
                                .action = KeyboardAction::Done,
                                .onSubmitted = [this](std::string) { submit(); },
                                .validator = [](const std::string& s) -> std::optional<std::string> {
                                  if (s.empty()) return "Please enter your password";
                                  return std::nullopt;
                                }}),
                     FilledButton({.onPressed = [this] { submit(); }, .label = "Sign In"}),
                 })});
  }
  void submit() {
    ++attempts;
    // The controller is shared with the Form built above; validating through it runs the fields'
    // validators and brings up their messages.
    if (form.validate()) ++accepted;
  }
  FormController form;
  int attempts = 0;
  int accepted = 0;
};
std::unique_ptr<StateBase> LoginForm::createState() const { return std::make_unique<LoginFormState>(); }

TEST(TextField, FormValidatesOnSubmitAndKeyboardActionsMoveFocus) {
  Tester t;
  t.mount(make<LoginForm>());
  auto& s = t.stateOf<LoginFormState>(byType<LoginForm>());
  EXPECT_TRUE(t.hasFocus(byFieldLabel("Email")));
  // Nothing is shown before the first validation.
  EXPECT_FALSE(t.errorTextOf(byFieldLabel("Email")));

  t.tap(byText("Sign In"));
  // This was the first attempt. Both fields are empty, so both messages appear and nothing is
  // accepted.
  EXPECT_EQ(s.accepted, 0);
  EXPECT_EQ(t.errorTextOf(byFieldLabel("Email")), "Please enter your email");
  t.expectText("Please enter your password");

  t.enterText(byFieldLabel("Email"), "a@b.c");
  // Next moves the focus on without submitting the form, which is why the total below is two
  // attempts: the button and the Done action.
  t.submit(byFieldLabel("Email"));
  EXPECT_TRUE(t.hasFocus(byFieldLabel("Password")));
  t.enterText(byFieldLabel("Password"), "secret");
  // The obscured text is not readable as visible text.
  t.expectNoText("secret");
  t.submit(byFieldLabel("Password"));
  EXPECT_EQ(s.attempts, 2);
  EXPECT_EQ(s.accepted, 1);
  EXPECT_FALSE(t.errorTextOf(byFieldLabel("Email")));
  // Done gives up the focus after submitting, as there is no further field to go to.
  EXPECT_FALSE(t.hasFocus(byFieldLabel("Password")));
}

}  // namespace
