/*
 * Starts the whole app with given launch arguments and looks for the kit gallery's heading, which
 * may appear only in a developer build. The arguments are process-wide and must be set before the
 * app is mounted. A macro fixes the expected answer, so the same test holds in both kinds of
 * build.
 */
#include <gtest/gtest.h>

#include "app/launch_arguments.h"
#include "app/quorvel_hub_app.h"
#include "engine/testing/tester.h"
#include "platform/state/provider_container.h"
#include "platform/state/ui/provider_scope.h"

namespace {

using namespace engine;

#ifdef QH_DEVELOPER_BUILD
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

bool showsGallery(std::vector<std::string> arguments) {
  hub::setLaunchArguments(std::move(arguments));
  platform::ProviderContainer container;
  Tester tester;
  tester.mount(make<platform::ProviderScope>(container, make<hub::QuorvelHubApp>()));
  tester.pump();
  // The gallery in the app's current theme (dark until the mode is read).
  int headers = tester.count(byText("Component kit"));
  EXPECT_LE(headers, 1);
  bool shown = headers > 0;
  // Takes the app down while its container still exists.
  tester.mount(SizedBox(0, 0));
  return shown;
}

TEST(DeveloperSlot, TheKitGalleryPathAsFirstArgumentShowsTheGalleryOnlyInADeveloperBuild) {
  // A normal build ignores the argument.
  EXPECT_EQ(showsGallery({"/dev/kit-gallery"}), kDeveloperBuild);
  EXPECT_EQ(showsGallery({"/dev/kit-gallery", "--verbose"}), kDeveloperBuild);
  // Anything else leaves the slot empty in both.
  EXPECT_FALSE(showsGallery({}));
  // The path must match exactly and come first: a trailing slash or an earlier argument leaves the
  // gallery out.
  EXPECT_FALSE(showsGallery({"/home"}));
  EXPECT_FALSE(showsGallery({"/dev/kit-gallery/"}));
  EXPECT_FALSE(showsGallery({"--verbose", "/dev/kit-gallery"}));
}

TEST(DeveloperSlot, EntryPointArgumentsAreKeptInOrder) {
  // Writable arrays, since argv holds char* and not const char*. No program name is expected: the
  // first entry is already an argument.
  char a[] = "/dev/kit-gallery", b[] = "x";
  char* argv[] = {a, b, nullptr};
  hub::setLaunchArguments(2, argv);
  EXPECT_EQ(hub::launchArguments(), (std::vector<std::string>{"/dev/kit-gallery", "x"}));
  // A count of zero with a null array is allowed, and clears what was set before.
  hub::setLaunchArguments(0, nullptr);
  EXPECT_TRUE(hub::launchArguments().empty());
}

}  // namespace
