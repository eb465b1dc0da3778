// Frame times of a room of 2,000 mixed bubbles (texts of one to four lines,
// pictures, documents, videos, voice notes, quotes, forwarded and deleted
// messages) in a real window, scrolled from the top to the bottom one step a
// frame, in steps of 40 px (or `step`). A frame runs from the step to the
// end of the paint that shows it (see bench/support/frame_scroll.h); the
// goal is p95 ≤ 16 ms. Not a test: run by hand under Xvfb on a Release
// build:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/chat_room_scroll_bench [step] [messages]

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/frame_scroll.h"
#include "core/config/app_config.h"
#include "core/network/api_client_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/chat/chat_routes.h"
#include "platform/intl/date_time.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

json message(int i, std::int64_t startMillis) {
  static const char* lines[] = {"Eggs ready for collection.",
                                "The layers are laying well this week; the feed change helped and the water "
                                "lines are clean again.",
                                "Can you bring two bags of grower mash on Saturday? The market opens at six and "
                                "I would like to be there before the traders, so the early bus is best for me. "
                                "Call when you leave."};
  json m = {
      {"id", i + 1},
      {"room_id", 12},
      {"sender_id", i % 3 == 0 ? 1 : 7},
      {"content", lines[i % 3]},
      {"message_type", "text"},
      {"delivery_status", "seen"},
      {"created_at",
       platform::DateTime::fromMillisecondsSinceEpoch(startMillis + std::int64_t(i) * 600'000, true).toIso8601()}};
  switch (i % 10) {
    case 1:
      m["message_type"] = "image", m["file_url"] = "/files/" + std::to_string(i) + ".png", m["content"] = "";
      break;
    case 3: m["message_type"] = "file", m["file_url"] = "/files/invoice.pdf", m["content"] = "March invoice"; break;
    case 5: m["message_type"] = "video", m["file_url"] = "/files/coop.mp4"; break;
    case 6: m["message_type"] = "voice_note", m["file_url"] = "/files/n.ogg", m["content"] = ""; break;
    case 7:
      m["reply_to_message_id"] = i;
      m["reply_to_sender_name"] = "Chikondi";
      m["reply_to_content_snippet"] = "Can you bring two bags of grower mash on Saturday?";
      m["is_forwarded"] = true;
      break;
    case 9: m["is_deleted"] = true, m["content"] = ""; break;
    default: break;
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const double step = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 40.0;
  const int total = argc > 2 ? std::max(10, std::atoi(argv[2])) : 2000;
  testsupport::FakeBackend server;
  hub::AppConfig::setRuntimeBaseUrl(server.baseUrl());
  const std::int64_t start = platform::DateTime::now().millisecondsSinceEpoch() - std::int64_t(total) * 600'000;
  json newestFirst = json::array();
  for (int i = total - 1; i >= 0; --i) newestFirst.push_back(message(i, start));
  server.onJson("GET", "/api/v1/chat/rooms/12",
                {{"id", 12}, {"user1_id", 1}, {"user2_id", 7}, {"user2_name", "Chikondi Banda"}});
  server.onJson("GET", "/api/v1/chat/rooms/12/messages", {{"items", newestFirst}, {"total", total}});
  platform::ProviderContainer container(
      {hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))});
  platform::Router router({.routes = hub::chat::chatRoutes(), .initialLocation = "/chat/12"});
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(container, hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                make<platform::RouterView>(router))));
  bool shown = false;
  for (int i = 0; i < 15 && !shown; ++i) shown = bench_support::waitForLabel(w, "March invoice");
  if (!shown) {
    std::fprintf(stderr, "the room never showed\n");
    return 1;
  }
  // The room's own scrolls to its end are over before the steps start.
  const gint64 quiet = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
  while (g_get_monotonic_time() < quiet) {
    w.settle();
    g_usleep(10'000);
  }
  auto measured = bench_support::scrollFromTop(w, step);
  if (!measured) return 1;
  const bench_support::FrameScroll& scroll = *measured;
  std::printf("%d bubbles, %.0f px of list, %zu frames of %.0f px\n", total,
              gtk_adjustment_get_upper(bench_support::listAdjustment(w.window())), scroll.frames.size(), step);
  bench_support::printFrameFigures(scroll);
  w.mount(SizedBox(0, 0));
  w.settle();
  return 0;
}
