#pragma once
// AdminVerificationsService: the identity verification queue, its approve
// and reject, and the submitted document as bytes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "features/admin/data/pending_verification_item.h"
#include "platform/state/provider.h"

namespace hub::admin {

struct VerificationQueueAnswer {
  std::vector<PendingVerificationItem> rows;
  std::int64_t total = 0;
};

struct VerificationDocument {
  std::vector<std::uint8_t> bytes;
  std::string contentType;  // "" when the answer names none
};

// The most bytes a document download takes (a scanned page or photo).
inline constexpr std::uint64_t kMaxDocumentBytes = 20u << 20;

class AdminVerificationsService {
 public:
  explicit AdminVerificationsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  engine::Task<VerificationQueueAnswer> getPending(int page);
  // `idNumber` trimmed and not empty.
  engine::Task<void> approve(std::int64_t id, std::string idNumber);
  // "rejection_reason" only when the trimmed reason is not empty.
  engine::Task<void> reject(std::int64_t id, std::string reason);
  engine::Task<VerificationDocument> getDocument(std::int64_t id);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminVerificationsService> createAdminVerificationsService(platform::Ref ref);

inline const auto adminVerificationsServiceProvider = platform::Provider<std::shared_ptr<AdminVerificationsService>>(
    createAdminVerificationsService, "adminVerificationsServiceProvider");

}  // namespace hub::admin
