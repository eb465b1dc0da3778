/*
 * Fetches, submits and downloads the signed-in user's verification documents over the shared HTTP
 * client. Both public ways of sending a document end in submit(), which checks the file, builds a
 * multipart form and picks the verb and path. Exceptions from the check or the request reach the
 * caller, while an answer with another status than 200 becomes an empty optional.
 */
#include "features/profile/data/verification_service.h"

#include "core/network/api_client_provider.h"
#include "core/utils/upload_file_check.h"
#include "platform/http/content_type.h"

namespace hub::profile {

engine::Task<std::optional<VerificationRecord>> VerificationService::latest() {
  auto api = api_;
  auto request = api->get("/verifications/me/latest");
  ApiResponse response = co_await request;
  if (response.statusCode != 200 || !response.data.is_object()) co_return std::nullopt;
  co_return VerificationRecord::fromJson(response.data);
}

engine::Task<std::optional<VerificationRecord>> VerificationService::submit(bool replacing, std::string type,
                                                                            PickedFile file) {
  auto api = api_;
  auto reading = checkUploadFile(file.path, UploadKinds::imagesAndPdf);
  // The check hands back the file's bytes, and these are the ones sent, so what was checked is
  // what is uploaded.
  std::vector<std::uint8_t> bytes = co_await reading;
  platform::http::MultipartForm form;
  // Worked out before the next statement moves the bytes away; afterwards the vector would have
  // nothing left to inspect.
  const std::string contentType = platform::http::contentTypeOf(file.name, bytes);
  form.files.push_back({.field = "file", .fileName = file.name, .contentType = contentType, .bytes = std::move(bytes)});
  QueryParameters query = {{"verification_type", std::move(type)}};
  std::optional<ApiResponse> response;
  if (replacing) {
    auto putting = api->put("/verifications/me/document", std::move(form), std::move(query));
    response = co_await putting;
  } else {
    auto posting = api->post("/verifications/upload", std::move(form), std::move(query));
    response = co_await posting;
  }
  // Only the status decides here. A 200 whose body is no object still gives a record, with its
  // fields unset, where latest() would give none.
  if (response->statusCode != 200) co_return std::nullopt;
  co_return VerificationRecord::fromJson(response->data);
}

engine::Task<std::optional<VerificationRecord>> VerificationService::upload(std::string type, PickedFile file) {
  return submit(false, std::move(type), std::move(file));
}

engine::Task<std::optional<VerificationRecord>> VerificationService::replaceDocument(std::string type,
                                                                                     PickedFile file) {
  return submit(true, std::move(type), std::move(file));
}

engine::Task<std::optional<std::vector<std::uint8_t>>> VerificationService::document() {
  auto api = api_;
  auto request = api->downloadBytes("/verifications/me/document");
  ApiResponse response = co_await request;
  if (response.statusCode != 200) co_return std::nullopt;
  co_return std::vector<std::uint8_t>(response.bytes.begin(), response.bytes.end());
}

std::shared_ptr<VerificationService> createVerificationService(platform::Ref ref) {
  return std::make_shared<VerificationService>(ref.watch(apiClientProvider));
}

}  // namespace hub::profile
