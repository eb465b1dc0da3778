/*
 * Lists the identity verifications awaiting a decision, sends the decision, and downloads the
 * submitted document. Approve and reject patch the same path and differ only in the status and the
 * detail sent with it. The queue is decoded here, with its own checks, rather than through the
 * console list helpers.
 */
#include "features/admin/data/admin_verifications_service.h"

#include "core/network/api_client_provider.h"
#include "core/utils/text.h"
#include "features/admin/data/admin_users_service.h"
#include "platform/json/json_fields.h"

namespace hub::admin {

using nlohmann::json;

namespace {

std::string verificationPath(std::int64_t id) { return "/verifications/" + std::to_string(id); }

}  // namespace

engine::Task<VerificationQueueAnswer> AdminVerificationsService::getPending(int page) {
  auto api = api_;
  auto request = api->get("/verifications/pending", QueryParameters{{"page", std::to_string(page)},
                                                                    {"page_size", std::to_string(kConsolePageSize)}});
  auto response = co_await request;
  // The body must be an object, but "items" may be missing or null: {"total": 3} gives no rows and
  // a total of 3. Anything else that is not an array throws, so a malformed queue is not taken for
  // an empty one.
  platform::requireObject(response.data, "verification queue");
  VerificationQueueAnswer answer;
  const auto items = response.data.find("items");
  if (items != response.data.end() && !items->is_null()) {
    if (!items->is_array()) throw platform::JsonFieldError("items", "not a list");
    for (const json& item : *items) answer.rows.push_back(PendingVerificationItem::fromJson(item));
  }
  answer.total = platform::intOr(response.data, "total", 0);
  co_return answer;
}

engine::Task<void> AdminVerificationsService::approve(std::int64_t id, std::string idNumber) {
  auto api = api_;
  auto request = api->patch(verificationPath(id), json{{"status", "approved"}, {"verified_id_number", trim(idNumber)}});
  co_await request;
}

engine::Task<void> AdminVerificationsService::reject(std::int64_t id, std::string reason) {
  // The inner pair makes this an object with one key; a single pair of braces would make an array
  // of two strings, and adding a key by name below would throw.
  json body{{"status", "rejected"}};
  const std::string trimmed = trim(reason);
  if (!trimmed.empty()) body["rejection_reason"] = trimmed;
  auto api = api_;
  auto request = api->patch(verificationPath(id), std::move(body));
  co_await request;
}

engine::Task<VerificationDocument> AdminVerificationsService::getDocument(std::int64_t id) {
  auto api = api_;
  // The limit handed to the client is 20 << 20, or 20,971,520 bytes.
  auto request = api->downloadBytes(verificationPath(id) + "/document", {}, kMaxDocumentBytes);
  auto response = co_await request;
  // The answer is local to this coroutine, so its bytes can be moved out instead of copying a
  // large document.
  co_return VerificationDocument{.bytes = std::move(response.bytes),
                                 .contentType = response.headers.get("content-type").value_or("")};
}

std::shared_ptr<AdminVerificationsService> createAdminVerificationsService(platform::Ref ref) {
  return std::make_shared<AdminVerificationsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
