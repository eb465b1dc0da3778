#include "platform/http/soup_functions.h"

namespace platform::http {

const SoupFunctions& soup() {
  static const SoupFunctions table = [] {
    SoupFunctions t;
    engine::LazyLibrary lib("libsoup-3.0.so.0");
    QH_SOUP_FUNCTIONS(QH_LAZY_BIND)
    return t;
  }();
  return table;
}

}  // namespace platform::http
