#pragma once
// CancelToken: lets a caller cancel requests it started. Copies share one
// state; one token may be given to several requests. Main loop only.

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::http {

class CancelToken {
 public:
  CancelToken();

  void cancel();
  bool cancelled() const;

  // Calls fn once when the token is cancelled (at once when it already is).
  // The returned id removes the callback again.
  std::uint64_t onCancel(std::function<void()> fn);
  void removeCallback(std::uint64_t id);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform::http
