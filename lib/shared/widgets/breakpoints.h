#pragma once
// Width classes of the application window: mobile below 600, tablet below
// 1200, desktop from 1200. Always the window's width, never the space a
// component is given.

namespace engine {
class BuildContext;
}

namespace hub::widgets {

struct Breakpoints {
  static constexpr double kTablet = 600;
  static constexpr double kDesktop = 1200;

  static bool isMobile(double windowWidth) { return windowWidth < kTablet; }
  static bool isTablet(double windowWidth) { return windowWidth >= kTablet && windowWidth < kDesktop; }
  static bool isDesktop(double windowWidth) { return windowWidth >= kDesktop; }
  static int gridCrossAxisCount(double windowWidth, int mobile = 2, int tablet = 3, int desktop = 4) {
    return isDesktop(windowWidth) ? desktop : isTablet(windowWidth) ? tablet : mobile;
  }

  static bool isMobile(engine::BuildContext& context);
  static bool isTablet(engine::BuildContext& context);
  static bool isDesktop(engine::BuildContext& context);
  static int gridCrossAxisCount(engine::BuildContext& context, int mobile = 2, int tablet = 3, int desktop = 4);
};

}  // namespace hub::widgets
