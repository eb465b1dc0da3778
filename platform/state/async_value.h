#pragma once
// AsyncValue<T>: what an asynchronous provider holds — loading, data or error.
// A reload keeps the last data (or error) visible: `isLoading()` is true and
// `value()` still answers, so a page can show the old list under a spinner.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

template <typename T>
class AsyncValue {
 public:
  static AsyncValue loading() { return AsyncValue(); }
  static AsyncValue data(T value) {
    AsyncValue a;
    a.value_ = std::move(value);
    a.loading_ = false;
    return a;
  }
  static AsyncValue error(std::exception_ptr e) {
    AsyncValue a;
    a.error_ = std::move(e);
    a.loading_ = false;
    return a;
  }
  // Loading again, keeping what was shown.
  AsyncValue asReloading() const {
    AsyncValue a = *this;
    a.loading_ = true;
    return a;
  }

  // Failed, keeping what was shown (a reload that failed); the error wins
  // when the value is shown.
  AsyncValue withError(std::exception_ptr e) const {
    AsyncValue a = *this;
    a.error_ = std::move(e);
    a.loading_ = false;
    return a;
  }

  bool isLoading() const { return loading_; }
  bool hasValue() const { return value_.has_value(); }
  bool hasError() const { return error_ != nullptr; }
  const std::optional<T>& value() const { return value_; }
  std::exception_ptr error() const { return error_; }
  // The error's what() text, or "" when there is no error.
  std::string errorText() const {
    if (!error_) return {};
    try {
      std::rethrow_exception(error_);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "unknown error";
    }
  }
  // The data; rethrows the error; throws std::logic_error while loading without data.
  const T& requireValue() const;

  // One of three callbacks, the way a page shows the value: the error wins
  // over stale data, loading over nothing.
  template <typename R, typename D, typename L, typename E>
  R when(D&& onData, L&& onLoading, E&& onError) const {
    if (error_ && !loading_) return onError(error_);
    if (value_) return onData(*value_);
    if (loading_) return onLoading();
    return onError(error_);
  }

  friend bool operator==(const AsyncValue& a, const AsyncValue& b) requires requires(const T& x) { x == x; }
  { return a.loading_ == b.loading_ && a.value_ == b.value_ && a.error_ == b.error_; }

 private:
  AsyncValue() = default;
  std::optional<T> value_;
  std::exception_ptr error_;
  bool loading_ = true;
};

template <typename T>
const T& AsyncValue<T>::requireValue() const {
  if (error_) std::rethrow_exception(error_);
  if (!value_) throw std::logic_error("value requested while loading");
  return *value_;
}

}  // namespace platform
