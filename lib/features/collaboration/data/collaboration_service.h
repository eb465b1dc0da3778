#pragma once
// CollaborationService: the client of the "/collaborations/" endpoints, and
// the create that starts on the device. Each read checks its answer's shape
// and throws on another (CollaborationAnswerError); nothing is caught here:
// the notifiers decide what a failure shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "core/offline/offline_saving.h"
#include "features/collaboration/data/collaboration.h"
#include "features/collaboration/data/collaboration_cache.h"
#include "features/collaboration/data/collaboration_lists.h"
#include "features/collaboration/data/collaboration_money_entries.h"
#include "platform/state/provider.h"

namespace hub::collaboration {

class CollaborationService {
 public:
  CollaborationService(std::shared_ptr<ApiClient> api, offline::OfflineSaving saving,
                       std::shared_ptr<CollaborationCache> cache)
      : api_(std::move(api)), saving_(std::move(saving)), cache_(std::move(cache)) {}

  // Whether reads go to the server now (the list shows the device's rows otherwise).
  engine::Task<bool> online() const;

  // GET "/collaborations/": the items that carry an integer id, in order.
  engine::Task<std::vector<Collaboration>> listCollaborations() const;
  // GET "/collaborations/<id>": an empty answer is an empty record.
  engine::Task<Collaboration> collaboration(std::int64_t id) const;
  // GET "/collaborations/<id>/invite-info".
  engine::Task<InviteInfo> inviteInfo(std::int64_t id) const;
  // The ten lists of the detail page, asked together; fails with the first
  // failure among them.
  engine::Task<CollaborationLists> lists(std::int64_t id) const;
  // GET "/collaborations/<id>/pending-changes".
  engine::Task<Records> pendingChanges(std::int64_t id) const;

  // POST ".../members/<memberId>/accept" (or "/decline"), without a body.
  engine::Task<void> answerInvitation(std::int64_t memberId, bool accept) const;
  // POST "/collaborations/<id>/invite-by-contact" with each entry that is not empty.
  engine::Task<void> inviteByContact(std::int64_t id, const std::string& email, const std::string& phone) const;
  // PATCH "/collaborations/<id>" with what is given.
  engine::Task<void> updateSettings(std::int64_t id, std::optional<std::string> status,
                                    std::optional<std::string> distributionMode) const;

  // PATCH as updateSettings; when the server cannot be reached (no
  // connection, a time-out) the change goes on the device's copy for the
  // push instead. An error answer, or no copy to change, fails with the
  // request's error.
  engine::Task<offline::SavedWhere> saveSettings(std::int64_t id, std::optional<std::string> status,
                                                 std::optional<std::string> distributionMode) const;

  // The money records (collaboration_money_service.cc), online only. A
  // create reaches the server once (offline::createOnce); an edit or a
  // deletion gives the answer's status (202: it waits for another member).
  engine::Task<void> addContribution(std::int64_t id, ContributionEntry entry) const;
  engine::Task<int> editContribution(std::int64_t id, std::int64_t contributionId, ContributionEntry entry) const;
  engine::Task<int> deleteContribution(std::int64_t id, std::int64_t contributionId) const;
  engine::Task<void> recordSale(std::int64_t id, SaleEntry entry) const;
  engine::Task<int> editSale(std::int64_t id, std::int64_t saleId, SaleEntry entry) const;
  engine::Task<int> deleteSale(std::int64_t id, std::int64_t saleId) const;
  engine::Task<void> recordExpense(std::int64_t id, ExpenseEntry entry) const;
  engine::Task<void> recordPayout(std::int64_t id, PayoutEntry entry) const;
  // PUT ".../manual-distribution" with every row, in order.
  engine::Task<void> saveManualDistribution(std::int64_t id, std::vector<ManualShare> shares) const;
  // POST ".../profit/calculate" without a body.
  engine::Task<void> calculateProfit(std::int64_t id) const;

  // The device's copy (CollaborationCache).
  const CollaborationCache& cache() const { return *cache_; }

  // A new collaboration, written on the device as a row the sync pushes;
  // online a sync is scheduled at once. Says where the push stands.
  engine::Task<offline::SavedWhere> createCollaboration(std::string name, std::string purpose,
                                                        std::string currency) const;

 private:
  engine::Task<nlohmann::json> getData(std::string path) const;

  std::shared_ptr<ApiClient> api_;
  offline::OfflineSaving saving_;
  std::shared_ptr<CollaborationCache> cache_;
};

std::shared_ptr<CollaborationService> createCollaborationService(platform::Ref ref);

inline const auto collaborationServiceProvider = platform::Provider<std::shared_ptr<CollaborationService>>(
    createCollaborationService, "collaborationServiceProvider");

// True for a failure that never reached the server's answer: no connection,
// or a time-out. Only these fall back on the device's copy without a word
// of error.
bool unreachable(std::exception_ptr failure);

}  // namespace hub::collaboration
