#pragma once
// Owning smart pointer for GObject references: one owner, one release point.

#include <glib-object.h>

#include <utility>

namespace engine {

template <typename T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // Takes over a reference the caller owns (a "transfer full" return value).
  static GObjectPtr adopt(T* object) {
    GObjectPtr p;
    p.object_ = object;
    return p;
  }
  // Adds a reference of its own (for "transfer none" values).
  static GObjectPtr share(T* object) {
    if (object) g_object_ref(object);
    return adopt(object);
  }
  GObjectPtr(const GObjectPtr& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectPtr() { reset(); }

  void reset() {
    if (object_) g_object_unref(std::exchange(object_, nullptr));
  }
  T* release() { return std::exchange(object_, nullptr); }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// Frees a g_malloc'ed value (strings, arrays) at scope exit.
template <typename T>
class GFreePtr {
 public:
  explicit GFreePtr(T* value = nullptr) : value_(value) {}
  GFreePtr(const GFreePtr&) = delete;
  GFreePtr& operator=(const GFreePtr&) = delete;
  GFreePtr(GFreePtr&& o) noexcept : value_(std::exchange(o.value_, nullptr)) {}
  ~GFreePtr() { g_free(value_); }
  T* get() const { return value_; }
  T** out() {
    g_free(std::exchange(value_, nullptr));
    return &value_;
  }

 private:
  T* value_;
};

// Owns a GError filled in by a GLib call.
class GErrorHolder {
 public:
  GErrorHolder() = default;
  GErrorHolder(const GErrorHolder&) = delete;
  GErrorHolder& operator=(const GErrorHolder&) = delete;
  ~GErrorHolder() {
    if (error_) g_error_free(error_);
  }
  GError** out() { return &error_; }
  GError* get() const { return error_; }
  explicit operator bool() const { return error_ != nullptr; }
  const char* message() const { return error_ ? error_->message : ""; }

 private:
  GError* error_ = nullptr;
};

}  // namespace engine
