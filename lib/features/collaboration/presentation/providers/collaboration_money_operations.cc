// The money operations of CollaborationDetailNotifier: contributions, sales,
// expenses, payouts, the manual distribution and the profit calculation.
// A failure reads "Error: " and the request's own text.
#include "features/collaboration/data/collaboration_service.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

namespace {

constexpr int kAccepted = 202;

RecordOutcome failed(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return {.message = std::string("Error: ") + e.what()};
  } catch (...) {
    return {.message = "Error: Request failed"};
  }
}

const char* editMessage(int status, const char* done) {
  return status == kAccepted ? "Change pending approval from another member" : done;
}

const char* deleteMessage(int status, const char* done) {
  return status == kAccepted ? "Delete pending approval from another member" : done;
}

// Done: the page loads again behind the message.
RecordOutcome reloaded(CollaborationDetailNotifier& self, std::string message) {
  engine::detach(self.loadAll());
  return {.message = std::move(message), .done = true};
}

}  // namespace

engine::Task<RecordOutcome> CollaborationDetailNotifier::addContribution(ContributionEntry entry) {
  auto service = ref().read(collaborationServiceProvider);
  try {
    auto asking = service->addContribution(id_, std::move(entry));
    co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, "Contribution recorded");
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::editContribution(std::int64_t contributionId,
                                                                          ContributionEntry entry) {
  auto service = ref().read(collaborationServiceProvider);
  int status = 0;
  try {
    auto asking = service->editContribution(id_, contributionId, std::move(entry));
    status = co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, editMessage(status, "Contribution updated"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::deleteContribution(std::int64_t contributionId) {
  auto service = ref().read(collaborationServiceProvider);
  int status = 0;
  try {
    auto asking = service->deleteContribution(id_, contributionId);
    status = co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, deleteMessage(status, "Contribution deleted"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::recordSale(SaleEntry entry) {
  auto service = ref().read(collaborationServiceProvider);
  try {
    auto asking = service->recordSale(id_, std::move(entry));
    co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, "Sale recorded");
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::editSale(std::int64_t saleId, SaleEntry entry) {
  auto service = ref().read(collaborationServiceProvider);
  int status = 0;
  try {
    auto asking = service->editSale(id_, saleId, std::move(entry));
    status = co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, editMessage(status, "Sale updated"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::deleteSale(std::int64_t saleId) {
  auto service = ref().read(collaborationServiceProvider);
  int status = 0;
  try {
    auto asking = service->deleteSale(id_, saleId);
    status = co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, deleteMessage(status, "Sale deleted"));
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::recordExpense(ExpenseEntry entry) {
  auto service = ref().read(collaborationServiceProvider);
  try {
    auto asking = service->recordExpense(id_, std::move(entry));
    co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, "Expense recorded");
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::recordPayout(PayoutEntry entry) {
  auto service = ref().read(collaborationServiceProvider);
  try {
    auto asking = service->recordPayout(id_, std::move(entry));
    co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, "Payout recorded");
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::saveManualDistribution(std::vector<ManualShare> shares) {
  auto service = ref().read(collaborationServiceProvider);
  try {
    auto asking = service->saveManualDistribution(id_, std::move(shares));
    co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, "Manual distribution saved");
}

engine::Task<RecordOutcome> CollaborationDetailNotifier::calculateProfit() {
  auto service = ref().read(collaborationServiceProvider);
  try {
    auto asking = service->calculateProfit(id_);
    co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return failed(std::current_exception());
  }
  co_return reloaded(*this, "Profit calculated");
}

}  // namespace hub::collaboration
