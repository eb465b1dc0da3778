#include "features/marketplace/data/product_listing_service.h"

#include <stdexcept>

#include <glib.h>

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "core/network/image_upload.h"
#include "core/offline/create_once.h"
#include "features/marketplace/data/answer_shape.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/product_local_repository.h"
#include "features/marketplace/data/product_offline_entity.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {

using nlohmann::json;

bool editsAsAdministrator(const std::string& role) { return role == "admin" || role == "super_admin"; }

engine::Task<std::vector<json>> ProductListingService::listFarms(bool administrator) {
  auto api = api_;
  auto request = administrator ? api->get("/admin/farms", {{"page_size", "100"}}) : api->get(farm_paths::farms());
  auto answer = co_await request;
  std::vector<json> farms;
  if (answer.data.is_object() && answer.data.contains("items") && answer.data["items"].is_array())
    for (auto& farm : answer.data["items"])
      if (farm.is_object()) farms.push_back(std::move(farm));
  co_return farms;
}

engine::Task<std::int64_t> ProductListingService::createProduct(json body, std::function<void()> checking) {
  auto api = api_;
  // A listing is found as the offline create of one is: among the seller's
  // own, by its name, price and unit.
  const offline::OfflineCreateLookup& rules = *productOfflineEntity().push.findCreate;
  json subject = json::object();
  for (const auto& key : rules.identifyingKeys) subject[key] = body.value(key, json());
  offline::OnlineCreate create{.kind = "listing",
                               .subject = std::move(subject),
                               .path = paths::products(),
                               .body = std::move(body),
                               .lookUp = offline::listedCreate(paths::products(), rules)};
  auto posting = offline::createOnce(*api, std::move(create), std::move(checking));
  const json answer = (co_await posting).answer;
  std::optional<std::int64_t> id;
  if (answer.is_object() && answer.contains("id")) id = platform::asInt(answer["id"]);
  if (!id) throw std::runtime_error("Product created but no id returned");
  co_return *id;
}

engine::Task<std::string> ProductListingService::uploadImage(std::string path) {
  auto uploading = hub::uploadImage(api_, std::move(path));
  co_return co_await uploading;
}

engine::Task<std::optional<std::string>> ProductListingService::tryUploadImage(std::string path) {
  std::optional<std::string> url;
  std::string failure;
  try {
    auto uploading = uploadImage(std::move(path));
    url = co_await uploading;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  if (!url) g_debug("Error uploading image: %s", failure.c_str());
  co_return url;
}

engine::Task<void> ProductListingService::attachImage(std::int64_t productId, std::string url, bool primary,
                                                      int displayOrder) {
  auto api = api_;
  auto posting =
      api->post(paths::productChild(productId, "images"), imageAttachBody(productId, url, primary, displayOrder));
  co_await posting;
}

namespace {

std::string imagePath(std::int64_t productId, std::int64_t imageId) {
  return paths::productChild(productId, "images/" + paths::id(imageId));
}

}  // namespace

engine::Task<std::vector<json>> ProductListingService::listImages(std::int64_t productId) {
  auto api = api_;
  const std::string path = paths::productChild(productId, "images");
  auto request = api->get(path);
  auto answer = co_await request;
  if (answer.data.is_null() || (answer.data.is_string() && answer.data.get<std::string>().empty()))
    co_return std::vector<json>{};
  co_return listAnswer(answer.data, path);
}

engine::Task<void> ProductListingService::setPrimaryImage(std::int64_t productId, std::int64_t imageId) {
  auto api = api_;
  auto putting = api->put(imagePath(productId, imageId), json{{"image_type", "primary"}});
  co_await putting;
}

engine::Task<void> ProductListingService::deleteImage(std::int64_t productId, std::int64_t imageId) {
  auto api = api_;
  auto deleting = api->del(imagePath(productId, imageId));
  co_await deleting;
}

engine::Task<NewListingSaved> ProductListingService::saveNewListing(ListingText text,
                                                                    std::optional<std::int64_t> farmId,
                                                                    std::vector<std::int64_t> pickupIds,
                                                                    std::function<void()> checking) {
  NewListingSaved saved;
  auto onServer = [&]() -> engine::Task<void> {
    auto creating = createProduct(createListingBody(text, farmId, pickupIds), checking);
    saved.id = co_await creating;
  };
  auto onDevice = [&]() -> engine::Task<void> {
    const auto numbers = listingNumbers(text);
    const offline::ProductLocalRepository repository;
    auto creating =
        repository.createProduct(text.name, text.description.empty() ? std::nullopt : std::optional(text.description),
                                 numbers.price, numbers.quantity, text.unit, numbers.minOrder, farmId);
    co_await creating;
  };
  auto saving = saving_.save(onServer, onDevice);
  saved.where = co_await saving;
  co_return saved;
}

engine::Task<json> ProductListingService::getProduct(std::int64_t productId) {
  auto api = api_;
  const std::string path = paths::product(productId);
  auto request = api->get(path);
  auto answer = co_await request;
  co_return objectAnswer(answer.data, path);
}

engine::Task<void> ProductListingService::updateProduct(std::int64_t productId, json body, bool administrator) {
  auto api = api_;
  auto putting = api->put(administrator ? paths::adminProduct(productId) : paths::product(productId), std::move(body));
  co_await putting;
}

std::shared_ptr<ProductListingService> createProductListingService(platform::Ref ref) {
  return std::make_shared<ProductListingService>(ref.watch(apiClientProvider), offline::OfflineSaving::of(ref));
}

}  // namespace hub::marketplace
