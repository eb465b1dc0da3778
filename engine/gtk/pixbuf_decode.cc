/*
 * Turns image bytes or an image file into a GdkPixbuf while refusing pictures above a pixel limit.
 * Bytes are fed to a loader that a LoaderPixelCap watches; a file has its size read from its
 * header before it is decoded. Both routes return a reference the caller must release, or null
 * with `error` filled in.
 */
#include "engine/gtk/pixbuf_decode.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "engine/base/gobject_ptr.h"
#include "engine/base/loader_pixel_cap.h"

namespace engine::gtk {
namespace {

std::string tooLarge(int width, int height) {
  return "image too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Consumes `e`: it is freed here, so callers must not use it afterwards. The fallback serves
// failures that set no GError.
std::string messageOf(GError* e, const char* fallback) {
  std::string text = e ? e->message : fallback;
  if (e) g_error_free(e);
  return text;
}

}  // namespace

GdkPixbuf* decodePixbuf(const std::vector<std::uint8_t>& bytes, std::string* error, std::int64_t maxPixels) {
  auto loader = GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new());
  GError* e = nullptr;
  GObjectPtr<GdkPixbuf> pb;
  // Has to be attached before the first write, since the loader learns the image's size while
  // being written to.
  LoaderPixelCap cap(loader.get(), maxPixels);
  if (gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &e) &&
      gdk_pixbuf_loader_close(loader.get(), &e)) {
    // The loader owns the pixbuf it returns, so a reference of our own is taken to outlive the
    // loader.
    pb = GObjectPtr<GdkPixbuf>::share(gdk_pixbuf_loader_get_pixbuf(loader.get()));
  } else {
    // A loader must be closed before its last reference goes, even after a failed write. The first
    // error is already in `e`, so this one is ignored.
    gdk_pixbuf_loader_close(loader.get(), nullptr);
  }
  if (pb && cap.exceededBy(gdk_pixbuf_get_width(pb.get()), gdk_pixbuf_get_height(pb.get()))) pb.reset();
  // Checked before the decoder's own result, so a refused image reports its size rather than
  // whatever error stopping the loader caused.
  if (cap.refused()) {
    if (e) g_error_free(e);
    *error = tooLarge(cap.width(), cap.height());
    return nullptr;
  }
  if (!pb) {
    *error = messageOf(e, "cannot decode image");
  } else if (e) {
    g_error_free(e);
  }
  return pb.release();
}

GdkPixbuf* loadPixbufFile(const std::string& path, std::string* error, std::int64_t maxPixels) {
  int width = 0, height = 0;
  // Widened before multiplying, as 65536 x 65536 would overflow an int. When the header can't be
  // read, the load below supplies the error.
  if (gdk_pixbuf_get_file_info(path.c_str(), &width, &height) && std::int64_t(width) * height > maxPixels) {
    *error = tooLarge(width, height);
    return nullptr;
  }
  GError* e = nullptr;
  GdkPixbuf* pb = gdk_pixbuf_new_from_file(path.c_str(), &e);
  if (!pb) {
    *error = messageOf(e, "cannot load image");
  } else if (e) {
    g_error_free(e);
  }
  return pb;
}

}  // namespace engine::gtk
