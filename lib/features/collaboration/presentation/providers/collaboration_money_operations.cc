// The money operations of CollaborationDetailNotifier: contributions, sales,
// expenses, payouts, the manual distribution and the profit calculation.
// Each sends one request; done, the page loads again behind its message; a
// failure reads "Error: " and the request's own text.
#include "features/collaboration/data/collaboration_service.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

namespace {

constexpr int kAccepted = 202;  // the change waits for another member

using Service = std::shared_ptr<CollaborationService>;
using Message = std::function<std::string(int status)>;

// Uses the exception's own what() text. Something thrown that is not a std::exception has no text
// to read, so it gets a fixed message.
RecordOutcome failed(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return {.message = std::string("Error: ") + e.what()};
  } catch (...) {
    return {.message = "Error: Request failed"};
  }
}

// For requests whose message does not depend on the status, which the returned function ignores.
Message always(std::string message) {
  return [message = std::move(message)](int) { return message; };
}
// Picks the message by status: for "Sale updated", 202 gives the pending-approval text, while 200
// or any status other than 202 gives "Sale updated".
Message edited(std::string done) {
  return [done = std::move(done)](int status) {
    return status == kAccepted ? std::string("Change pending approval from another member") : done;
  };
}
// The same choice as edited(), with the wording for a delete.
Message deleted(std::string done) {
  return [done = std::move(done)](int status) {
    return status == kAccepted ? std::string("Delete pending approval from another member") : done;
  };
}

// Lets a request without a status go through sent(), which expects one. The 0 is a filler that
// differs from kAccepted; the callers pair it with always(), which does not look at it.
engine::Task<int> withoutStatus(engine::Task<void> request) {
  co_await request;
  co_return 0;
}

// Awaits `request` (its answer's status) while `service` lives, then loads
// the page again; bound to the notifier, so nothing follows once it is gone.
engine::Task<RecordOutcome> sent(CollaborationDetailNotifier& self, Service service, engine::Task<int> request,
                                 Message message) {
  // `service` and `message` are taken by value, so the coroutine's frame owns them across the
  // await, after the calling method has returned.
  int status = 0;
  try {
    status = co_await request;
  } catch (const engine::Cancelled&) {
    // Passed on rather than worded as a failure, so a cancelled request yields no outcome.
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  engine::detach(self.loadAll());
  // done is true for a 202 as well: the request was accepted, so a dialog closes even though the
  // change itself still waits.
  co_return RecordOutcome{.message = message(status), .done = true};
}

}  // namespace

engine::Task<RecordOutcome> CollaborationDetailNotifier::addContribution(ContributionEntry entry) {
  Service s = ref().read(collaborationServiceProvider);
  // The method is not a coroutine; it returns the task made by sent(). `s` is copied into the
  // call, not moved: the order in which arguments are evaluated is not fixed, so a moved pointer
  // could be empty by the time s->addContribution() is reached. The methods below follow the same
  // pattern.
  return sent(*this, s, withoutStatus(s->addContribution(id_, std::move(entry))), always("Contribution recorded"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::editContribution(std::int64_t contributionId,
                                                                          ContributionEntry entry) {
  Service s = ref().read(collaborationServiceProvider);
  // No withoutStatus() here, because this request returns the status that edited() needs to tell
  // an applied change from a waiting one.
  return sent(*this, s, s->editContribution(id_, contributionId, std::move(entry)), edited("Contribution updated"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::deleteContribution(std::int64_t contributionId) {
  Service s = ref().read(collaborationServiceProvider);
  // The status reaches deleted(), so a delete that waits for another member is not announced as
  // done.
  return sent(*this, s, s->deleteContribution(id_, contributionId), deleted("Contribution deleted"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::recordSale(SaleEntry entry) {
  Service s = ref().read(collaborationServiceProvider);
  return sent(*this, s, withoutStatus(s->recordSale(id_, std::move(entry))), always("Sale recorded"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::editSale(std::int64_t saleId, SaleEntry entry) {
  Service s = ref().read(collaborationServiceProvider);
  return sent(*this, s, s->editSale(id_, saleId, std::move(entry)), edited("Sale updated"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::deleteSale(std::int64_t saleId) {
  Service s = ref().read(collaborationServiceProvider);
  return sent(*this, s, s->deleteSale(id_, saleId), deleted("Sale deleted"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::recordExpense(ExpenseEntry entry) {
  Service s = ref().read(collaborationServiceProvider);
  return sent(*this, s, withoutStatus(s->recordExpense(id_, std::move(entry))), always("Expense recorded"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::recordPayout(PayoutEntry entry) {
  Service s = ref().read(collaborationServiceProvider);
  return sent(*this, s, withoutStatus(s->recordPayout(id_, std::move(entry))), always("Payout recorded"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::saveManualDistribution(std::vector<ManualShare> shares) {
  Service s = ref().read(collaborationServiceProvider);
  // All shares travel in one request, so there is one outcome and one reload for the whole
  // distribution.
  return sent(*this, s, withoutStatus(s->saveManualDistribution(id_, std::move(shares))),
              always("Manual distribution saved"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::calculateProfit() {
  Service s = ref().read(collaborationServiceProvider);
  // Only the collaboration's id is sent; any new figures reach the page through the reload that
  // follows.
  return sent(*this, s, withoutStatus(s->calculateProfit(id_)), always("Profit calculated"));
}

}  // namespace hub::collaboration
