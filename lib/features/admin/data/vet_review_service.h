#pragma once
// VetReviewService: the console's queues of vet credential applications and
// labelled health photos, their decisions, the licence and photo as bytes,
// and the export archive.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "features/admin/data/vet_review_records.h"
#include "platform/state/provider.h"

namespace hub::admin {

// Each queue shows its first page only.
inline constexpr int kVetReviewPageSize = 50;
// The most bytes a licence or photo download takes.
inline constexpr std::uint64_t kMaxVetImageBytes = 20u << 20;
// The most bytes the export archive takes.
inline constexpr std::uint64_t kMaxVetExportBytes = 512ull << 20;

class VetReviewService {
 public:
  explicit VetReviewService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/admin/vet/credentials/pending", page 1 of 50.
  engine::Task<std::vector<PendingVetCredential>> pendingCredentials();
  engine::Task<std::vector<std::uint8_t>> credentialDocument(std::int64_t id);
  // PATCH {"status": "approved"}, or {"status": "rejected", "rejection_reason"}.
  engine::Task<void> approveCredential(std::int64_t id);
  engine::Task<void> rejectCredential(std::int64_t id, std::string reason);

  // GET "/admin/vet/ai-contributions/pending" with "status" (left out when empty).
  engine::Task<std::vector<VetContributionUnderReview>> contributions(std::string status);
  engine::Task<std::vector<std::uint8_t>> contributionImage(std::int64_t id);
  engine::Task<void> approveContribution(std::int64_t id);
  engine::Task<void> rejectContribution(std::int64_t id, std::string reason);
  // {"status", "visual_label", "vet_label"}: the contribution keeps `status`.
  engine::Task<void> relabelContribution(std::int64_t id, std::string status, std::string visualLabel,
                                         std::string vetLabel);
  // GET "/admin/vet/ai-contributions/export/zip" as bytes.
  engine::Task<std::vector<std::uint8_t>> exportArchive();

 private:
  engine::Task<void> review(std::string path, nlohmann::ordered_json body);
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<VetReviewService> createVetReviewService(platform::Ref ref);
inline const auto vetReviewServiceProvider =
    platform::Provider<std::shared_ptr<VetReviewService>>(createVetReviewService, "vetReviewServiceProvider");

}  // namespace hub::admin
