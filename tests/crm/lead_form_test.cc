/*
 * Follows a lead from the form's fields to the request that saves it. The payload tests call
 * leadFormPayload directly, and the rest type into the full-page form or the quick-add sheet and
 * read back the recorded requests. Much turns on the difference between a key left out, which says
 * nothing about the field, and a key sent as null or as an empty list, which clears it. Tests with
 * a local database also save without a link, where the lead goes into the local table and no
 * request is made.
 */
#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "engine/testing/finder.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/presentation/sheets/lead_form_sheet.h"
#include "features/crm_leads/data/lead_form_payload.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/crm/crm_page_app.h"

namespace hub::crm {
namespace {

using crm_leads::LeadFormFields;
using crm_leads::leadFormPayload;
using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using nlohmann::json;
using testing::CrmPageApp;
using testsupport::RecordedRequest;
using testsupport::Reply;

TEST(LeadFormPayload, WhatEachFieldSends) {
  // The lead as it was before the edit. Passing it as the original is what lets an emptied field
  // be sent as cleared rather than left out.
  const json edited{
      {"id", 7}, {"assigned_to_user_id", 7}, {"tags", {{{"name", "layers"}}}}, {"estimated_value_mwk", 5000}};
  struct Case {
    const char* what;
    LeadFormFields fields;
    std::optional<json> original;
    json want;  // the keys checked (null: must be sent as null; "absent": left out)
  };
  // A JSON value cannot say "no such key", and null already means "sent as null", so this text
  // stands for a key that must be missing.
  const json absent = "absent";
  // Tags are split at commas, trimmed, and dropped when blank: " a, ,b , " gives "a" and "b".
  // Emptying a field on an edit sends null or an empty list if the original had a value, but
  // order_id stays out because the original had none.
  const Case cases[] = {
      {"a new lead leaves blanks out",
       {.name = " Ama ", .stage = "new", .priority = "normal"},
       std::nullopt,
       {{"name", "Ama"},
        {"contact_phone", nullptr},
        {"assigned_to_user_id", absent},
        {"order_id", absent},
        {"estimated_value_mwk", absent},
        {"tag_names", absent}}},
      {"numbers and tags",
       {.name = "A", .orderId = " 77 ", .estimatedValue = "150000", .tags = " a, ,b , "},
       std::nullopt,
       {{"order_id", 77}, {"estimated_value_mwk", 150000}, {"tag_names", {"a", "b"}}}},
      {"a fraction", {.name = "A", .estimatedValue = " 1500.5 "}, std::nullopt, {{"estimated_value_mwk", 1500.5}}},
      {"an edit clears what was emptied",
       {.name = "A"},
       edited,
       {{"assigned_to_user_id", nullptr},
        {"tag_names", json::array()},
        {"estimated_value_mwk", nullptr},
        {"order_id", absent}}},
      {"an edit keeps what is set",
       {.name = "A", .estimatedValue = "5000", .tags = "layers", .assignee = 9},
       edited,
       {{"assigned_to_user_id", 9}, {"tag_names", {"layers"}}, {"estimated_value_mwk", 5000}}},
  };
  for (const auto& c : cases) {
    const json body = leadFormPayload(c.fields, c.original);
    for (const auto& [key, value] : c.want.items()) {
      // The fallback "missing" differs from every wanted value, so a row that wants null fails
      // when the key is left out instead of passing by accident.
      if (value == absent)
        EXPECT_FALSE(body.contains(key)) << c.what << ": " << key;
      else
        EXPECT_EQ(body.value(key, json("missing")), value) << c.what << ": " << key;
    }
  }
  // Three spaces are refused as a value, whereas an empty one is simply left out. "1e37" does
  // parse as a number and fails on its size, hence the other message. Order ids must be whole, so
  // "1.5" is refused just like "12a".
  const std::pair<LeadFormFields, std::string> refused[] = {
      {{.name = "A", .estimatedValue = "1500,5"}, "Estimated value must be a number"},
      {{.name = "A", .estimatedValue = "   "}, "Estimated value must be a number"},
      {{.name = "A", .estimatedValue = "1e37"}, "Amount is too large"},
      {{.name = "A", .orderId = "12a"}, "Marketplace order ID must be a whole number"},
      {{.name = "A", .orderId = "1.5"}, "Marketplace order ID must be a whole number"},
  };
  for (const auto& [fields, message] : refused) {
    try {
      leadFormPayload(fields, std::nullopt);
      // Reached only when nothing was thrown; without it an accepted bad value would pass
      // unnoticed.
      ADD_FAILURE() << message << " not refused";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST(LeadForm, FromAnOrderOpensTheNewLeadForCompletion) {
  {
    CrmPageApp app;
    // "abc" is no order number, so the form opens blank without asking the server.
    app.go("/crm/leads/new?from_order=abc");
    app.waitFor("Name *");
    EXPECT_EQ(app.tester.fieldText(byFieldLabel("Name *")), "");
    EXPECT_EQ(app.server.requestsTo("POST", "/api/v1/crm/leads/from-order/abc").size(), 0u);
  }
  {
    CrmPageApp app;
    // The back end does not know order 99, so the request fails. The user still gets an ordinary
    // new-lead form, with the order field left empty.
    app.go("/crm/leads/new?from_order=99");
    app.waitForContaining("Could not load order: ");
    app.waitFor("Name *");
    EXPECT_EQ(app.tester.fieldText(byFieldLabel("Marketplace order ID (optional)")), "");
    EXPECT_TRUE(app.tester.exists(byText("Add lead").first()));
  }
  CrmPageApp app;
  app.backend->orders.insert(77);
  app.go("/crm/leads/new?from_order=77");
  app.waitFor("Save changes");
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/from-order/77"), 1u);
  // The POST has already created lead 100, so the page moves on to that lead's edit form. Saving
  // is then a PUT, and pressing the button does not make a second lead.
  EXPECT_EQ(app.router().location(), "/crm/leads/100/edit");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Name *")), "Order 77");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Marketplace order ID (optional)")), "77");
  app.tester.tap(byText("Save changes"));
  app.waitFor("Lead saved");
  EXPECT_EQ(app.router().location(), "/crm");
  EXPECT_EQ(app.requestsTo("PUT", "/crm/leads/100"), 1u);
}

TEST(LeadForm, RefusesWhatItCannotSend) {
  CrmPageApp app;
  app.go("/crm/leads/new");
  app.waitFor("Name *");
  app.tester.enterText(byFieldLabel("Name *"), "   ");
  // "Add lead" occurs more than once on this page, and the button is the last match. The blank
  // name must stop the save, which the count of zero POSTs further down also covers.
  app.tester.tap(byText("Add lead").last());
  app.settle();
  // Each row sets both fields, so the second one clears the bad amount left by the first and the
  // order id alone causes its message.
  const std::pair<const char*, const char*> refused[][2] = {
      {{"Estimated value (MWK)", "1500,5"}, {"Marketplace order ID (optional)", ""}},
      {{"Estimated value (MWK)", ""}, {"Marketplace order ID (optional)", "12a"}},
  };
  const char* messages[] = {"Error: Estimated value must be a number",
                            "Error: Marketplace order ID must be a whole number"};
  app.tester.enterText(byFieldLabel("Name *"), "Ama");
  for (int i = 0; i < 2; ++i) {
    for (const auto& [label, text] : refused[i]) app.tester.enterText(byFieldLabel(label), text);
    app.tester.tap(byText("Add lead").last());
    app.waitFor(messages[i]);
  }
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 0u);

  // The refused "12a" is still in the field and would block this save as well.
  app.tester.enterText(byFieldLabel("Marketplace order ID (optional)"), "");
  app.tester.enterText(byFieldLabel("Estimated value (MWK)"), "150000");
  app.tester.enterText(byFieldLabel("Tags (comma-separated)"), " a, ,b , ");
  app.tester.tap(byText("Add lead").last());
  app.waitFor("Lead saved");
  const json body = app.sent("POST", "/crm/leads").back().json();
  EXPECT_EQ(body["estimated_value_mwk"], 150000);
  EXPECT_TRUE(body["estimated_value_mwk"].is_number());
  EXPECT_EQ(body["tag_names"], (json{"a", "b"}));
  EXPECT_FALSE(body.contains("assigned_to_user_id"));
}

TEST(LeadForm, AnEditWhoseLeadFailedToLoadCannotSave) {
  CrmPageApp app;
  app.go("/crm/leads/404/edit");
  // The page must not offer an empty form here, since saving it would overwrite a lead the user
  // has not seen.
  app.waitFor("Failed to load");
  EXPECT_TRUE(app.tester.exists(byText("Try Again")));
  EXPECT_FALSE(app.tester.exists(byText("Save changes")));
  // The lead appears only now, so the retry has to ask the server again in order to find it.
  app.backend->addLead({{"id", 404}, {"name", "Found"}});
  app.tester.tap(byText("Try Again"));
  app.waitFor("Save changes");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Name *")), "Found");
  EXPECT_EQ(app.requestsTo("PUT", "/crm/leads/404"), 0u);
}

TEST(LeadForm, ClearingAValueTheLeadHadSendsItCleared) {
  CrmPageApp app;
  // The second member comes without an employee name and is listed as "Team member".
  app.backend->members = {{{"employee_user_id", 7}, {"employee", {{"full_name", "Grace"}}}}, {{"employee_user_id", 8}}};
  app.backend->addLead({{"id", 5},
                        {"name", "Kofi"},
                        {"assigned_to_user_id", 7},
                        {"estimated_value_mwk", 5000},
                        {"tags", {{{"id", 1}, {"name", "layers"}}}}});
  app.go("/crm/leads/5/edit");
  app.waitFor("Save changes");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Tags (comma-separated)")), "layers");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Estimated value (MWK)")), "5000");
  // Moves away from the loaded assignee first, so that "Unassigned" is a real change made by the
  // user.
  app.tester.select(byFieldLabel("Assigned to"), "Team member");
  app.tester.select(byFieldLabel("Assigned to"), "Unassigned");
  app.tester.enterText(byFieldLabel("Tags (comma-separated)"), "");
  app.tester.enterText(byFieldLabel("Estimated value (MWK)"), "");
  app.tester.tap(byText("Save changes"));
  app.waitFor("Lead saved");
  const json body = app.sent("PUT", "/crm/leads/5").back().json();
  // The key is checked before it is read: body is const, and operator[] on a const json object
  // requires the key to exist. A key left out would mean the server keeps user 7.
  EXPECT_TRUE(body.contains("assigned_to_user_id") && body["assigned_to_user_id"].is_null()) << body.dump();
  EXPECT_EQ(body["tag_names"], json::array());
  EXPECT_TRUE(body.contains("estimated_value_mwk") && body["estimated_value_mwk"].is_null());
  // Shows that the back end took the empty list as "remove the tags".
  EXPECT_TRUE(app.backend->leads[5]["tags"].empty());

  app.go("/crm/leads/new");
  app.waitFor("Name *");
  app.tester.enterText(byFieldLabel("Name *"), "Esi");
  // The same choice on a new lead has nothing to clear, so the key is left out instead of sent as
  // null.
  app.tester.select(byFieldLabel("Assigned to"), "Unassigned");
  app.tester.tap(byText("Add lead").last());
  app.waitForRequests("POST", "/crm/leads");
  EXPECT_FALSE(app.sent("POST", "/crm/leads").back().json().contains("assigned_to_user_id"));
}

TEST(LeadForm, AUserIdOutsideTheTeamIsTheServersToRefuse) {
  CrmPageApp app;  // no members: the user-id field
  app.go("/crm/leads/new");
  app.waitFor("Assigned to (user ID)");
  app.tester.enterText(byFieldLabel("Name *"), "Esi");
  app.tester.enterText(byFieldLabel("Assigned to (user ID)"), "999");
  app.tester.tap(byText("Add lead").last());
  app.waitForContaining("Error: ");
  // The form passes on an id it cannot check, as a number, and leaves the decision to the server.
  EXPECT_EQ(app.sent("POST", "/crm/leads").back().json()["assigned_to_user_id"], 999);
  // After the refusal the form keeps what was typed, so the user can correct it and try again.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Name *")), "Esi");
  EXPECT_TRUE(app.backend->leads.empty());
}

// A page with one button "Open" that opens the quick-add sheet and keeps
// what it completed with.
struct QuickAddHost final : engine::StatefulComponent {
  explicit QuickAddHost(std::optional<std::optional<CrmLeadRef>>* result) : result(result) {}
  // The outer optional says whether the sheet has completed, the inner one is its answer, which
  // may hold no lead. The pointer is not owned, and its target must still be alive when the sheet
  // completes.
  std::optional<std::optional<CrmLeadRef>>* result;
  struct HostState final : engine::State<QuickAddHost> {
    engine::Node build(engine::BuildContext&) override {
      // The button's callback cannot wait, so the task is detached and runs on by itself while the
      // sheet is open.
      return engine::FilledButton({.onPressed = [this] { engine::detach(run()); }, .label = "Open"});
    }
    // Stays suspended at the co_await until the sheet closes, so the result is untouched for as
    // long as the user is still typing.
    engine::Task<void> run() {
      auto asking = showLeadFormSheet(this->context());
      auto answer = co_await asking;
      *this->widget().result = std::move(answer);
    }
  };
  std::unique_ptr<engine::StateBase> createState() const override { return std::make_unique<HostState>(); }
};

TEST(QuickAdd, HandsBackTheNewLeadsRef) {
  CrmPageApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  std::optional<std::optional<CrmLeadRef>> result;
  app.show(engine::make<QuickAddHost>(&result));
  app.tester.tap(byText("Open"));
  app.waitFor("Quick add lead");
  app.tester.enterText(byFieldLabel("Name *"), "  ");
  app.tester.tap(byText("Add lead"));
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 0u);

  // Makes the next request fail with a 500, which here is the first create. It is set after the
  // blank-name check, which sends nothing.
  app.server.failNext(1, 500);
  app.tester.enterText(byFieldLabel("Name *"), "Ama");
  app.tester.enterText(byFieldLabel("Phone"), "  ");
  app.tester.tap(byText("Add lead"));
  app.waitForContaining("Error: ");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Name *")), "Ama");
  // Still unset, so the sheet has not closed: an error leaves it open with its text in place.
  EXPECT_FALSE(result.has_value());

  app.tester.tap(byText("Add lead"));
  // Counts the failed POST too, so 2 means the retry has gone out.
  app.waitForRequests("POST", "/crm/leads", 2);
  app.settle();
  // The blank phone is left out, and the stage "new" is sent although the user did not choose one.
  EXPECT_EQ(app.sent("POST", "/crm/leads").back().json(), (json{{"name", "Ama"}, {"stage", "new"}}));
  // Both levels have to be checked before the double dereference below.
  ASSERT_TRUE(result && *result);
  EXPECT_EQ(**result, CrmLeadRef::server(100));

  // Offline the local row's ref comes back.
  result.reset();
  app.network().current = platform::connectivity::LinkKind::none;
  app.tester.tap(byText("Open"));
  app.waitFor("Quick add lead");
  app.tester.enterText(byFieldLabel("Name *"), "Chikondi");
  app.tester.tap(byText("Add lead"));
  // With no link there is no request to wait for, so the test waits for the sheet's own result.
  app.tester.pumpUntil([&] { return result.has_value(); });
  ASSERT_TRUE(result && *result);
  ASSERT_TRUE((*result)->localId());
  EXPECT_EQ(app.sql("SELECT name FROM crm_leads WHERE id = ?", {*(*result)->localId()}).size(), 1u);
  // The same two POSTs as before, so the offline save sent nothing.
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 2u);
}

}  // namespace
}  // namespace hub::crm

namespace hub::crm {
namespace {

TEST(LeadForm, ALeadNotYetSyncedIsEditedByItsLocalId) {
  testing::CrmPageApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  app.network().current = platform::connectivity::LinkKind::none;
  app.go("/crm/leads/new");
  app.waitFor("Name *");
  app.tester.enterText(engine::byFieldLabel("Name *"), "Chikondi");
  app.tester.tap(engine::byText("Add lead").last());
  app.waitFor("Lead saved");
  const auto rows = app.sql("SELECT id FROM crm_leads");
  // Stops the test before rows[0] is read from an empty result.
  ASSERT_EQ(rows.size(), 1u);
  const std::string localId = rows[0]["id"].get<std::string>();

  app.go("/crm/leads/local/" + localId + "/edit");
  app.waitFor("Save changes");
  EXPECT_EQ(app.tester.fieldText(engine::byFieldLabel("Name *")), "Chikondi");
  app.tester.enterText(engine::byFieldLabel("Name *"), "Chikondi Banda");
  app.tester.tap(engine::byText("Save changes"));
  app.tester.pumpUntil([&] { return app.router().location() == "/crm"; });
  const auto saved = app.sql("SELECT name, sync_status FROM crm_leads");
  // The edit must change the stored row and not add a second one beside it.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["name"], "Chikondi Banda");
  // The server has not seen the lead yet, so after the edit it still counts as a pending creation.
  EXPECT_EQ(saved[0]["sync_status"], "pending");
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 0u);
  EXPECT_TRUE(app.backend->leads.empty());

  // Index 14 is the version digit of a UUID, since 8 + 1 + 4 + 1 characters come before it. The
  // third id is therefore well formed but of version 1, and must be refused like the two that are
  // no UUID at all.
  for (const std::string& bad :
       std::vector<std::string>{"not-a-uuid", "123", std::string(localId).replace(14, 1, "1")}) {
    app.go("/crm/leads/local/" + bad + "/edit");
    app.waitForContaining("is not a local id");
  }
}

}  // namespace
}  // namespace hub::crm
