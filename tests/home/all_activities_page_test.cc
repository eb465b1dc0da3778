// The full activity list against the fake back end: paging by 20 to the
// server's total, "Load more" unavailable while a page loads, a refresh that
// supersedes a slower "Load more", and the empty and error states.

#include <glib.h>
#include <gtest/gtest.h>

#include "features/home/presentation/pages/all_activities_page.h"
#include "features/home/presentation/providers/recent_activity_provider.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::home_test {
namespace {

using namespace engine;
using Json = nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Pages of `total` activities, 20 a page; the first `withTotal` pages say the total.
void servePages(testsupport::AppHarness& app, int total, std::chrono::milliseconds laterPagesDelay = {}) {
  // The handler runs long after this function has returned, so it captures the total and the delay
  // by value. A request without a page counts as page 1.
  app.server.on("GET", "/api/v1/activities/all", [=](const RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    Json items = Json::array();
    // The last page is cut at the total: with 45, page 3 runs from 40 to 44 and has 5 entries. A
    // page beyond the total is empty.
    for (int i = (page - 1) * 20; i < std::min(total, page * 20); ++i)
      items.push_back({{"id", i + 1}, {"activity_type", i % 2 ? "order_placed" : "message_sent"}});
    Reply reply = Reply::json({{"items", items}, {"total", total}});
    // Page 1 always answers at once, so a refresh can overtake a "Load more" that is still
    // waiting.
    if (page > 1) reply.after(laterPagesDelay);
    return reply;
  });
}

// The served entries alternate between two types, so the sum of both titles is the number of rows.
int rows(testsupport::AppHarness& app) {
  return app.tester.count(byText("Order Placed")) + app.tester.count(byText("Message Sent"));
}

void waitForRows(testsupport::AppHarness& app, int count) {
  try {
    // A wait that runs out throws. It is caught and reported with the row count, the route and the
    // widget dump, and the test then carries on.
    app.tester.pumpUntil([&] { return rows(app) == count; });
  } catch (const std::exception&) {
    ADD_FAILURE() << "expected " << count << " rows, have " << rows(app) << " at " << app.router().location() << "\n"
                  << app.tester.dump();
  }
  app.tester.pump();
}

TEST(AllActivities, PagesOf20UpToTheServersTotal) {
  testsupport::AppHarness app("farmer");
  servePages(app, 45);
  app.go("/profile/activities");
  app.waitForText("All activity");
  waitForRows(app, 20);
  app.tester.expectText("Load more");
  app.tester.tap(byText("Load more"));
  waitForRows(app, 40);
  app.tester.tap(byText("Load more"));
  waitForRows(app, 45);
  EXPECT_FALSE(app.tester.exists(byText("Load more")));
  auto sent = app.server.requestsTo("GET", "/api/v1/activities/all");
  ASSERT_EQ(sent.size(), 3u);
  // The requests are kept in the order they came, so this also shows that no page was skipped or
  // asked for twice.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i].queryParam("page"), std::to_string(i + 1));
    EXPECT_EQ(sent[i].queryParam("page_size"), "20");
  }
}

TEST(AllActivities, LoadMoreIsUnavailableWhileAPageLoads) {
  testsupport::AppHarness app("farmer");
  servePages(app, 45, std::chrono::milliseconds(300));
  app.go("/profile/activities");
  waitForRows(app, 20);
  app.tester.tap(byText("Load more"));
  // A single pump shows the state right after the tap, while the answer is still held back for 300
  // ms.
  app.tester.pump();
  EXPECT_FALSE(app.tester.exists(byText("Load more")));  // a spinner in its place
  waitForRows(app, 40);
  EXPECT_EQ(app.requestsTo("GET", "/activities/all"), 2u);
}

TEST(AllActivities, ARefreshDuringLoadMoreDropsTheStaleAnswer) {
  testsupport::AppHarness app("farmer");
  servePages(app, 45, std::chrono::milliseconds(400));
  app.go("/profile/activities");
  waitForRows(app, 20);
  app.tester.tap(byText("Load more"));
  app.tester.pump();
  app.tester.pullToRefresh(byText("Message Sent").first());
  // Three requests: page 1, the delayed page 2, and page 1 again for the refresh.
  app.tester.pumpUntil([&] { return app.requestsTo("GET", "/activities/all") == 3; });
  // Page 2 arrives after the fresh page 1: it must not be appended to it.
  app.tester.pumpUntil([&] {
    // Reads the provider's state because the row count cannot tell the moments apart: it is 20
    // before and after the refresh.
    const auto& list = app.container().read(home::allActivityProvider);
    return !list.loading && !list.loadingMore;
  });
  // Sleeps longer than the 400 ms delay so that the late page 2 has surely been sent; the pumps
  // below then hand it to the app. Appended by mistake, it would make 40 rows.
  g_usleep(500'000);
  app.tester.pump(std::chrono::milliseconds(50));
  app.tester.pumpUntilSettled();
  EXPECT_EQ(rows(app), 20);
  app.tester.tap(byText("Load more"));
  app.tester.pumpUntil([&] { return app.requestsTo("GET", "/activities/all") == 4; });
  // Index 3 is the fourth request. That it asks for page 2 again shows that the dropped answer did
  // not move the paging on.
  EXPECT_EQ(app.server.requestsTo("GET", "/api/v1/activities/all")[3].queryParam("page"), "2");
}

TEST(AllActivities, WithoutATotalThePagingEndsAfterThePage) {
  testsupport::AppHarness app("farmer");
  Json items = Json::array();
  // A full page of 20, so the missing total alone has to end the paging.
  for (int i = 0; i < 20; ++i) items.push_back({{"activity_type", "message_sent"}});
  app.server.onJson("GET", "/api/v1/activities/all", {{"items", items}});
  app.go("/profile/activities");
  waitForRows(app, 20);
  EXPECT_FALSE(app.tester.exists(byText("Load more")));
}

TEST(AllActivities, EmptyAndErrorStates) {
  testsupport::AppHarness app("customer");
  // An answer without an items key is expected to show the empty state, not an error.
  app.server.onJson("GET", "/api/v1/activities/all", Json::object());
  app.go("/profile/activities");
  app.waitForText("No activity yet");

  testsupport::AppHarness failing("customer");
  failing.server.onJson("GET", "/api/v1/activities/all", {{"items", {{{"id", "x"}}}}});  // one bad entry fails the page
  failing.go("/profile/activities");
  failing.waitForText("Retry");
  EXPECT_TRUE(failing.tester.exists(byTextContaining("id")));
  // Replaces the bad answer on the same route, so the retry gets a valid page.
  failing.server.onJson("GET", "/api/v1/activities/all",
                        {{"items", {{{"activity_type", "product_sold"}}}}, {"total", 1}});
  failing.tester.tap(byText("Retry"));
  failing.waitForText("Product Sold");
  // The served entry has no time, and the row is expected to show it as new.
  failing.tester.expectText("just now");
}

}  // namespace
}  // namespace hub::home_test
