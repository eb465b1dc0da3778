/*
 * Keeps the flag and the callbacks in one shared state, so cancelling any copy runs what was
 * registered through the others, in order of registration.
 */
#include "platform/http/cancel_token.h"

#include <map>

namespace platform::http {

struct CancelToken::State {
  bool cancelled = false;
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, std::function<void()>> callbacks;
};

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

void CancelToken::cancel() {
  if (state_->cancelled) return;
  state_->cancelled = true;
  // Taken out before the calls, so a callback may add or remove callbacks without upsetting this
  // loop.
  auto callbacks = std::move(state_->callbacks);
  state_->callbacks.clear();
  for (auto& [id, fn] : callbacks) fn();
}

bool CancelToken::cancelled() const { return state_->cancelled; }

std::uint64_t CancelToken::onCancel(std::function<void()> fn) {
  if (state_->cancelled) {
    fn();
    // Real ids start at 1, so removing 0 does nothing.
    return 0;
  }
  auto id = state_->nextId++;
  state_->callbacks.emplace(id, std::move(fn));
  return id;
}

void CancelToken::removeCallback(std::uint64_t id) { state_->callbacks.erase(id); }

}  // namespace platform::http
