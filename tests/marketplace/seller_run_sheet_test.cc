// The seller's run sheet against the fake back end: its stops, the day
// picker's month either side of today, copying and the saved PDF. The clock
// stands on Thursday 10 December 2026, 09:00 in Blantyre.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/async/main_loop.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/element.h"
#include "engine/ui/ui.h"
#include "platform/dirs/user_dirs.h"
#include "platform/intl/date_time.h"
#include "shared/widgets/commerce_record_card.h"
#include "tests/marketplace/seller_hub_backend.h"
#include "tests/support/time_zone_scope.h"

namespace hub::marketplace {
namespace {

using engine::byIcon;
using engine::byKind;
using engine::byText;
using engine::byTooltip;
using engine::PrimitiveKind;
using nlohmann::json;
using namespace std::chrono_literals;

// Drives the run sheet page through the app harness, with a fake back end on the same harness
// deciding what each request gets. A test sets the fake's stops, delay or PDF, opens the page and
// checks the text on screen together with the dates the recorded requests carried. Clock and
// session must be in place before a page opens, so the setup does both, and it empties the
// clipboard so that text found there later comes from the test itself.
class RunSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.tester.clock().setNow(
        engine::TimePoint(engine::Millis(platform::DateTime::local(2026, 12, 10, 9).millisecondsSinceEpoch())));
    backend.signInAs(1, "farmer");  // a session that is valid on that clock
    engine::clipboard::setText("");
  }

  void open(const std::string& ready) {
    app.go("/marketplace/seller/run-sheet");
    app.waitFor(ready);
  }
  // Settles after OK but judges nothing: a refused day passes here quietly, so the caller has to
  // wait for the text it expects.
  void pick(engine::CalendarDate day) {
    app.tester.tap(byTooltip("Change date"));
    app.settle();
    app.tester.pickDate(byKind(PrimitiveKind::DatePicker), day);
    app.tester.tap(byText("OK"));
    app.settle();
  }
  std::string clipboard() { return engine::runUntilComplete(engine::clipboard::getText()).value_or(""); }
  std::vector<std::string> askedDates() {
    std::vector<std::string> dates;
    for (const auto& r : app.sent("GET", "/marketplace/seller/run-sheet"))
      dates.push_back(r.queryParam("date").value_or(""));
    return dates;
  }

  // Members are built in this order and destroyed in reverse, so the zone is in force for the
  // app's whole life and the back end is built on an app that exists.
  testsupport::TimeZoneScope zone{"Africa/Blantyre"};
  testsupport::AppHarness app{"farmer"};
  testing::SellerHubBackend backend{app};
};

const json kDelivery = {{"order_number", "ORD-1"},
                        {"fulfillment_type", "Delivery"},
                        {"shipping_address", "Area 47"},
                        {"total_amount", 1500},
                        {"order_id", 11}};
// Has no order number, type, address or amount, and keeps its number under "id" instead of
// "order_id", so it shows the fallbacks "Order", "Pickup" and a bare " MWK".
const json kBarePickup = {{"id", 12}, {"pickup_slot_start", "08:00"}};

TEST_F(RunSheetTest, StopsReadAsTheSellerWorksThemAndOpenOnlyIntegerOrders) {
  backend.runSheet = json::array({kDelivery,
                                  kBarePickup,
                                  {{"order_number", "ORD-3"}, {"order_id", "3/../x"}},
                                  {{"order_number", "ORD-4"}, {"fulfillment_type", "courier"}}});
  open("Thu, Dec 10, 2026");
  EXPECT_EQ(askedDates(), std::vector<std::string>{"2026-12-10"});
  for (const char* shown : {"4 orders to fulfill", "Stops", "Delivery · Area 47\n", "1500 MWK", "Order",
                            "Pickup · \n08:00", " MWK", "Pickup · \n"})
    EXPECT_TRUE(app.tester.exists(byText(shown))) << shown;
  // Looks for an icon only inside the card that holds the title, so another stop's icon cannot
  // satisfy the check.
  const auto card = [](const char* title) {
    return engine::ancestor(byText(title), engine::byType<widgets::CommerceRecordCard>());
  };
  EXPECT_TRUE(app.tester.exists(engine::descendant(card("ORD-1"), byIcon("delivery_dining"))));
  EXPECT_TRUE(app.tester.exists(engine::descendant(card("ORD-4"), byIcon("storefront"))));
  // The order id here is the string "3/../x", not an integer, so the card takes no tap and the
  // tester throws.
  EXPECT_THROW(app.tester.tap(byText("ORD-3")), engine::TesterError);
  app.tester.tap(byText("Order"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/marketplace/orders/12");
  app.router().pop();
  app.waitFor("ORD-1");
  app.tester.tap(byText("ORD-1"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/marketplace/orders/11");
}

TEST_F(RunSheetTest, OneStopIsOneOrder) {
  backend.runSheet = json::array({kBarePickup});
  open("1 order to fulfill");
}

TEST_F(RunSheetTest, CopiesTheStopsOfTheDayOnlyOnceTheyHaveLoaded) {
  backend.runSheet = json::array({kDelivery, kBarePickup});
  open("ORD-1");
  app.tester.tap(byTooltip("Copy stops"));
  app.waitFor("Run sheet copied");
  // Empty fields keep their separators. The delivery has no slot, which gives "Area 47 ·  · 1500
  // MWK"; the pickup has neither address nor amount, which gives "Pickup ·  · 08:00 ·  MWK".
  EXPECT_EQ(clipboard(),
            "Run sheet — Thu, Dec 10, 2026\n"
            "1. ORD-1 · Delivery · Area 47 ·  · 1500 MWK\n"
            "2. Order · Pickup ·  · 08:00 ·  MWK\n");
  // The stops of the day before go as soon as another day is picked: a day
  // whose request failed has nothing to copy.
  engine::clipboard::setText("");
  // Set only after the first day has loaded, so the one failure falls on the request that the pick
  // sends and the retry gets a real answer.
  app.server.failNext(1, 500);
  pick({2026, 12, 14});
  app.waitFor("Failed to load run sheet");
  app.tester.tap(byTooltip("Copy stops"));
  app.waitFor("Nothing to copy for this date");
  EXPECT_EQ(clipboard(), "");
  // The retry asks for the same day again.
  backend.runSheet = json::array();
  app.tester.tap(byText("Try Again"));
  app.waitFor("No pickups or deliveries for Mon, Dec 14, 2026");
  // Three loads: the first day, the failed one and its retry. The copy press in between asked for
  // nothing.
  EXPECT_EQ(askedDates(), (std::vector<std::string>{"2026-12-10", "2026-12-14", "2026-12-14"}));
  app.tester.tap(byTooltip("Copy stops"));
  app.waitFor("Nothing to copy for this date");
}

TEST_F(RunSheetTest, ThePickerOffersAMonthEitherSideOfToday) {
  open("Nothing scheduled");
  // 31 days on either side are refused, so OK keeps the day shown.
  for (engine::CalendarDate outside : {engine::CalendarDate{2027, 1, 10}, engine::CalendarDate{2026, 11, 9}}) {
    pick(outside);
    app.waitFor("No pickups or deliveries for Thu, Dec 10, 2026");
  }
  // The empty page has its own way into the picker. 9 January is within the range, so it is Cancel
  // alone that keeps the old day.
  app.tester.tap(byText("Pick another date"));
  app.settle();
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {2027, 1, 9});
  app.tester.tap(byText("Cancel"));
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("No pickups or deliveries for Thu, Dec 10, 2026")));
  // Both ends lie exactly 30 days from 10 December: 20 days of November and 10 of December back,
  // 21 of December and 9 of January forward.
  pick({2026, 11, 10});
  app.waitFor("No pickups or deliveries for Tue, Nov 10, 2026");
  pick({2027, 1, 9});
  app.waitFor("No pickups or deliveries for Sat, Jan 9, 2027");
  EXPECT_EQ(askedDates().back(), "2027-01-09");
  // The app bar keeps its title whatever the day.
  EXPECT_TRUE(app.tester.exists(byText("Today's run sheet")));
}

TEST_F(RunSheetTest, OnlyTheLatestDaysAnswerIsShown) {
  backend.runSheetByDate["2026-12-10"] = json::array({{{"order_number", "ORD-OLD"}}});
  backend.runSheetByDate["2026-12-14"] = json::array({{{"order_number", "ORD-NEW"}}});
  // Holds back the first day's answer so that it arrives after the second day's.
  backend.runSheetDelay["2026-12-10"] = 700ms;
  app.go("/marketplace/seller/run-sheet");
  app.waitFor("Loading run sheet…");
  pick({2026, 12, 14});
  app.waitFor("ORD-NEW");
  // Real time, counted from when the new day is on screen: 900 ms outlasts the 700 ms delay, and
  // pumping lets the late answer be handled instead of just slept through.
  const auto later = std::chrono::steady_clock::now() + 900ms;
  app.tester.pumpUntil([&] { return std::chrono::steady_clock::now() > later; }, 2s);
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("ORD-NEW")));
  EXPECT_FALSE(app.tester.exists(byText("ORD-OLD")));
}

TEST_F(RunSheetTest, SavesThePdfOfTheChosenDayInTheDocumentsFolder) {
  const auto file = std::filesystem::path(platform::dirs::documentsDirectory()) / "run-sheet-2026-12-14.pdf";
  // A file left by an earlier run would let the content check below pass without a download.
  std::filesystem::remove(file);
  open("Nothing scheduled");
  pick({2026, 12, 14});
  app.waitFor("No pickups or deliveries for Mon, Dec 14, 2026");
  app.tester.tap(byTooltip("Download PDF"));
  app.waitForContaining("Saved run-sheet-2026-12-14.pdf\n");
  EXPECT_EQ(app.sent("GET", "/marketplace/seller/run-sheet/pdf").at(0).queryParam("date"), "2026-12-14");
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "%PDF-1.4 sheet");
  std::filesystem::remove(file);

  // The request succeeds but brings a web page. The file removed just above must not come back,
  // and the button must be usable for another try.
  backend.runSheetPdf = testsupport::Reply::bytes("<html><body>Bad gateway</body></html>", "text/html");
  app.tester.tap(byTooltip("Download PDF"));
  app.waitFor("PDF export failed: Server returned an invalid PDF. Try again or contact support.");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(app.tester.isEnabled(byTooltip("Download PDF")));
}

TEST_F(RunSheetTest, ADoubleClickAndAPressWhileItDownloadsSaveOnePdf) {
  const auto file = std::filesystem::path(platform::dirs::documentsDirectory()) / "run-sheet-2026-12-14.pdf";
  std::filesystem::remove(file);
  open("Nothing scheduled");
  pick({2026, 12, 14});
  app.waitFor("No pickups or deliveries for Mon, Dec 14, 2026");
  bool released = false;
  backend.runSheetPdf = testsupport::Reply::bytes("%PDF-1.4 sheet", "application/pdf");
  // Keeps the download running until the flag is set, so the later press surely falls within it.
  backend.runSheetPdf.until([&] { return released; });
  app.tester.tapTwice(byTooltip("Download PDF"));
  app.waitForRequests("GET", "/marketplace/seller/run-sheet/pdf");
  app.tester.tapWhileBusy(byTooltip("Download PDF"));
  released = true;
  app.waitForContaining("Saved run-sheet-2026-12-14.pdf\n");
  EXPECT_EQ(app.sent("GET", "/marketplace/seller/run-sheet/pdf").size(), 1u);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace hub::marketplace
