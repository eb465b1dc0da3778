// The create page: checks, what is stored, and the push that follows.
#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "tests/collaboration/collaboration_test_support.h"

namespace hub::collaboration {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;

struct CreateCollaborationPageTest : testing::CollaborationTest {
  // The create page is reached from the list, whose load has to end before the button is tapped.
  // The "Name *" field is the sign that the page has opened.
  void open() {
    app.go("/collaborations");
    listed();
    app.tester.tap(engine::byTooltip("Create Collaboration"));
    app.waitUntil([&] { return app.tester.exists(byFieldLabel("Name *")); });
  }
  // Without a currency the field keeps what the page put there; an empty string clears it, which
  // is a different case.
  void fill(const std::string& name, const std::string& purpose, std::optional<std::string> currency = {}) {
    app.tester.enterText(byFieldLabel("Name *"), name);
    app.tester.enterText(byFieldLabel("Purpose *"), purpose);
    if (currency) app.tester.enterText(byFieldLabel("Currency"), *currency);
    // The form's button: the list below, whose "Create" is offstage, takes no tap.
    const auto button = engine::byKind(engine::PrimitiveKind::Button);
    const auto label = byText("Create");
    // Both finders have to match the same element, so a text "Create" that belongs to no button is
    // passed over.
    app.tester.tap(engine::Finder(
        "the Create button", [button, label](engine::Element& e) { return button.matches(e) && label.matches(e); }));
    // A refusal shows its message once things settle, and fill then returns with the page still
    // open; waiting for the list would be in vain. Callers therefore use the same helper for good
    // and bad entries.
    app.settle();
    // Saved: the page closes and the list loads again.
    if (shows("Enter a name") || shows("Enter a purpose")) return;
    app.waitUntil([&] { return app.router().location() == "/collaborations"; });
    listed();
  }
  // Gives the row itself only when there is exactly one, otherwise the number of rows, so a failed
  // comparison prints for example 0 or 2.
  json stored() {
    const auto rows = app.sql("SELECT name, purpose, currency, status, sync_status FROM collaborations");
    return rows.size() == 1 ? json(rows.front()) : json(rows.size());
  }
};

TEST_F(CreateCollaborationPageTest, EntriesAreCheckedOnPress) {
  // " a " is three characters as typed but one once trimmed, so the length is checked after
  // trimming. The purpose needs more than two characters, while the next test stores a name of
  // two.
  const struct {
    const char* name;
    const char* purpose;
    const char* message;
  } refused[] = {
      {"a", "Layers", "Enter a name"}, {" a ", "Layers", "Enter a name"}, {"Egg pool", "ab", "Enter a purpose"}};
  // Opened once for all the cases, because a refused entry leaves the page and its fields in
  // place.
  open();
  for (const auto& c : refused) {
    fill(c.name, c.purpose);
    EXPECT_TRUE(shows(c.message)) << c.name << " / " << c.purpose;
    EXPECT_EQ(app.sql("SELECT id FROM collaborations").size(), 0u);
  }
}

TEST_F(CreateCollaborationPageTest, EntriesAreStoredTrimmedAndTheCurrencyAsTyped) {
  const struct {
    const char* currency;
    const char* stored;
  } cases[] = {{"", "MWK"}, {"mwk", "mwk"}};
  for (const auto& c : cases) {
    // stored() gives a row only when it is alone, so the row of the round before has to go first.
    app.sql("DELETE FROM collaborations");
    // With no link the row cannot be sent, which keeps its status at "pending" for the comparison.
    offline();
    open();
    fill(" ab ", "Layers", c.currency);
    EXPECT_EQ(stored(), (json{{"name", "ab"},
                              {"purpose", "Layers"},
                              {"currency", c.stored},
                              {"status", "active"},
                              {"sync_status", "pending"}}));
  }
}

TEST_F(CreateCollaborationPageTest, OfflineItWaitsAndTheNextPassSendsItOnce) {
  offline();
  open();
  fill("Egg pool", "Hatch eggs together");
  EXPECT_TRUE(shows("Collaboration saved locally. Will sync when online."));
  EXPECT_EQ(app.router().location(), "/collaborations");
  EXPECT_TRUE(shows("Syncing…"));
  app.network().current = platform::connectivity::LinkKind::wifi;
  // The harness syncs only when asked, so the link's return sends nothing by itself; the pass is
  // run by hand and awaited to its end.
  await(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  listed();
  ASSERT_EQ(backend->collaborations.size(), 1u);
  // The id is the back end's choice and is read from there, not assumed.
  const std::int64_t id = backend->collaborations.begin()->first;
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/"), 1u);
  // The list hears the pass and opens the server's collaboration.
  app.waitUntil([&] { return !shows("Syncing…"); });
  app.tester.tap(byText("Egg pool"));
  app.settle();
  // The row made on the device now opens under the server's id.
  EXPECT_EQ(app.router().location(), "/collaborations/" + std::to_string(id));
}

TEST_F(CreateCollaborationPageTest, OnlineOneSyncIsScheduled) {
  open();
  fill("Egg pool", "Hatch eggs together");
  EXPECT_TRUE(shows("Collaboration saved. Syncing to cloud..."));
  // The scheduled pass runs after its delay and sends the row once.
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/"), 0u);
  // Moves the clock past the delay of the scheduled pass; until then the count above has to be
  // zero.
  app.tester.pump(engine::Millis(2100));
  app.waitForRequests("POST", "/collaborations/");
  app.settle();
  // The wait above ends with the first request, so the count is taken again after settling to
  // catch a second one.
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/"), 1u);
  EXPECT_EQ(backend->collaborations.size(), 1u);
  // The row is looked up by its server id, so this also shows that the pass wrote the id into the
  // local store; without it the answer would be "(none)".
  EXPECT_EQ(syncStatusOf(backend->collaborations.begin()->first), "synced");
}

}  // namespace
}  // namespace hub::collaboration
