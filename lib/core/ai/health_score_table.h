#pragma once
// HealthScoreTable: key → score in the order the keys were first set. The
// triage's tables are small (at most a few dozen keys) and their order breaks
// ties between equal scores, so a plain vector serves better than a map.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hub::ai {

class HealthScoreTable {
 public:
  using Entry = std::pair<std::string, double>;

  HealthScoreTable() = default;
  HealthScoreTable(std::initializer_list<Entry> entries) : entries_(entries) {}
  explicit HealthScoreTable(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // 0 for a key that is not in the table.
  double get(std::string_view key) const {
    const Entry* e = find(key);
    return e ? e->second : 0.0;
  }
  // Keeps the key's place; a new key goes to the end.
  void set(std::string_view key, double value) {
    if (Entry* e = find(key)) {
      e->second = value;
      return;
    }
    entries_.emplace_back(std::string(key), value);
  }
  void erase(std::string_view key) {
    std::erase_if(entries_, [&](const Entry& e) { return e.first == key; });
  }

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  // The key of the largest score (the earlier on a tie); "" for an empty table.
  std::string topKey() const {
    const Entry* top = nullptr;
    for (const auto& e : entries_)
      if (!top || e.second > top->second) top = &e;
    return top ? top->first : std::string();
  }

  bool operator==(const HealthScoreTable&) const = default;

 private:
  const Entry* find(std::string_view key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e;
    return nullptr;
  }
  Entry* find(std::string_view key) {
    for (auto& e : entries_)
      if (e.first == key) return &e;
    return nullptr;
  }

  std::vector<Entry> entries_;
};

}  // namespace hub::ai
