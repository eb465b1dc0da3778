/*
 * Binds the three knowledge locations to their pages. The list and ask pages take no arguments,
 * while the detail page gets its question id from the path.
 */
#include "features/knowledge/knowledge_routes.h"

#include "features/knowledge/locations/knowledge_locations.h"
#include "features/knowledge/presentation/pages/knowledge_ask_page.h"
#include "features/knowledge/presentation/pages/knowledge_detail_page.h"
#include "features/knowledge/presentation/pages/knowledge_list_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::knowledge {

routing::RouteRows knowledgeRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route(kKnowledgeLocation, [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<KnowledgeListPage>();
  }));
  rows.push_back(platform::route(kAskQuestionLocation, [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<KnowledgeAskPage>();
  }));
  // This pattern also fits the text "/knowledge/ask", so the fixed ask row is listed before it; a
  // first-match lookup depends on that order.
  rows.push_back(platform::route("/knowledge/:id", [](engine::BuildContext&, const platform::RouteState& s) {
    return engine::make<KnowledgeDetailPage>(platform::requirePathId(s, "id"));
  }));
  return rows;
}

}  // namespace hub::knowledge
