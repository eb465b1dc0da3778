// The list holder against a source whose answers the test releases one by
// one, in any order.

#include "platform/state/list_notifier.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/promise.h"
#include "platform/state/provider_container.h"

namespace platform {
namespace {

using Rows = std::vector<std::string>;
using Holder = ListNotifier<std::string, std::string>;

// One server request the test has yet to answer. A copy of the promise still settles the task
// already handed out; answer() and fail() rely on that when they copy the entry and erase it
// before settling it.
struct Asked {
  std::string query;
  int page;
  engine::Promise<ListPage<std::string>> answer;
};

// The server's pages are "<query>:<page>.<n>" with two rows a page and four pages in all.
struct FakeSource {
  std::deque<Asked> asked;
  Rows local;
  // While set, a local read waits for this promise and returns its rows instead of the local
  // field; when null, the read returns local at once.
  engine::Promise<Rows>* localGate = nullptr;
  StreamController<std::set<std::string>> changes;
  ListPaging paging = ListPaging::loadMore;

  ListSource<std::string, std::string> source() {
    ListSource<std::string, std::string> s;
    s.paging = paging;
    // The callbacks capture this, so a FakeSource has to outlive every container whose holder uses
    // it. The tests declare the source before the container for that reason.
    s.server = [this](std::string query, int page) {
      asked.push_back({query, page, {}});
      return asked.back().answer.task();
    };
    s.local = [this](std::string) -> engine::Task<Rows> {
      if (localGate) {
        auto waiting = localGate->task();
        co_return co_await waiting;
      }
      co_return local;
    };
    // The "local " prefix is added only here, so a shown "local draft" proves the row came through
    // the merge, even when no server rows have arrived yet.
    s.merge = [](const std::string&, const Rows& device, Rows server) {
      Rows rows;
      for (const auto& r : device) rows.push_back("local " + r);
      rows.insert(rows.end(), server.begin(), server.end());
      return rows;
    };
    s.tables = {"crm_leads"};
    s.tableChanges = changes.stream();
    return s;
  }
  static ListPage<std::string> pageOf(const std::string& query, int page) {
    // The last field is true for pages 1 to 3 and false for page 4, and 8 is the row count over
    // all four pages.
    return {{query + ":" + std::to_string(page) + ".1", query + ":" + std::to_string(page) + ".2"}, 8, page < 4};
  }
  // Answers the oldest request still open as the server would.
  void answer(std::size_t at = 0) {
    // Resolving runs the waiting load at once, and a reload asks for its next page from inside
    // resolve(). Taking the entry out first keeps asked down to the requests that are really open.
    Asked a = asked.at(at);
    asked.erase(asked.begin() + long(at));
    a.answer.resolve(pageOf(a.query, a.page));
  }
  void fail(std::size_t at = 0) {
    Asked a = asked.at(at);
    asked.erase(asked.begin() + long(at));
    a.answer.rejectWith(std::runtime_error("Network is unreachable"));
  }
};

// The provider below is a file-level constant, so its factory reaches the test's source through
// this pointer. It must be set before a container first builds the holder.
FakeSource* currentSource = nullptr;

const auto heldListProvider = NotifierProvider<Holder>::autoDispose(
    [] { return std::make_unique<Holder>([](Ref) { return currentSource->source(); }, "a"); }, "heldListProvider");

// Members are destroyed in reverse order: the subscription, then the container with its holder,
// and the source they use last.
struct ListHolder : ::testing::Test {
  FakeSource fake;
  ProviderContainer container;
  ProviderSubscription keep;

  void SetUp() override {
    currentSource = &fake;
    // The provider is auto-dispose, so this subscription is what keeps one holder, and the rows it
    // has loaded, alive between the calls of a test.
    keep = container.listen(heldListProvider, [](const auto&, const auto&) {});
  }
  void TearDown() override { currentSource = nullptr; }
  Holder& holder() { return container.notifier(heldListProvider); }
  ListState<std::string> state() { return container.read(heldListProvider); }
  Rows rows() { return state().rows(); }
};

// Each case starts two loads that overlap and lets the older answer arrive last. In the load more
// case, page 2 of "a" comes after page 1 of "b" and must neither be appended nor move the page
// number.
TEST_F(ListHolder, OnlyTheNewestLoadSpeaks) {
  struct Case {
    const char* name;
    ListPaging paging;
    std::function<void(Holder&)> first, second;
    Rows shown;
    int page;
  };
  const Case cases[] = {
      {"another query",
       ListPaging::loadMore,
       [](Holder& h) { engine::detach(h.setQuery("old")); },
       [](Holder& h) { engine::detach(h.setQuery("new")); },
       {"new:1.1", "new:1.2"},
       1},
      {"an earlier numbered page",
       ListPaging::numbered,
       [](Holder& h) { engine::detach(h.goToPage(1)); },
       [](Holder& h) { engine::detach(h.goToPage(2)); },
       {"a:2.1", "a:2.2"},
       2},
      {"load more, then a new query",
       ListPaging::loadMore,
       [](Holder& h) { engine::detach(h.loadMore()); },
       [](Holder& h) { engine::detach(h.setQuery("b")); },
       {"b:1.1", "b:1.2"},
       1},
  };
  for (const auto& c : cases) {
    FakeSource own;
    // source() copies the paging when the holder is built, so it is set before the container
    // exists.
    own.paging = c.paging;
    currentSource = &own;
    ProviderContainer local;
    auto held = local.listen(heldListProvider, [](const auto&, const auto&) {});
    auto& h = local.notifier(heldListProvider);
    h.open();
    own.answer();
    c.first(h);
    c.second(h);
    // Both requests are still open: starting the second does not withdraw the first, so the holder
    // itself has to drop the late answer.
    ASSERT_EQ(own.asked.size(), 2u) << c.name;
    own.answer(1);  // the newer answers first
    own.answer(0);  // the older one, late
    EXPECT_EQ(local.read(heldListProvider).rows(), c.shown) << c.name;
    EXPECT_EQ(local.read(heldListProvider).page, c.page) << c.name;
    EXPECT_FALSE(local.read(heldListProvider).loading) << c.name;
  }
  // Each case's source died with its loop pass, so the pointer goes back to the fixture's.
  currentSource = &fake;
}

TEST_F(ListHolder, LoadMoreKeepsItsPagesWhenThePageComesBackAndOnAReload) {
  holder().open();
  fake.answer();
  for (int page = 2; page <= 3; ++page) {
    engine::detach(holder().loadMore());
    // The flag is up before the page arrives, because loadMore() runs as far as its server request
    // before it returns.
    EXPECT_TRUE(state().loadingMore);
    fake.answer();
  }
  const Rows three = {"a:1.1", "a:1.2", "a:2.1", "a:2.2", "a:3.1", "a:3.2"};
  EXPECT_EQ(rows(), three);
  EXPECT_EQ(state().page, 3);

  // Back from a detail page: the list opens again and asks nothing.
  holder().open();
  EXPECT_TRUE(fake.asked.empty());
  EXPECT_EQ(rows(), three);

  // A reload asks the three pages again and shows the old rows until all have come.
  engine::detach(holder().reload());
  // Pages are asked one at a time, each after the answer to the one before, so a single request is
  // open here and three answers are needed in all.
  ASSERT_EQ(fake.asked.size(), 1u);
  fake.answer();
  fake.answer();
  EXPECT_TRUE(state().loading);
  EXPECT_EQ(rows(), three);
  fake.answer();
  EXPECT_EQ(rows(), three);
  EXPECT_EQ(state().page, 3);
  EXPECT_FALSE(state().loading);
}

TEST_F(ListHolder, AnnouncedChangesReloadOnlyForTheSourcesTables) {
  holder().open();
  fake.answer();
  fake.changes.add({"farms", "sync_log"});
  EXPECT_TRUE(fake.asked.empty());
  // One table in common is enough: sync_log is not the source's, but crm_leads is.
  fake.changes.add({"sync_log", "crm_leads"});
  ASSERT_EQ(fake.asked.size(), 1u);
  EXPECT_EQ(fake.asked[0].page, 1);
  EXPECT_TRUE(state().loading);
  EXPECT_EQ(rows(), (Rows{"a:1.1", "a:1.2"}));
}

TEST_F(ListHolder, AFailedLoadKeepsTheRowsShown) {
  holder().open();
  fake.answer();
  engine::detach(holder().reload());
  // The failure ends the loading state and sets the error beside the rows, without replacing them.
  fake.fail();
  EXPECT_EQ(rows(), (Rows{"a:1.1", "a:1.2"}));
  EXPECT_EQ(state().errorText(), "Network is unreachable");
  EXPECT_FALSE(state().loading);
  // The next load that succeeds clears the error.
  engine::detach(holder().reload());
  fake.answer();
  EXPECT_FALSE(state().error);
}

TEST_F(ListHolder, TheDevicesRowsShowFirstThenTheMergeAndStayWhenTheServerFails) {
  engine::Promise<Rows> localRead;
  fake.localGate = &localRead;
  fake.local = {"draft"};
  holder().open();
  // Nothing can be shown while the device read is held, and the server is asked only once that
  // read is done.
  EXPECT_TRUE(state().waiting());
  EXPECT_TRUE(fake.asked.empty());  // the device first
  localRead.resolve(fake.local);
  EXPECT_EQ(rows(), (Rows{"local draft"}));
  EXPECT_TRUE(state().loading);
  fake.answer();
  EXPECT_EQ(rows(), (Rows{"local draft", "a:1.1", "a:1.2"}));

  // Offline from the start: the device's rows, with the error.
  fake.localGate = nullptr;
  engine::detach(holder().setQuery("b"));
  fake.fail();
  EXPECT_EQ(rows(), (Rows{"local draft", "a:1.1", "a:1.2"}));  // a new query keeps what was shown
  EXPECT_TRUE(state().error);
  FakeSource offline;
  offline.local = {"draft"};
  currentSource = &offline;
  // A new container builds a new holder with no earlier rows to keep, so a failing server leaves
  // just the device's.
  ProviderContainer fresh;
  auto held = fresh.listen(heldListProvider, [](const auto&, const auto&) {});
  fresh.notifier(heldListProvider).open();
  offline.fail();
  EXPECT_EQ(fresh.read(heldListProvider).rows(), (Rows{"local draft"}));
  EXPECT_EQ(fresh.read(heldListProvider).errorText(), "Network is unreachable");
  currentSource = &fake;
}

}  // namespace
}  // namespace platform
