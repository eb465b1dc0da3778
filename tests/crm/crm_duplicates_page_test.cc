/*
 * Checks the page that lists leads and clients sharing a phone or an email, and the merge of a
 * lead into a client. Some tests script the scan's groups to fix what the page has to draw; others
 * seed leads and clients and let the fake back end look for matches. A merge posts the client's id
 * to the lead's own address and, when it succeeds, the page scans again, so the number of scans
 * tells success from failure.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "tests/crm/crm_page_app.h"

namespace hub::crm {
namespace {

using engine::byText;
using engine::byTextContaining;
using nlohmann::json;
using testing::CrmPageApp;
using testsupport::RecordedRequest;
using testsupport::Reply;

json people(const std::vector<std::string>& names, std::int64_t firstId) {
  // Starts as an array so that an empty list of names gives [], not null.
  json list = json::array();
  for (const auto& name : names) list.push_back({{"id", firstId++}, {"name", name}});
  return list;
}

// The merge buttons' labels, top to bottom.
std::vector<std::string> mergeLabels(CrmPageApp& app) {
  std::vector<std::string> labels;
  const auto buttons = byTextContaining("Merge ");
  for (int i = 0; i < app.tester.count(buttons); ++i) labels.push_back(app.tester.textOf(buttons.at(i)));
  return labels;
}

TEST(CrmDuplicates, OneMergeButtonPerLeadAndClient) {
  struct Case {
    std::vector<std::string> leads, clients, buttons;
  };
  // Buttons are the leads times the clients: 2 x 1 gives 2, 2 x 0 gives none and 2 x 3 gives 6,
  // with one lead's buttons all before the next lead's.
  const Case cases[] = {
      {{"Ama", "Esi"}, {"Kuku Ltd"}, {"Merge Ama → Kuku Ltd", "Merge Esi → Kuku Ltd"}},
      {{"Ama", "Esi"}, {}, {}},
      {{"Ama", "Esi"},
       {"Kuku Ltd", "Mazira", "Nkhuku"},
       {"Merge Ama → Kuku Ltd", "Merge Ama → Mazira", "Merge Ama → Nkhuku", "Merge Esi → Kuku Ltd",
        "Merge Esi → Mazira", "Merge Esi → Nkhuku"}},
  };
  for (const auto& c : cases) {
    CrmPageApp app;
    app.server.onJson("GET", "/api/v1/crm/duplicates",
                      {{"groups",
                        {{{"match_type", "phone"},
                          {"key", "0999 123"},
                          {"leads", people(c.leads, 1)},
                          {"clients", people(c.clients, 50)}}}}});
    app.go("/crm/duplicates");
    app.waitFor("Phone: 0999 123");
    EXPECT_EQ(mergeLabels(app), c.buttons) << c.clients.size();
  }
}

TEST(CrmDuplicates, HeadersAndRowsReadWhatTheGroupHas) {
  CrmPageApp app;
  // The first group has no match_type and reads as an email match; the second has no key, so its
  // header ends after "Phone: ". Client 50 has no name and is called "Client" on the button.
  app.server.onJson("GET", "/api/v1/crm/duplicates",
                    {{"groups",
                      {{{"key", "ama@farm.mw"},
                        {"leads", {{{"id", 1}, {"name", "Ama"}, {"contact_email", "ama@farm.mw"}}}},
                        {"clients", {{{"id", 50}, {"email", "ama@farm.mw"}, {"phone", "0888"}}}}},
                       {{"match_type", "phone"}, {"leads", json::array()}, {"clients", json::array()}}}}});
  app.go("/crm/duplicates");
  app.waitFor("Email: ama@farm.mw");
  EXPECT_TRUE(app.tester.exists(byText("Phone: ")));
  // The header does not count, as byText matches a whole text. The client shows its phone instead
  // of its email, so the address is left on the lead's row alone.
  EXPECT_EQ(app.tester.count(byText("ama@farm.mw")), 1);  // the lead has no phone
  EXPECT_TRUE(app.tester.exists(byText("0888")));         // the client has one
  EXPECT_TRUE(app.tester.exists(byText("Merge Ama → Client")));
  app.tester.tap(byText("Ama"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/crm/leads/1");
  app.tester.back();
  app.settle();
  app.tester.tap(byText("0888"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/booking/clients/50");
}

TEST(CrmDuplicates, AMergeRescansAndTheGroupGoes) {
  CrmPageApp app;
  const json phone{{"match_type", "phone"},
                   {"key", "0999 123"},
                   {"leads", {{{"id", 1}, {"name", "Ama"}}}},
                   {"clients", {{{"id", 50}, {"name", "Kuku Ltd"}}}}};
  const json email{{"match_type", "email"},
                   {"key", "esi@farm.mw"},
                   {"leads", {{{"id", 2}, {"name", "Esi"}}}},
                   {"clients", {{{"id", 51}, {"name", "Mazira"}}}}};
  // Both handlers copy this pointer, so the flag the merge sets is the one the scan reads; a plain
  // bool captured by value would stay false for the scan.
  auto merged = std::make_shared<bool>(false);
  // The scan after the merge takes a while, so that its loading state shows.
  app.server.on("GET", "/api/v1/crm/duplicates", [=](const RecordedRequest&) {
    if (!*merged) return Reply::json({{"groups", {phone, email}}});
    return Reply::json({{"groups", {email}}}).after(std::chrono::milliseconds(300));
  });
  app.server.on("POST", "/api/v1/crm/leads/:id/merge", [=](const RecordedRequest& r) {
    *merged = true;
    return Reply::json({{"client_id", r.json()["client_id"]}}).after(std::chrono::milliseconds(300));
  });
  app.go("/crm/duplicates");
  app.waitFor("Phone: 0999 123");
  EXPECT_TRUE(app.tester.exists(byText("Email: esi@farm.mw")));
  app.tester.tap(byText("Merge Ama → Kuku Ltd"));
  // One frame only: settling could let the 300 ms merge finish, and the second tap would no longer
  // meet a running one.
  app.tester.pump();
  // A second tap while the merge runs posts nothing.
  app.tester.tap(byText("Merge Ama → Kuku Ltd"));
  app.waitForText("Lead merged into client");
  EXPECT_TRUE(app.tester.exists(byText("Scanning for duplicates…")));
  app.waitFor("Email: esi@farm.mw");
  EXPECT_FALSE(app.tester.exists(byText("Phone: 0999 123")));
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/1/merge"), 1u);
  EXPECT_EQ(app.sent("POST", "/crm/leads/1/merge")[0].json(), (json{{"client_id", 50}}));
  EXPECT_EQ(app.requestsTo("GET", "/crm/duplicates"), 2u);
}

TEST(CrmDuplicates, TheFakeBackEndMatchesSharedPhonesAndEmails) {
  CrmPageApp app;
  app.backend->addLead({{"id", 1}, {"name", "Ama"}, {"contact_phone", "0999 123"}});
  app.backend->addLead({{"id", 2}, {"name", "Esi"}, {"contact_email", "esi@farm.mw"}});
  app.backend->addClient({{"id", 50}, {"name", "Kuku Ltd"}, {"phone", "0999 123"}});
  app.backend->addClient({{"id", 51}, {"name", "Mazira"}, {"email", "esi@farm.mw"}});
  app.go("/crm/duplicates");
  app.waitFor("Phone: 0999 123");
  EXPECT_TRUE(app.tester.exists(byText("Email: esi@farm.mw")));
  app.tester.tap(byText("Merge Esi → Mazira"));
  // The phone group was on screen before the merge too, so waiting for its text alone could pass
  // too early. The second scan is awaited first.
  app.waitForRequests("GET", "/crm/duplicates", 2);
  app.waitFor("Phone: 0999 123");
  EXPECT_FALSE(app.tester.exists(byText("Email: esi@farm.mw")));
  // The merge leaves its mark on the lead's record, as the id of the client it went into.
  EXPECT_EQ(app.backend->leads[2]["farmer_client_id"], 51);
}

TEST(CrmDuplicates, FailuresSayWhy) {
  CrmPageApp app;
  app.backend->addLead({{"id", 1}, {"name", "Ama"}, {"contact_phone", "0999"}});
  app.backend->addClient({{"id", 50}, {"name", "Kuku Ltd"}, {"phone", "0999"}});
  // Just the first scan fails; the retry reaches the fake back end and finds the shared phone
  // 0999.
  app.server.failNext(1, 500);
  app.go("/crm/duplicates");
  app.waitFor("Failed to load");
  app.tester.tap(byText("Try Again"));
  app.waitFor("Phone: 0999");
  app.server.on("POST", "/api/v1/crm/leads/:id/merge", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Client is archived"}}, 422);
  });
  app.tester.tap(byText("Merge Ama → Kuku Ltd"));
  app.waitForContaining("Error: ");
  EXPECT_TRUE(app.tester.exists(byTextContaining("Client is archived")));
  EXPECT_TRUE(app.tester.exists(byText("Phone: 0999")));
  // The failed scan and its retry make 2: a refused merge does not scan again, and the group stays
  // on screen.
  EXPECT_EQ(app.requestsTo("GET", "/crm/duplicates"), 2u);
}

TEST(CrmDuplicates, NoGroupsSaysSo) {
  CrmPageApp app;
  app.backend->addLead({{"id", 1}, {"name", "Ama"}, {"contact_phone", "0999"}});
  // 0999 and 0888 differ, and neither side has an email, so nothing matches.
  app.backend->addClient({{"id", 50}, {"name", "Kuku Ltd"}, {"phone", "0888"}});
  app.go("/crm/duplicates");
  app.waitFor("No duplicates found");
  EXPECT_TRUE(app.tester.exists(byText("No matching phone or email across leads and clients.")));
}

}  // namespace
}  // namespace hub::crm
