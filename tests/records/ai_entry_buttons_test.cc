// The phone-only AI buttons in the record forms: each shows its message and
// leaves the form where it is.

#include "feed_lot_test_support.h"

namespace hub::farm_records::records_test {
namespace {

using namespace engine;

TEST(AiEntryButtons, EachFormShowsItsButtonWhosePressOnlyTellsThatItNeedsAPhone) {
  struct Case {
    std::string route;
    Finder button;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"/farms/5/health-treatments/new", byText("Health scan (offline)"), "Health scan requires Android or iOS"},
           {"/farms/5/feed-lots/add", byText("Scan receipt (offline OCR)"), "Receipt OCR requires Android or iOS"},
           {"/farms/5/daily-logs/new", byTooltip("Voice log (offline)"),
            "Voice logging is available on mobile devices"}}) {
    SCOPED_TRACE(c.route);
    testsupport::AppHarness app("farmer");
    app.server.onJson("GET", api("/recording-groups"), json::array());
    app.server.onJson("GET", api("/bird-batches"), {{"items", json::array()}});
    app.go(c.route);
    app.tester.pumpUntil([&] { return app.tester.exists(c.button); });
    // The form's own loads may still be on their way to the fake server:
    // count them once no more arrive.
    std::size_t before = 0;
    do {
      before = app.server.requests().size();
      app.settle();
    } while (app.server.requests().size() != before);
    app.tester.tap(c.button);
    app.waitForText(c.message);
    EXPECT_EQ(app.router().location(), c.route);
    // The press sends nothing: whatever was recorded since is one of the
    // form's own reads (GET), late on a busy machine.
    const auto& requests = app.server.requests();
    for (std::size_t i = before; i < requests.size(); ++i) EXPECT_EQ(requests[i].method, "GET") << requests[i].path;
  }
}

}  // namespace
}  // namespace hub::farm_records::records_test
