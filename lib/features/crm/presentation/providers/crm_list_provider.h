#pragma once
// The CRM's one list, in its two configurations: the contacts (leads and
// booking clients, numbered pages of 20) and the leads ("Load more", 20 at a
// time, with the route's fixed filters). A sync pass that changed the CRM
// leads reloads either, keeping the pages loaded.

#include <cstdint>
#include <optional>
#include <string>

#include "features/crm/data/crm_list_row.h"
#include "platform/state/list_notifier.h"

namespace hub::crm {

enum class CrmListKind { contacts, leads };

// Which list, with what the route fixes.
struct CrmListConfig {
  CrmListKind kind = CrmListKind::leads;
  bool openOnly = false;
  bool followUpsDue = false;
  std::optional<std::int64_t> staleDays;
  std::optional<std::string> lifecycle;  // the contacts' first lifecycle filter
  bool operator==(const CrmListConfig&) const = default;
};

// The filters the page sets; each list sends the ones it has.
struct CrmListQuery {
  std::string search;
  std::optional<std::string> stage;      // leads
  std::optional<std::string> lifecycle;  // contacts
  std::optional<std::string> tag;
  std::optional<std::int64_t> assignee;
  bool followUpsDue = false;
  std::optional<std::int64_t> staleDays;
};

inline constexpr std::int64_t kCrmListPageSize = 20;

using CrmList = platform::ListNotifier<CrmListRow, CrmListQuery>;

platform::ListSource<CrmListRow, CrmListQuery> crmListSource(platform::Ref ref, CrmListConfig config);
// The query a list starts with: the contacts' route's lifecycle and staleness.
CrmListQuery firstCrmListQuery(const CrmListConfig& config);

inline const auto crmListProvider = platform::NotifierProvider<CrmList>::family<CrmListConfig>(
    [](const CrmListConfig& config) {
      return std::make_unique<CrmList>([config](platform::Ref ref) { return crmListSource(ref, config); },
                                       firstCrmListQuery(config));
    },
    true);

}  // namespace hub::crm
