/*
 * Checks what an employee sees of the farm they work for and how a farmer manages the team. The
 * first tests call the JSON reader and the label functions directly; the others run the banner or
 * the team page in an AccountsApp against its fake server. The page tests share a fixture whose
 * `members` and `catalog` are read by the server's handlers at each request, so a test changes
 * these, or registers another handler, and then makes the page ask again. Requests are counted as
 * well as texts, to show what was sent and what was not.
 */
#include <gtest/gtest.h>

#include "features/farmer_team/presentation/pages/farmer_team_page.h"
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"
#include "features/farmer_team/presentation/widgets/employer_context_banner.h"
#include "platform/routing/ui/router_view.h"
#include "tests/accounts/accounts_fixture.h"

namespace hub {
namespace {

using namespace engine;
using accounts_test::AccountsApp;
using accounts_test::user;
using farmer_team::TeamContextState;
using testsupport::RecordedRequest;
using testsupport::Reply;
using Json = nlohmann::json;

// Odd values are treated in two ways. A permission that is not text is turned into text, 12 into
// "12", and a null job title counts as absent, while a wrong kind in another field spoils the
// whole answer.
TEST(TeamContextState, ReadsOnlyAnswersOfTheRightKinds) {
  auto ok = TeamContextState::fromJson({{"is_employee", true},
                                        {"owner_farmer_id", 7},
                                        {"owner_name", "Chikondi"},
                                        {"permissions", {"farms.view", 12}},
                                        {"job_title", nullptr}});
  EXPECT_TRUE(ok.isEmployee);
  EXPECT_EQ(ok.ownerFarmerId, 7);
  EXPECT_EQ(ok.ownerName, "Chikondi");
  EXPECT_EQ(ok.permissions, (std::vector<std::string>{"farms.view", "12"}));
  EXPECT_FALSE(ok.jobTitle);

  // Only a JSON true makes an employee; the text "true" and the number 1 do not.
  EXPECT_FALSE(TeamContextState::fromJson({{"is_employee", "true"}}).isEmployee);
  EXPECT_FALSE(TeamContextState::fromJson({{"is_employee", 1}}).isEmployee);
  // One field of the wrong kind gives the default state, even though `is_employee` is true in
  // these answers: nothing is kept from a half-readable one. An answer that is no object at all
  // ends the same way.
  const TeamContextState none;
  for (const Json& wrong :
       {Json{{"is_employee", true}, {"owner_farmer_id", "7"}}, Json{{"is_employee", true}, {"permissions", {{"a", 1}}}},
        Json{{"is_employee", true}, {"owner_name", 5}}, Json::array()})
    EXPECT_EQ(TeamContextState::fromJson(wrong), none) << wrong.dump();
}

// Roles turn underscores into spaces and raise the first letter, so an unknown "vet_nurse_x" still
// reads "Vet nurse x"; an empty role becomes "User". A permission without a label of its own shows
// its key with the dots spaced out.
TEST(TeamLabels, RolesAndPermissions) {
  using farmer_team::permissionLabel;
  using farmer_team::roleDisplayLabel;
  EXPECT_EQ(roleDisplayLabel("farm_employee"), "Farm employee");
  EXPECT_EQ(roleDisplayLabel("super_admin"), "Super admin");
  EXPECT_EQ(roleDisplayLabel(""), "User");
  EXPECT_EQ(roleDisplayLabel("farmer"), "Farmer");
  EXPECT_EQ(roleDisplayLabel("vet_nurse_x"), "Vet nurse x");
  EXPECT_EQ(permissionLabel("marketplace.manage"), "Manage products");
  EXPECT_EQ(permissionLabel("crm.leads.edit"), "crm · leads · edit");
}

// One answer of the context endpoint, the form of the banner to build and the text expected from
// it.
struct BannerCase {
  Json answer;
  int status;
  bool compact;
  std::string shown;  // "" = no banner
};

TEST(EmployerContextBanner, ShowsTheOwnerOrNothing) {
  // Blank names count as missing, so three spaces lead to the general wording and not to "Working
  // under    's farm account". The full form shows the job title as a text of its own. Someone who
  // is no employee gets no banner even with an owner's name, and neither does a failed request.
  const std::vector<BannerCase> cases = {
      {{{"is_employee", true}, {"owner_name", "Chikondi"}}, 200, true, "Working under Chikondi's farm account"},
      {{{"is_employee", true}, {"owner_name", "   "}}, 200, true, "Farm employee account"},
      {{{"is_employee", true}, {"owner_name", "   "}, {"job_title", "  "}}, 200, false, "Farm account"},
      {{{"is_employee", true}, {"owner_name", "Chikondi"}, {"job_title", "Egg collector"}},
       200,
       false,
       "Egg collector"},
      {{{"is_employee", false}, {"owner_name", "Chikondi"}}, 200, false, ""},
      {{{"detail", "boom"}}, 500, true, ""},
  };
  for (const auto& c : cases) {
    // A new app for each case: the context is held by a provider in the app's container, so a
    // shared app could carry one case's answer into the next.
    AccountsApp app;
    app.server.onJson("GET", "/api/v1/farmer-team/context", c.answer, c.status);
    app.signIn(user(4, "farm_employee"));
    const bool compact = c.compact;
    app.start(
        {platform::route("/home",
                         [compact](BuildContext&, const platform::RouteState&) {
                           return Node(Scaffold(
                               {.body = Column({make<farmer_team::EmployerContextBanner>(compact), Text("content")})}));
                         })},
        "/home");
    app.waitForRequests("GET", "/farmer-team/context");
    // The request having gone out does not mean its answer has been taken in. Without this wait
    // the cases that expect no banner could pass simply because nothing had loaded yet.
    app.tester.pumpUntil([&] { return !app.container().read(farmer_team::teamContextProvider).isLoading(); });
    app.settle();
    if (c.shown.empty()) {
      EXPECT_FALSE(app.tester.exists(byTextContaining("farm account"))) << c.answer.dump();
      EXPECT_FALSE(app.tester.exists(byText("Employer account"))) << c.answer.dump();
    } else {
      EXPECT_TRUE(app.tester.exists(byText(c.shown))) << c.answer.dump();
    }
    // Picks the case with the two-space job title: the quotes are part of the search, so the
    // three-space owner names don't match. A blank title must not leave its icon standing alone.
    if (c.answer.dump().find("\"  \"") != std::string::npos) {
      EXPECT_FALSE(app.tester.exists(byIcon("work")));
    }
  }
}

// A farm team back end kept in memory: the members the page lists and what it sent.
class FarmTeamPage : public ::testing::Test {
 protected:
  AccountsApp app;
  // The handlers capture the fixture and read this at each request. Set it before `open()` for the
  // first list; a later change shows only after the page asks again.
  Json members = Json::array();
  // Five permissions but only two descriptions. The tests tap these two by their description.
  Json catalog = {{"permissions", {"farms.view", "records.view", "orders.view", "chat.use", "analytics.view"}},
                  {"descriptions", {{"farms.view", "See farms"}, {"analytics.view", "See analytics"}}}};

  void SetUp() override {
    app.server.on("GET", "/api/v1/farmer-team/members", [this](const RecordedRequest&) {
      return Reply::json({{"items", members}});
    });
    app.server.on("GET", "/api/v1/farmer-team/permissions",
                  [this](const RecordedRequest&) { return Reply::json(catalog); });
    app.signIn(user(1, "farmer"));
  }
  // Returns once both requests have reached the server. That says nothing about a failed answer
  // being shown, so tests of failures wait for the text or state they need.
  void open() {
    app.start({platform::route(
                  "/farmer-team",
                  [](BuildContext&, const platform::RouteState&) { return make<farmer_team::FarmerTeamPage>(); })},
              "/farmer-team");
    app.waitForRequests("GET", "/farmer-team/members");
    app.waitForRequests("GET", "/farmer-team/permissions");
  }
};

TEST_F(FarmTeamPage, OthersThanFarmersSeeOnlyTheNotice) {
  for (const char* role : {"farm_employee", "customer", "admin"}) {
    // Each role gets its own app, as the fixture's is already signed in as a farmer.
    AccountsApp other;
    other.signIn(user(2, role));
    other.start({platform::route(
                    "/farmer-team",
                    [](BuildContext&, const platform::RouteState&) { return make<farmer_team::FarmerTeamPage>(); })},
                "/farmer-team");
    other.tester.expectText("Farmers only");
    other.tester.expectText("Only farmer accounts can manage employees.");
    // Only the start-up session check of the stored session goes out.
    for (const auto& r : other.server.requests()) EXPECT_EQ(r.path, "/api/v1/auth/me") << role;
  }
}

TEST_F(FarmTeamPage, ListsMembersWithInitialsAndLabels) {
  // The first member has untidy spacing in the name and one permission without a label; the second
  // has nothing but an id and so shows every fallback.
  members = {{{"id", 5},
              {"employee", {{"full_name", "  grace   mwale phiri "}, {"email", "g@x.mw"}}},
              {"job_title", "Egg collector"},
              {"permissions", {"farms.view", "crm.leads"}}},
             {{"id", 6}}};
  open();
  app.tester.expectText("2 active members");
  // Initials come from the first two words whatever the spacing: "  grace   mwale phiri " gives G
  // and M, and the third word is left out.
  app.tester.expectText("GM");
  app.tester.expectText("Farms");
  app.tester.expectText("crm · leads");
  // The member without an employee record is called "Employee", hence the initial "E".
  app.tester.expectText("Employee");
  app.tester.expectText("E");

  // Removal names the member, or "this employee" without one.
  app.server.on("DELETE", "/api/v1/farmer-team/members/6", [this](const RecordedRequest&) {
    // Keeps only the first member, so the list fetched after the removal no longer holds id 6.
    members = Json::array({members[0]});
    return Reply::withStatus(204);
  });
  // Matches count from 0, so this is the menu of the second member, the one without a name.
  app.tester.tap(byTooltip("Member actions").at(1));
  app.settle();
  app.tester.tap(byText("Remove"));
  app.settle();
  app.tester.expectText("this employee will lose access to your farm account immediately.");
  // "Remove" can match more than once by now; the last match is the button that confirms.
  app.tester.tap(byText("Remove").last());
  // Matches the whole text, so "2 active members" does not satisfy it: the list must have been
  // fetched again after the removal.
  app.waitFor("1 active member");
  app.tester.expectText("this employee removed from your team");
}

TEST_F(FarmTeamPage, AddingValidatesThenSendsTheAccountAndReloads) {
  open();
  app.tester.expectText("Invite employees and assign permissions");
  app.tester.expectText("No employees yet");
  app.tester.tap(byText("Add employee"));
  app.settle();
  // Submits the untouched form. The single POST counted at the end shows that this attempt was
  // stopped by the form.
  app.tester.tap(byText("Create account"));
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Full name")), "Name is required");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Email (login)")), "Email is required");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Password (min 6 characters)")), "At least 6 characters");

  app.server.on("POST", "/api/v1/farmer-team/members", [this](const RecordedRequest& r) {
    // Adds the new member to the list the server offers, so "1 active member" appears only if the
    // page reloads after the answer.
    members.push_back({{"id", 9}, {"employee", {{"full_name", r.json()["full_name"]}}}});
    return Reply::json({{"id", 9}}, 201);
  });
  app.tester.enterText(byFieldLabel("Full name"), "  Grace Mwale ");
  // The address is trimmed, and "grace@" is enough for the form; a stricter check here would
  // change what this test sends.
  app.tester.enterText(byFieldLabel("Email (login)"), " grace@ ");
  // Six spaces meet the minimum of six characters and must be sent as typed: unlike the name and
  // the email, a password is not trimmed.
  app.tester.enterText(byFieldLabel("Password (min 6 characters)"), "      ");
  app.tester.tap(byText("See analytics"));  // ticked after the defaults
  app.tester.tap(byText("See farms"));      // unticked
  app.tester.tap(byText("Create account"));
  app.waitFor("1 active member");
  auto sent = app.server.requestsTo("POST", "/api/v1/farmer-team/members");
  ASSERT_EQ(sent.size(), 1u);
  // Permissions go out in the order they were ticked. The defaults are farms, records, orders and
  // chat; ticking analytics puts it at the end, and unticking farms leaves records, orders, chat,
  // analytics. The job title left blank is sent as null, not as empty text.
  EXPECT_EQ(sent[0].json(), (Json{{"job_title", nullptr},
                                  {"permissions", {"records.view", "orders.view", "chat.use", "analytics.view"}},
                                  {"full_name", "Grace Mwale"},
                                  {"email", "grace@"},
                                  {"password", "      "}}));
  app.tester.expectText("Employee added to your team");
}

TEST_F(FarmTeamPage, FailedEditKeepsTheSheetAndEmptyPermissionsStartWithTheDefaults) {
  // An empty permission list is not shown as nothing ticked: the sheet starts with the four
  // defaults, and saving sends them.
  members = {{{"id", 5}, {"employee", {{"full_name", "Grace"}}}, {"permissions", Json::array()}}};
  open();
  app.server.onJson("PATCH", "/api/v1/farmer-team/members/5", {{"detail", "Employee is inactive"}}, 400);
  app.tester.tap(byText("Grace"));
  app.settle();
  app.tester.expectText("Edit employee");
  // The sheet for an existing member has no name field, so the PATCH carries just the job title
  // and the permissions.
  EXPECT_FALSE(app.tester.exists(byFieldLabel("Full name")));
  app.tester.enterText(byFieldLabel("Job title (optional)"), " Vet aide ");
  app.tester.tap(byText("Save changes"));
  app.waitFor("Employee is inactive");
  // The sheet is still open beside the error, so what was typed is not lost.
  app.tester.expectText("Edit employee");
  auto sent = app.server.requestsTo("PATCH", "/api/v1/farmer-team/members/5");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json(), (Json{{"job_title", "Vet aide"},
                                  {"permissions", {"farms.view", "records.view", "orders.view", "chat.use"}}}));
  // Only the request of the first load: a failed edit does not fetch the list again.
  EXPECT_EQ(app.server.requestsTo("GET", "/api/v1/farmer-team/members").size(), 1u);
}

TEST_F(FarmTeamPage, FailedListShowsTheDetailWithRetry) {
  // Registering the same method and path again replaces the fixture's handler; the other handlers
  // stay. The server's `detail` is the text the page shows.
  app.server.onJson("GET", "/api/v1/farmer-team/members", {{"detail", "Team service down"}}, 503);
  app.start(
      {platform::route("/farmer-team",
                       [](BuildContext&, const platform::RouteState&) { return make<farmer_team::FarmerTeamPage>(); })},
      "/farmer-team");
  app.waitFor("Team service down");
  app.server.on("GET", "/api/v1/farmer-team/members", [](const RecordedRequest&) {
    return Reply::json({{"items", Json::array()}});
  });
  app.tester.tap(byText("Retry"));
  app.waitFor("No employees yet");
}

// A failed catalogue hides the add buttons only until the next refresh or
// visit asks again; a catalogue that loaded is kept.
TEST_F(FarmTeamPage, FailedCatalogHidesTheAddButtonsUntilARefreshLoadsIt) {
  app.server.onJson("GET", "/api/v1/farmer-team/permissions", {{"detail", "no"}}, 500);
  open();
  app.tester.expectText("No employees yet");
  EXPECT_FALSE(app.tester.exists(byText("Add employee")));
  EXPECT_FALSE(app.tester.exists(byText("Add first employee")));

  app.tester.tap(byTooltip("Refresh"));
  // The second count shows that a refresh asks for a failed catalogue again instead of keeping the
  // failure.
  app.waitForRequests("GET", "/farmer-team/permissions", 2);
  EXPECT_FALSE(app.tester.exists(byText("Add employee")));  // still failing

  app.server.on("GET", "/api/v1/farmer-team/permissions",
                [this](const RecordedRequest&) { return Reply::json(catalog); });
  app.tester.tap(byTooltip("Refresh"));
  app.waitFor("Add employee");
  app.tester.expectText("Add first employee");
  EXPECT_EQ(app.requestsTo("GET", "/farmer-team/permissions"), 3u);

  // The catalogue has loaded by now, so this refresh must fetch the list alone. The list was asked
  // for by the opening and by three refreshes, four times in all; waiting for the fourth makes
  // sure the refresh has run before the catalogue's count is compared.
  app.tester.tap(byTooltip("Refresh"));
  app.waitForRequests("GET", "/farmer-team/members", 4);
  EXPECT_EQ(app.requestsTo("GET", "/farmer-team/permissions"), 3u);
}

TEST_F(FarmTeamPage, AFailedCatalogIsAskedForAgainOnTheNextVisit) {
  app.server.onJson("GET", "/api/v1/farmer-team/permissions", {{"detail", "no"}}, 500);
  app.start(
      {platform::route("/farmer-team",
                       [](BuildContext&, const platform::RouteState&) { return make<farmer_team::FarmerTeamPage>(); }),
       platform::route("/elsewhere",
                       [](BuildContext&, const platform::RouteState&) { return Node(Text("elsewhere")); })},
      "/farmer-team");
  app.waitFor("No employees yet");
  // The list can show before the catalogue's failure is in: a visit that
  // ended with the catalogue still on its way would take the next answer.
  app.waitUntil([&] { return app.container().read(farmer_team::teamPermissionsCatalogProvider).hasError(); });
  // Leaving for another route ends the visit, so the return below is a new one. The handler is
  // swapped in between, while the team page is not showing.
  app.router().go("/elsewhere");
  app.waitFor("elsewhere");
  app.server.on("GET", "/api/v1/farmer-team/permissions",
                [this](const RecordedRequest&) { return Reply::json(catalog); });
  app.router().go("/farmer-team");
  app.waitFor("Add employee");
  // One failed request from the first visit and one that succeeded on the second.
  EXPECT_EQ(app.requestsTo("GET", "/farmer-team/permissions"), 2u);
}

// A list whose entries are not all member objects is a broken answer: the
// page says so with "Retry" instead of failing while it draws.
TEST_F(FarmTeamPage, AMemberThatIsNotAnObjectFailsTheListWithRetry) {
  // The first entry is valid, the text and the number are not. One bad entry fails the whole list,
  // so Grace must not show either.
  members = {{{"id", 5}, {"employee", {{"full_name", "Grace"}}}}, "Yohane", 7};
  open();
  app.waitFor("Retry");
  // The status in the message is 200 because the request itself succeeded; it is the body that
  // could not be used.
  app.tester.expectText("Failed to load team members (HTTP 200)");
  EXPECT_FALSE(app.tester.exists(byText("Grace")));
  members = {{{"id", 5}, {"employee", {{"full_name", "Grace"}}}}};
  app.tester.tap(byText("Retry"));
  app.waitFor("Grace");
}

// Edit and removal put the member's id into the path; a member without a
// whole-number id is listed but offers neither, so nothing goes to
// ".../members/null" and no text of the answer reaches a path.
TEST_F(FarmTeamPage, AMemberWithoutAnIdOffersNoEditOrRemoval) {
  // Four kinds of id: none, null, a text with path parts in it, and a whole number. Only the last,
  // Chisomo's, may be used in a path.
  members = {{{"employee", {{"full_name", "Grace"}}}},
             {{"id", nullptr}, {"employee", {{"full_name", "Yohane"}}}},
             {{"id", "6/../../admin"}, {"employee", {{"full_name", "Mphatso"}}}},
             {{"id", 6}, {"employee", {{"full_name", "Chisomo"}}}}};
  open();
  app.tester.expectText("4 active members");
  // All four are counted and listed, but a single actions menu exists, the one of the member with
  // a usable id.
  EXPECT_EQ(app.tester.count(byTooltip("Member actions")), 1);
  for (const char* name : {"Grace", "Yohane", "Mphatso"})
    EXPECT_THROW(app.tester.tap(byText(name)), TesterError) << name;  // the card takes no tap
  // The counterpart to the cards above: with a whole-number id the same tap opens the edit sheet.
  app.tester.tap(byText("Chisomo"));
  app.waitFor("Edit employee");
  // Opening the sheet sends nothing by itself, so every request so far must be a GET, and none may
  // have a path built from a missing id.
  for (const auto& r : app.server.requests()) {
    EXPECT_TRUE(r.method == "GET") << r.method << " " << r.path;
    EXPECT_EQ(r.path.find("null"), std::string::npos) << r.path;
  }
}

}  // namespace
}  // namespace hub
