// Peak RSS growth over an hour of idle polling: the app as its program starts
// it (runStartUp: local database, connectivity checker, sync service, router)
// in a real window, a signed-in farmer left on the home page, with a back end
// that answers every read. What runs by itself runs: the unread poller every
// 30 s, the sync service's pass every 5 minutes and its connectivity checks,
// the session's token refreshes. Goal: ≤ 1 MiB of growth from the end of the
// first 5 minutes to an hour later. Prints the figures; asserts nothing.
//   xvfb-run -a build/bench/idle_growth [speed-up [minutes]]
// The hour runs on a fast clock (default 60 times: a minute of wall time):
// timers of a second or more fire that much sooner and now() runs that much
// faster, while shorter timers (a frame, a retry's first back-off, a first
// poll) keep their real length, so that loopback answers still come first.

#include <gtk/gtk.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>

#include "app/app_start_up.h"
#include "bench/support/process_rss.h"
#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "engine/async/clock.h"
#include "engine/async/main_loop.h"
#include "engine/ui/ui.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "tests/app_ui/started_app.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/every_read_answered.h"
#include "tests/support/fake_backend.h"

namespace {

using engine::Millis;
using engine::TimePoint;

using benchsupport::readRss;
using benchsupport::Rss;

// The GLib main-loop clock, `speedUp` times faster for what lasts a second or more.
class FastClock final : public engine::Clock {
 public:
  explicit FastClock(int speedUp) : speedUp_(speedUp), realStart_(g_get_monotonic_time() / 1000) {}
  TimePoint now() const override { return start_ + elapsed(); }
  Millis elapsed() const { return Millis((g_get_monotonic_time() / 1000 - realStart_) * speedUp_); }

 protected:
  void arm(const std::shared_ptr<engine::Timer::Entry>& entry, Millis after) override {
    const Millis real = after >= Millis(1000) ? after / speedUp_ : after;
    auto* held = new std::shared_ptr<engine::Timer::Entry>(entry);
    handleOf(*entry) = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(std::max<std::int64_t>(0, real.count())),
        [](gpointer data) -> gboolean {
          auto entry = *static_cast<std::shared_ptr<engine::Timer::Entry>*>(data);
          Clock::fire(entry);
          if (entry->repeat && entry->active) return G_SOURCE_CONTINUE;
          handleOf(*entry) = 0;
          return G_SOURCE_REMOVE;
        },
        held, [](gpointer data) { delete static_cast<std::shared_ptr<engine::Timer::Entry>*>(data); });
  }
  void disarm(engine::Timer::Entry& entry) override {
    if (handleOf(entry) == 0) return;
    g_source_remove(static_cast<guint>(handleOf(entry)));
    handleOf(entry) = 0;
  }

 private:
  const int speedUp_;
  const std::int64_t realStart_;
  const TimePoint start_ = TimePoint(Millis(g_get_real_time() / 1000));
};

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const int speedUp = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 60;
  // Another length than the hour (heaptrack's runs of two lengths, compared).
  const Millis idle = std::chrono::minutes(argc > 2 && atoi(argv[2]) > 0 ? atoi(argv[2]) : 60);
  constexpr Millis kWarmUp = std::chrono::minutes(5);
  FastClock clock(speedUp);
  engine::Clock::setCurrent(&clock);

  testsupport::FakeBackend server;
  hub::app_test::SecureStorageChannel secrets;
  hub::app_test::pointAt(server.baseUrl());
  testsupport::answerEveryRead(server, 1, "Bench");
  server.onJson("GET", "/api/v1/notifications/unread-summary",
                {{"total", 3}, {"unread_by_type", {{"message_new", 2}, {"order_placed", 1}}}});
  server.onJson("POST", "/api/v1/auth/refresh", {{"access_token", "a2"}, {"refresh_token", "r2"}, {"expires_in", 900}});
  server.onJson("POST", "/api/v1/engagement/analytics/track", {{"ok", true}});

  gtk_tests::Window w(1280, 720);
  engine::runUntilComplete(hub::runStartUp([&](engine::Node app) { w.mount(std::move(app)); }));
  hub::onboarding::OnboardingRegistry::setComplete(true);
  engine::runUntilComplete(hub::TokenStorage::saveTokens("a1", 900, "r1", 30, true));
  hub::appContainer()
      ->notifier(hub::authProvider)
      .setSignedIn(hub::UserModel{.id = 1, .fullName = "Bench Farmer", .role = "farmer"});

  // Runs the loop until the fast clock reaches `until`, forgetting the back
  // end's log of requests as it goes (only their count is kept).
  std::size_t requests = 0;
  auto idleUntil = [&](Millis until) {
    while (clock.elapsed() < until) {
      g_main_context_iteration(nullptr, TRUE);  // the poller's timer wakes it at least every 30 s
      requests += server.requests().size();
      server.clearRequests();
    }
  };
  idleUntil(kWarmUp);
  const Rss atBaseline = readRss();
  const std::size_t warmUpRequests = requests;
  idleUntil(kWarmUp + idle);
  const Rss atEnd = readRss();
  w.mount(engine::SizedBox(0, 0));
  w.settle();
  engine::Clock::setCurrent(nullptr);
  std::printf(
      "idle %lld minutes at %dx (%zu requests in the first 5 minutes, %zu after): peak RSS %.1f MiB after 5 minutes, "
      "%.1f MiB at the end: growth %.2f MiB (goal <= 1 over 60: %s); current RSS %.1f -> %.1f MiB\n",
      static_cast<long long>(idle.count() / 60000), speedUp, warmUpRequests, requests - warmUpRequests,
      atBaseline.peak / 1024.0, atEnd.peak / 1024.0, (atEnd.peak - atBaseline.peak) / 1024.0,
      atEnd.peak - atBaseline.peak <= 1024 ? "met" : "missed", atBaseline.now / 1024.0, atEnd.now / 1024.0);
  return 0;
}
