/*
 * Drives the CRM bulk dialogs, the contact action bar, the team-member fetch and the list widgets
 * through a test harness, checking both what is on screen and what reaches the caller. The dialog
 * tests mount a DialogHost, tap its button and read the answer from an optional in the test that
 * the host writes through a pointer. The contact bar tests pair a ClickToChat scope, which carries
 * the chat address, with a Launcher that answers in place of the platform's URL opener. Either
 * helper has to be in place before the button that needs it is tapped. Showing a second widget in
 * a test replaces the first, so one harness serves several checks.
 */
#include <gtest/gtest.h>

#include "core/config/app_config.h"
#include "engine/async/main_loop.h"
#include "engine/embed/messenger.h"
#include "features/crm/data/crm_team_members.h"
#include "features/crm/presentation/utils/crm_bulk_dialogs.h"
#include "features/crm/presentation/widgets/crm_list_kit.h"
#include "features/crm_leads/presentation/widgets/contact_action_bar.h"
#include "tests/crm/click_to_chat_scope.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::crm {
namespace {

using crm_leads::ContactActionBar;
using crm_leads::testing::ClickToChat;
using engine::byText;
using nlohmann::json;

// A URL launcher that answers `opens` and keeps what it was asked to open.
struct Launcher {
  // The handler's lambda captures `this`, so a Launcher has to stay where it was built; a copy or
  // a move would leave the handler recording into the old object.
  explicit Launcher(bool opens)
      : handler("quorvel_hub/url_launcher", [this, opens](engine::MethodCall call) -> engine::Task<json> {
          // The URL is recorded before the answer is given, so a launch answered with false still
          // shows up in `opened`.
          opened.push_back(call.args["url"].get<std::string>());
          co_return opens;
        }) {}
  // Declared before `handler` on purpose of lifetime: members are built in this order and
  // destroyed in reverse, so the vector exists for as long as the handler can write to it.
  std::vector<std::string> opened;
  engine::Messenger::ScopedHandler handler;
};

// A page with one button "Open" that runs `open` with its context and keeps
// what the dialog completed with.
template <typename T>
struct DialogHost final : engine::StatefulComponent {
  using Open = std::function<engine::Task<std::optional<T>>(engine::BuildContext&)>;
  // `result` is borrowed, so the test's variable has to live until the dialog has completed.
  DialogHost(Open open, std::optional<std::optional<T>>* result) : open(std::move(open)), result(result) {}
  Open open;
  // The outer optional is empty until the dialog completes; the inner one is empty when it
  // completed without an answer. A cancelled dialog is thus told apart from one that is still
  // open.
  std::optional<std::optional<T>>* result;
  struct HostState final : engine::State<DialogHost> {
    engine::Node build(engine::BuildContext&) override {
      // The press callback does not wait for the dialog: run() is detached, and the test learns of
      // its end only through `result`.
      return engine::FilledButton({.onPressed = [this] { engine::detach(run()); }, .label = "Open"});
    }
    engine::Task<void> run() {
      auto asking = this->widget().open(this->context());
      // run() is suspended here until the dialog closes and reads widget() again afterwards, so
      // the host must still be mounted then. The tests settle after closing a dialog, before they
      // read the result or show another host.
      auto answer = co_await asking;
      *this->widget().result = std::move(answer);
    }
  };
  std::unique_ptr<engine::StateBase> createState() const override { return std::make_unique<HostState>(); }
};

// The text is split at commas, each piece is trimmed and blank pieces are dropped: "layers, ,
// broilers , " leaves "layers" and "broilers". Repeats are not merged, and removals keep the order
// they came in. With nothing to add and nothing to remove the result is nullopt, not an empty
// change.
TEST(BulkDialogs, TagChangesFromTheFieldAndTheChips) {
  using Names = std::vector<std::string>;
  const std::tuple<std::string, Names, std::optional<CrmTagChanges>> cases[] = {
      {" , ,", {}, std::nullopt},
      {"", {}, std::nullopt},
      {"layers, , broilers , ", {}, CrmTagChanges{.add = {"layers", "broilers"}}},
      {"a,a", {"B"}, CrmTagChanges{.add = {"a", "a"}, .remove = {"B"}}},
      {"  ", {"B", "A"}, CrmTagChanges{.remove = {"B", "A"}}},
  };
  for (const auto& [text, removals, want] : cases) EXPECT_TRUE(bulkTagChanges(text, removals) == want) << text;
}

TEST(BulkDialogs, ChipsAndTheAssigneeAreWhatTheDialogsGive) {
  testsupport::AppHarness app;
  std::optional<std::optional<CrmTagChanges>> tags;
  const std::vector<CrmTag> tagRecords{{.id = 1, .name = "A"}, {.id = 2, .name = "B"}};
  app.show(engine::make<DialogHost<CrmTagChanges>>(
      [&](engine::BuildContext& c) { return showCrmBulkTagDialog(c, tagRecords); }, &tags));
  app.tester.tap(byText("Open"));
  app.waitForText("Bulk tags");
  EXPECT_TRUE(app.tester.exists(byText("Remove tags")));
  // A chip toggles: A is tapped twice and ends unselected, B once and ends selected. The text
  // field is left empty, so the answer is a removal of B alone.
  app.tester.tap(byText("A"));
  app.tester.tap(byText("A"));
  app.tester.tap(byText("B"));
  app.tester.tap(byText("Apply"));
  app.settle();
  ASSERT_TRUE(tags.has_value());
  EXPECT_TRUE(*tags == (CrmTagChanges{.remove = {"B"}}));

  // Emptied so that the next has_value() check proves the second dialog completed, rather than
  // seeing the first one's answer.
  tags.reset();
  // Without tag records there is nothing to remove, and the whole "Remove tags" part is left out.
  app.show(engine::make<DialogHost<CrmTagChanges>>([&](engine::BuildContext& c) { return showCrmBulkTagDialog(c, {}); },
                                                   &tags));
  app.tester.tap(byText("Open"));
  app.waitForText("Bulk tags");
  EXPECT_FALSE(app.tester.exists(byText("Remove tags")));
  app.tester.tap(byText("Cancel"));
  app.settle();
  ASSERT_TRUE(tags.has_value());
  // Cancel completes the dialog with no answer: the outer optional is set and the inner one is
  // empty.
  EXPECT_FALSE(tags->has_value());

  std::optional<std::optional<BulkAssignResult>> assigned;
  const std::vector<CrmTeamMember> members{{.userId = 3, .name = "Ama"}};
  app.show(engine::make<DialogHost<BulkAssignResult>>(
      [&](engine::BuildContext& c) { return showCrmBulkAssignDialog(c, members); }, &assigned));
  app.tester.tap(byText("Open"));
  app.waitForText("Assign to");
  // Nobody is picked before "Assign" is tapped. That is an answer too: a result whose assignee is
  // nullopt, which differs from the empty inner optional a cancel gives.
  app.tester.tap(byText("Assign"));
  app.settle();
  ASSERT_TRUE(assigned.has_value() && assigned->has_value());
  EXPECT_EQ((*assigned)->assigneeUserId, std::nullopt);
}

// A phone brings both "Call" and "WhatsApp", an e-mail brings "Email", and a missing value takes
// its buttons away.
TEST(ContactActionBar, ButtonsFollowWhatTheContactHas) {
  testsupport::AppHarness app;
  ClickToChat chat("https://chat.example.mw/");
  app.show(engine::make<ContactActionBar>("0999", "a@b.mw"));
  for (const char* label : {"Call", "WhatsApp", "Email"}) EXPECT_TRUE(app.tester.exists(byText(label))) << label;

  app.show(engine::make<ContactActionBar>(std::nullopt, "a@b.mw"));
  EXPECT_FALSE(app.tester.exists(byText("Call")));
  EXPECT_TRUE(app.tester.exists(byText("Email")));

  // The buttons share the row's width: three take a third each (less the
  // gaps), an e-mail alone spans the row.
  using engine::PrimitiveKind;
  for (const auto& [phone, buttons] :
       std::vector<std::pair<std::optional<std::string>, int>>{{"0999", 3}, {std::nullopt, 1}}) {
    app.show(engine::Align(engine::Alignment::topLeft(),
                           engine::SizedBox(500, std::nullopt, engine::make<ContactActionBar>(phone, "a@b.mw"))));
    // Asserted, not just expected, because the loop below looks buttons up by index.
    ASSERT_EQ(app.tester.count(engine::byKind(PrimitiveKind::Button)), buttons);
    // Gaps of 8 lie between the buttons only. Three buttons have two gaps, so each is (500 - 16) /
    // 3 = 161.33 wide and they start at 0, 169.33 and 338.67; a single button has no gap and gets
    // all 500.
    const double width = (500.0 - 8 * (buttons - 1)) / buttons;
    for (int i = 0; i < buttons; ++i) {
      const auto rect = app.tester.rectOf(engine::byKind(PrimitiveKind::Button).at(i));
      EXPECT_DOUBLE_EQ(rect.width, width) << buttons << " buttons, button " << i;
      EXPECT_DOUBLE_EQ(rect.x, i * (width + 8)) << buttons << " buttons, button " << i;
    }
  }

  // A phone of blanks and an empty e-mail count as missing, just like nullopt.
  app.show(engine::make<ContactActionBar>("  ", ""));
  EXPECT_FALSE(app.tester.exists(byText("Call")));
  EXPECT_FALSE(app.tester.exists(byText("Email")));
}

TEST(ContactActionBar, SaysWhenAChannelCannotBeOpened) {
  testsupport::AppHarness app;
  ClickToChat chat("https://chat.example.mw/");
  Launcher launcher(false);
  // "call me" is not blank, so the phone buttons show, but it holds no digit to dial. That is
  // found out only on the tap, which gives a message and never reaches the launcher.
  app.show(engine::make<ContactActionBar>("call me", std::nullopt));
  EXPECT_TRUE(app.tester.exists(byText("WhatsApp")));
  app.tester.tap(byText("Call"));
  app.waitForText("No phone available for this contact");
  EXPECT_TRUE(launcher.opened.empty());

  app.show(engine::make<ContactActionBar>(std::nullopt, "a@b.mw"));
  app.tester.tap(byText("Email"));
  app.waitForText("Could not open email");
  // Here the launcher was asked and answered false, so the message comes from the failed launch
  // and not from a check before it.
  EXPECT_EQ(launcher.opened, (std::vector<std::string>{"mailto:a@b.mw"}));
}

TEST(ContactActionBar, OpensTheDiallerAndTheChatPage) {
  testsupport::AppHarness app;
  ClickToChat chat("https://chat.example.mw/");
  Launcher launcher(true);
  app.show(engine::make<ContactActionBar>("+265 999", std::nullopt));
  app.tester.tap(byText("Call"));
  app.settle();
  app.tester.tap(byText("WhatsApp"));
  app.settle();
  // Both URLs carry the digits alone: "+265 999" loses its plus and its space and becomes 265999.
  // The chat URL is the configured address with those digits appended.
  EXPECT_EQ(launcher.opened, (std::vector<std::string>{"tel:265999", "https://chat.example.mw/265999"}));
  EXPECT_FALSE(app.tester.exists(engine::byTextContaining("Could not open")));
}

TEST(ContactActionBar, OffersNoWhatsAppWithoutAClickToChatAddress) {
  testsupport::AppHarness app;
  for (const char* url : {"", "http://chat.example.mw/"}) {  // none, or one that is refused
    // Built anew on each pass and before the bar, so the bar is shown with this pass's address in
    // effect. Only "WhatsApp" depends on it.
    ClickToChat chat(url);
    app.show(engine::make<ContactActionBar>("+265 999", "a@b.mw"));
    EXPECT_FALSE(app.tester.exists(byText("WhatsApp"))) << url;
    EXPECT_TRUE(app.tester.exists(byText("Call"))) << url;
    EXPECT_TRUE(app.tester.exists(byText("Email"))) << url;
  }
}

TEST(CrmTeamMembers, NeverFailAndAreNamedByWhatTheyHave) {
  testsupport::AppHarness app("farmer");
  auto api = std::make_shared<ApiClient>(app.server.baseUrl());
  // The three members cover the order in which a name is found: the employee's full name, then the
  // job title, then the fixed text "Team member".
  const json members = json::array({{{"employee_user_id", 3}, {"employee", {{"full_name", "Ama"}}}},
                                    {{"employee_user_id", 4}, {"employee", json::object()}, {"job_title", "Vet"}},
                                    {{"employee_user_id", 5}}});
  app.server.onJson("GET", "/api/v1/farmer-team/members", {{"items", members}});
  const auto got = engine::runUntilComplete(fetchCrmTeamMembers(api));
  ASSERT_EQ(got.size(), 3u);
  std::vector<std::string> names;
  for (const auto& member : got) names.push_back(crmTeamMemberName(member));
  EXPECT_EQ(names, (std::vector<std::string>{"Ama", "Vet", "Team member"}));

  // Each answer is unusable in its own way: no items, an error status, an array in place of the
  // object, and an item that is no record. The 500 carries valid members, so the empty result
  // there comes from the status alone.
  for (const auto& [body, status] : std::vector<std::pair<json, int>>{
           {json::object(), 200}, {{{"items", members}}, 500}, {json::array(), 200}, {{{"items", {1}}}, 200}}) {
    app.server.onJson("GET", "/api/v1/farmer-team/members", body, status);
    EXPECT_TRUE(engine::runUntilComplete(fetchCrmTeamMembers(api)).empty()) << body << " " << status;
  }
}

TEST(CrmListKit, BulkBarSearchFieldAndChipRow) {
  testsupport::AppHarness app;
  int pressed = 0;
  // Left unresolved to hold the "Tag" action running while the other taps land.
  engine::Promise<void> tagged;
  // While one bulk action runs every action of the bar waits.
  app.show(CrmBulkActionBar({.selectedCount = 3,
                             .actions = {{.label = "Tag",
                                          .icon = "label",
                                          .action =
                                              [&] {
                                                ++pressed;
                                                return tagged.task();
                                              }},
                                         {.label = "Delete", .icon = "delete", .action = [&] {
                                            ++pressed;
                                            return engine::ready();
                                          }}}}));
  EXPECT_TRUE(app.tester.exists(byText("3 selected")));
  app.tester.tapTwice(byText("Tag"));
  app.tester.tapWhileBusy(byText("Delete"));
  // Of three taps only the first counts: the second on "Tag" and the one on "Delete" both arrive
  // while the first action is still running.
  EXPECT_EQ(pressed, 1);
  tagged.resolve();
  // The bar needs a turn of the loop after the promise resolves before its buttons are enabled
  // again.
  app.tester.pump();
  EXPECT_TRUE(app.tester.isEnabled(byText("Delete")));

  engine::TextEditingController controller;
  std::vector<std::string> submitted;
  // The empty chip row has to build without any chips, next to one that has a chip.
  app.show(engine::Column({CrmSearchField({.controller = &controller,
                                           .hint = "Search leads",
                                           .onSubmitted = [&](const std::string& text) { submitted.push_back(text); }}),
                           CrmFilterChipRow({}), CrmFilterChipRow({engine::Text("All")})}));
  app.tester.enterText(engine::byFieldLabel("Search leads"), "kuku");
  // Typing alone submits nothing; the callback gets the text once the field is submitted.
  EXPECT_TRUE(submitted.empty());
  app.tester.submit(engine::byFieldLabel("Search leads"));
  EXPECT_EQ(submitted, (std::vector<std::string>{"kuku"}));
  EXPECT_TRUE(app.tester.exists(byText("All")));
}

}  // namespace
}  // namespace hub::crm
