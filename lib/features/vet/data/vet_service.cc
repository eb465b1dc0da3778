/*
 * Talks to the vet endpoints through the ApiClient it is given. The reads hand the response body
 * to the parsers of the vet records, while both uploads collect their text fields and leave the
 * file and the posting to postForm. A failure raised by the client passes through to the caller,
 * except the 404 that getLatestCredential turns into none.
 */
#include "features/vet/data/vet_service.h"

#include "core/network/api_client_provider.h"

namespace hub::vet {

namespace {

// The range is half open: 200 and 299 succeed, 300 does not.
bool succeeded(const ApiResponse& response) { return response.statusCode >= 200 && response.statusCode < 300; }

}  // namespace

engine::Task<std::optional<VetCredentialApplication>> VetService::getLatestCredential() {
  ApiResponse response;
  try {
    auto request = api_->get("/vet/credentials/me");
    response = co_await request;
  } catch (const ApiRequestError& e) {
    // Only this status means "never applied"; the rethrow below keeps the other failures visible
    // to the caller.
    if (e.statusCode() == 404) co_return std::nullopt;
    throw;
  }
  // An answer whose body is not an object, null included, also reads as no application.
  if (!response.data.is_object()) co_return std::nullopt;
  co_return VetCredentialApplication::fromJson(response.data);
}

engine::Task<VetContributionCounts> VetService::getContributionStats() {
  auto request = api_->get("/vet/ai-contributions/me/stats");
  ApiResponse response = co_await request;
  co_return VetContributionCounts::fromJson(response.data);
}

engine::Task<std::vector<OwnVetContribution>> VetService::listMyContributions() {
  auto request = api_->get("/vet/ai-contributions/me");
  ApiResponse response = co_await request;
  co_return OwnVetContribution::listFromJson(response.data);
}

// The parameters are taken by value because the submit methods return this task without awaiting
// it. The coroutine frame keeps its own file and fields, which stay valid while the read and the
// post are suspended, even after the caller's arguments are gone.
engine::Task<bool> VetService::postForm(std::string path, PickedImage file,
                                        std::vector<std::pair<std::string, std::string>> fields) {
  auto reading = file.readBytes();
  std::vector<std::uint8_t> bytes = co_await reading;
  platform::http::MultipartForm form{.fields = std::move(fields)};
  form.files.push_back(
      platform::http::MultipartFile{.field = "file", .fileName = file.name(), .bytes = std::move(bytes)});
  auto posting = api_->post(std::move(path), std::move(form));
  ApiResponse response = co_await posting;
  co_return succeeded(response);
}

engine::Task<bool> VetService::submitCredential(const PickedImage& document, std::string licenseNumber,
                                                std::string issuingBody) {
  std::vector<std::pair<std::string, std::string>> fields{{"license_number", std::move(licenseNumber)}};
  if (!issuingBody.empty()) fields.emplace_back("issuing_body", std::move(issuingBody));
  return postForm("/vet/credentials", document, std::move(fields));
}

engine::Task<bool> VetService::submitContribution(const PickedImage& image, std::string scanType,
                                                  std::string visualLabel, std::string vetLabel, std::string notes) {
  // The consent version is added here and not taken from the caller, so each contribution carries
  // kVetConsentVersion.
  std::vector<std::pair<std::string, std::string>> fields{{"scan_type", std::move(scanType)},
                                                          {"visual_label", std::move(visualLabel)},
                                                          {"vet_label", std::move(vetLabel)},
                                                          {"consent_version", kVetConsentVersion}};
  // The contribution sender trims the notes first, so notes made only of blanks arrive empty and
  // the field is left out.
  if (!notes.empty()) fields.emplace_back("notes", std::move(notes));
  return postForm("/vet/ai-contributions", image, std::move(fields));
}

engine::Task<bool> VetService::setContributionOptIn(bool value) {
  auto request = api_->patch("/vet/me/preferences", nlohmann::json{{"vet_contribution_opt_in", value}});
  ApiResponse response = co_await request;
  co_return succeeded(response);
}

// Watching the client provider ties the service to it: when the client is replaced, the service is
// built again with the new one.
std::shared_ptr<VetService> createVetService(platform::Ref ref) {
  return std::make_shared<VetService>(ref.watch(apiClientProvider));
}

}  // namespace hub::vet
