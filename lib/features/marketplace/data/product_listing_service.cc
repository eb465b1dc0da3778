/*
 * Carries out the requests of the listing forms and the image manager, and decides with
 * OfflineSaving whether a new listing goes to the server or into the local table. saveNewListing
 * checks the typed numbers first, then hands over two branches: the server one runs createProduct,
 * the device one writes through ProductLocalRepository. Images hang on a product id, so uploading
 * a file and attaching its URL are separate steps, and attaching needs the id that createProduct
 * returns. Errors are not caught here.
 */
#include "features/marketplace/data/product_listing_service.h"

#include <stdexcept>

#include <glib.h>

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "core/network/image_upload.h"
#include "core/network/ordered_json_body.h"
#include "core/offline/create_once.h"
#include "features/marketplace/data/answer_shape.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/product_local_repository.h"
#include "features/marketplace/data/product_offline_entity.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {

using nlohmann::json;

// The match is exact, so an empty or differently written role edits as a seller.
bool editsAsAdministrator(const std::string& role) { return role == "admin" || role == "super_admin"; }

engine::Task<std::vector<json>> ProductListingService::listFarms(bool administrator) {
  // The copy lives in the coroutine's frame, so the client outlasts this service if that is
  // released while the request is pending. The other requests here do the same.
  auto api = api_;
  auto request = administrator ? api->get("/admin/farms", {{"page_size", "100"}}) : api->get(farm_paths::farms());
  auto answer = co_await request;
  // An answer without an "items" array gives an empty list, not an error, and entries that are no
  // objects are dropped. One page is asked for, so an administrator sees at most what
  // page_size=100 returns.
  std::vector<json> farms;
  if (answer.data.is_object() && answer.data.contains("items") && answer.data["items"].is_array())
    for (auto& farm : answer.data["items"])
      if (farm.is_object()) farms.push_back(std::move(farm));
  co_return farms;
}

engine::Task<std::int64_t> ProductListingService::createProduct(nlohmann::ordered_json body,
                                                                std::function<void()> checking) {
  auto api = api_;
  // A listing is found as the offline create of one is: among the seller's
  // own, by its name, price and unit.
  const offline::OfflineCreateLookup& rules = *productOfflineEntity().push.findCreate;
  // Filled while `body` is still whole, because body is moved into the create below. With the
  // present keys it looks like {"name": "Maize", "price_per_unit": 12.5, "unit": "kg"}; a key the
  // body lacks is put in as null.
  json subject = json::object();
  for (const auto& key : rules.identifyingKeys) subject[key] = body.contains(key) ? json(body[key]) : json();
  offline::OnlineCreate create{.kind = "listing",
                               .subject = std::move(subject),
                               .path = paths::products(),
                               .body = std::move(body),
                               .lookUp = offline::listedCreate(paths::products(), rules)};
  auto posting = offline::createOnce(*api, std::move(create), std::move(checking));
  const json answer = (co_await posting).answer;
  // The id may come from the create itself or from the listing found by the lookup; both arrive in
  // the same answer. Without one the caller could neither attach images nor open the listing, so a
  // missing or unreadable id is a failure even though the listing may exist.
  std::optional<std::int64_t> id;
  if (answer.is_object() && answer.contains("id")) id = platform::asInt(answer["id"]);
  if (!id) throw std::runtime_error("Product created but no id returned");
  co_return *id;
}

engine::Task<std::string> ProductListingService::uploadImage(std::string path) {
  auto uploading = hub::uploadImage(api_, std::move(path));
  co_return co_await uploading;
}

engine::Task<void> ProductListingService::attachImage(std::int64_t productId, std::string url, bool primary,
                                                      int displayOrder) {
  auto api = api_;
  auto posting =
      api->post(paths::productChild(productId, "images"), imageAttachBody(productId, url, primary, displayOrder));
  co_await posting;
}

namespace {

// Shared by setPrimaryImage and deleteImage, so both address an image beneath its product: image 7
// ends in "images/7".
std::string imagePath(std::int64_t productId, std::int64_t imageId) {
  return paths::productChild(productId, "images/" + paths::id(imageId));
}

}  // namespace

engine::Task<std::vector<ProductImage>> ProductListingService::listImages(std::int64_t productId) {
  auto api = api_;
  const std::string path = paths::productChild(productId, "images");
  auto request = api->get(path);
  auto answer = co_await request;
  std::vector<ProductImage> images;
  // Null and "" are settled before listAnswer, which is meant for an actual list.
  if (answer.data.is_null() || (answer.data.is_string() && answer.data.get<std::string>().empty())) co_return images;
  for (const auto& record : listAnswer(answer.data, path)) images.push_back(ProductImage::fromJson(record));
  co_return images;
}

engine::Task<void> ProductListingService::setPrimaryImage(std::int64_t productId, std::int64_t imageId) {
  auto api = api_;
  // Names only the image to promote; no request goes out for the one that was primary before.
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
  // Read before anything is stored or sent: a number that is none, or 0 or
  // below, stops the save on either side.
  const ListingForm form = listingForm(text, farmId, std::move(pickupIds));
  // Both branches hold form, checking and saved by reference, so they may run only while this
  // coroutine waits on saving_.save. Only this one sets saved.id; after an offline save it stays
  // none, and callers must not count on it.
  auto onServer = [&]() -> engine::Task<void> {
    auto creating = createProduct(form.createBody(), checking);
    saved.id = co_await creating;
  };
  auto onDevice = [&]() -> engine::Task<void> {
    const offline::ProductLocalRepository repository;
    // An empty description is stored as none, so the column holds null instead of "". The row has
    // no place for the form's pickup locations.
    auto creating =
        repository.createProduct(form.name, form.description.empty() ? std::nullopt : std::optional(form.description),
                                 form.pricePerUnit, form.quantityAvailable, form.unit, form.minOrderQuantity, farmId);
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

engine::Task<void> ProductListingService::updateProduct(std::int64_t productId, nlohmann::ordered_json body,
                                                        bool administrator) {
  auto api = api_;
  // The flag alone picks the path and no role is checked here; the caller settles it, as
  // editsAsAdministrator does from a role. The body is the same for both.
  auto putting =
      api->put(administrator ? paths::adminProduct(productId) : paths::product(productId), orderedJsonBody(body));
  co_await putting;
}

std::shared_ptr<ProductListingService> createProductListingService(platform::Ref ref) {
  return std::make_shared<ProductListingService>(ref.watch(apiClientProvider), offline::OfflineSaving::of(ref));
}

}  // namespace hub::marketplace
