// Frame times of the pipeline board in a real window while one card is
// dragged from the first column to the last: 1,000 leads in 8 open stages
// (the board shows 50 a column), the card lifted, held over the last column
// and dropped, then the stage update and the board's reload until it shows
// the card in its new column. Each step of the drag runs at the start of a
// frame of the window's frame clock, through the engine's drag seam (the
// calls the renderer makes for a pointer drag); every frame from the lift to
// the repainted board is timed: the engine's rebuild before it and GTK's
// frame from its start to the end of its paint. The goal is p95 ≤ 16 ms.
// Not a test: run by hand under Xvfb on a Release build:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/crm_pipeline_drag_bench [leads] [stages]
// The frames' instructions (callgrind; one dump a frame, "frame N"):
//   xvfb-run -a -s "-screen 0 1920x1080x24" valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='engine::ComponentTree::runFrame()' build/bench/crm_pipeline_drag_bench
// (one command line).

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QH_CALLGRIND 1
#endif

#include "bench/support/frame_scroll.h"
#include "core/network/api_client_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/gtk/gtk_host.h"
#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"
#include "features/crm_leads/crm_leads_routes.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

std::vector<PrimitiveElement*> primitives(gtk_tests::Window& w, PrimitiveKind kind) {
  std::vector<PrimitiveElement*> out;
  std::function<void(Element&)> walk = [&](Element& e) {
    if (auto* p = dynamic_cast<PrimitiveElement*>(&e); p && p->primitiveKind() == kind) out.push_back(p);
    e.forEachChild(walk);
  };
  walk(*w.host().tree().rootElement());
  return out;
}

// Times every painted frame between start() and stop(). A frame is the
// engine's rebuild that the change asked for (ComponentTree::runFrame, which
// runs in an idle just before GTK's frame) and GTK's frame that paints it
// (the frame clock's update to its after-paint): what a user waits for from
// the change to the painted window. Both are printed apart as well.
// Under callgrind (where valgrind's header was found at build time), run with
// --collect-atstart=no
// --toggle-collect='engine::ComponentTree::runFrame()', only those two
// pieces are collected from start() to stop(), one dump a frame: the frames'
// own instructions, which do not depend on the machine's load.
class FrameTimes {
 public:
  FrameTimes(GtkWidget* window, engine::ComponentTree& tree) : clock_(gtk_widget_get_frame_clock(window)), tree_(tree) {
    begin_ = g_signal_connect(clock_, "update", G_CALLBACK(+[](GdkFrameClock*, FrameTimes* t) {
                                t->frameAt_ = g_get_monotonic_time();
                                t->cpuAt_ = bench_support::threadCpuTime();
                                t->collect(true);
                              }),
                              this);
    end_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(+[](GdkFrameClock*, FrameTimes* t) {
                              t->collect(false);
                              if (!t->on_ || !t->frameAt_) return;
                              const double paint = (g_get_monotonic_time() - t->frameAt_) / 1000.0;
                              const double paintCpu = (bench_support::threadCpuTime() - t->cpuAt_) / 1000.0;
                              t->builds.push_back(t->buildMs_);
                              t->paints.push_back(paint);
                              t->frames.push_back(t->buildMs_ + paint);
                              t->cpu.push_back(t->buildCpuMs_ + paintCpu);
                              t->buildMs_ = t->buildCpuMs_ = 0;
                              t->frameAt_ = 0;
#ifdef QH_CALLGRIND
                              CALLGRIND_DUMP_STATS_AT(("frame " + std::to_string(t->frames.size())).c_str());
#endif
                            }),
                            this);
  }
  ~FrameTimes() {
    g_signal_handler_disconnect(clock_, begin_);
    g_signal_handler_disconnect(clock_, end_);
  }
  void start() {
    on_ = true;
#ifdef QH_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
  }
  void stop() {
    on_ = false;
#ifdef QH_CALLGRIND
    CALLGRIND_DUMP_STATS_AT("after the frames");
#endif
  }
  // One turn of the main loop; a turn that ran the engine's rebuild adds its
  // time to the next painted frame.
  void iterate() {
    const std::size_t before = tree_.framesRun();
    const gint64 at = g_get_monotonic_time(), cpuAt = bench_support::threadCpuTime();
    g_main_context_iteration(nullptr, FALSE);
    if (on_ && tree_.framesRun() != before) {
      buildMs_ += (g_get_monotonic_time() - at) / 1000.0;
      buildCpuMs_ += (bench_support::threadCpuTime() - cpuAt) / 1000.0;
    }
  }
  std::vector<double> frames, cpu, builds, paints;

 private:
  void collect([[maybe_unused]] bool on) {
#ifdef QH_CALLGRIND
    if (on_ && on != collecting_) {
      collecting_ = on;
      CALLGRIND_TOGGLE_COLLECT;
    }
#endif
  }
  GdkFrameClock* clock_;
  engine::ComponentTree& tree_;
  gulong begin_ = 0, end_ = 0;
  gint64 frameAt_ = 0, cpuAt_ = 0;
  double buildMs_ = 0, buildCpuMs_ = 0;
  bool on_ = false;
  [[maybe_unused]] bool collecting_ = false;
};

// As Window::settle, with room for a run under valgrind.
void settle(gtk_tests::Window& w) {
  bool drawn = false;
  gulong id = g_signal_connect_after(w.window(), "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, bool* d) -> gboolean {
                                       *d = true;
                                       return FALSE;
                                     }),
                                     &drawn);
  gtk_widget_queue_draw(w.window());
  engine::iterateUntil([&] { return drawn && !w.host().tree().framePending(); }, std::chrono::minutes(5));
  g_signal_handler_disconnect(w.window(), id);
}

// As Window::mount, with room for a run under valgrind.
void mount(gtk_tests::Window& w, Node app) {
  w.host().mount(std::move(app));
  gtk_container_add(GTK_CONTAINER(w.window()), w.host().widget());
  w.host().trackSize(w.window());
  gtk_widget_show(w.window());
  settle(w);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const int leads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const int stageCount = argc > 2 ? std::max(2, std::atoi(argv[2])) : 8;
  testsupport::FakeBackend server;
  json stages = json::array();
  for (int i = 0; i < stageCount; ++i)
    stages.push_back({{"stage_key", "s" + std::to_string(i)},
                      {"label", "Stage " + std::to_string(i + 1)},
                      {"sort_order", i},
                      {"is_terminal", false}});
  auto board = std::make_shared<std::vector<json>>();
  for (int i = 0; i < leads; ++i)
    board->push_back({{"id", i + 1},
                      {"name", "Lead " + std::to_string(i + 1)},
                      {"stage", "s" + std::to_string(i % stageCount)},
                      {"contact_phone", "+265 99" + std::to_string(1000 + i)}});
  server.onJson("GET", "/api/v1/crm/summary", {{"pipeline_open_count", leads}});
  server.onJson("GET", "/api/v1/crm/pipeline-stages", stages);
  // A stage's leads, the latest changed first.
  server.on("GET", "/api/v1/crm/leads", [board](const testsupport::RecordedRequest& r) {
    const std::string stage = r.queryParam("stage").value_or("");
    const auto size = std::size_t(std::stoll(r.queryParam("page_size").value_or("50")));
    std::vector<json> matching;
    for (const auto& lead : *board)
      if (lead["stage"] == stage) matching.push_back(lead);
    std::stable_sort(matching.begin(), matching.end(),
                     [](const json& a, const json& b) { return a.value("rank", 0) > b.value("rank", 0); });
    if (matching.size() > size) matching.resize(size);
    return testsupport::Reply::json({{"items", matching}});
  });
  server.on("PUT", "/api/v1/crm/leads/:id", [board](const testsupport::RecordedRequest& r) {
    json& lead = (*board)[std::size_t(std::stoll(r.param("id")) - 1)];
    lead["stage"] = r.json()["stage"];
    lead["rank"] = 1;
    return testsupport::Reply::json(lead);
  });

  platform::ProviderContainer container(
      {hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))});
  platform::Router router({.routes = hub::crm_leads::crmLeadsRoutes(), .initialLocation = "/crm/pipeline"});
  gtk_tests::Window w(1280, 900);
  mount(w, platform::ProviderScope(container, hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                 make<platform::RouterView>(router))));
  const std::string lastStage = "Stage " + std::to_string(stageCount);
  const gint64 showBy = g_get_monotonic_time() + 300 * G_USEC_PER_SEC;
  while (!gtk_tests::findLabel(w.window(), lastStage) && g_get_monotonic_time() < showBy) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1'000);
  }
  if (!gtk_tests::findLabel(w.window(), lastStage)) {
    std::fprintf(stderr, "the board never showed\n");
    return 1;
  }
  settle(w);
  auto cards = primitives(w, PrimitiveKind::Draggable);
  auto columns = primitives(w, PrimitiveKind::DragTarget);
  if (cards.empty() || columns.size() != std::size_t(stageCount)) {
    std::fprintf(stderr, "%zu cards, %zu columns\n", cards.size(), columns.size());
    return 1;
  }
  std::printf("load before: %s\n", bench_support::loadAverage().c_str());
  FrameTimes times(w.window(), w.host().tree());
  times.start();
  // One step of the drag at the start of each frame: lift, hover, drop.
  struct Drag {
    PrimitiveElement* card;
    PrimitiveElement* target;
    int step = 0;
  } drag{cards.front(), columns.back()};
  gtk_widget_add_tick_callback(
      w.window(),
      +[](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean {
        auto* d = static_cast<Drag*>(data);
        switch (d->step++) {
          case 0: d->card->dragStarted(); break;
          case 1: d->target->dragOver(d->card, true); break;
          case 2: d->card->dragEnded(d->target); return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
      },
      &drag, nullptr);
  // Until the reloaded board shows the card at the top of the last column.
  const std::string moved = "Lead 1";
  const gint64 giveUp = g_get_monotonic_time() + 120 * G_USEC_PER_SEC;
  bool reloaded = false;
  while (g_get_monotonic_time() < giveUp) {
    times.iterate();
    if (drag.step >= 3 && !gtk_tests::findLabel(w.window(), "Loading pipeline…") &&
        (*board)[0]["stage"] == "s" + std::to_string(stageCount - 1) && gtk_tests::findLabel(w.window(), moved) &&
        primitives(w, PrimitiveKind::DragTarget).size() == std::size_t(stageCount)) {
      reloaded = true;
      break;
    }
    g_usleep(500);
  }
  // Until the reloaded board is painted and no rebuild is left.
  const std::size_t painted = times.frames.size();
  while (g_get_monotonic_time() < giveUp && (times.frames.size() == painted || w.host().tree().framePending()))
    times.iterate();
  times.stop();
  std::printf("load after: %s\n", bench_support::loadAverage().c_str());
  if (!reloaded || times.frames.empty()) {
    std::fprintf(stderr, "the board did not come back after the drop\n");
    return 1;
  }
  auto& f = times.frames;
  using bench_support::percentile;
  std::printf("%d leads in %d stages, %zu cards shown, %zu frames from the lift to the reloaded board\n", leads,
              stageCount, cards.size(), f.size());
  std::printf("frame (rebuild + GTK frame): p50 %.2f ms, p95 %.2f ms, worst %.2f ms\n", percentile(f, 0.5),
              percentile(f, 0.95), *std::max_element(f.begin(), f.end()));
  std::printf("CPU time of this thread per frame: p50 %.2f ms, p95 %.2f ms, worst %.2f ms\n",
              percentile(times.cpu, 0.5), percentile(times.cpu, 0.95),
              *std::max_element(times.cpu.begin(), times.cpu.end()));
  std::printf("every frame (ms: rebuild + GTK frame, CPU ms):");
  for (std::size_t i = 0; i < f.size(); ++i)
    std::printf(" %.1f+%.1f/%.1f", times.builds[i], times.paints[i], times.cpu[i]);
  std::printf("\n");
  w.host().mount(SizedBox(0, 0));
  settle(w);
  return 0;
}
