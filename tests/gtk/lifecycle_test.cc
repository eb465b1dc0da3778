/*
 * Takes one real toplevel window through show, hide and destroy, and checks both the process-wide
 * lifecycle state and what a listener saw of it.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "engine/async/main_loop.h"
#include "engine/gtk/window_lifecycle.h"
#include "engine/ui/app_lifecycle.h"

namespace {

using engine::AppLifecycle;
using engine::LifecycleState;

TEST(WindowLifecycle, HidingPausesAndDestroyingDetaches) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 100);
  engine::followWindowLifecycle(GTK_WINDOW(window));
  std::vector<LifecycleState> seen;
  auto id = AppLifecycle::instance().addListener([&] { seen.push_back(AppLifecycle::instance().state()); });

  gtk_widget_show(window);
  gtk_window_present(GTK_WINDOW(window));
  engine::iterateUntil([&] { return gtk_widget_get_mapped(window); });
  gtk_widget_hide(window);
  engine::drainMainLoop();
  EXPECT_EQ(AppLifecycle::instance().state(), LifecycleState::paused);

  gtk_widget_destroy(window);
  engine::drainMainLoop();
  EXPECT_EQ(AppLifecycle::instance().state(), LifecycleState::detached);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), LifecycleState::detached);
  // The listener holds a reference to the local vector, so it has to go before the test returns.
  // Reporting resumed then keeps the detached state from leaking into later tests in this process.
  AppLifecycle::instance().removeListener(id);
  AppLifecycle::instance().report(LifecycleState::resumed);
}

}  // namespace
