/*
 * Checks lazy loading against a library that does not exist and against GLib, which must be
 * installed: failures name what was missing, and a bound table calls the real functions.
 */
#include "engine/base/lazy_library.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <string>

namespace {

using engine::LazyLibrary;
using engine::LibraryUnavailable;

// Returns the message of the failure, or an empty text if nothing was thrown, which then fails the
// searches below. Takes a plain function pointer, so the lambdas cannot capture.
std::string failureOf(void (*attempt)()) {
  try {
    attempt();
  } catch (const LibraryUnavailable& e) {
    return e.what();
  }
  return {};
}

TEST(LazyLibrary, AMissingLibraryOrFunctionIsReportedByName) {
  std::string missingLibrary = failureOf([] { LazyLibrary("libqh-not-installed.so.7"); });
  EXPECT_NE(missingLibrary.find("libqh-not-installed.so.7"), std::string::npos) << missingLibrary;

  std::string missingFunction = failureOf([] { LazyLibrary("libglib-2.0.so.0").symbol("qh_no_such_function"); });
  EXPECT_NE(missingFunction.find("libglib-2.0.so.0"), std::string::npos) << missingFunction;
  EXPECT_NE(missingFunction.find("qh_no_such_function"), std::string::npos) << missingFunction;
}

// The one list of functions, expanded once for the struct's members and again for the table, so
// the two cannot drift apart.
#define GLIB_TEST_FUNCTIONS(X) X(g_ascii_strtoll) X(g_str_has_prefix)

struct GlibTestFunctions {
  GLIB_TEST_FUNCTIONS(QH_LAZY_FUNCTION)
};

QH_LAZY_TABLE(GlibTestFunctions, glib, "libglib-2.0.so.0", GLIB_TEST_FUNCTIONS)

TEST(LazyLibrary, ATableBoundFromALibraryCallsItsFunctions) {
  const GlibTestFunctions& t = glib();
  EXPECT_EQ(&t, &glib());  // bound once
  EXPECT_EQ(t.g_ascii_strtoll("ff", nullptr, 16), 255);
  EXPECT_TRUE(t.g_str_has_prefix("lazy library", "lazy"));
  EXPECT_FALSE(t.g_str_has_prefix("lazy library", "library"));
}

}  // namespace
