/*
 * Copies a parent's server id into the child rows that point at it by local id, for one parent
 * through the caller's executor or for a whole child table in one UPDATE. Both write only where
 * the child's server id is still NULL, so an id already held is not overwritten.
 */
#include "core/offline/child_server_ids.h"

#include <algorithm>
#include <string>

#include "core/offline/local_owner.h"
#include "core/offline/offline_entities.h"

namespace hub::offline {

void handServerIdToChildren(platform::sqlite::SqlExecutor& ex, const OfflineEntity& parent,
                            const nlohmann::json& localId, const nlohmann::json& serverId) {
  for (const auto& table : parent.children) {
    const OfflineEntity* child = findOfflineEntity(table);
    if (!child || !child->parent) continue;
    const auto& columns = *child->parent;
    ex.update(table, {{columns.serverIdColumn, serverId}},
              columns.localIdColumn + " = ? AND " + columns.serverIdColumn + " IS NULL", {localId});
  }
}

engine::Task<void> linkStrandedChildren(SyncPass& pass, const OfflineEntity& child) {
  if (!pass.db || !child.parent) co_return;
  const OfflineParent& link = *child.parent;
  if (link.localIdColumn.empty() || link.serverIdColumn.empty()) co_return;
  const OfflineEntity* parent = findOfflineEntity(link.table);
  // The link must be declared on both sides: unless the parent also lists this table among its
  // children, nothing is written.
  if (!parent || std::find(parent->children.begin(), parent->children.end(), child.table) == parent->children.end())
    co_return;
  // Table and column names come from the declarations, never from a row.
  const std::string parentId = "(SELECT server_id FROM " + link.table + " WHERE " + link.table +
                               ".id = " + child.table + "." + link.localIdColumn + ")";
  // The subquery serves as filter as well as value, so a child whose parent row is absent or has
  // no server id yet is left alone.
  std::string where =
      link.serverIdColumn + " IS NULL AND " + link.localIdColumn + " IS NOT NULL AND " + parentId + " IS NOT NULL";
  platform::sqlite::Args args;
  LocalOwner::restrict(where, args);
  auto linking = pass.db->rawExecute(
      "UPDATE " + child.table + " SET " + link.serverIdColumn + " = " + parentId + " WHERE " + where, std::move(args));
  co_await linking;
}

}  // namespace hub::offline
