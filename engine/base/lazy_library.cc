/*
 * Opens a shared library by soname and looks up its functions, throwing LibraryUnavailable when
 * either fails.
 */
#include "engine/base/lazy_library.h"

#include <dlfcn.h>

namespace engine {

LazyLibrary::LazyLibrary(const char* soname) : soname_(soname), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) {
    // A second dlerror() call would return null, so the message is read once.
    const char* why = dlerror();
    throw LibraryUnavailable(soname_ + " cannot be loaded: " + (why ? why : "unknown error"));
  }
}

void* LazyLibrary::symbol(const char* name) const {
  void* address = dlsym(handle_, name);
  if (!address) throw LibraryUnavailable(soname_ + " has no function " + name);
  return address;
}

}  // namespace engine
