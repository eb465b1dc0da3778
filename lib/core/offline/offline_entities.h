#pragma once
// The registry of offline entities, in push order: a parent before its
// children, so a child created in the same pass finds its parent's server id.
// The application's list is app/offline_entity_registry.cc, which knows every
// feature; a test may add an entity of its own for its lifetime.

#include <string>
#include <vector>

#include "core/offline/offline_entity.h"

namespace hub::offline {

// The application's declarations (defined in app/offline_entity_registry.cc).
const std::vector<const OfflineEntity*>& applicationOfflineEntities();

// The application's declarations and any added ones, in push order.
std::vector<const OfflineEntity*> offlineEntities();
// Null when no entity has that table.
const OfflineEntity* findOfflineEntity(const std::string& table);

// Adds `entity` to the registry while it lives (tests: an entity of their own).
class AddedOfflineEntity {
 public:
  explicit AddedOfflineEntity(const OfflineEntity& entity);
  ~AddedOfflineEntity();
  AddedOfflineEntity(const AddedOfflineEntity&) = delete;
  AddedOfflineEntity& operator=(const AddedOfflineEntity&) = delete;

 private:
  const OfflineEntity* entity_;
};

}  // namespace hub::offline
