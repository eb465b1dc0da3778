/*
 * Answers the width-class questions for a build context: each overload reads the window's width
 * through widthOf and passes it to the overload taking a number, so the thresholds stay in the
 * header alone.
 */
#include "shared/widgets/breakpoints.h"

#include "engine/ui/window_metrics.h"

namespace hub::widgets {

namespace {
double widthOf(engine::BuildContext& c) { return engine::WindowMetrics::sizeOf(c).width; }
}  // namespace

bool Breakpoints::isMobile(engine::BuildContext& c) { return isMobile(widthOf(c)); }
bool Breakpoints::isTablet(engine::BuildContext& c) { return isTablet(widthOf(c)); }
bool Breakpoints::isDesktop(engine::BuildContext& c) { return isDesktop(widthOf(c)); }
int Breakpoints::gridCrossAxisCount(engine::BuildContext& c, int mobile, int tablet, int desktop) {
  return gridCrossAxisCount(widthOf(c), mobile, tablet, desktop);
}

}  // namespace hub::widgets
