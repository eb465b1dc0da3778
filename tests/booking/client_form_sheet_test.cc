/*
 * Tests the bottom sheet that creates a client and hands the result back to whoever opened it.
 * SheetHost supplies a mounted component to open the sheet from and copies the sheet's result into
 * the fixture's `answer`. Tests fill in the sheet, save, and then compare three things: the posted
 * body, the client in the backend and the result received.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/testing/finder.h"
#include "features/booking/presentation/sheets/client_form_sheet.h"
#include "tests/booking/booking_backend.h"

namespace hub::booking {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

using SheetAnswer = std::optional<std::optional<ClientFormResult>>;

// A button that opens the sheet on each press. The sheet needs the context of a mounted component,
// which a test body does not have.
struct SheetHost final : engine::StatefulComponent {
  explicit SheetHost(SheetAnswer* answer) : answer(answer) {}
  // Not owned. It points into the test fixture, which has to outlive the running task because the
  // result is written after the sheet closes.
  SheetAnswer* answer;
  struct HostState final : engine::State<SheetHost> {
    engine::Node build(engine::BuildContext&) override {
      return engine::FilledButton({.onPressed = [this] { engine::detach(run()); }, .label = "Open"});
    }
    engine::Task<void> run() {
      auto asking = showClientFormSheet(this->context());
      // The task is suspended here while the sheet is open, so `answer` stays empty until the
      // sheet has closed.
      auto result = co_await asking;
      *this->widget().answer = std::move(result);
    }
  };
  std::unique_ptr<engine::StateBase> createState() const override { return std::make_unique<HostState>(); }
};

struct ClientSheetTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);
  // Empty while the sheet is open. Once it has closed the outer optional is set, and the inner one
  // is empty if no client was handed over.
  SheetAnswer answer;

  void open() {
    // Clears the previous case's result, which would otherwise satisfy the next wait at once.
    answer.reset();
    app.show(engine::make<SheetHost>(&answer));
    app.tester.tap(byText("Open"));
    app.waitFor("Add client");
  }
  void type(const std::string& label, const std::string& text) { app.tester.enterText(byFieldLabel(label), text); }
  void save() {
    app.tester.tap(byText("Save client"));
    app.settle();
  }
  json lastBody() { return app.sent("POST", "/farmers/clients").back().json(); }
};

TEST_F(ClientSheetTest, SavesTrimmedValuesAndHandsBackTheCreatedClient) {
  struct Case {
    const char* tags;
    json tagNames;  // null: no key
  };
  // Tags are split at commas, trimmed, and dropped when blank: " a, ,b , " has the parts "a", "",
  // "b" and "", leaving ["a", "b"]. When nothing is left, the key itself must be missing.
  const std::vector<Case> cases = {{" a, ,b , ", {"a", "b"}}, {", ,", nullptr}, {"", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tags);
    open();
    type("Name *", "  Ama Farm ");
    type("Phone", " ");
    type("Tags", c.tags);
    save();
    app.waitUntil([&] { return answer.has_value(); });
    ASSERT_TRUE(answer->has_value());
    const json body = lastBody();
    EXPECT_EQ(body["name"], "Ama Farm");
    // Empty text fields are sent as explicit nulls, whether untouched or filled with a blank like
    // the phone. Tags follow the other rule and are left out.
    for (const char* key : {"contact_phone", "contact_email", "address", "notes"}) {
      ASSERT_TRUE(body.contains(key)) << key;
      EXPECT_TRUE(body[key].is_null()) << key;
    }
    EXPECT_EQ(body.contains("tag_names"), !c.tagNames.is_null());
    if (!c.tagNames.is_null()) {
      EXPECT_EQ(body["tag_names"], c.tagNames);
    }
    // Every case adds a client, so the newest one in the backend is the one this answer must name.
    EXPECT_EQ(**answer,
              (ClientFormResult{.id = backend->crm->clients.back()["id"].get<std::int64_t>(), .name = "Ama Farm"}));
  }
}

TEST_F(ClientSheetTest, ABlankNameIsRefusedAndAFailureKeepsTheForm) {
  open();
  type("Name *", "   ");
  save();
  EXPECT_TRUE(app.tester.exists(byText("Required")));
  EXPECT_EQ(app.requestsTo("POST", "/farmers/clients"), 0u);

  // Installed after the refused attempt, so the zero count above concerns validation alone.
  app.server.onJson("POST", "/api/v1/farmers/clients", {{"detail", "The client book is closed"}}, 500);
  type("Name *", "Ama");
  type("Notes", "Eggs weekly");
  save();
  app.waitFor("The client book is closed");
  // An empty outer optional means the sheet is still open, with the typed values there for another
  // try.
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Name *")), "Ama");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Notes")), "Eggs weekly");
}

TEST_F(ClientSheetTest, ACreateAnsweredWithoutAnIdClosesAsSaved) {
  app.server.onJson("POST", "/api/v1/farmers/clients", {{"name", "Ama"}});
  open();
  type("Name *", "Ama");
  save();
  app.waitUntil([&] { return answer.has_value(); });
  // The sheet closed, but without an id there is no client to hand over, so only the inner
  // optional is empty. The user is still told that it was saved.
  EXPECT_FALSE(answer->has_value());
  EXPECT_TRUE(app.tester.exists(byText("Client saved")));
  EXPECT_FALSE(app.tester.exists(byText("Save client")));
}

TEST_F(ClientSheetTest, ADoubleTapPostsOnce) {
  std::atomic<bool> answered = false;
  app.server.on("POST", "/api/v1/farmers/clients", [&](const RecordedRequest& r) {
    Reply reply = Reply::json(backend->addClient({{"name", r.json()["name"]}}));
    // Keeps the answer back so that the save stays in progress for as long as the test needs.
    reply.heldUntil = [&] { return answered.load(); };
    return reply;
  });
  open();
  type("Name *", "Ama");
  app.tester.tapTwice(byText("Save client"));
  app.waitForRequests("POST", "/farmers/clients");
  EXPECT_TRUE(app.tester.isBusy(byText("Save client")));
  app.tester.tapWhileBusy(byText("Save client"));
  // Released after the extra tap; earlier, the sheet could have closed and the tap would prove
  // nothing about the busy button.
  answered = true;
  app.tester.pumpUntil([&] { return answer.has_value(); });
  EXPECT_EQ(app.requestsTo("POST", "/farmers/clients"), 1u);
}

}  // namespace
}  // namespace hub::booking
