#pragma once
// ListNotifier<Row, Query>: one paged, filtered list as its page shows it.
// The feature gives a ListSource (how to read the device's rows and one page
// of the server's, and the pure function that merges them); the page gives
// the query (filters, search) and asks for pages. The holder keeps the rules
// every list shares:
// - only the newest load speaks: an answer to an older one (another query, an
//   earlier page) that arrives late is dropped;
// - "Load more" appends the next page to those loaded, numbered paging shows
//   one page at a time; the pages loaded stay while the page that shows them
//   is away under a detail page;
// - the device's rows show first when nothing is shown yet, then the merge of
//   them with the server's page;
// - a reload keeps the rows on screen with `loading` set, and reloads every
//   page "Load more" had loaded;
// - a failed load keeps the rows shown and says why in `error`;
// - an announcement (the sync's) that one of the source's tables changed
//   reloads the list.
//
//   inline const auto leadsProvider = NotifierProvider<ListNotifier<json, LeadQuery>>(
//       [] { return std::make_unique<ListNotifier<json, LeadQuery>>(leadSource); });
//   // page: initState → ref().notifier(leadsProvider).open(); build → ref.watch(leadsProvider)

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/clock.h"
#include "engine/async/task.h"
#include "platform/state/notifier_provider.h"
#include "platform/streams/stream.h"
#include "platform/streams/subscription.h"

namespace platform {

enum class ListPaging { loadMore, numbered };

// One page of the server's answer.
template <typename Row>
struct ListPage {
  std::vector<Row> rows;
  std::optional<std::int64_t> total;  // the rows of the whole query, when the server says
  bool hasMore = false;               // a later page exists
};

template <typename Row>
struct ListState {
  // Shared so that a lazy item builder made from one state may still read
  // its rows after the state has moved on.
  std::shared_ptr<const std::vector<Row>> shared = std::make_shared<const std::vector<Row>>();
  // "Load more": the pages loaded; numbered: the page whose rows are shown.
  // 0 until a server page has been shown.
  int page = 0;
  std::optional<std::int64_t> total;
  bool hasMore = false;
  bool loading = false;      // a load or reload runs; the rows stay shown meanwhile
  bool loadingMore = false;  // "Load more" runs
  std::exception_ptr error;  // the last load failed; the rows are those shown before it (or the device's)

  const std::vector<Row>& rows() const { return *shared; }
  bool empty() const { return shared->empty(); }
  // Nothing to show yet: a first load runs.
  bool waiting() const { return loading && page == 0 && shared->empty(); }
  std::string errorText() const {
    if (!error) return {};
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "unknown error";
    }
  }
  bool operator==(const ListState&) const = default;
};

template <typename Row, typename Query>
struct ListSource {
  ListPaging paging = ListPaging::loadMore;
  // One page of the server's rows for the query; pages count from 1.
  std::function<engine::Task<ListPage<Row>>(Query, int page)> server;
  // The device's rows for the query (none: the list is the server's only).
  // They join the first page.
  std::function<engine::Task<std::vector<Row>>(Query)> local;
  // What a page shows of the device's rows (empty past the first page) and
  // the server's page: pure. None: the device's rows, then the server's.
  std::function<std::vector<Row>(const Query&, const std::vector<Row>& local, std::vector<Row> server)> merge;
  // The tables the rows come from, and the announcements of tables whose
  // rows changed (the end of a sync pass): one naming any of them reloads.
  std::set<std::string> tables;
  Stream<std::set<std::string>> tableChanges;
};

template <typename Row, typename Query>
class ListNotifier : public Notifier<ListState<Row>> {
 public:
  using Source = ListSource<Row, Query>;
  using State = ListState<Row>;
  // `makeSource` runs at each build, with its Ref (what it watches rebuilds
  // the list, which then loads again).
  explicit ListNotifier(std::function<Source(Ref)> makeSource, Query query = {})
      : makeSource_(std::move(makeSource)), query_(std::move(query)) {}

  State build() override {
    source_ = makeSource_(this->ref());
    changes_ = source_.tableChanges.listen(this->whileAlive([this](const std::set<std::string>& changed) {
      for (const auto& table : changed)
        if (source_.tables.count(table)) {
          engine::detach(reload());
          return;
        }
    }));
    ++ticket_;  // a load under way belongs to the source before
    const bool rebuilt = built_;
    built_ = true;
    if (!rebuilt) return State{};
    engine::detach(loadAfterRebuild());
    State next;
    next.loading = true;
    return next;
  }

  const Query& query() const { return query_; }

  // The first load (for `first` when given), unless the list has loaded or
  // is loading already: a page coming back keeps what it showed.
  void open(std::optional<Query> first = std::nullopt) {
    if (opened_) return;
    if (first) query_ = std::move(*first);
    engine::detach(load());
  }
  // Takes `query` for the next load and puts the rows shown in `order`
  // (a change the device can show at once), asking nothing.
  void reorder(Query query, const std::function<void(std::vector<Row>&)>& order) {
    query_ = std::move(query);
    publish([&](State& s) {
      auto rows = std::make_shared<std::vector<Row>>(*s.shared);
      order(*rows);
      s.shared = std::move(rows);
    });
  }
  // Changes what is shown (a row the user marked or removed, the total that
  // went with it) as the server now has it, asking nothing; a load under way
  // still replaces it when it ends.
  void amend(const std::function<void(State&)>& change) { publish(change); }
  // The first page for `query`; numbered paging may ask another.
  engine::Task<void> setQuery(Query query, int page = 1) {
    query_ = std::move(query);
    if (page > 1 && source_.paging == ListPaging::numbered) return goToPage(page);
    return load();
  }
  // The first page again, for the same query.
  engine::Task<void> load() { return fetch(Fetch::first, 1); }
  // Numbered paging: page `page`.
  engine::Task<void> goToPage(int page) { return fetch(Fetch::numbered, page); }
  // "Load more": the next page, appended; nothing while a load runs or
  // when no page follows.
  engine::Task<void> loadMore() {
    const State& s = this->state();
    if (s.loading || s.loadingMore || !s.hasMore || s.page == 0) return done();
    return fetch(Fetch::more, s.page + 1);
  }
  // What is shown, asked again: every page "Load more" loaded, or the
  // numbered page shown, in place of the rows when all have come.
  engine::Task<void> reload() {
    const State& s = this->state();
    if (s.page == 0) return load();
    return fetch(Fetch::again, s.page);
  }

 private:
  enum class Fetch { first, numbered, more, again };

  static engine::Task<void> done() { co_return; }

  engine::Task<void> loadAfterRebuild() {
    auto turn = engine::Clock::current().delay(engine::Millis(0));
    co_await turn;
    auto loading = load();
    co_await loading;
  }

  void publish(const std::function<void(State&)>& change) {
    State next = this->state();
    change(next);
    this->setState(std::move(next));
  }

  // `source` is the load's own copy: a rebuild meanwhile replaces the member.
  static engine::Task<std::vector<Row>> readLocal(const Source& source, Query query) {
    if (!source.local) co_return std::vector<Row>{};
    try {
      auto reading = source.local(std::move(query));
      co_return co_await reading;
    } catch (const engine::Cancelled&) {
      throw;
    } catch (...) {
      co_return std::vector<Row>{};  // the device's rows only come early; the server's answer still counts
    }
  }

  static std::vector<Row> merged(const Source& source, const Query& query, const std::vector<Row>& local,
                                 std::vector<Row> server) {
    if (source.merge) return source.merge(query, local, std::move(server));
    std::vector<Row> rows = local;
    rows.insert(rows.end(), std::make_move_iterator(server.begin()), std::make_move_iterator(server.end()));
    return rows;
  }

  engine::Task<void> fetch(Fetch kind, int page) {
    const std::uint64_t ticket = ++ticket_;
    opened_ = true;
    const Query query = query_;
    const Source source = source_;
    publish([&](State& s) { (kind == Fetch::more ? s.loadingMore : s.loading) = true; });
    // A reload of "Load more" pages asks them all again, from the first.
    const int firstAsked = kind == Fetch::again && source.paging == ListPaging::loadMore ? 1 : page;
    // Only the first page holds the device's rows.
    const bool withLocal = firstAsked == 1;
    std::vector<Row> local;
    if (withLocal) {
      auto reading = readLocal(source, query);
      local = co_await reading;
      if (ticket != ticket_) co_return;
      // Early only onto an empty screen: a reload keeps its pages in place.
      if (!local.empty() && this->state().page == 0)
        publish(
            [&](State& s) { s.shared = std::make_shared<const std::vector<Row>>(merged(source, query, local, {})); });
    }
    std::vector<Row> rows;
    ListPage<Row> last;
    std::exception_ptr failure;
    try {
      for (int p = firstAsked; p <= page; ++p) {
        auto asking = source.server(query, p);
        last = co_await asking;
        if (ticket != ticket_) co_return;
        if (p == 1 && withLocal) {
          // The device's rows as they are now: a pass may have sent one meanwhile.
          auto rereading = readLocal(source, query);
          local = co_await rereading;
          if (ticket != ticket_) co_return;
        }
        auto shownPage = merged(source, query, p == 1 ? local : std::vector<Row>{}, std::move(last.rows));
        rows.insert(rows.end(), std::make_move_iterator(shownPage.begin()), std::make_move_iterator(shownPage.end()));
      }
    } catch (const engine::Cancelled&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (ticket != ticket_) co_return;
    publish([&](State& s) {
      s.loading = false;
      s.loadingMore = false;
      if (failure) {
        s.error = failure;
        return;
      }
      s.error = nullptr;
      if (kind == Fetch::more) {
        auto all = std::make_shared<std::vector<Row>>(*s.shared);
        all->insert(all->end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        s.shared = std::move(all);
      } else {
        s.shared = std::make_shared<const std::vector<Row>>(std::move(rows));
      }
      s.page = page;
      s.total = last.total;
      s.hasMore = last.hasMore;
    });
  }

  std::function<Source(Ref)> makeSource_;
  Query query_;
  Source source_;
  Subscription changes_;
  std::uint64_t ticket_ = 0;
  bool built_ = false;
  bool opened_ = false;
};

}  // namespace platform
