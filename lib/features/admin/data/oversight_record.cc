/*
 * Reduces a record of any kind to a title and "key: value" lines, using fixed key lists instead of
 * a type per record. Also turns a record total into a page count.
 */
#include "features/admin/data/oversight_record.h"

#include <algorithm>

#include "platform/json/json_fields.h"

namespace hub::admin {

namespace {

// An empty text counts as absent, so the title search moves on to the next key and no blank detail
// line appears.
std::optional<std::string> shown(const nlohmann::json& json, const char* key) {
  auto text = platform::optionalAsReceived(json, key);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

}  // namespace

OversightRecord OversightRecord::fromJson(const nlohmann::json& json, std::size_t position) {
  platform::requireObject(json, "record");
  OversightRecord record;
  if (auto id = json.find("id"); id != json.end() && id->is_number_integer()) record.id = id->get<std::int64_t>();
  // The order is the preference: the first key with a text wins, and "id" is the last resort.
  for (const char* key : {"title", "name", "body", "id"})
    if (auto text = shown(json, key)) {
      record.title = std::move(*text);
      break;
    }
  // A record with nothing to name it by is numbered by its place in the page.
  if (record.title.empty()) record.title = "Record #" + std::to_string(position + 1);
  for (const char* key : {"status", "stage", "priority", "farmer_id", "owner_farmer_id", "product_id", "scheduled_at",
                          "next_follow_up_at", "created_at"})
    if (auto text = shown(json, key)) {
      // The break goes before every line but the first, so the text never ends in one.
      if (!record.details.empty()) record.details += "\n";
      record.details += std::string(key) + ": " + *text;
      ++record.detailLines;
    }
  return record;
}

int oversightPageCount(std::int64_t total) {
  // Adding 19 rounds up: 40 gives 2 pages and 41 gives 3. A negative total counts as 0, which the
  // clamp then lifts to 1 page.
  const std::int64_t pages = (std::max<std::int64_t>(total, 0) + 19) / 20;
  return int(std::clamp<std::int64_t>(pages, 1, 9999));
}

}  // namespace hub::admin
