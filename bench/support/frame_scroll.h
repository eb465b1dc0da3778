#pragma once
// Frame timing of a list scrolled in a real window: the pieces the scroll
// benchmarks share. FrameScroll takes each step at the start of a frame of
// the window's frame clock (a tick callback), as GTK's own animated and
// kinetic scrolling move a scroller, and times it to the end of the paint
// that shows it; see bench/daily_logs/daily_logs_scroll_bench.cc for what
// the figures mean.

#include <gtk/gtk.h>

#include <cstdio>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/gtk/gtk_fixture.h"

namespace bench_support {

inline double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

inline std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// The list's scroll area: the scrolled window with the tallest content.
inline GtkAdjustment* listAdjustment(GtkWidget* window) {
  GtkAdjustment* adjustment = nullptr;
  for (GtkWidget* s : gtk_tests::findWidgets(window, [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); })) {
    GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(s));
    if (!adjustment || gtk_adjustment_get_upper(a) > gtk_adjustment_get_upper(adjustment)) adjustment = a;
  }
  return adjustment;
}

// Microseconds of CPU this thread has used: a frame's own work, whatever the
// other processes of a busy machine take from it.
inline gint64 threadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return gint64(t.tv_sec) * G_USEC_PER_SEC + t.tv_nsec / 1000;
}

struct Probe {
  gint64 start = 0, end = 0;
};

// Runs the loop until a paint has ended after `probe` was reset (false after two seconds).
inline bool waitForPaint(Probe& probe) {
  const gint64 giveUp = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
  while (!probe.end && g_get_monotonic_time() < giveUp) g_main_context_iteration(nullptr, TRUE);
  return probe.end != 0;
}

// Runs the loop until a paint ends with a label `text` in the window: the
// first paint that can show it (false after two seconds). The window is
// searched after paints only, so that the search neither adds its time to
// the work it waits for nor holds the loop up between paints.
inline bool waitForPaintedLabel(GtkWidget* window, Probe& probe, const std::string& text) {
  // Wakes a loop that has nothing else to do, to give up in time.
  const guint wake = g_timeout_add(
      100, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  const gint64 giveUp = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
  bool shown = false;
  while (!shown && g_get_monotonic_time() < giveUp) {
    probe = {};
    while (!probe.end && g_get_monotonic_time() < giveUp) g_main_context_iteration(nullptr, TRUE);
    shown = probe.end && gtk_tests::findLabel(window, text);
  }
  g_source_remove(wake);
  return shown;
}

// Scrolls a list from top to bottom, one step per frame of the frame clock.
class FrameScroll {
 public:
  FrameScroll(GtkWidget* window, GtkAdjustment* adjustment) : window_(window), adjustment_(adjustment) {
    clock_ = gtk_widget_get_frame_clock(window);
    handlers_[0] = g_signal_connect(clock_, "layout", G_CALLBACK(+[](GdkFrameClock*, FrameScroll* s) {
                                      if (s->stepAt_ && !s->layoutAt_) s->layoutAt_ = g_get_monotonic_time();
                                    }),
                                    this);
    handlers_[1] = g_signal_connect(clock_, "after-paint",
                                    G_CALLBACK(+[](GdkFrameClock*, FrameScroll* s) { s->frameEnded(); }), this);
    drawHandler_ =
        g_signal_connect_after(window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, FrameScroll* s) -> gboolean {
                                 s->drawn_ = true;
                                 return FALSE;
                               }),
                               this);
  }
  ~FrameScroll() {
    for (gulong h : handlers_) g_signal_handler_disconnect(clock_, h);
    g_signal_handler_disconnect(window_, drawHandler_);
  }

  // Scrolls to the bottom in `step` px steps; false when the frames stopped.
  bool run(double step) {
    step_ = step;
    target_ = gtk_adjustment_get_value(adjustment_);
    done_ = false;
    lastPainted_ = 0;
    gtk_widget_add_tick_callback(
        window_,
        +[](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean { return static_cast<FrameScroll*>(data)->tick(); },
        this, nullptr);
    const gint64 giveUp = g_get_monotonic_time() + 120 * G_USEC_PER_SEC;
    while (!done_ && g_get_monotonic_time() < giveUp) g_main_context_iteration(nullptr, TRUE);
    return done_;
  }

  std::vector<double> frames, paints, cpu, intervals;
  int undrawn = 0;  // steps whose frame painted nothing

 private:
  // At the start of a frame: the next step, or the end at the bottom.
  gboolean tick() {
    const double bottom = gtk_adjustment_get_upper(adjustment_) - gtk_adjustment_get_page_size(adjustment_);
    if (gtk_adjustment_get_value(adjustment_) >= bottom) {
      stepAt_ = 0;
      done_ = true;
      return G_SOURCE_REMOVE;
    }
    target_ = std::min(target_ + step_, bottom);
    drawn_ = false;
    layoutAt_ = 0;
    stepAt_ = g_get_monotonic_time();
    stepCpu_ = threadCpuTime();
    gtk_adjustment_set_value(adjustment_, target_);
    return G_SOURCE_CONTINUE;
  }

  void frameEnded() {
    if (!stepAt_) return;
    const gint64 now = g_get_monotonic_time();
    if (!drawn_) {
      ++undrawn;  // reported: every step should show
    } else {
      frames.push_back((now - stepAt_) / 1000.0);
      paints.push_back((now - (layoutAt_ ? layoutAt_ : stepAt_)) / 1000.0);
      cpu.push_back((threadCpuTime() - stepCpu_) / 1000.0);
      if (lastPainted_) intervals.push_back((now - lastPainted_) / 1000.0);
      lastPainted_ = now;
    }
    stepAt_ = 0;
  }

  GtkWidget* window_;
  GtkAdjustment* adjustment_;
  GdkFrameClock* clock_;
  gulong handlers_[2] = {0, 0};
  gulong drawHandler_ = 0;
  double step_ = 0, target_ = 0;
  gint64 stepAt_ = 0, layoutAt_ = 0, lastPainted_ = 0, stepCpu_ = 0;
  bool drawn_ = false, done_ = false;
};

inline bool waitForLabel(gtk_tests::Window& w, const std::string& text) {
  for (int i = 0; i < 2000; ++i) {
    if (gtk_tests::findLabel(w.window(), text)) return true;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1'000);
  }
  return false;
}

// The scroll's figures as every scroll benchmark prints them: steps that
// painted nothing, the frame time, GTK's share of it and this thread's CPU.
inline void printFrameFigures(const std::vector<double>& frames, const std::vector<double>& paints,
                              const std::vector<double>& cpu, int undrawn) {
  if (undrawn) std::printf("%d steps painted nothing (not counted as frames)\n", undrawn);
  std::printf("frame (scroll step to painted): p50 %.2f ms, p95 %.2f ms, worst %.2f ms\n", percentile(frames, 0.5),
              percentile(frames, 0.95), frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));
  std::printf("of which GTK layout and paint: p50 %.2f ms, p95 %.2f ms\n", percentile(paints, 0.5),
              percentile(paints, 0.95));
  std::printf("CPU time of this thread per frame: p50 %.2f ms, p95 %.2f ms\n", percentile(cpu, 0.5),
              percentile(cpu, 0.95));
}
inline void printFrameFigures(const FrameScroll& scroll) {
  printFrameFigures(scroll.frames, scroll.paints, scroll.cpu, scroll.undrawn);
}

// Scrolls the window's list from its top to its end, one step per frame,
// and prints the machine's load before and after; null (the reason on
// stderr) when there is no list, the frames stopped or none was drawn.
inline std::unique_ptr<FrameScroll> scrollFromTop(gtk_tests::Window& w, double step) {
  GtkAdjustment* adjustment = listAdjustment(w.window());
  if (!adjustment) {
    std::fprintf(stderr, "no scrolled list found\n");
    return nullptr;
  }
  gtk_adjustment_set_value(adjustment, 0);
  w.settle();
  std::printf("load before: %s\n", loadAverage().c_str());
  auto scroll = std::make_unique<FrameScroll>(w.window(), adjustment);
  if (!scroll->run(step)) {
    std::fprintf(stderr, "the frames stopped while the list scrolled\n");
    return nullptr;
  }
  if (scroll->frames.empty()) {
    std::fprintf(stderr, "no frame was drawn\n");
    return nullptr;
  }
  std::printf("load after: %s\n", loadAverage().c_str());
  return scroll;
}

}  // namespace bench_support
