#include "engine/embed/first_screen.h"

#include <utility>
#include <vector>

#include "engine/async/promise.h"

namespace engine {
namespace {

struct FirstScreen {
  bool expected = false;
  bool shown = false;
  std::function<void()> waiter;
  bool paintExpected = false;
  bool painted = false;
  std::vector<std::function<void()>> afterPaint;
};

// Never destroyed: work still waiting for the paint when the program exits
// before it (a start-up benchmark's) is dropped with the process, not
// abandoned, which would resume each waiter with an error to unwind.
FirstScreen& firstScreen() {
  static FirstScreen* state = new FirstScreen();
  return *state;
}

}  // namespace

void expectFirstScreen() {
  if (!firstScreen().shown) firstScreen().expected = true;
}

void firstScreenShown() {
  auto& state = firstScreen();
  if (state.shown) return;
  state.shown = true;
  if (auto then = std::exchange(state.waiter, nullptr)) then();
}

void whenFirstScreenShown(std::function<void()> then) {
  auto& state = firstScreen();
  if (!state.expected || state.shown) {
    then();
  } else {
    state.waiter = std::move(then);
  }
}

void expectFirstPaint() {
  if (!firstScreen().painted) firstScreen().paintExpected = true;
}

void firstScreenPainted() {
  auto& state = firstScreen();
  if (state.painted) return;
  state.painted = true;
  // A waiter may defer more work: it runs at once from now on.
  for (auto& then : std::exchange(state.afterPaint, {})) then();
}

void afterFirstPaint(std::function<void()> then) {
  auto& state = firstScreen();
  if (!state.paintExpected || state.painted) {
    then();
  } else {
    state.afterPaint.push_back(std::move(then));
  }
}

Task<void> firstPaint() {
  Promise<void> painted;
  afterFirstPaint([painted]() mutable { painted.resolve(); });
  return painted.task();
}

void resetFirstScreenForTesting() { firstScreen() = FirstScreen{}; }

}  // namespace engine
