/*
 * Checks location parsing, matching, redirect resolution, the Router's page stack and the
 * parameter readers without drawing anything. Most tests share one nested table whose pages carry
 * plain names, so an expectation can be a short string: leafName names the innermost page of a
 * match and shown prints a whole stack. Resolution tests run the resolving task to its end through
 * resolveNow. Router tests call push, pop, go and replace and read the stack straight away, which
 * works because navigation without a redirect hook finishes inside the call. The one Router test
 * with a hook resolves its promises by hand to decide when each step goes on.
 */
#include "platform/routing/router.h"

#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "platform/routing/route_parameters.h"

namespace platform {
namespace {

// The name sits on the page spec itself, so a test can get it back from a matched row or a stack
// item by casting the row's page pointer.
struct NamedPage : PageSpec {
  explicit NamedPage(std::string n) : name(std::move(n)) {}
  std::string name;
};
// Carries no name of its own; shown prints a shell by the RouteNode name that shell() sets.
struct NamedShell : ShellSpec {};

// The name is copied into the NamedPage first and moved into the node only afterwards. Moving it
// in the first call would leave nothing for n.name.
RouteNode page(std::string path, std::string name, std::vector<RouteNode> children = {}) {
  auto n = route(std::move(path), std::make_shared<NamedPage>(name), std::move(children));
  n.name = std::move(name);
  return n;
}
RouteNode shell(std::string name, std::vector<RouteNode> children) {
  auto n = shellRoute(std::make_shared<NamedShell>(), std::move(children));
  n.name = std::move(name);
  return n;
}

// A small table with the shapes of the application's one.
std::vector<RouteNode> table() {
  return {
      page("/invoices/:shareToken", "invoice"),
      shell("main",
            {
                page("/login", "login"),
                page("/home", "home"),
                page("/farms", "farms"),
                page("/farms/:id", "farm"),
                page("/farms/new", "farmNew"),
                page("/farms/:id/egg-production/:recordId", "eggRecord"),
                page("/farms/:id/egg-production/edit-day", "eggDay"),
                redirectRoute("/farms/:id/daily-logs/insights",
                              [](const RouteState& s) -> std::optional<std::string> {
                                // The new location is built from the path parameter alone, so a
                                // query on the old one is lost. at("id") relies on the row's
                                // pattern having ":id"; it would throw for a pattern without it.
                                return "/farms/" + s.pathParameters.at("id") + "/analytics/daily-records";
                              }),
                page("/farms/:id/analytics/daily-records", "dailyAnalytics"),
                page("/crm/leads/:id", "lead"),
                page("/crm/leads/stale", "staleLeads"),
                page("/crm/broadcast", "broadcast"),
                redirectRoute("/marketplace/seller/notify",
                              [](const RouteState&) -> std::optional<std::string> { return "/crm/broadcast"; }),
                page("/ai-tools", "tools", {page("farms/:id/health-scan", "scan", {page("history", "scanHistory")})}),
                page("/admin/home", "adminHome"),
                shell("admin",
                      {
                          redirectRoute("/admin",
                                        [](const RouteState& s) -> std::optional<std::string> {
                                          // Only the exact path "/admin" is sent on; nullopt means
                                          // that the location stays as it is.
                                          if (s.path == "/admin") return "/admin/dashboard";
                                          return std::nullopt;
                                        }),
                          page("/admin/dashboard", "adminDashboard"),
                          page("/admin/users", "adminUsers"),
                      }),
            }),
  };
}

// Walks the chain from the innermost row outwards and takes the first NamedPage. Rows without a
// page, such as shells and redirects, give a null cast and are passed over. A match with no named
// page at all is told apart from no match, so "/admin" before resolution gives "(redirect row)".
std::string leafName(const RouteMatch& m) {
  for (auto it = m.chain.rbegin(); it != m.chain.rend(); ++it)
    if (auto* p = dynamic_cast<const NamedPage*>(it->node->page.get())) return p->name;
  return m.found() ? "(redirect row)" : "(none)";
}

// "main[ tools scan ]" — what is stacked, outermost first.
std::string shown(const std::vector<StackItem>& stack) {
  std::string out;
  for (const auto& item : stack) {
    // The space goes between siblings only, so a single page prints as "invoice" with nothing
    // around it.
    if (!out.empty()) out += ' ';
    switch (item.kind) {
      case StackItem::Kind::Shell: out += item.node->name + "[ " + shown(item.nested) + " ]"; break;
      // A cast to a reference throws std::bad_cast for any page that is not a NamedPage, so stacks
      // printed here must come from rows made by page().
      case StackItem::Kind::Page: out += dynamic_cast<const NamedPage&>(*item.node->page).name; break;
      case StackItem::Kind::Error: out += "error(" + item.state.error.value_or("") + ")"; break;
    }
  }
  return out;
}

// The table lists "/crm/leads/:id" before "/crm/leads/stale" and "/farms/:id" before "/farms/new"
// on purpose: taking the first row that fits would give "lead" with the id "stale".
TEST(RouteMatching, LiteralSegmentsBeatParametersWhateverTheOrder) {
  const auto routes = table();
  struct Case {
    const char* location;
    const char* page;
    std::map<std::string, std::string> params;
  };
  // Besides precedence, the cases fix the edges of matching. A trailing slash is ignored, letter
  // case counts, and a path that is only the beginning of longer rows matches nothing.
  // "ab%2Fc%20d" stays one segment, because the path is split before it is decoded; the other
  // order would make two segments of it.
  const Case cases[] = {
      {"/crm/leads/stale", "staleLeads", {}},
      {"/crm/leads/7", "lead", {{"id", "7"}}},
      {"/farms/3/egg-production/edit-day?date=2024-05-01&ids=4,9", "eggDay", {{"id", "3"}}},
      {"/farms/3/egg-production/9", "eggRecord", {{"id", "3"}, {"recordId", "9"}}},
      {"/farms/new", "farmNew", {}},
      {"/farms/abc", "farm", {{"id", "abc"}}},
      {"/farms/12/", "farm", {{"id", "12"}}},
      {"/ai-tools/farms/4/health-scan/history", "scanHistory", {{"id", "4"}}},
      {"/invoices/ab%2Fc%20d", "invoice", {{"shareToken", "ab/c d"}}},
      {"/admin/users", "adminUsers", {}},
      {"/farms/3/egg-production", "(none)", {}},
      {"/crm/leads", "(none)", {}},
      {"/FARMS", "(none)", {}},
  };
  for (const auto& c : cases) {
    auto match = matchLocation(routes, parseLocation(c.location));
    EXPECT_EQ(leafName(match), c.page) << c.location;
    // Comparing the whole map also catches a parameter left over from a row that was tried and
    // dropped, such as "recordId" beside the literal "edit-day".
    EXPECT_EQ(match.pathParameters, c.params) << c.location;
  }
}

// Pairs are split before decoding, so "%26" ends up as an "&" inside the value of q instead of
// starting a new pair. A "+" reads as a space, a key without "=" is present with an empty value,
// and the "#top" fragment reaches neither path nor query.
TEST(RouteMatching, QueryParametersArePercentDecoded) {
  auto loc = parseLocation("/farms/3/egg-production/edit-day?date=2024-05-01&ids=4,9&q=a+b%26c&empty=&flag#top");
  EXPECT_EQ(loc.path, "/farms/3/egg-production/edit-day");
  EXPECT_EQ(loc.query, (std::map<std::string, std::string>{
                           {"date", "2024-05-01"}, {"ids", "4,9"}, {"q", "a b&c"}, {"empty", ""}, {"flag", ""}}));
  // A repeated key keeps all its values, in their order, in queryAll.
  EXPECT_EQ(parseLocation("/x?k=1&k=2").queryAll.at("k"), (std::vector<std::string>{"1", "2"}));
  // A "%" without two hex digits after it is kept as text rather than refused.
  EXPECT_EQ(percentDecode("100%"), "100%");
  EXPECT_EQ(percentDecode(percentEncode("a/b c?")), "a/b c?");
}

// The one percent-encoder of locations and of request queries: only RFC
// 3986's unreserved characters stay; every other byte, each byte of a UTF-8
// character included, becomes "%" and two upper-case hex digits.
TEST(PercentEncoding, KeepsOnlyUnreservedCharacters) {
  // A space must become "%20" and a plus sign "%2B": in a query a bare "+" is read back as a
  // space, so leaving it would change the value.
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {":/?#[]@", "%3A%2F%3F%23%5B%5D%40"},
      {"!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
      {" %\"<>\\^`{|}", "%20%25%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"\x01\x7f", "%01%7F"},
      {"\u00fc", "%C3%BC"},
      {"\u65e5\u672c", "%E6%97%A5%E6%9C%AC"},
      {"\xff\xfe", "%FF%FE"},  // not UTF-8: each byte as it is
      {"", ""},
  };
  // Each row is checked in both directions, so the encoder and the decoder cannot drift apart.
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(percentEncode(text), want) << text;
    EXPECT_EQ(percentDecode(want), text) << want;
  }
}

// Suits hooks that finish by themselves; nothing in here resolves a promise that a hook might wait
// for.
Resolution resolveNow(std::shared_ptr<RouteTable> t, std::string location) {
  return engine::runUntilComplete(resolveLocation(std::move(t), std::move(location)));
}

// The text a redirect returns replaces the whole location, query included: "?days=30" is gone
// after the insights redirect.
TEST(RouteResolution, RouteLevelRedirectsTakeTheReturnedTextExactly) {
  // The three fields are the rows, the global redirect hook (none here) and the number of
  // redirects allowed.
  auto t = std::make_shared<RouteTable>(RouteTable{table(), nullptr, 5});
  auto insights = resolveNow(t, "/farms/12/daily-logs/insights?days=30");
  EXPECT_EQ(insights.location, "/farms/12/analytics/daily-records");
  EXPECT_TRUE(insights.parsed.query.empty());
  EXPECT_EQ(leafName(insights.match), "dailyAnalytics");

  EXPECT_EQ(leafName(resolveNow(t, "/marketplace/seller/notify").match), "broadcast");

  auto admin = resolveNow(t, "/admin");
  EXPECT_EQ(admin.location, "/admin/dashboard");
  std::vector<StackItem> stack;
  appendResolution(stack, admin, pageCount(admin));
  EXPECT_EQ(shown(stack), "main[ admin[ adminDashboard ] ]");

  // Begins with "/admin" but is a row of the main shell, so neither the "/admin" redirect nor the
  // admin shell applies to it.
  auto adminHome = resolveNow(t, "/admin/home");
  // appendResolution adds to what the stack already holds, so the stack is emptied before it is
  // used again.
  stack.clear();
  appendResolution(stack, adminHome, pageCount(adminHome));
  EXPECT_EQ(shown(stack), "main[ adminHome ]");

  auto invoice = resolveNow(t, "/invoices/abc123");
  stack.clear();
  appendResolution(stack, invoice, pageCount(invoice));
  EXPECT_EQ(shown(stack), "invoice");

  auto missing = resolveNow(t, "/nowhere");
  EXPECT_EQ(missing.error, "no routes for location: /nowhere");
}

// A hook that sends /r<n> to /r<n+1> until /r<last>.
GlobalRedirect chainTo(int last) {
  // The coroutine reads last through the closure object, not from its own frame, so the stored
  // hook has to outlive the task it returned. In these tests the shared RouteTable holds it.
  return [last](RouteState s) -> engine::Task<std::optional<std::string>> {
    // rfind from position 0 is a prefix test. What follows "/r" must start with a number, or stoi
    // throws: "/r3" gives 3, and with last at 5 the answer is "/r4".
    if (s.path.rfind("/r", 0) == 0) {
      int n = std::stoi(s.path.substr(2));
      if (n < last) co_return "/r" + std::to_string(n + 1);
    }
    co_return std::nullopt;
  };
}

TEST(RouteResolution, RedirectLimitAndLoops) {
  std::vector<RouteNode> rows;
  // Rows go up to "/r6", so the failure of the six-step chain below comes from the limit and not
  // from a missing row.
  for (int i = 0; i <= 6; ++i) rows.push_back(page("/r" + std::to_string(i), "r" + std::to_string(i)));

  // Five redirects, from "/r0" to "/r5", are just within the limit of 5; the chain to "/r6" needs
  // a sixth and fails.
  auto five = resolveNow(std::make_shared<RouteTable>(RouteTable{rows, chainTo(5), 5}), "/r0");
  EXPECT_TRUE(five.ok());
  EXPECT_EQ(five.location, "/r5");

  auto six = resolveNow(std::make_shared<RouteTable>(RouteTable{rows, chainTo(6), 5}), "/r0");
  ASSERT_FALSE(six.ok());
  EXPECT_EQ(*six.error, "too many redirects: /r0 => /r1 => /r2 => /r3 => /r4 => /r5 => /r6");
  std::vector<StackItem> stack;
  // A failed resolution still yields something to show: an Error item, here outermost because no
  // frame is open.
  appendResolution(stack, six, pageCount(six));
  EXPECT_EQ(stack.at(0).kind, StackItem::Kind::Error);

  // Sends "/a" to "/b" and all else to "/a". The expected message holds three steps, so the loop
  // is reported before the limit of 5 is reached.
  GlobalRedirect pingPong = [](RouteState s) -> engine::Task<std::optional<std::string>> {
    co_return s.path == "/a" ? std::string("/b") : std::string("/a");
  };
  auto loop =
      resolveNow(std::make_shared<RouteTable>(RouteTable{{page("/a", "a"), page("/b", "b")}, pingPong, 5}), "/a");
  ASSERT_FALSE(loop.ok());
  EXPECT_EQ(*loop.error, "redirect loop detected: /a => /b => /a => /b");

  GlobalRedirect failing = [](RouteState) -> engine::Task<std::optional<std::string>> {
    throw std::runtime_error("secret store locked");
    // Never reached, but the co_return makes the lambda a coroutine. That puts the exception
    // inside the task, where resolution turns its text into the error.
    co_return std::nullopt;
  };
  auto broken = resolveNow(std::make_shared<RouteTable>(RouteTable{{page("/a", "a")}, failing, 5}), "/a");
  EXPECT_EQ(broken.error, "secret store locked");
}

// One location opens three pages, because each nested row that matched adds its own. Each pop
// drops the innermost page and cuts the location back to its parent's path, until the last page,
// which cannot be popped.
TEST(Router, ChildRowsStackAndGoingBackWalksUpThePath) {
  Router router({.routes = table(), .initialLocation = "/ai-tools/farms/4/health-scan/history"});
  EXPECT_EQ(shown(router.stack()), "main[ tools scan scanHistory ]");
  EXPECT_TRUE(router.pop());
  EXPECT_EQ(router.location(), "/ai-tools/farms/4/health-scan");
  EXPECT_TRUE(router.pop());
  EXPECT_EQ(router.location(), "/ai-tools");
  EXPECT_EQ(shown(router.stack()), "main[ tools ]");
  EXPECT_FALSE(router.canPop());
  EXPECT_FALSE(router.pop());
}

TEST(Router, PushAnswersWithWhatPopWasGiven) {
  Router router({.routes = table(), .initialLocation = "/farms"});
  auto picked = router.push<int>("/farms/12");
  // Both pages belong to the main shell, so the pushed one joins the open frame instead of opening
  // a second.
  EXPECT_EQ(shown(router.stack()), "main[ farms farm ]");
  EXPECT_EQ(router.location(), "/farms/12");
  EXPECT_FALSE(picked.isReady());
  router.pop(42);
  ASSERT_TRUE(picked.isReady());
  EXPECT_EQ(picked.result(), 42);
  EXPECT_EQ(router.location(), "/farms");

  auto typed = router.push<std::string>("/crm/leads/stale");
  router.pop(7);  // not a string: the caller gets nothing rather than a wrong value
  EXPECT_EQ(typed.result(), std::nullopt);

  // go replaces the whole stack, so the pushed page vanishes without a pop. Its caller must still
  // be answered, with nothing, or it would wait for ever.
  auto cleared = router.push<int>("/home");
  router.go("/farms/new");
  EXPECT_EQ(cleared.result(), std::nullopt);
  EXPECT_EQ(shown(router.stack()), "main[ farmNew ]");
}

// A pushed location shares the shells already open: an unknown one puts its error beside "home"
// inside main, and "/admin/users" adds only the admin shell.
TEST(Router, PushedErrorsAndAdminShellNestInsideTheFrame) {
  Router router({.routes = table(), .initialLocation = "/home"});
  auto missing = router.pushAny("/nowhere");
  EXPECT_EQ(shown(router.stack()), "main[ home error(no routes for location: /nowhere) ]");
  router.pop();
  auto users = router.pushAny("/admin/users");
  EXPECT_EQ(shown(router.stack()), "main[ home admin[ adminUsers ] ]");
  EXPECT_EQ(router.stack().at(0).state.path, "/admin/users");  // a frame sees the location of its top page
}

// replace swaps the top page but keeps the caller that waits for it. popOrGo pops while a page
// lies beneath, here back to "/farms"; the second call finds a single page and goes to "/home"
// instead.
TEST(Router, ReplaceAndPopOrGo) {
  Router router({.routes = table(), .initialLocation = "/farms"});
  auto waiting = router.push<int>("/farms/1");
  router.replace("/farms/2");
  EXPECT_EQ(router.location(), "/farms/2");
  router.popOrGo("/home");
  EXPECT_TRUE(waiting.isReady());  // the replaced page's caller is answered by its pop
  EXPECT_EQ(router.location(), "/farms");
  router.popOrGo("/home");
  EXPECT_EQ(router.location(), "/home");
  router.replace("/crm/broadcast");
  EXPECT_EQ(shown(router.stack()), "main[ broadcast ]");
}

TEST(Router, ARefreshRerunsTheAsynchronousRedirect) {
  // These locals stand before the router so that they are destroyed after it: its hook refers to
  // them and it is given a pointer to authChanges.
  bool signedIn = true;
  // Holds one promise per run of the hook, so the index counts the runs: 0 for "/login", 1 and 2
  // for "/home", 3 and 4 for "/login".
  std::vector<engine::Promise<void>> tokenReads;
  ChangeNotifier authChanges;
  int notifications = 0;
  Router router({.routes = table(),
                 .redirect = [&](RouteState s) -> engine::Task<std::optional<std::string>> {
                   tokenReads.emplace_back();
                   // The task is taken into a local before the wait, so nothing refers to an
                   // element of the vector while a later run may make it grow.
                   auto read = tokenReads.back().task();
                   co_await read;
                   if (!signedIn && s.path != "/login") co_return "/login";
                   if (signedIn && s.path == "/login") co_return "/home";
                   co_return std::nullopt;
                 },
                 .initialLocation = "/login",
                 .refreshListenable = &authChanges});
  auto changes = router.addListener([&] { ++notifications; });
  EXPECT_EQ(router.location(), "");  // nothing shown until the hook answers
  EXPECT_TRUE(router.stack().empty());
  tokenReads.at(0).resolve();  // "/login" while signed in → "/home"
  tokenReads.at(1).resolve();
  EXPECT_EQ(router.location(), "/home");
  EXPECT_FALSE(router.isNavigating());

  // Changing the flag alone does nothing; the notification below starts the new run. Read 2 then
  // turns "/home" into "/login", and read 3 lets "/login" stand.
  signedIn = false;
  authChanges.notifyListeners();
  EXPECT_TRUE(router.isNavigating());
  EXPECT_EQ(router.location(), "/home");  // the old page stays while the hook runs
  tokenReads.at(2).resolve();
  tokenReads.at(3).resolve();
  EXPECT_EQ(router.location(), "/login");
  EXPECT_EQ(shown(router.stack()), "main[ login ]");

  const int before = notifications;
  authChanges.notifyListeners();  // the hook lets "/login" stay: nothing changes
  tokenReads.at(4).resolve();
  EXPECT_EQ(notifications, before);
  engine::runUntilComplete(router.idle());
}

TEST(RouteParameters, ReadingConventions) {
  RouteState s;
  // Only a whole string of digits is an id. "12a", " 12" and "0x1" are the forms that a lenient
  // number parser would accept in part or in full.
  s.pathParameters = {{"id", "12"}, {"bad", "12a"}, {"blank", " 12"}, {"hex", "0x1"}};
  s.queryParameters = {{"days", "30"}, {"empty", ""}, {"junk", "3x"}, {"on", "1"}, {"yes", "true"}, {"True", "True"}};
  EXPECT_EQ(pathId(s, "id"), 12);
  EXPECT_EQ(pathId(s, "bad"), std::nullopt);
  EXPECT_EQ(pathId(s, "blank"), std::nullopt);
  EXPECT_EQ(pathId(s, "hex"), std::nullopt);
  // The require form throws where pathId gives nullopt, for pages that cannot do without the id.
  EXPECT_THROW(requirePathId(s, "bad"), RouteParameterError);
  EXPECT_EQ(queryNumber(s, "days"), 30);
  EXPECT_EQ(queryNumber(s, "empty"), std::nullopt);
  EXPECT_EQ(queryNumber(s, "junk"), std::nullopt);
  EXPECT_EQ(queryNumber(s, "absent"), std::nullopt);
  EXPECT_TRUE(queryFlag(s, "on", "1"));
  EXPECT_TRUE(queryFlag(s, "yes", "true"));
  // The value is compared exactly, letter case included, with the text passed as the third
  // argument.
  EXPECT_FALSE(queryFlag(s, "True", "true"));
  EXPECT_FALSE(queryFlag(s, "absent", "1"));
  // An empty value and an absent key differ for queryText, while queryNumber gives nullopt for
  // both.
  EXPECT_EQ(queryText(s, "empty"), "");
  EXPECT_EQ(queryText(s, "absent"), std::nullopt);
  // The first argument is the fallback: it is used when the second is "/" or empty, and
  // "/invoices/x7Kp" wins over it.
  EXPECT_EQ(chooseStartLocation("/login", "/"), "/login");
  EXPECT_EQ(chooseStartLocation("/login", ""), "/login");
  EXPECT_EQ(chooseStartLocation("/login", "/invoices/x7Kp"), "/invoices/x7Kp");
}

}  // namespace
}  // namespace platform
