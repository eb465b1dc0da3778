/*
 * Downloads the account package as raw bytes, and uploads one as a multipart form whose answer
 * becomes a summary. Both coroutines first copy the shared client into a local, so a waiting
 * request keeps the client alive even if the service goes, and they touch no member afterwards.
 */
#include "features/profile/data/account_data_service.h"

#include <stdexcept>
#include <string_view>

#include "core/network/api_client_provider.h"
#include "platform/http/content_type.h"
#include "platform/json/nesting_limited_parse.h"

namespace hub::profile {

engine::Task<std::vector<std::uint8_t>> AccountDataService::exportPackage() {
  auto api = api_;
  auto downloading = api->downloadBytes("/account/export");
  ApiResponse response = co_await downloading;
  if (response.bytes.empty()) throw std::runtime_error("Empty export response");
  co_return std::move(response.bytes);
}

engine::Task<AccountImportSummary> AccountDataService::importPackage(std::string fileName,
                                                                     std::vector<std::uint8_t> bytes) {
  using OrderedJson = nlohmann::ordered_json;
  auto api = api_;
  platform::http::MultipartForm form;
  // Must come before the form is filled, which moves both the name and the bytes away.
  const std::string type = platform::http::contentTypeOf(fileName, bytes);
  form.files.push_back(
      {.field = "file", .fileName = std::move(fileName), .contentType = type, .bytes = std::move(bytes)});
  // Asks for raw bytes so that the answer can be parsed here as ordered JSON, which keeps the
  // order of its keys.
  auto uploading =
      api->post("/account/import", std::move(form), {}, RequestOptions{.responseType = ResponseType::bytes});
  ApiResponse response = co_await uploading;
  // An answer that cannot be parsed becomes a discarded value, which is neither null nor an object
  // and so raises below; a literal null counts as an empty summary.
  OrderedJson answer =
      response.bytes.empty()
          ? OrderedJson::object()
          : platform::tryParseOrderedJson(
                std::string_view(reinterpret_cast<const char*>(response.bytes.data()), response.bytes.size()))
                .value_or(OrderedJson(OrderedJson::value_t::discarded));
  if (answer.is_null()) answer = OrderedJson::object();
  if (!answer.is_object()) throw std::runtime_error("Unexpected import answer");
  co_return AccountImportSummary::fromJson(answer);
}

std::shared_ptr<AccountDataService> createAccountDataService(platform::Ref ref) {
  return std::make_shared<AccountDataService>(ref.watch(apiClientProvider));
}

}  // namespace hub::profile
