/*
 * Checks the help section list and the help pages built on it. The plain tests call
 * filterHelpSections with a role and a search text and compare the titles that come back. The two
 * page tests start an AccountsApp with a single /help route, drive it by taps and typed text, and
 * judge the result by what is visible. The load error is reached through a route that shows just a
 * button, so it depends on neither a signed-in user nor the section list.
 */
#include <gtest/gtest.h>

#include <glib.h>
#include "core/help/help_index.h"
#include "core/help/help_section_model.h"
#include "platform/routing/ui/router_view.h"
#include "tests/accounts/accounts_fixture.h"
#include "tests/support/source_assets.h"

namespace hub {
namespace {

using namespace engine;
using accounts_test::AccountsApp;
using help::filterHelpSections;
using help::helpSections;

// Keeps the order of the sections, so comparing two results checks their order as well as their
// members.
std::vector<std::string> titles(const std::vector<help::HelpSection>& sections) {
  std::vector<std::string> out;
  for (const auto& s : sections) out.push_back(s.title);
  return out;
}

bool has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(HelpSections, EveryDocumentIsPackaged) {
  ASSERT_EQ(helpSections().size(), 29u);
  for (const auto& s : helpSections()) {
    // substr(7) drops the leading "assets/": "assets/help/x.md" becomes "help/x.md" under the
    // source folder. A path shorter than seven characters would throw.
    const std::string path = testsupport::sourceAssetsFolder() + "/" + s.assetPath.substr(7);
    EXPECT_TRUE(g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) << path;
  }
}

TEST(HelpSections, RolesSeeTheirSections) {
  const std::vector<std::string> everyone = {
      "Getting Started",     "Engagement & Rewards",      "Marketplace",
      "Market Intelligence", "Knowledge Sharing",         "Messaging & Notifications",
      "Offline & Sync",      "Verification & Trust",      "Privacy Policy",
      "Terms of Service",    "Frequently Asked Questions"};
  EXPECT_EQ(titles(filterHelpSections(std::nullopt, "")), everyone);
  EXPECT_EQ(titles(filterHelpSections("customer", "")), everyone);
  EXPECT_EQ(titles(filterHelpSections("moderator", "")), everyone);
  // A role that is not known gets the same list as no role at all.
  EXPECT_EQ(titles(filterHelpSections("astronaut", "")), everyone);
  // The admin count equals the full list's 29, so a new section changes both numbers.
  EXPECT_EQ(filterHelpSections("admin", "").size(), 29u);
  EXPECT_EQ(titles(filterHelpSections("super_admin", "")), titles(filterHelpSections("admin", "")));
  EXPECT_EQ(titles(filterHelpSections("FARMER", "")), titles(filterHelpSections("farmer", "")));

  const auto employee = titles(filterHelpSections("farm_employee", ""));
  EXPECT_TRUE(has(employee, "Farm Employee Guide"));
  for (const char* hidden :
       {"Farm Team", "Collaborations", "Vet AI contributions", "Export & import data", "Admin Guide"})
    EXPECT_FALSE(has(employee, hidden)) << hidden;
}

TEST(HelpSections, SearchMatchesTitleOrSummaryInAnyCase) {
  EXPECT_EQ(titles(filterHelpSections("farmer", "CrM")), std::vector<std::string>{"Sales CRM"});
  // The title "Sales CRM" does not hold the word, so this match has to come from its summary.
  EXPECT_EQ(titles(filterHelpSections("farmer", "offline")),
            (std::vector<std::string>{"Sales CRM", "AI Tools (Offline)", "Offline & Sync"}));
  // Role and search both apply: the same word that gave the farmer three sections leaves a
  // customer one.
  EXPECT_EQ(titles(filterHelpSections("customer", "offline")), std::vector<std::string>{"Offline & Sync"});
  // Used as typed: a blank keeps every title or summary that holds one.
  EXPECT_EQ(filterHelpSections("customer", " ").size(), filterHelpSections("customer", "").size());
  EXPECT_TRUE(filterHelpSections("admin", "zzz").empty());
}

TEST(HelpCentre, IndexFiltersByRoleAndSearchThenOpensTheDocument) {
  AccountsApp app;
  app.signIn(accounts_test::user(3, "farm_employee"));
  app.start({platform::route("/help",
                             [](BuildContext&, const platform::RouteState&) { return make<help::HelpIndexPage>(); })},
            "/help");
  app.tester.expectText("Help & User Guide");
  app.tester.expectText("Farm Employee Guide");
  app.tester.expectNoText("Farm Team");

  app.tester.tap(byTooltip("Search help topics"));
  app.settle();
  app.tester.enterText(byFieldLabel("Search help topics…"), "zzz");
  app.settle();
  app.tester.expectText("No help topics match your search.");
  app.tester.enterText(byFieldLabel("Search help topics…"), "SYNC");
  app.settle();
  app.tester.expectText("Offline & Sync");
  app.tester.expectNoText("Getting Started");

  // Closing the search also drops the typed "SYNC", which is why a section it had hidden comes
  // back.
  app.tester.tap(byTooltip("Close search"));
  app.settle();
  app.tester.expectText("Getting Started");

  app.tester.tap(byText("Offline & Sync"));
  app.waitFor("Working offline");
  // The document opens on top of the index without changing the router's location, and back() then
  // uncovers the index.
  EXPECT_EQ(app.router().location(), "/help");
  app.tester.back();
  app.settle();
  app.tester.expectText("Help & User Guide");
}

TEST(HelpCentre, MissingDocumentShowsTheLoadError) {
  AccountsApp app;
  app.start({platform::route(
                "/help",
                [](BuildContext& c, const platform::RouteState&) {
                  // The button keeps this inner context by reference for the later tap, so the
                  // context must still be alive then.
                  return Builder([](BuildContext& context) {
                    return FilledButton(
                        {.onPressed = [&context] { help::openHelpDetail(context, "Lost", "assets/help/lost.md"); },
                         .label = "open"});
                  });
                })},
            "/help");
  app.tester.tap(byText("open"));
  app.settle();
  app.tester.expectText("Lost");
  app.tester.expectText("Unable to load this help article.");
  app.tester.expectText("Exception: Could not load help content for \"Lost\". Please make sure the app is up to date.");
}

}  // namespace
}  // namespace hub
