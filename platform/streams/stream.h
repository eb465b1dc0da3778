#pragma once
// A small broadcast stream. StreamController<T> is the producer side;
// stream() hands out Stream<T> views that anyone may listen to. Events go to
// the listeners present when they are dispatched; there is no buffering for
// late listeners. add() while a dispatch is running (from a listener) queues
// the event behind the current one, so every listener sees events in the
// order they were added. Everything runs on the main loop.

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

#include "platform/streams/listener_list.h"

namespace platform {

template <typename T>
class StreamController;

namespace detail {

template <typename T>
struct StreamListener {
  std::function<void(const T&)> onData;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onDone;
};

template <typename T>
struct StreamCore {
  using List = ListenerList<std::function<void(const std::variant<T, std::exception_ptr, std::monostate>&)>>;
  using Event = std::variant<T, std::exception_ptr, std::monostate>;  // data, error, done

  std::shared_ptr<List> listeners = std::make_shared<List>();
  std::deque<Event> queue;
  bool dispatching = false;
  bool closed = false;

  void push(Event e) {
    queue.push_back(std::move(e));
    if (dispatching) return;
    dispatching = true;
    auto keep = listeners;
    while (!queue.empty()) {
      Event next = std::move(queue.front());
      queue.pop_front();
      keep->notify(next);
    }
    dispatching = false;
    if (closed) listeners->clear();
  }
};

}  // namespace detail

template <typename T>
class Stream {
 public:
  Stream() = default;

  // onError and onDone are optional. The returned Subscription ends the
  // listening when cancelled or destroyed.
  [[nodiscard]] Subscription listen(std::function<void(const T&)> onData,
                                    std::function<void(std::exception_ptr)> onError = nullptr,
                                    std::function<void()> onDone = nullptr) const {
    auto core = core_.lock();
    if (!core || core->closed) {
      if (onDone) onDone();
      return {};
    }
    using Event = typename detail::StreamCore<T>::Event;
    return core->listeners->add(
        [onData = std::move(onData), onError = std::move(onError), onDone = std::move(onDone)](const Event& e) {
          if (auto* v = std::get_if<0>(&e)) {
            if (onData) onData(*v);
          } else if (auto* err = std::get_if<1>(&e)) {
            if (onError) onError(*err);
          } else if (onDone) {
            onDone();
          }
        },
        core->listeners);
  }

  bool valid() const { return !core_.expired(); }

 private:
  friend class StreamController<T>;
  explicit Stream(std::weak_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}
  std::weak_ptr<detail::StreamCore<T>> core_;
};

template <typename T>
class StreamController {
 public:
  StreamController() : core_(std::make_shared<detail::StreamCore<T>>()) {}
  StreamController(const StreamController&) = delete;
  StreamController& operator=(const StreamController&) = delete;
  // Listeners are told the stream is done when the controller goes away.
  ~StreamController() { close(); }

  Stream<T> stream() const { return Stream<T>(core_); }

  void add(T value) {
    if (core_->closed) return;
    core_->push(std::move(value));
  }
  void addError(std::exception_ptr error) {
    if (core_->closed) return;
    core_->push(error);
  }
  void close() {
    if (core_->closed) return;
    core_->closed = true;
    auto keep = core_;
    keep->push(std::monostate{});
  }
  bool isClosed() const { return core_->closed; }
  bool hasListener() const { return !core_->listeners->empty(); }

 private:
  std::shared_ptr<detail::StreamCore<T>> core_;
};

}  // namespace platform
