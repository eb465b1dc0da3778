#include "engine/embed/first_screen.h"

#include <utility>

namespace engine {
namespace {

struct FirstScreen {
  bool expected = false;
  bool shown = false;
  std::function<void()> waiter;
};

FirstScreen& firstScreen() {
  static FirstScreen state;
  return state;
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

void resetFirstScreenForTesting() { firstScreen() = FirstScreen{}; }

}  // namespace engine
