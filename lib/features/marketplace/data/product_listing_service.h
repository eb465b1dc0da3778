#pragma once
// ProductListingService: the requests of the listing forms and the image
// manager (create, edit, attach and manage images, the farms a listing may
// name) and the offline save of a new listing. Failures reach the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/offline/offline_saving.h"
#include "features/marketplace/data/product_image.h"
#include "features/marketplace/data/product_listing.h"
#include "platform/state/provider.h"

namespace hub::marketplace {

// Administrators edit any listing through the administration path and choose
// among every farm; everybody else (moderators too) edits as a seller.
bool editsAsAdministrator(const std::string& role);

struct NewListingSaved {
  offline::SavedWhere where = offline::SavedWhere::server;
  std::optional<std::int64_t> id;  // the server's, once it has the listing
};

class ProductListingService {
 public:
  ProductListingService(std::shared_ptr<ApiClient> api, offline::OfflineSaving saving)
      : api_(std::move(api)), saving_(std::move(saving)) {}

  // The farms of the listing forms: "/farmers/farms" (the default page), or
  // "/admin/farms?page_size=100" for an administrator; the answer's "items".
  engine::Task<std::vector<nlohmann::json>> listFarms(bool administrator = false);
  // POST "/marketplace/products", once (core/offline/create_once.h): the new
  // id, or that of the seller's listing found after a lost answer, or a
  // failure "Product created but no id returned". `checking` is called when
  // that lookup starts.
  engine::Task<std::int64_t> createProduct(nlohmann::ordered_json body, std::function<void()> checking = {});
  // The shared image upload: the URL.
  engine::Task<std::string> uploadImage(std::string path);
  // POST "/marketplace/products/<id>/images" with imageAttachBody.
  engine::Task<void> attachImage(std::int64_t productId, std::string url, bool primary, int displayOrder);
  // GET "/marketplace/products/<id>/images": the image records; an empty
  // answer is no image.
  engine::Task<std::vector<ProductImage>> listImages(std::int64_t productId);
  // PUT "/marketplace/products/<id>/images/<imageId>" {"image_type": "primary"}.
  engine::Task<void> setPrimaryImage(std::int64_t productId, std::int64_t imageId);
  // DELETE "/marketplace/products/<id>/images/<imageId>".
  engine::Task<void> deleteImage(std::int64_t productId, std::int64_t imageId);
  // A new listing, where it can go now: online, createProduct with the
  // form's createBody (the new id); offline, a pending local row (no pickup
  // locations) and a sync scheduled to send it.
  // `checking` is called when the server create looks up a lost answer.
  engine::Task<NewListingSaved> saveNewListing(ListingText text, std::optional<std::int64_t> farmId,
                                               std::vector<std::int64_t> pickupIds,
                                               std::function<void()> checking = {});
  // GET "/marketplace/products/<id>": the record.
  engine::Task<nlohmann::json> getProduct(std::int64_t productId);
  // PUT "/admin/products/<id>" or "/marketplace/products/<id>".
  engine::Task<void> updateProduct(std::int64_t productId, nlohmann::ordered_json body, bool administrator);

 private:
  std::shared_ptr<ApiClient> api_;
  offline::OfflineSaving saving_;
};

std::shared_ptr<ProductListingService> createProductListingService(platform::Ref ref);

inline const auto productListingServiceProvider = platform::Provider<std::shared_ptr<ProductListingService>>(
    createProductListingService, "productListingServiceProvider");

}  // namespace hub::marketplace
