// Every offline entity of the application, in push order (a parent before
// its children). A new entity is one line here.

#include "app/offline_entity_registry.h"

#include "core/offline/offline_entities.h"
#include "features/ai/data/stored_farm_records.h"
#include "features/chat/data/message_offline_entity.h"
#include "features/collaboration/data/collaboration_offline_entities.h"
#include "features/crm/data/crm_offline_entities.h"
#include "features/daily_logs/data/daily_farm_log_outbox_offline_entity.h"
#include "features/daily_logs/data/daily_farm_log_read_cache.h"
#include "features/farms/data/farm_offline_entities.h"
#include "features/knowledge/data/knowledge_request_offline_entity.h"
#include "features/market_intelligence/data/price_board_read_cache.h"
#include "features/marketplace/data/product_offline_entity.h"

namespace hub::offline {

// The list is built on the first call and shared afterwards, so its order is fixed for the
// process. It stores addresses, so each accessor must return a long-lived object, not one made for
// the call.
const std::vector<const OfflineEntity*>& applicationOfflineEntities() {
  static const std::vector<const OfflineEntity*> entities = [] {
    std::vector<const OfflineEntity*> all = {
        &farms::farmOfflineEntity(),
        &farms::farmLogOfflineEntity(),
        &daily_logs::dailyFarmLogOutboxOfflineEntity(),
        &marketplace::productOfflineEntity(),
        &chat::messageOfflineEntity(),
        &knowledge::knowledgeRequestOfflineEntity(),
        &collaboration::collaborationOfflineEntity(),
    };
    // These children follow directly because their parent is the last entry above; an entity added
    // to the literal must keep parents ahead of children.
    const auto& children = collaboration::collaborationChildOfflineEntities();
    all.insert(all.end(), children.begin(), children.end());
    all.insert(all.end(), {&crm::crmLeadOfflineEntity(), &crm::crmActivityOfflineEntity()});
    return all;
  }();
  return entities;
}

// Read caches are listed apart from the entities and installed through a separate call.
const std::vector<const OfflineReadCache*>& applicationOfflineReadCaches() {
  static const std::vector<const OfflineReadCache*> caches = {&daily_logs::dailyFarmLogReadCache(),
                                                              &market_intelligence::priceBoardReadCache()};
  return caches;
}

// Start-up calls this before LocalDatabase::initialize, which needs the entities in place for its
// tables.
void installApplicationOfflineRegistry() {
  installOfflineEntities(applicationOfflineEntities());
  installOfflineReadCaches(applicationOfflineReadCaches());
  // Static, so the object handed over stays valid after this function returns, and a repeated call
  // passes the same one.
  static const ai::StoredFarmRecords farmRecords;
  ai::installLocalFarmRecords(farmRecords);
}

}  // namespace hub::offline
