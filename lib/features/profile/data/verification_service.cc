#include "features/profile/data/verification_service.h"

#include "core/network/api_client_provider.h"
#include "core/utils/upload_file_check.h"

namespace hub::profile {
namespace {

// The back end keeps the type the file's first bytes name, not its extension.
std::string contentTypeOf(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() >= 5 && std::string(bytes.begin(), bytes.begin() + 5) == "%PDF-") return "application/pdf";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return "image/jpeg";
  if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P') return "image/png";
  return "application/octet-stream";
}

}  // namespace

engine::Task<std::optional<nlohmann::json>> VerificationService::latest() {
  auto api = api_;
  auto request = api->get("/verifications/me/latest");
  ApiResponse response = co_await request;
  if (response.statusCode != 200 || !response.data.is_object()) co_return std::nullopt;
  co_return std::move(response.data);
}

engine::Task<std::optional<nlohmann::json>> VerificationService::submit(bool replacing, std::string type,
                                                                        PickedFile file) {
  auto api = api_;
  auto reading = checkUploadFile(file.path, UploadKinds::imagesAndPdf);
  std::vector<std::uint8_t> bytes = co_await reading;
  platform::http::MultipartForm form;
  const std::string contentType = contentTypeOf(bytes);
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
  if (response->statusCode != 200) co_return std::nullopt;
  co_return std::move(response->data);
}

engine::Task<std::optional<nlohmann::json>> VerificationService::upload(std::string type, PickedFile file) {
  return submit(false, std::move(type), std::move(file));
}

engine::Task<std::optional<nlohmann::json>> VerificationService::replaceDocument(std::string type, PickedFile file) {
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
