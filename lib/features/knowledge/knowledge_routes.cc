#include "features/knowledge/knowledge_routes.h"

#include "features/knowledge/locations/knowledge_locations.h"
#include "features/knowledge/presentation/pages/knowledge_list_page.h"

namespace hub::knowledge {

routing::RouteRows knowledgeRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route(kKnowledgeLocation, [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<KnowledgeListPage>();
  }));
  return rows;
}

}  // namespace hub::knowledge
