/*
 * Defines soup() and its function table from the header's list.
 */
#include "platform/http/soup_functions.h"

namespace platform::http {

QH_LAZY_TABLE(SoupFunctions, soup, "libsoup-3.0.so.0", QH_SOUP_FUNCTIONS)

}  // namespace platform::http
