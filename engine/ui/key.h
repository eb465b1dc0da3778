#pragma once
// Key: the identity of a node among its siblings. Elements are matched by
// (type, key) when a parent rebuilds, so a changed key means a new element
// (fresh state) and an equal key means the same element, wherever it moved.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace engine {

class Key {
 public:
  Key() = default;
  Key(std::string s) : v_(std::move(s)) {}
  Key(const char* s) : v_(std::string(s)) {}
  Key(std::int64_t i) : v_(i) {}
  Key(int i) : v_(std::int64_t(i)) {}
  // A key that is equal only to keys made from the same object.
  static Key object(const void* p) {
    Key k;
    k.v_ = p;
    return k;
  }

  bool empty() const { return v_.index() == 0; }
  std::string toString() const;
  std::size_t hash() const;

  friend bool operator==(const Key&, const Key&) = default;

 private:
  std::variant<std::monostate, std::string, std::int64_t, const void*> v_;
};

}  // namespace engine

template <>
struct std::hash<engine::Key> {
  std::size_t operator()(const engine::Key& k) const noexcept { return k.hash(); }
};
