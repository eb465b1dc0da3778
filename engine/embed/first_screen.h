#pragma once
// The application's first screen, as distinct from the view's first frame.
// A router whose first navigation is still waiting (for the stored session,
// say) has the window drawn without a page at first; the start-up ends only
// when a page is on screen. A view that will show the first screen says so
// when it is created (expectFirstScreen) and again once a page is in its tree
// (firstScreenShown). The host's start-up report (QH_EXIT_AFTER_FIRST_FRAME)
// waits for the paint after that.

#include <functional>

#include "engine/async/task.h"

namespace engine {

// From now on the first screen counts as pending, unless one was shown.
void expectFirstScreen();
// The first screen is in the tree; runs what waited for it.
void firstScreenShown();
// Runs `then` now when no first screen is pending, else once it is shown
// (one waiter; a later call replaces an earlier one).
void whenFirstScreenShown(std::function<void()> then);

// A view will paint the first screen (the engine's view, as it starts the
// application): work deferred with afterFirstPaint waits for that paint.
void expectFirstPaint();
// The first screen has been painted (or, for a window that is never drawn,
// given up on); runs what waited for it, in order.
void firstScreenPainted();
// Runs `then` now when no paint of the first screen is awaited (no view, as
// in a headless test, or painted already), else once it has been painted:
// for work the first screen does not show, which would otherwise compete
// with it for the processor.
void afterFirstPaint(std::function<void()> then);
// afterFirstPaint for a coroutine: done at once or once painted.
Task<void> firstPaint();

// Back to the state at start (nothing expected, shown, painted or waiting).
void resetFirstScreenForTesting();

}  // namespace engine
