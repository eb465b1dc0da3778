// A scroller that leaves its content's shadows room, and takes the same
// room back with negative margins round itself: the shadows show whole,
// beyond the box it stands in, and what lies under that room still gets the
// pointer.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "engine/ui/ui.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"

namespace {

using namespace engine;

// Whether the window the pointer finds at (x, y) of the toplevel belongs to
// a scroller (or what it holds).
bool pointerFindsAScrollerAt(gtk_tests::Window& w, int x, int y) {
  GdkDisplay* display = gtk_widget_get_display(w.window());
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(w.window()), &ox, &oy);
  gdk_device_warp(pointer, gdk_display_get_default_screen(display), ox + x, oy + y);
  gdk_display_sync(display);
  w.settle();
  GdkWindow* at = gdk_device_get_window_at_position(pointer, nullptr, nullptr);
  gpointer owner = nullptr;
  if (at) gdk_window_get_user_data(at, &owner);
  for (GtkWidget* g = owner ? GTK_WIDGET(owner) : nullptr; g; g = gtk_widget_get_parent(g))
    if (GTK_IS_SCROLLED_WINDOW(g)) return true;
  return false;
}

TEST(ShadowRoom, AScrollerReachingPastItsBoxShowsTheShadowsAndLeavesThePointerToItsNeighbours) {
  gtk_tests::Window w(500, 300);
  const std::vector<Shadow> shadow = {Shadow{Color(0xFFFF0000), {0, 10}, 20, 0}};
  const auto card = [&] { return Box({.width = 120, .height = 60, .color = Color(0xFFFFFFFF), .shadows = shadow}); };
  // Room of 10 px round the row (20 below, where the shadow reaches).
  w.mount(Column({.crossAxis = CrossAxisAlignment::Start},
                 {Tappable([] {}, SizedBox(200, 30, Text("Above"))), SizedBox(std::nullopt, 4),
                  Box({.margin = {-10, -10, -10, -20}},
                      ScrollView({.axes = ScrollAxes::Horizontal, .padding = {10, 10, 10, 20}},
                                 Row({.size = MainAxisSize::Min, .spacing = 12}, {card(), card()}))),
                  SizedBox(std::nullopt, 8), Tappable([] {}, SizedBox(200, 30, Text("Below")))}));
  w.settle();
  GtkWidget* below = gtk_tests::findLabel(w.window(), "Below");
  ASSERT_TRUE(below);
  int bx = 0, by = 0;
  ASSERT_TRUE(gtk_widget_translate_coordinates(below, w.window(), 0, 0, &bx, &by));
  // The row stands where it would without the room.
  EXPECT_EQ(by, 30 + 4 + 60 + 8);
  // The shadow shows in the room under the first card (red over the
  // window's background, not cut at the row's edge).
  const int underCard = 30 + 4 + 60 + 4;
  GdkPixbuf* pb = gdk_pixbuf_get_from_window(gtk_widget_get_window(w.window()), 60, underCard, 1, 1);
  ASSERT_TRUE(pb);
  const guchar* px = gdk_pixbuf_read_pixels(pb);
  EXPECT_GT(int(px[0]) - int(px[2]), 20) << "the shadow under the card was cut: " << int(px[0]) << "," << int(px[1])
                                         << "," << int(px[2]);
  g_object_unref(pb);
  // The room over the neighbours leaves them the pointer; the cards keep it.
  EXPECT_FALSE(pointerFindsAScrollerAt(w, 60, 30 - 3)) << "above";
  EXPECT_FALSE(pointerFindsAScrollerAt(w, 60, by + 3)) << "below";
  EXPECT_TRUE(pointerFindsAScrollerAt(w, 60, 30 + 4 + 30)) << "on a card";
}

}  // namespace
