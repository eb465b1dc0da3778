// One farmer opens every page of the route table on a back end whose every
// answer carries that farmer's mark, signs out; another farmer signs in and
// opens the same pages on a back end that answers with their own mark. No
// page the second farmer sees, and none of the account's providers (the CRM
// stages and tags, the cart), may hold the first farmer's mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "engine/async/main_loop.h"
#include "features/crm/data/crm_service.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_container.h"
#include "tests/crm/crm_backend.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/app_harness/route_samples.h"

namespace {

using nlohmann::json;
using testsupport::AppHarness;
using testsupport::RecordedRequest;
using testsupport::Reply;

struct Account {
  std::int64_t id;
  std::string mark;  // in every name the back end gives this account
};

const Account kFirst{1, "Alpha7731"};
const Account kSecond{2, "Bravo4410"};

json recordOf(const Account& who, std::int64_t id) {
  const std::string& m = who.mark;
  return {{"id", id},
          {"name", m + " name"},
          {"title", m + " title"},
          {"full_name", m + " person"},
          {"farm_name", m + " farm"},
          {"label", m + " label"},
          {"description", m + " note"},
          {"notes", m + " note"},
          {"product_name", m + " product"},
          {"email", "user" + std::to_string(who.id) + "@example.org"},
          {"status", "active"},
          {"user_id", who.id},
          {"farm_id", 7},
          {"created_at", "2026-12-01T09:00:00Z"},
          {"updated_at", "2026-12-01T09:00:00Z"}};
}

// Whatever a page asks for: a record for a path that ends in an id, else a
// list of two (paged when the request asks for a page).
void answerEveryRead(testsupport::FakeBackend& server, const Account& who) {
  for (int depth = 1; depth <= 8; ++depth) {
    std::string pattern = "/api/v1";
    for (int i = 0; i < depth; ++i) pattern += "/:s" + std::to_string(i);
    server.on("GET", pattern, [who](const RecordedRequest& r) {
      const std::string last = r.path.substr(r.path.rfind('/') + 1);
      if (!last.empty() && std::all_of(last.begin(), last.end(), [](unsigned char c) { return std::isdigit(c); }))
        return Reply::json(recordOf(who, std::stoll(last)));
      const json list = json::array({recordOf(who, 7), recordOf(who, 8)});
      if (r.queryParam("page") || r.queryParam("limit") || r.queryParam("skip"))
        return Reply::json({{"items", list}, {"total", 2}, {"page", 1}, {"pages", 1}});
      return Reply::json(list);
    });
  }
}

// The account's back end: the reads above, its own user, CRM (the first
// farmer renamed "Contacted" and has a tag of their own) and a saved cart.
void serveAccount(AppHarness& app, const Account& who) {
  answerEveryRead(app.server, who);
  app.server.onJson("GET", "/api/v1/auth/me",
                    {{"id", who.id}, {"full_name", who.mark + " Farmer"}, {"role", "farmer"}});
  auto crm = hub::crm::testing::serveCrm(app);
  if (who.id == kFirst.id) crm->stages[1]["label"] = who.mark + " Called";
  crm->tags.push_back({{"id", 50 + who.id}, {"name", who.mark + " tag"}});
  crm->addLead({{"id", 7}, {"name", who.mark + " lead"}, {"stage", "contacted"}, {"tags", {who.mark + " tag"}}});
  app.server.onJson("GET", "/api/v1/engagement/cart",
                    {{"items",
                      {{{"product_id", 5},
                        {"product_name", who.mark + " eggs"},
                        {"price_per_unit", 10},
                        {"unit", "tray"},
                        {"quantity", 1},
                        {"seller_id", 9},
                        {"seller_name", who.mark + " seller"}}}}});
}

// The route table's sample locations whose pattern starts with one of `prefixes`.
std::vector<std::string> locationsUnder(const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (const auto& pattern : testsupport::routePatterns(AppHarness::routeTable()))
    if (std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return pattern.starts_with(p); }))
      out.push_back(testsupport::sampleLocation(pattern));
  return out;
}

// Lets the page's requests and their answers come: pumps (in real time) until
// the back end has heard nothing new for a while, then settles.
void settleRequests(AppHarness& app) {
  using Clock = std::chrono::steady_clock;
  std::size_t seen = app.server.requests().size();
  Clock::time_point quietSince = Clock::now();
  try {
    app.tester.pumpUntil(
        [&] {
          if (app.server.requests().size() != seen) {
            seen = app.server.requests().size();
            quietSince = Clock::now();
          }
          return Clock::now() - quietSince > std::chrono::milliseconds(40);
        },
        engine::Millis(3'000));
  } catch (const std::exception&) {
    // A page that keeps asking (a poll) is swept as it stands.
  }
  app.settle();
}

// Opens each location in turn; the ones whose page showed `mark`.
std::vector<std::string> visitShowing(AppHarness& app, const std::vector<std::string>& locations,
                                      const std::string& mark) {
  std::vector<std::string> showing;
  for (const auto& location : locations) {
    try {
      app.go(location);
      settleRequests(app);
    } catch (const std::exception& e) {
      ADD_FAILURE() << location << ": " << e.what();
      continue;
    }
    if (app.tester.exists(engine::byTextContaining(mark).includingOffstage())) showing.push_back(location);
  }
  return showing;
}

// The per-session providers that still hold a value.
std::vector<std::string> builtPerSession(platform::ProviderContainer& container) {
  std::vector<std::string> out;
  for (const auto* provider : container.liveProviders())
    if (!provider->isAppWide() && container.find(*provider)->hasBuilt())
      out.push_back(provider->name().empty() ? "(unnamed)" : provider->name());
  return out;
}

void switchAccount(AppHarness& app, const Account& next) {
  engine::runUntilComplete(app.container().notifier(hub::authProvider).logout());
  EXPECT_EQ(builtPerSession(app.container()), std::vector<std::string>{}) << "still held after signing out";
  app.settle();  // the router takes the signed-out window to the sign-in page
  serveAccount(app, next);
  engine::runUntilComplete(hub::TokenStorage::saveTokens("next-access", 3600, "next-refresh", 30, true));
  app.signIn(hub::UserModel{.id = next.id, .fullName = next.mark + " Farmer", .role = "farmer"});
  app.settle();
}

std::string joinedText(const std::vector<hub::crm::CrmStage>& stages) {
  std::string text;
  for (const auto& stage : stages) text += stage.key + stage.label.value_or("") + ";";
  return text;
}
std::string joinedText(const std::vector<hub::crm::CrmTag>& tags) {
  std::string text;
  for (const auto& tag : tags) text += tag.name + ";";
  return text;
}

// What the account providers hold for the user signed in now.
std::string accountProvidersText(AppHarness& app) {
  auto& c = app.container();
  std::string text =
      joinedText(engine::runUntilComplete(platform::awaitValue(&c, hub::crm::crmPipelineStagesProvider)));
  text += joinedText(engine::runUntilComplete(platform::awaitValue(&c, hub::crm::crmTagsProvider)));
  auto& cart = c.notifier(hub::marketplace::cartProvider);
  app.waitUntil([&] { return cart.loaded(); });
  for (const auto& line : c.read(hub::marketplace::cartProvider)) text += line.productName + line.sellerName;
  return text;
}

// What belongs to no account. A provider joins this list only when it holds
// nothing of whoever is signed in: anything else is per-session.
const std::set<std::string> kAppWide = {
    "apiBaseUrlProvider",
    "apiClientProvider",
    "authProvider",
    "connectivityServiceProvider",
    "connectivityStatusProvider",
    "onboardingCompleteProvider",
    "routerProvider",
    "themeModeProvider",
    "themeProvider",
};

std::vector<std::string> unexpectedAppWide(platform::ProviderContainer& container) {
  std::vector<std::string> out;
  for (const auto* provider : container.liveProviders())
    if (provider->isAppWide() && !kAppWide.count(provider->name()))
      out.push_back(provider->name().empty() ? "(unnamed)" : provider->name());
  return out;
}

class SignInSweep : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(SignInSweep, TheNextAccountSeesNothingOfTheLast) {
  hub::onboarding::OnboardingRegistry::setComplete(true);
  AppHarness app("farmer", {.localDatabase = true});
  serveAccount(app, kFirst);
  const auto locations = locationsUnder(GetParam());
  ASSERT_FALSE(locations.empty());

  const auto firstSaw = visitShowing(app, locations, kFirst.mark);
  EXPECT_FALSE(firstSaw.empty()) << "no page showed the first account's data: the sweep proves nothing";
  EXPECT_NE(accountProvidersText(app).find(kFirst.mark), std::string::npos);

  switchAccount(app, kSecond);
  const auto leaked = visitShowing(app, locations, kFirst.mark);
  EXPECT_TRUE(leaked.empty()) << "the second account sees the first's data on " << ::testing::PrintToString(leaked);
  const std::string held = accountProvidersText(app);
  EXPECT_EQ(held.find(kFirst.mark), std::string::npos) << held;
  EXPECT_NE(held.find(kSecond.mark), std::string::npos) << held;
  EXPECT_EQ(unexpectedAppWide(app.container()), std::vector<std::string>{}) << "declared app-wide";
}

INSTANTIATE_TEST_SUITE_P(RouteGroups, SignInSweep,
                         ::testing::Values(std::vector<std::string>{"/crm"}, std::vector<std::string>{"/accounting"},
                                           std::vector<std::string>{"/farms"},
                                           std::vector<std::string>{"/marketplace", "/orders", "/market-intelligence",
                                                                    "/credit-score"},
                                           std::vector<std::string>{"/home", "/profile", "/settings", "/users",
                                                                    "/engagement", "/farmer-team", "/ai-tools", "/help",
                                                                    "/conflicts", "/invoices", "/login", "/admin"}));

}  // namespace
