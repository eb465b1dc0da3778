#pragma once
// Headers: HTTP header fields in the order they were set, looked up without
// regard to the case of their names.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

class Headers {
 public:
  using Entry = std::pair<std::string, std::string>;

  Headers() = default;
  Headers(std::initializer_list<Entry> entries);

  // Replaces every field of that name.
  void set(std::string name, std::string value);
  // Adds one more field, keeping those already there.
  void add(std::string name, std::string value);
  void remove(std::string_view name);
  // The first field of that name.
  std::optional<std::string> get(std::string_view name) const;
  std::vector<std::string> getAll(std::string_view name) const;
  bool contains(std::string_view name) const;

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  // Every field of `other` replaces the fields of the same name here.
  void merge(const Headers& other);

  static bool sameName(std::string_view a, std::string_view b);
  // A token name and a value without CR, LF or NUL: nothing that could end
  // the field and start another.
  static bool validField(std::string_view name, std::string_view value);

 private:
  std::vector<Entry> entries_;
};

}  // namespace platform::http
