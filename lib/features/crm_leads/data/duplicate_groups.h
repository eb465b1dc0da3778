#pragma once
// DuplicateGroup: leads and booking clients that share a phone or an e-mail,
// as "/crm/duplicates" groups them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"

namespace hub::crm {
class CrmService;
}

namespace hub::crm_leads {

struct DuplicateContact {
  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  // The phone, else the e-mail (a lead's "contact_phone" / "contact_email");
  // none when neither is non-empty text.
  std::optional<std::string> reach;
  bool operator==(const DuplicateContact&) const = default;
};

struct DuplicateGroup {
  bool byPhone = false;  // "match_type" "phone"; anything else is by e-mail
  std::string key;
  std::vector<DuplicateContact> leads, clients;  // the objects of each list

  static DuplicateGroup fromJson(const nlohmann::json& group);
  bool operator==(const DuplicateGroup&) const = default;
};

// The answer's "groups" that are objects.
engine::Task<std::vector<DuplicateGroup>> readDuplicateGroups(std::shared_ptr<crm::CrmService> service);

}  // namespace hub::crm_leads
