#pragma once
// One collaboration as its detail page loads it. The full load asks the
// server for the collaboration, keeps a copy on the device, then asks the
// ten lists together and the pending changes after them; any failure shows
// the device's copy instead, or the error. A viewer the server refuses (403)
// who holds an invitation gets the invited view. Only the load started last
// speaks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/life.h"
#include "engine/async/task.h"
#include "features/collaboration/data/collaboration.h"
#include "features/collaboration/data/collaboration_lists.h"
#include "features/collaboration/data/collaboration_money_entries.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier_provider.h"

namespace hub::collaboration {

struct CollaborationDetail {
  Collaboration collaboration;
  CollaborationLists lists;
  bool invitedView = false;     // refused; the invitation stands in for the collaboration
  bool fromDevice = false;      // the device's copy, shown when the server could not be used
  bool changesWaiting = false;  // a change saved on this device has not gone up yet
};

using CollaborationDetailState = platform::AsyncValue<CollaborationDetail>;

// What an action's press ends with: the one-line message, and whether the
// page closes.
struct CollaborationOutcome {
  std::string message;
  bool close = false;
};

// What a money record's request ends with: its message, and whether it was
// done (a dialog closes then; a failure keeps it open with its entries).
struct RecordOutcome {
  std::string message;
  bool done = false;
};

class CollaborationDetailNotifier : public platform::Notifier<CollaborationDetailState> {
 public:
  explicit CollaborationDetailNotifier(std::int64_t id) : id_(id) {}
  CollaborationDetailState build() override { return CollaborationDetailState::loading(); }

  std::int64_t id() const { return id_; }
  // The signed-in user's id, none when signed out.
  std::optional<std::int64_t> userId();

  // The full load: loading first, then the server's collaboration and lists
  // or, failing that, the device's copy or the error.
  engine::Task<void> loadAll();
  // The device's copy on screen; false when there is none.
  engine::Task<bool> loadLocal();

  // Accepts or declines the viewer's invitation, then loads again (a
  // decline in the invited view closes the page instead).
  engine::Task<CollaborationOutcome> answerInvitation(bool accept);
  // Invites by e-mail or phone (trimmed, at least one given), then loads again.
  engine::Task<CollaborationOutcome> invite(std::string email, std::string phone);
  // Changes the status or distribution mode; on the device when the server
  // cannot be reached.
  engine::Task<CollaborationOutcome> updateSettings(std::optional<std::string> status,
                                                    std::optional<std::string> distributionMode);

  // The money records (collaboration_money_operations.cc): each sends one
  // request and, once it is done, loads the page again.
  engine::Task<RecordOutcome> addContribution(ContributionEntry entry);
  engine::Task<RecordOutcome> editContribution(std::int64_t contributionId, ContributionEntry entry);
  engine::Task<RecordOutcome> deleteContribution(std::int64_t contributionId);
  engine::Task<RecordOutcome> recordSale(SaleEntry entry);
  engine::Task<RecordOutcome> editSale(std::int64_t saleId, SaleEntry entry);
  engine::Task<RecordOutcome> deleteSale(std::int64_t saleId);
  engine::Task<RecordOutcome> recordExpense(ExpenseEntry entry);
  engine::Task<RecordOutcome> recordPayout(PayoutEntry entry);
  engine::Task<RecordOutcome> saveManualDistribution(std::vector<ManualShare> shares);
  engine::Task<RecordOutcome> calculateProfit();

 private:
  // The life of one full load: starting another ends it, so that only the
  // load started last is heard.
  struct LoadLife : engine::LifeOwner {};
  static engine::Task<void> fullLoad(LoadLife& life, CollaborationDetailNotifier& self);
  engine::Task<bool> showLocal();
  std::optional<std::int64_t> myMemberId();

  std::int64_t id_;
  std::unique_ptr<LoadLife> load_;
  // The lists of the last full load: the device keeps only six of them.
  std::optional<CollaborationLists> lastLists_;
};

inline const auto collaborationDetailProvider =
    platform::NotifierProvider<CollaborationDetailNotifier>::family<std::int64_t>(
        [](const std::int64_t& id) { return std::make_unique<CollaborationDetailNotifier>(id); }, true);

}  // namespace hub::collaboration
