/*
 * Describes to the offline sync how products are stored, sent, deleted, looked up and pulled. The
 * columns must fit what ProductLocalRepository writes and reads, and the request bodies pick from
 * those same columns. The lookup under findCreate serves online creates too:
 * ProductListingService::createProduct takes its identifying keys and list from here, so changing
 * them changes how both kinds of create recognise a listing that already arrived.
 */
#include "features/marketplace/data/product_offline_entity.h"

namespace hub::marketplace {

using offline::FailurePolicy;
using offline::OfflineCreateLookup;
using offline::OfflineEntity;
using offline::OfflinePull;
using offline::OfflineRequest;
using offline::OfflineSweep;
using offline::pickColumns;
using offline::PushTarget;
using offline::syncedColumns;
using offline::syncIndexes;
using platform::sqlite::Row;

// Built on the first call and kept until the program ends, so callers may hold references into it,
// as createProduct does across its waits. The create path needs no id; update and remove put the
// server's id in theirs, so serverId 42 gives "/marketplace/products/42".
const OfflineEntity& productOfflineEntity() {
  static const OfflineEntity entity{
      .table = "products",
      .columns = syncedColumns({{"name", "TEXT NOT NULL"},
                                {"description", "TEXT"},
                                {"price_per_unit", "REAL NOT NULL"},
                                {"quantity_available", "REAL NOT NULL"},
                                {"unit", "TEXT NOT NULL"},
                                {"min_order_quantity", "REAL NOT NULL"},
                                {"farm_id", "INTEGER"},
                                {"status", "TEXT DEFAULT 'draft'"}}),
      .indexes = syncIndexes("products"),
      .push =
          {
              .create = OfflineRequest{.path = [](const PushTarget&) { return std::string("/marketplace/products"); },
                                       .body =
                                           [](const Row& r) {
                                             // The status column is left out, so a local "draft"
                                             // is never sent; the pull copies the server's status
                                             // into the row instead.
                                             return pickColumns(
                                                 r, {"name", "description", "price_per_unit", "quantity_available",
                                                     "unit", "min_order_quantity", "farm_id"});
                                           }},
              .update = OfflineRequest{
                  .method = "PUT",
                  .path = [](const PushTarget& t) { return "/marketplace/products/" + std::to_string(t.serverId); },
                  .body =
                      [](const Row& r) {
                        // Same columns as the create but for farm_id: a farm changed only in the
                        // local row does not reach the server through an update.
                        return pickColumns(r, {"name", "description", "price_per_unit", "quantity_available", "unit",
                                               "min_order_quantity"});
                      }},
              .remove = [](const PushTarget& t) { return "/marketplace/products/" + std::to_string(t.serverId); },
              // A deleted product waits in "deleted" and goes up after the
              // changes; a failure leaves it for the next pass.
              .deletions = OfflineSweep{.statuses = {"deleted"},
                                        .where = "deleted_at IS NOT NULL",
                                        .retryErrors = false,
                                        .onFailure = FailurePolicy::keepStatus,
                                        .reportsProgress = false},
              // The seller's own listings, whatever their status.
              .findCreate =
                  OfflineCreateLookup{
                      .listPath = [](const PushTarget&) { return std::string("/marketplace/products"); },
                      .query = {{"farmer_id", "me"}},
                      .identifyingKeys = {"name", "price_per_unit", "unit"}},
          },
      .pull = OfflinePull{.path = "/marketplace/products",
                          .copiedFields = {"name", "description", "price_per_unit", "quantity_available", "unit",
                                           "min_order_quantity", "farm_id", "status"},
                          .everyPass = true},
  };
  return entity;
}

}  // namespace hub::marketplace
