#pragma once
// LazyLibrary: a system library opened by its soname the first time one of
// its functions is needed, for dependencies that starting the program does
// not use (the HTTP stack, the media framework, the secret store). Linking
// them would make every start map and relocate them before the first frame.
//
// A table of the functions used is declared with an X-macro, so each entry
// keeps the type of the library's own declaration:
//
//   #define SOUP_FUNCTIONS(X) X(soup_session_new) X(soup_message_new)
//   struct SoupFunctions { SOUP_FUNCTIONS(QH_LAZY_FUNCTION) };
//   QH_LAZY_TABLE(SoupFunctions, soup, "libsoup-3.0.so.0", SOUP_FUNCTIONS)
//
// defines `const SoupFunctions& soup()`, which opens the library and binds
// every entry on its first call.
//
// The table is built once (C++ static initialisation is thread-safe); when
// the library or a function is missing it throws LibraryUnavailable, and the
// next call tries again. Header-only, so that any module may use it without
// linking the engine.

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace engine {

class LibraryUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LazyLibrary {
 public:
  // Opens the library (it stays loaded for the life of the process); throws
  // LibraryUnavailable with the loader's message when it cannot. RTLD_LAZY:
  // a function the libraries it pulls in call is bound at its first call,
  // not all of them while they load (one linked to bind everything at load,
  // as libsoup and libsecret themselves are, still does); for the HTTP stack
  // that was some 5 M instructions on the main thread at its first request.
  explicit LazyLibrary(const char* soname) : soname_(soname), handle_(dlopen(soname, RTLD_LAZY | RTLD_LOCAL)) {
    if (!handle_) {
      const char* why = dlerror();
      throw LibraryUnavailable(soname_ + " cannot be loaded: " + (why ? why : "unknown error"));
    }
  }
  // The address of `name`; throws LibraryUnavailable when it is missing.
  void* symbol(const char* name) const {
    void* address = dlsym(handle_, name);
    if (!address) throw LibraryUnavailable(soname_ + " has no function " + name);
    return address;
  }

 private:
  std::string soname_;
  void* handle_;
};

}  // namespace engine

#define QH_LAZY_FUNCTION(name) decltype(&::name) name = nullptr;
#define QH_LAZY_BIND(name) t.name = reinterpret_cast<decltype(&::name)>(lib.symbol(#name));
#define QH_LAZY_TABLE(Table, accessor, soname, FUNCTIONS) \
  const Table& accessor() {                               \
    static const Table table = [] {                       \
      Table t;                                            \
      engine::LazyLibrary lib(soname);                    \
      FUNCTIONS(QH_LAZY_BIND)                             \
      return t;                                           \
    }();                                                  \
    return table;                                         \
  }
