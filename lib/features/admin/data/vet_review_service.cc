/*
 * Fetches the vet review queues, their documents and photos, and sends the reviewers' decisions.
 * List calls share one first-page query and one decoder, firstPage, while every decision goes
 * through review() as a PATCH on the item's own path. Each method is a task: those that read await
 * the answer and move the result out.
 */
#include "features/admin/data/vet_review_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"

namespace hub::admin {

namespace {

using nlohmann::ordered_json;

std::string credentialPath(std::int64_t id) { return "/admin/vet/credentials/" + std::to_string(id); }
std::string contributionPath(std::int64_t id) { return "/admin/vet/ai-contributions/" + std::to_string(id); }

template <typename Row>
std::vector<Row> firstPage(const ApiResponse& response) {
  std::vector<Row> rows = reviewRows<Row>(response.data);
  // Holds the list to one page even if the answer carries more rows than the page size asked for.
  if (rows.size() > std::size_t(kVetReviewPageSize)) rows.resize(kVetReviewPageSize);
  return rows;
}

const QueryParameters& firstPageQuery() {
  // Built once and shared by both queues, hence const; contributions() copies it before adding its
  // filter.
  static const QueryParameters query{{"page", "1"}, {"page_size", std::to_string(kVetReviewPageSize)}};
  return query;
}

}  // namespace

engine::Task<std::vector<PendingVetCredential>> VetReviewService::pendingCredentials() {
  auto request = api_->get("/admin/vet/credentials/pending", firstPageQuery());
  ApiResponse response = co_await request;
  co_return firstPage<PendingVetCredential>(response);
}

engine::Task<std::vector<std::uint8_t>> VetReviewService::credentialDocument(std::int64_t id) {
  // The byte limit goes along with the request; contributionImage uses the same one, while the
  // archive export has its own.
  auto request = api_->downloadBytes(credentialPath(id) + "/document", {}, kMaxVetImageBytes);
  ApiResponse response = co_await request;
  // The explicit move matters: a member of a local is not moved implicitly on co_return, so the
  // bytes would be copied.
  co_return std::move(response.bytes);
}

// Path and body are taken by value so that they live in the coroutine's frame; references to the
// callers' temporaries could dangle once it suspends.
engine::Task<void> VetReviewService::review(std::string path, ordered_json body) {
  auto request = api_->patch(std::move(path), orderedJsonBody(body));
  co_await request;
}

engine::Task<void> VetReviewService::approveCredential(std::int64_t id) {
  // Not a coroutine itself: it builds the arguments and hands back the task of review().
  return review(credentialPath(id), ordered_json{{"status", "approved"}});
}

engine::Task<void> VetReviewService::rejectCredential(std::int64_t id, std::string reason) {
  // The ordered type keeps "status" ahead of the reason in the body.
  return review(credentialPath(id), ordered_json{{"status", "rejected"}, {"rejection_reason", std::move(reason)}});
}

engine::Task<std::vector<VetContributionUnderReview>> VetReviewService::contributions(std::string status) {
  QueryParameters query = firstPageQuery();
  // An empty status adds no filter, so the query is then the same as for the credentials.
  if (!status.empty()) query.emplace_back("status", std::move(status));
  auto request = api_->get("/admin/vet/ai-contributions/pending", std::move(query));
  ApiResponse response = co_await request;
  co_return firstPage<VetContributionUnderReview>(response);
}

engine::Task<std::vector<std::uint8_t>> VetReviewService::contributionImage(std::int64_t id) {
  auto request = api_->downloadBytes(contributionPath(id) + "/image", {}, kMaxVetImageBytes);
  ApiResponse response = co_await request;
  co_return std::move(response.bytes);
}

engine::Task<void> VetReviewService::approveContribution(std::int64_t id) {
  return review(contributionPath(id), ordered_json{{"status", "approved"}});
}

engine::Task<void> VetReviewService::rejectContribution(std::int64_t id, std::string reason) {
  return review(contributionPath(id), ordered_json{{"status", "rejected"}, {"rejection_reason", std::move(reason)}});
}

engine::Task<void> VetReviewService::relabelContribution(std::int64_t id, std::string status, std::string visualLabel,
                                                         std::string vetLabel) {
  // The decision and both labels travel in one PATCH, and the status is the caller's choice,
  // unlike in the approve and reject calls.
  return review(contributionPath(id), ordered_json{{"status", std::move(status)},
                                                   {"visual_label", std::move(visualLabel)},
                                                   {"vet_label", std::move(vetLabel)}});
}

engine::Task<std::vector<std::uint8_t>> VetReviewService::exportArchive() {
  // Same steps as the single downloads, but for one archive, under the limit kMaxVetExportBytes.
  auto request = api_->downloadBytes("/admin/vet/ai-contributions/export/zip", {}, kMaxVetExportBytes);
  ApiResponse response = co_await request;
  co_return std::move(response.bytes);
}

std::shared_ptr<VetReviewService> createVetReviewService(platform::Ref ref) {
  // The API client comes from its provider, so the service does not build one of its own.
  return std::make_shared<VetReviewService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
