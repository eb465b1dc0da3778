#pragma once
// The state of a tool screen that shows one read of the local store: it
// reads when the screen opens and again on refresh or retry. A failing read
// ends in the error view with its retry, never an endless spinner; of reads
// that overlap, the one started last is what shows.

#include <exception>
#include <optional>

#include "engine/async/task.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"

namespace hub::ai {

template <typename Page, typename T>
class AiLocalReadState : public platform::ConsumerState<Page> {
 public:
  void initState() override { engine::detach(load()); }

 protected:
  virtual engine::Task<T> read() = 0;

  engine::Task<void> load() {
    const int run = ++run_;
    this->setState([this] { value_ = platform::AsyncValue<T>::loading(); });
    std::optional<T> answer;
    std::exception_ptr failure;
    try {
      auto reading = read();
      answer = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    if (run != run_) co_return;
    this->setState([&] {
      value_ = answer ? platform::AsyncValue<T>::data(std::move(*answer)) : platform::AsyncValue<T>::error(failure);
    });
  }

  platform::AsyncValue<T> value_ = platform::AsyncValue<T>::loading();

 private:
  int run_ = 0;
};

}  // namespace hub::ai
