#pragma once
// OversightRecord: any record an oversight list shows, in its generic form:
// a title and the detail lines of a fixed set of keys.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::admin {

struct OversightRecord {
  std::string title;    // "title", "name", "body" or "id"; "Record #…" when none
  std::string details;  // "status: open" lines joined by line breaks; empty: none
  int detailLines = 0;
  std::optional<std::int64_t> id;  // the post to delete

  static OversightRecord fromJson(const nlohmann::json& json, std::size_t position);
};

struct OversightAnswer {
  std::vector<OversightRecord> rows;
  std::int64_t total = 0;
};

// ceil(total / 20), held to 1..9999.
int oversightPageCount(std::int64_t total);

}  // namespace hub::admin
