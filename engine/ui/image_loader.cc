/*
 * Keeps the one process-wide loader pointer, null until setCurrent installs one.
 */
#include "engine/ui/image_loader.h"

namespace engine {

namespace {
ImageLoader* g_loader = nullptr;
}

ImageLoader* ImageLoader::current() { return g_loader; }
void ImageLoader::setCurrent(ImageLoader* loader) { g_loader = loader; }

}  // namespace engine
