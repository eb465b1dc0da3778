#pragma once
// The marketplace screens' pictures without the network: solid PNGs, and a
// loader that answers every listing's URL with one ("b.png" green, the rest
// ochre).

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/image_loader.h"

namespace marketplace_gtk {

inline std::string solidPng(guint32 rgba, int width = 64, int height = 48) {
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  gdk_pixbuf_fill(pb, rgba);
  gchar* data = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pb, &data, &size, "png", nullptr, nullptr);
  std::string bytes(data, size);
  g_free(data);
  g_object_unref(pb);
  return bytes;
}

class SolidPictures final : public engine::ImageLoader {
 public:
  engine::Task<engine::ImageBytes> load(std::string url) override {
    const std::string png = solidPng(url.ends_with("b.png") ? 0x4E8A3EFF : 0xD9A441FF);
    co_return std::make_shared<const std::vector<std::uint8_t>>(png.begin(), png.end());
  }
};

}  // namespace marketplace_gtk
