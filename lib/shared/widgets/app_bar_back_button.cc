/*
 * Takes the user back one page, or to a fallback route when the router has nothing to pop. popOrGo
 * looks the router up when called, while the back button looks it up during the build and keeps a
 * pointer for the later press; both end in popOrGoOn.
 */
#include "shared/widgets/app_bar_back_button.h"

#include "platform/routing/router.h"

namespace hub::widgets {

namespace {

void popOrGoOn(platform::Router& router, const std::string& fallbackRoute) {
  if (router.canPop())
    router.pop();
  else if (!fallbackRoute.empty())
    router.go(fallbackRoute);
}

}  // namespace

void popOrGo(engine::BuildContext& context, const std::string& fallbackRoute) {
  popOrGoOn(platform::Router::of(context), fallbackRoute);
}

engine::Node appBarBackButton(engine::BuildContext& context, std::string fallbackRoute) {
  // The router outlives its pages; the context of this build may not.
  platform::Router* router = &platform::Router::of(context);
  return engine::IconButton({.onPressed = [router, fallbackRoute] { popOrGoOn(*router, fallbackRoute); },
                             .icon = "arrow_back",
                             .tooltip = "Back"});
}

}  // namespace hub::widgets
