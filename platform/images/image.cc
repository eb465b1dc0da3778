/*
 * Turns encoded bytes or a file into upright pixels and derives scaled copies, JPEG data and raw
 * RGB from them. Both ways in check the pixel count against a limit and end in `oriented`, and
 * both ways out to bytes go through `opaque`, which blends alpha onto white. The operations never
 * write to the pixels they start from, so copies of an Image can share one reference-counted
 * pixbuf. Failures are thrown as ImageError or its too-large subclass.
 */
#include "platform/images/image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/loader_pixel_cap.h"

namespace platform::images {

using engine::GObjectPtr;

namespace {

// Takes ownership of `error`: the text is copied out before the error is freed. The fallback
// serves when GLib reported none.
std::string takeMessage(GError* error, const char* fallback) {
  std::string msg = error ? error->message : fallback;
  if (error) g_error_free(error);
  return msg;
}

Image oriented(GdkPixbuf* decoded) {
  // apply_embedded_orientation returns a new reference (the same pixbuf when
  // there is nothing to turn).
  auto turned = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_apply_embedded_orientation(decoded));
  // Image takes a reference of its own, so `turned` can drop its one on return; `decoded` stays
  // the caller's.
  return Image(turned.get() ? turned.get() : decoded);
}

// The caller gets a reference of its own either way: to the same pixbuf when it has no alpha,
// otherwise to a new three-channel one.
GObjectPtr<GdkPixbuf> opaque(GdkPixbuf* p) {
  if (!gdk_pixbuf_get_has_alpha(p)) return GObjectPtr<GdkPixbuf>::share(p);
  int w = gdk_pixbuf_get_width(p), h = gdk_pixbuf_get_height(p);
  // Both check colours are white, so the pattern of 8-pixel squares comes out as a plain white
  // background.
  auto out = GObjectPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_composite_color_simple(p, w, h, GDK_INTERP_NEAREST, 255, 8, 0xffffffff, 0xffffffff));
  if (!out) throw ImageError("out of memory");
  auto rgb = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h));
  if (!rgb) throw ImageError("out of memory");
  // composite_color_simple keeps an alpha channel; copy the colour bytes only.
  int inStride = gdk_pixbuf_get_rowstride(out.get()), outStride = gdk_pixbuf_get_rowstride(rgb.get());
  const guchar* src = gdk_pixbuf_read_pixels(out.get());
  guchar* dst = gdk_pixbuf_get_pixels(rgb.get());
  int channels = gdk_pixbuf_get_n_channels(out.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) dst[y * outStride + x * 3 + c] = src[y * inStride + x * channels + c];
  return rgb;
}

std::string tooLarge(int w, int h, std::int64_t maxPixels) {
  return "image too large: " + std::to_string(w) + " x " + std::to_string(h) + " pixels (the limit is " +
         std::to_string(maxPixels) + " pixels)";
}

}  // namespace

Image::Image(GdkPixbuf* pixbuf) : pixbuf_(GObjectPtr<GdkPixbuf>::share(pixbuf)) {}

Image Image::decode(const Bytes& bytes, std::int64_t maxPixels) {
  if (bytes.empty()) throw ImageError("no image data");
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  engine::LoaderPixelCap cap(loader, maxPixels);
  GError* error = nullptr;
  bool ok =
      gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error) && gdk_pixbuf_loader_close(loader, &error);
  if (!ok || cap.refused()) {
    // A failed write skips the close in the condition above, and a loader must be closed before
    // its last reference goes. The null keeps the first error for the message.
    gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
    // Tested before the general failure, so that a refusal for size is reported as such and not as
    // a broken image. The error is freed here because takeMessage is not reached.
    if (cap.refused()) {
      if (error) g_error_free(error);
      throw ImageTooLargeError(tooLarge(cap.width(), cap.height(), maxPixels));
    }
    throw ImageError("cannot decode image: " + takeMessage(error, "unknown format"));
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);  // owned by the loader
  // Checks the size of the pixbuf really made, while the loader that owns it is still alive.
  if (pixbuf && cap.exceededBy(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf))) {
    g_object_unref(loader);
    throw ImageTooLargeError(tooLarge(cap.width(), cap.height(), maxPixels));
  }
  if (!pixbuf) {
    g_object_unref(loader);
    throw ImageError("cannot decode image: no pixels");
  }
  // The Image must hold its reference before the loader is released, or the pixels would go with
  // the loader.
  Image image = oriented(pixbuf);
  g_object_unref(loader);
  return image;
}

Image Image::loadFile(const std::string& path, std::int64_t maxPixels) {
  int w = 0, h = 0;
  // Reads the dimensions without decoding the pixels. The product is 64-bit because 70000 x 70000
  // overflows an int. An unrecognised file falls through to the load below, which supplies the
  // error text.
  if (gdk_pixbuf_get_file_info(path.c_str(), &w, &h) && std::int64_t(w) * h > maxPixels) {
    throw ImageTooLargeError(tooLarge(w, h, maxPixels));
  }
  GError* error = nullptr;
  auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file(path.c_str(), &error));
  if (!pixbuf) throw ImageError("cannot load image " + path + ": " + takeMessage(error, "unknown format"));
  return oriented(pixbuf.get());
}

// An empty Image answers 0 or false here and gives no bytes from rgbBytes, while resized and
// encodeJpeg throw.
int Image::width() const { return pixbuf_ ? gdk_pixbuf_get_width(pixbuf_.get()) : 0; }
int Image::height() const { return pixbuf_ ? gdk_pixbuf_get_height(pixbuf_.get()) : 0; }
bool Image::hasAlpha() const { return pixbuf_ && gdk_pixbuf_get_has_alpha(pixbuf_.get()); }
std::size_t Image::byteSize() const { return pixbuf_ ? gdk_pixbuf_get_byte_length(pixbuf_.get()) : 0; }

Image Image::resized(int width, int height, ResizeMode mode) const {
  if (!pixbuf_) throw ImageError("no image");
  if (width <= 0 || height <= 0) throw ImageError("invalid size");
  double sx = double(width) / this->width(), sy = double(height) / this->height();
  if (mode == ResizeMode::Fit) {
    // The smaller ratio keeps both sides inside the box: 400 x 300 into 100 x 100 gives 0.25, so
    // 100 x 75. A very thin image could round to 0, hence the minimum of 1.
    double s = std::min(sx, sy);
    int w = std::max(1, int(std::lround(this->width() * s)));
    int h = std::max(1, int(std::lround(this->height() * s)));
    auto out = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_scale_simple(pixbuf_.get(), w, h, GDK_INTERP_BILINEAR));
    if (!out) throw ImageError("out of memory");
    return Image(out.get());
  }
  // The larger ratio covers the box: 400 x 300 into 100 x 100 gives 1/3, so 133 x 100, cropped
  // from x = 16. Taking at least the box size stops rounding from leaving the crop rectangle
  // outside the scaled image.
  double s = std::max(sx, sy);
  int w = std::max(width, int(std::lround(this->width() * s)));
  int h = std::max(height, int(std::lround(this->height() * s)));
  auto scaled = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_scale_simple(pixbuf_.get(), w, h, GDK_INTERP_BILINEAR));
  if (!scaled) throw ImageError("out of memory");
  auto cropped = GObjectPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_new_subpixbuf(scaled.get(), (w - width) / 2, (h - height) / 2, width, height));
  // A sub-pixbuf shares its parent's pixels; copy so the result owns only what it shows.
  auto copy = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_copy(cropped.get()));
  if (!copy) throw ImageError("out of memory");
  return Image(copy.get());
}

Bytes Image::encodeJpeg(int quality) const {
  if (!pixbuf_) throw ImageError("no image");
  auto rgb = opaque(pixbuf_.get());
  std::string q = std::to_string(std::clamp(quality, 1, 100));
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  if (!gdk_pixbuf_save_to_buffer(rgb.get(), &buffer, &size, "jpeg", &error, "quality", q.c_str(), nullptr)) {
    throw ImageError("cannot encode JPEG: " + takeMessage(error, "failed"));
  }
  // The buffer was allocated by GLib, so it is copied and then released with g_free.
  Bytes out(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
  g_free(buffer);
  return out;
}

Bytes Image::rgbBytes() const {
  if (!pixbuf_) return {};
  auto rgb = opaque(pixbuf_.get());
  int w = width(), h = height(), stride = gdk_pixbuf_get_rowstride(rgb.get());
  const guchar* px = gdk_pixbuf_read_pixels(rgb.get());
  Bytes out;
  out.reserve(std::size_t(w) * h * 3);
  // Copies w * 3 bytes of each row and skips the padding: at width 3 and stride 12, 9 bytes are
  // taken and 3 left.
  for (int y = 0; y < h; ++y) out.insert(out.end(), px + y * stride, px + y * stride + w * 3);
  return out;
}

}  // namespace platform::images
