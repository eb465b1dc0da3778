/*
 * Holds the oversight tabs in a table built on the first call and finds a tab's index from its
 * slug. The lookup walks the same list the accessor returns, so an index it gives fits that list's
 * order.
 */
#include "features/admin/domain/oversight_tabs.h"

namespace hub::admin {

const std::vector<OversightTab>& oversightTabs() {
  // Only the posts row sets the fourth field; the others keep its default of false. Row order is
  // index order, so moving a row changes the index its slug resolves to.
  static const std::vector<OversightTab> tabs{
      {"posts", "Posts", "/admin/oversight/engagement/posts", true},
      {"group-buys", "Group buys", "/admin/oversight/engagement/group-buys"},
      {"standing-orders", "Standing orders", "/admin/oversight/engagement/standing-orders"},
      {"challenges", "Challenges", "/admin/oversight/challenges"},
      {"collaborations", "Collaborations", "/admin/oversight/collaborations"},
      {"collab-changes", "Collab changes", "/admin/oversight/collaborations/pending-changes"},
      {"clients", "Clients", "/admin/oversight/bookings/clients"},
      {"bookings", "Bookings", "/admin/oversight/bookings"},
      {"crm", "CRM leads", "/admin/oversight/crm/leads"},
      {"crm-activities", "CRM activities", "/admin/oversight/crm/activities"},
      {"teams", "Teams", "/admin/oversight/farmer-teams"},
      {"offers", "Offers", "/admin/oversight/offers"},
      {"sell-assist", "Sell-assist", "/admin/oversight/sell-assist-rules"},
      {"boosts", "Listing boosts", "/admin/oversight/listing-boosts"},
      {"chat", "Chat rooms", "/admin/oversight/chat/rooms"}};
  return tabs;
}

int oversightTabIndexForSlug(const std::string* slug) {
  if (!slug || slug->empty()) return 0;
  const auto& tabs = oversightTabs();
  // The comparison is case-sensitive: "teams" gives 10, while "Teams" runs through the list and
  // falls back to 0.
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].slug == *slug) return int(i);
  return 0;
}

}  // namespace hub::admin
