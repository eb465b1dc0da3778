/*
 * Drives the pipeline board, where each open stage is a column and a lead is moved by dragging its
 * card. A load asks for the summary first and then for the leads of one column after another; a
 * drop sends a PUT with the new stage and starts another load. The count of GET /crm/summary
 * requests therefore tells how many loads have begun. Handlers set on app.server take the full
 * /api/v1 path, while the app's own helpers leave that prefix out.
 */
#include <atomic>

#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "engine/ui/primitive.h"
#include "tests/crm/crm_page_app.h"

namespace hub::crm {
namespace {

using engine::byFieldLabel;
using engine::byKind;
using engine::byText;
using engine::byTextContaining;
using engine::PrimitiveKind;
using nlohmann::json;
using testing::CrmPageApp;
using testsupport::RecordedRequest;
using testsupport::Reply;

struct BoardApp : CrmPageApp {
  explicit BoardApp(engine::Size window = {1280, 720}) { tester.setWindowSize(window); }
  void open() {
    go("/crm/pipeline");
    waitFor("Pipeline");
    // The loading text also goes when a load fails, so open returns on the error page too.
    waitUntil([&] { return !tester.exists(byText("Loading pipeline…")); });
  }
  int cards() { return tester.count(byKind(PrimitiveKind::Draggable)); }
  // The PUT bodies for one lead in the order they were sent, so back() is the newest; empty if no
  // update went out.
  std::vector<json> puts(std::int64_t id) const {
    std::vector<json> bodies;
    for (const auto& r : sent("PUT", "/crm/leads/" + std::to_string(id))) bodies.push_back(r.json());
    return bodies;
  }
};

// An empty type leaves terminal_type out of the stage. The flag and the type are independent, so a
// stage can be open and still be of type lost.
json stage(std::string key, bool terminal = false, std::string type = "") {
  json s{{"stage_key", key}, {"label", "Stage " + key}, {"is_terminal", terminal}};
  if (!type.empty()) s["terminal_type"] = type;
  return s;
}

TEST(Pipeline, TheColumnsAreTheOpenStagesAskedForOneAfterAnother) {
  struct Case {
    std::vector<json> stages;
    std::vector<std::string> titles, keys;
  };
  // With no stages at all the board falls back to five built-in columns. Stages that are all
  // terminal are not the same as none: they give an empty board and no lead request. In the last
  // case won is taken out and b stays before a, in the server's order.
  const Case cases[] = {
      {{},
       {"New", "Contacted", "Interested", "Quoted", "Negotiating"},
       {"new", "contacted", "interested", "quoted", "negotiating"}},
      {{stage("won", true, "won"), stage("lost", true, "lost")}, {}, {}},
      {{stage("b"), stage("won", true, "won"), stage("a")}, {"Stage b", "Stage a"}, {"b", "a"}},
  };
  for (const auto& c : cases) {
    BoardApp app;
    app.backend->stages = c.stages;
    app.open();
    std::vector<std::string> keys;
    for (const auto& r : app.sent("GET", "/crm/leads")) {
      keys.push_back(r.queryParam("stage").value_or(""));
      EXPECT_EQ(r.queryParam("page"), "1");
      EXPECT_EQ(r.queryParam("page_size"), "50");
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(app.tester.count(byKind(PrimitiveKind::DragTarget)), int(c.titles.size()));
    for (const auto& title : c.titles) EXPECT_TRUE(app.tester.exists(byText(title))) << title;
    EXPECT_FALSE(app.tester.exists(byText("Failed to load")));
  }
}

TEST(Pipeline, AColumnShowsItsFirstFiftyLeads) {
  BoardApp app;
  app.seedLeads(60);
  app.open();
  EXPECT_EQ(app.cards(), 50);
}

TEST(Pipeline, OneFailingColumnFailsTheBoard) {
  BoardApp app;
  app.seedLeads(2);
  app.server.on("GET", "/api/v1/crm/leads", [](const RecordedRequest& r) {
    if (r.queryParam("stage") == "interested") return Reply::json({{"detail", "boom"}}, 500);
    return Reply::json({{"items", json::array()}});
  });
  app.open();
  EXPECT_TRUE(app.tester.exists(byText("Failed to load")));
  EXPECT_FALSE(app.tester.exists(byText("boom")));
  EXPECT_EQ(app.tester.count(byKind(PrimitiveKind::DragTarget)), 0);
}

TEST(Pipeline, ThePhoneViewBelowSixHundredPixels) {
  for (const double width : {599.0, 600.0}) {
    BoardApp app({width, 720});
    app.seedLeads(3);
    app.open();
    const bool phone = width < 600;
    EXPECT_EQ(app.tester.exists(byText("Open")), phone) << width;
    EXPECT_EQ(app.tester.exists(byText("Phone view")), phone) << width;
    if (phone) {
      EXPECT_TRUE(app.tester.exists(byText("3")));
    }
    // In the phone view no card can be dragged, though the five columns are still drop targets.
    EXPECT_EQ(app.cards(), phone ? 0 : 3) << width;
    EXPECT_EQ(app.tester.count(byKind(PrimitiveKind::DragTarget)), 5) << width;
  }
}

TEST(Pipeline, ADropChangesTheStageAndReloads) {
  BoardApp app;
  app.backend->addLead({{"id", 1}, {"name", "Ama"}});
  app.open();
  // Onto its own column: the same stage again.
  app.tester.dragTo(byText("Ama"), byText("New").first());
  app.waitForRequests("GET", "/crm/summary", 2);
  // A drop onto the card's own column is not filtered out: it sends the same stage and reloads
  // like any other.
  EXPECT_EQ(app.puts(1), (std::vector<json>{{{"stage", "new"}}}));

  app.tester.dragTo(byText("Ama"), byText("Quoted").first());
  app.waitForRequests("GET", "/crm/summary", 3);
  app.waitFor("Ama");
  EXPECT_EQ(app.puts(1).back(), (json{{"stage", "quoted"}}));
  // The card is in "quoted" now: its badge and the column title read so.
  EXPECT_EQ(app.tester.count(byText("Quoted")), 2);
  EXPECT_EQ(app.backend->leads[1]["stage"], "quoted");
}

TEST(Pipeline, TheLostColumnAsksForAnOptionalReason) {
  BoardApp app;
  // Stage dropped is not terminal, so it gets a column, but its type lost is what brings up the
  // question about the reason.
  app.backend->stages = {stage("new"), stage("dropped", false, "lost")};
  app.backend->addLead({{"id", 1}, {"name", "Ama"}});
  app.open();
  app.tester.dragTo(byText("Ama"), byText("Stage dropped"));
  app.waitFor("Mark as lost");
  app.tester.tap(byText("Cancel"));
  app.settle();
  EXPECT_TRUE(app.puts(1).empty());

  app.tester.dragTo(byText("Ama"), byText("Stage dropped"));
  app.waitFor("Mark as lost");
  app.tester.enterText(byFieldLabel("Reason (optional)"), "  ");
  app.tester.tap(byText("Confirm"));
  app.waitForRequests("PUT", "/crm/leads/1");
  EXPECT_EQ(app.puts(1), (std::vector<json>{{{"stage", "dropped"}}}));
}

TEST(Pipeline, AFailedUpdateChangesNothing) {
  BoardApp app;
  app.backend->addLead({{"id", 1}, {"name", "Ama"}});
  app.open();
  app.server.onJson("PUT", "/api/v1/crm/leads/:id", {{"detail", "Stage locked"}}, 409);
  app.tester.dragTo(byText("Ama"), byText("Quoted").first());
  app.waitForContaining("Failed to update stage: ");
  app.settle();
  // One summary request is the load at opening, so the failure started no reload. The single
  // Quoted is the column title: a card moved there would add its badge and make two.
  EXPECT_EQ(app.requestsTo("GET", "/crm/summary"), 1u);
  EXPECT_EQ(app.tester.count(byText("Quoted")), 1);
}

TEST(Pipeline, ALeadWithoutAnIntegerIdCannotBeDragged) {
  BoardApp app;
  app.server.on("GET", "/api/v1/crm/leads", [](const RecordedRequest& r) {
    // A null list of items is taken as an empty column, not as a failure of the board.
    if (r.queryParam("stage") != "new") return Reply::json({{"items", nullptr}});
    return Reply::json({{"items", {{{"id", "x1"}, {"name", "Odd"}}, {{"id", 2}, {"name", "Even"}}}}});
  });
  app.open();
  EXPECT_TRUE(app.tester.exists(byText("Odd")));
  EXPECT_EQ(app.cards(), 1);
  // The string id gives Odd a card without a draggable, so the tester finds nothing to pick up and
  // throws.
  EXPECT_THROW(app.tester.dragTo(byText("Odd"), byText("Quoted").first()), engine::TesterError);
  app.settle();
  EXPECT_TRUE(app.server.requestsTo("PUT", "/api/v1/crm/leads/x1").empty());
}

// A reload keeps the card of a lead that did not change (the same element,
// wherever it moved in its column) and shows a changed lead anew.
TEST(Pipeline, AReloadKeepsTheCardsOfUnchangedLeads) {
  BoardApp app;
  app.backend->addLead({{"id", 1}, {"name", "Ama"}});
  app.backend->addLead({{"id", 2}, {"name", "Kofi"}});
  app.backend->addLead({{"id", 3}, {"name", "Esi"}});
  app.open();
  // The newest first: Esi, Kofi, Ama. Esi leaves, so Kofi moves up.
  engine::Element* kofi = &app.tester.find(byText("Kofi"));
  app.backend->leads[1]["name"] = "Ama Owusu";
  app.tester.dragTo(byText("Esi"), byText("Quoted").first());
  app.waitFor("Ama Owusu");
  EXPECT_EQ(&app.tester.find(byText("Kofi")), kofi);
  EXPECT_FALSE(app.tester.exists(byText("Ama")));
  EXPECT_EQ(app.tester.count(byText("Quoted")), 2);
  EXPECT_EQ(app.cards(), 3);
}

// Two drops in a row: the first reload's answers come last, and the board
// still ends with the second reload's.
TEST(Pipeline, OverlappingReloadsEndWithTheLatest) {
  BoardApp app;
  app.backend->addLead({{"id", 1}, {"name", "Ama"}});
  app.backend->addLead({{"id", 2}, {"name", "Kofi"}});
  auto s = app.backend;
  // Updates answer a moment later, so that both drops land on the board;
  // the second one later still, so that its reload starts second.
  app.server.on("PUT", "/api/v1/crm/leads/:id", [s](const RecordedRequest& r) {
    const auto id = std::stoll(r.param("id"));
    s->leads[id]["stage"] = r.json()["stage"];
    return Reply::json(s->leads[id]).after(std::chrono::milliseconds(id == 1 ? 100 : 250));
  });
  auto summaries = std::make_shared<std::atomic<int>>(0);
  auto leadLists = std::make_shared<std::atomic<int>>(0);
  // The first reload waits for its summary; its leads then come after the
  // second reload's and are out of date.
  app.server.on("GET", "/api/v1/crm/summary", [s, summaries](const RecordedRequest&) {
    Reply reply = Reply::json(s->summary());
    // Count 1 is the load at opening and 2 the reload after Ama's drop, whose update answers
    // first. Held for a second, that reload is overtaken by the one after Kofi's drop, which gets
    // its summary at once.
    if (++*summaries == 2) reply.after(std::chrono::milliseconds(1000));
    return reply;
  });
  app.server.on("GET", "/api/v1/crm/leads", [s, leadLists](const RecordedRequest& r) {
    // Five columns make five lists a load: 1 to 5 are the opening, 6 to 10 the undelayed second
    // reload, and 11 to 15 the first reload, which is marked out of date.
    const bool stale = ++*leadLists > 10;
    json items = json::array();
    for (const auto& [id, lead] : s->leads)
      if (lead["stage"] == r.queryParam("stage").value_or("")) items.push_back(lead);
    if (stale && r.queryParam("stage") == "new") items.push_back({{"id", 9}, {"name", "Stale answer"}});
    return Reply::json({{"items", items}});
  });
  app.open();
  app.tester.dragTo(byText("Ama"), byText("Contacted"));
  app.tester.dragTo(byText("Kofi"), byText("Quoted"));
  // Waits for all three loads, 3 x 5 lists; stopping earlier would check the board before the late
  // answers could reach it.
  app.waitUntil([&] { return app.requestsTo("GET", "/crm/leads") >= 15; });
  app.settle();
  EXPECT_EQ(app.requestsTo("PUT", "/crm/leads/1") + app.requestsTo("PUT", "/crm/leads/2"), 2u);
  EXPECT_FALSE(app.tester.exists(byText("Stale answer")));
  EXPECT_TRUE(app.tester.exists(byText("Ama")));
  EXPECT_TRUE(app.tester.exists(byText("Kofi")));
  EXPECT_EQ(app.tester.count(byText("Quoted")), 2);
  EXPECT_EQ(app.tester.count(byText("Contacted")), 2);
}

}  // namespace
}  // namespace hub::crm
