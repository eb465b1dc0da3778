/*
 * Keeps the fields in a plain vector and finds them by comparing names one after another, so order
 * and repeated fields survive. Nothing is checked on the way in: validField() is a separate test
 * for the caller to make.
 */
#include "platform/http/headers.h"

#include <algorithm>

namespace platform::http {

namespace {
// Only ASCII letters are folded, whatever the locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}  // namespace

bool Headers::sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool Headers::validField(std::string_view name, std::string_view value) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    // Refuses controls, space, DEL, non-ASCII bytes and the colon that separates name from value.
    if (c <= 0x20 || c >= 0x7f || c == ':') return false;
  }
  for (unsigned char c : value) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

Headers::Headers(std::initializer_list<Entry> entries) {
  for (const auto& e : entries) add(e.first, e.second);
}

void Headers::set(std::string name, std::string value) {
  // Must come before the move below, which empties the name. The new field goes to the end, not to
  // the old one's place.
  remove(name);
  entries_.emplace_back(std::move(name), std::move(value));
}

void Headers::add(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }

void Headers::remove(std::string_view name) {
  std::erase_if(entries_, [&](const Entry& e) { return sameName(e.first, name); });
}

std::optional<std::string> Headers::get(std::string_view name) const {
  for (const auto& e : entries_)
    if (sameName(e.first, name)) return e.second;
  return std::nullopt;
}

std::vector<std::string> Headers::getAll(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (sameName(e.first, name)) out.push_back(e.second);
  return out;
}

bool Headers::contains(std::string_view name) const { return get(name).has_value(); }

void Headers::merge(const Headers& other) {
  // All removals come before the first addition: if `other` holds two fields of one name, both
  // arrive, where calling set() for each would keep only the second.
  for (const auto& e : other.entries_) remove(e.first);
  for (const auto& e : other.entries_) entries_.push_back(e);
}

}  // namespace platform::http
