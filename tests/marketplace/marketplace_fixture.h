/*
 * Registers handlers for the marketplace's HTTP routes on the harness's fake server and answers
 * them from plain containers that a test fills and inspects. The constructor registers the
 * handlers group by group; they capture `this` and look at the fields when a request arrives, so a
 * test may change state or failure settings between requests. Data flows from route to route: what
 * a POST appends is what later reads, edits and status changes find, and created records draw
 * their ids from one counter. Ownership of orders and listings is checked against `user`, roles
 * against the app's auth provider, so both have to name the same person, which `signInAs` takes
 * care of.
 */
#pragma once
// A marketplace back end on the app harness's fake server, with its state in
// memory: one saved cart per user (the test says who is signed in with
// `signInAs`), listings, orders, price offers and the seller's requests, and
// the refusals the back end answers with. Later marketplace page tests build
// on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "engine/async/main_loop.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::marketplace::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

class MarketplaceBackend {
 public:
  // Registration needs no data yet, so a test can fill the fields after construction. Keep the
  // order of the calls: serveProducts and serveCatalogue both register GET "/marketplace/products"
  // and GET "/marketplace/products/:id", and the catalogue's richer versions come second.
  explicit MarketplaceBackend(testsupport::AppHarness& app) : app_(app) {
    serveCart();
    serveProducts();
    serveOrders();
    serveOffers();
    serveSeller();
    serveCatalogue();
    serveListingManagement();
    serveOrderDetail();
  }
  // The harness outlives this fixture and may still serve a late request
  // while it shuts down: from here on every request is refused before it
  // reaches a handler of this (destroyed) object.
  ~MarketplaceBackend() { app_.server.failNext(1 << 30, 503); }
  // The handlers hold the original's `this`. A copy would have none of its own, and its destructor
  // would make the shared server refuse the original's requests as well.
  MarketplaceBackend(const MarketplaceBackend&) = delete;
  MarketplaceBackend& operator=(const MarketplaceBackend&) = delete;

  // The user whose cart the cart requests read and write.
  std::int64_t user = 1;
  std::map<std::int64_t, json> carts;  // user → array of lines as last saved
  // Holds back successful reads; one refused through `cartGetFailures` is answered without this
  // delay.
  std::chrono::milliseconds cartGetDelay{0};
  int cartGetFailures = 0;  // the next N cart reads answer 500
  // Besides delaying the answer, this sets how long a PUT counts as still being answered for
  // `overlappingPuts`.
  std::chrono::milliseconds cartPutDelay{0};
  // Cart PUTs that arrived while an earlier one was still being answered.
  int overlappingPuts = 0;
  // Includes PUTs refused with 422, because the count goes up before the body is checked.
  int cartPuts = 0;

  // Entries need an integer `id`, since `find` compares it with the id in the path. A missing
  // `status` is read as "active" by the list filters.
  std::vector<json> products;
  std::vector<json> orders;
  std::vector<json> offers;
  std::vector<json> pickupLocations;
  // The inbox, run sheet and unsettled orders are returned exactly as set here; no handler derives
  // them from `orders`.
  json inbox = json::array();
  json runSheet = json::array();
  json unsettled = json::array();
  testsupport::Reply runSheetPdf = Reply::bytes("%PDF-1.4 sheet", "application/pdf");
  // Shared by products, orders, offers, pickup locations, images, chat rooms and the other created
  // records. Entries that a test adds itself with ids below 100 cannot collide with generated
  // ones.
  std::int64_t nextId = 100;
  // Checkout: POST "/orders/" fails for these sellers; pickup options by
  // seller (none: every pickup location) or a failure for all of them; the
  // marketplace configuration.
  std::set<std::int64_t> failOrdersFor;
  std::chrono::milliseconds orderPostDelay{0};  // before POST "/orders/" is answered
  // Replaces the whole body, so the status and role filters have no effect on the answer while
  // this is set.
  std::optional<json> ordersAnswer;             // replaces the answer of GET "/orders/"
  std::map<std::int64_t, json> pickupOptions;
  // Any value other than 200 wins over `pickupOptions`, but a request without its query parameters
  // still gets 422 first.
  int pickupOptionsStatus = 200;
  json marketplaceConfig = {{"payments_enabled", false}};
  std::map<std::int64_t, std::string> paymentMethods;  // seller → text (none: "Cash or mobile money")

  // The catalogue and the product page. GET "/marketplace/products" filters
  // (farmer_id=me, category_id, search, status, verified_only), sorts and
  // pages `products`; `productsTotal` or a whole `productsAnswer` replace
  // what it would answer, and `productsDelay` holds back the answer of a
  // request (by its page, for instance). `farmer.email` reaches staff only.
  json categories = json::array();
  int categoriesStatus = 200;
  // Changes the reported count and leaves the items alone, so a test can announce more pages than
  // it has products for.
  std::optional<std::int64_t> productsTotal;
  // Sent as it stands: filters, sorting, paging, `productsTotal` and the removal of the seller's
  // e-mail are all skipped.
  std::optional<json> productsAnswer;
  std::function<std::chrono::milliseconds(const RecordedRequest&)> productsDelay;
  std::map<std::int64_t, json> ratingSummaries;  // product → summary (none: 0 ratings)
  std::map<std::int64_t, json> shareAnswers;     // product → answer (none: made from the product)
  std::vector<json> favorites, priceAlerts;
  std::optional<json> chatRoomAnswer;  // the answer of POST "/chat/rooms/<user>" (none: a new integer id)

  // Listing management: the farms a listing may name, image uploads (each
  // answers a fresh URL unless `uploadAnswer` says otherwise; `failUploads`
  // refuses the first ones), image attachments (`failAttaches` refuses the
  // next ones) and the administrators' edit.
  std::vector<json> farms, adminFarms;
  // Asked only once `failUploads` has run down to 0.
  std::function<Reply(const RecordedRequest&)> uploadAnswer;
  // `uploads` counts refused uploads too, and its value goes into the default URL.
  int failUploads = 0, failAttaches = 0, uploads = 0;
  std::map<std::int64_t, std::vector<json>> productImages;
  // The image manager's requests: the list (`imagesStatus` refuses it),
  // set-primary (`failImageChanges` refuses the next ones) and delete; and
  // the seller's pickup-location deletes (`failPickupDeletes`).
  int imagesStatus = 200, failImageChanges = 0, failPickupDeletes = 0;

  // The order detail: ratings and contexts by order (none: null and {}), a
  // failing context, reorder lines by order (none: the order's items),
  // and what the seller filed from an order.
  std::map<std::int64_t, json> ratings, contexts, reorders;
  int contextStatus = 200;
  // Order ids in the sequence the requests were accepted. Filing the same order twice adds its id
  // twice, which lets a test notice a repeated request.
  std::vector<std::int64_t> invoicedOrders, leadOrders, clientOrders;
  // The request bodies of accepted overrides, as sent.
  std::vector<json> overrides;

  // A user without a cart gets an empty array rather than null, so a first read answers `"items":
  // []`. An existing cart is left untouched by try_emplace, and the returned reference stays valid
  // when carts for other users are added.
  json& cart(std::int64_t owner) {
    auto [it, made] = carts.try_emplace(owner, json::array());
    return it->second;
  }

  // Switches the signed-in user on the app and here, with a session of its
  // own in the token store as a completed sign-in leaves it.
  void signInAs(std::int64_t id, std::string role = "customer") {
    const std::string who = "user-" + std::to_string(id);
    // Runs the save to its end before the auth state changes below, so code that reacts to the new
    // user already finds that user's tokens. For id 7 they are "user-7-access" and
    // "user-7-refresh".
    engine::runUntilComplete(TokenStorage::saveTokens(who + "-access", 3600, who + "-refresh", 30, true));
    UserModel next;
    next.id = id;
    next.email = "user" + std::to_string(id) + "@example.com";
    next.fullName = "User " + std::to_string(id);
    next.role = std::move(role);
    // Set before the notifier is told, because listeners may send requests at once and those must
    // be answered from the new user's cart and orders.
    user = id;
    app_.container().notifier(authProvider).setSignedIn(next);
  }

 private:
  static std::string api(const std::string& path) { return "/api/v1" + path; }
  // Every refusal made here has the same shape, a JSON object with the reason under `detail`.
  static Reply refuse(int status, const std::string& detail) { return Reply::json({{"detail", detail}}, status); }

  // Compares the id's JSON text with the path segment: the integer 7 dumps as 7 and matches "/7",
  // while a string id would dump with its quotes and not match. The first match wins and nullptr
  // means none. The pointer goes into the vector, so it must not be used after a push_back on that
  // list.
  json* find(std::vector<json>& list, const RecordedRequest& r) {
    const std::string id = r.param("id");
    for (auto& item : list)
      if (item["id"].dump() == id) return &item;
    return nullptr;
  }

  void serveCart() {
    app_.server.on("GET", api("/engagement/cart"), [this](const RecordedRequest&) {
      // Counts down with each refused read, so a value of 2 refuses two reads and lets the third
      // through.
      if (cartGetFailures > 0) {
        --cartGetFailures;
        return refuse(503, "Cart unavailable");
      }
      return Reply::json({{"items", cart(user)}}).after(cartGetDelay);
    });
    app_.server.on("PUT", api("/engagement/cart"), [this](const RecordedRequest& r) {
      // With a `cartPutDelay` of 200 ms, a PUT at 0 ms is taken as answered at 200 ms. One
      // arriving at 120 ms therefore counts as overlapping and moves the mark to 320 ms; one at
      // 350 ms does not count. The `cartPuts > 0` test leaves out the first PUT, when the mark
      // still has its default value.
      const auto now = std::chrono::steady_clock::now();
      if (cartPuts > 0 && now < lastPutAnswered_) ++overlappingPuts;
      ++cartPuts;
      lastPutAnswered_ = now + cartPutDelay;
      json body = r.json();
      // A refused body leaves the saved cart as it was, although the PUT has already been counted
      // above.
      if (!body.is_array()) return refuse(422, "The cart must be a list");
      // Replaces the whole cart, with no merging of lines. It is saved when the handler runs and
      // not when the delayed answer goes out, so a read in between already sees the new lines.
      cart(user) = body;
      return Reply::json({{"items", body}}).after(cartPutDelay);
    });
  }

  void serveProducts() {
    app_.server.on("GET", api("/marketplace/products"), [this](const RecordedRequest& r) {
      json items = json::array();
      // Without a status parameter the list holds products of all statuses.
      const auto status = r.queryParam("status");
      for (const auto& p : products)
        if (!status || p.value("status", std::string("active")) == *status) items.push_back(p);
      return Reply::json({{"items", items}, {"total", items.size()}});
    });
    app_.server.on("GET", api("/marketplace/products/:id"), [this](const RecordedRequest& r) {
      if (auto* p = find(products, r)) return Reply::json(*p);
      return refuse(404, "Product not found");
    });
    app_.server.on("POST", api("/marketplace/products"), [this](const RecordedRequest& r) {
      json body = r.json();
      // The order of the tests matters: the key must exist and hold a string before it is read as
      // one, or get would throw instead of the request being refused.
      if (!body.contains("name") || !body["name"].is_string() || body["name"].get<std::string>().empty())
        return refuse(422, "name is required");
      // Id, status and owner are set here and overwrite whatever the client sent under those keys.
      body["id"] = nextId++;
      body["status"] = "pending";
      body["farmer_id"] = user;
      products.push_back(body);
      return Reply::json(body, 201);
    });
    app_.server.on("PUT", api("/marketplace/products/:id"), [this](const RecordedRequest& r) {
      auto* p = find(products, r);
      if (!p) return refuse(404, "Product not found");
      if ((*p)["farmer_id"] != user) return refuse(403, "Not your product");
      // Merges at the top level: keys in the body replace the stored ones, nested objects included
      // as a whole, and keys that are not sent keep their values.
      p->update(r.json());
      return Reply::json(*p);
    });
    app_.server.on("POST", api("/marketplace/products/:id/duplicate"), [this](const RecordedRequest& r) {
      auto* p = find(products, r);
      if (!p) return refuse(404, "Product not found");
      // Copied by value before the push_back, which may move the vector's elements and leave `p`
      // dangling. The copy keeps the source's `farmer_id` and other fields; just the id and the
      // status are new.
      json copy = *p;
      copy["id"] = nextId++;
      copy["status"] = "pending";
      products.push_back(copy);
      return Reply::json(copy, 201);
    });
  }

  void serveOrders() {
    app_.server.on("GET", api("/orders/"), [this](const RecordedRequest& r) {
      json items = json::array();
      const auto status = r.queryParam("status");
      const auto role = r.queryParam("role");  // seller or buyer: the caller's side only
      for (const auto& o : orders) {
        // Any role other than "seller" is treated as buyer. An order that lacks the field yields
        // null, which equals no user id, so it is left out.
        if (role && o.value(*role == "seller" ? "seller_id" : "buyer_id", json()) != user) continue;
        if (!status || o.value("status", std::string()) == *status) items.push_back(o);
      }
      if (ordersAnswer) return Reply::json(*ordersAnswer);
      return Reply::json({{"items", items}});
    });
    app_.server.on("GET", api("/orders/:id"), [this](const RecordedRequest& r) {
      if (auto* o = find(orders, r)) return Reply::json(*o);
      return refuse(404, "Order not found");
    });
    app_.server.on("POST", api("/orders/"), [this](const RecordedRequest& r) {
      json body = r.json();
      // Indexing a missing `items` gives null, which is not an array, so absent, mistyped and
      // empty items all end in this refusal.
      if (!body.contains("seller_id") || !body["items"].is_array() || body["items"].empty())
        return refuse(422, "An order needs a seller and items");
      // Refused before anything is stored, so no order appears and no id is used up. Orders for
      // sellers outside the set still succeed, which gives a test a checkout that fails in part.
      if (failOrdersFor.count(body["seller_id"].get<std::int64_t>())) return refuse(500, "Order service unavailable");
      body["id"] = nextId++;
      body["buyer_id"] = user;
      body["status"] = "pending";
      body["payment_status"] = "pending";
      double total = 0;
      // Sums quantity times unit price over the lines: 2 at 3.50 and 1 at 4.00 make 11.00. Any
      // total sent by the client is overwritten, and a delivery fee is not part of the sum.
      for (const auto& item : body["items"]) total += item["quantity"].get<double>() * item["unit_price"].get<double>();
      body["total_amount"] = total;
      body["amount_paid"] = 0;
      orders.push_back(body);
      // The order is already in `orders` while its answer is held back, so a list request in the
      // meantime shows it.
      return Reply::json(body, 201).after(orderPostDelay);
    });
    app_.server.on("PUT", api("/orders/:id/status"), [this](const RecordedRequest& r) {
      auto* o = find(orders, r);
      if (!o) return refuse(404, "Order not found");
      // The new status travels in the query string; the request body is not looked at.
      const auto next = r.queryParam("new_status");
      if (!next) return refuse(422, "new_status is required");
      if (!statusChangeAllowed(*o, *next)) return refuse(403, "You cannot set this status on this order");
      (*o)["status"] = *next;
      return Reply::json(*o);
    });
    app_.server.on("PUT", api("/orders/:id/delivery-fee"), [this](const RecordedRequest& r) {
      auto* o = find(orders, r);
      if (!o) return refuse(404, "Order not found");
      if ((*o)["seller_id"] != user) return refuse(403, "Not your order");
      // Falls back to null when the key is missing, and null fails the number test below, so a
      // missing and a mistyped fee get the same 422. A fee of 0 is accepted.
      const json fee = r.json().value("delivery_fee_amount", json());
      if (!fee.is_number() || fee.get<double>() < 0) return refuse(422, "delivery_fee_amount must be 0 or more");
      (*o)["delivery_fee_amount"] = fee;
      (*o)["delivery_fee_pending"] = false;
      return Reply::json(*o);
    });
    app_.server.on("PUT", api("/orders/:id/settlement"), [this](const RecordedRequest& r) {
      auto* o = find(orders, r);
      if (!o) return refuse(404, "Order not found");
      if ((*o)["seller_id"] != user) return refuse(403, "Not your order");
      const json body = r.json();
      // With a total of 30 and 10 already paid, 20 is due. The extra 0.01 in the check absorbs
      // floating-point rounding: 20.005 still passes and 20.02 is refused. Payments add up over
      // several requests, while `payment_status` is taken from the body and not worked out from
      // the balance.
      const double due = o->value("total_amount", 0.0) - o->value("amount_paid", 0.0);
      if (!body.value("amount", json()).is_number() || body["amount"].get<double>() <= 0 ||
          body["amount"].get<double>() > due + 0.01)
        return refuse(422, "The amount must be above 0 and within the balance");
      (*o)["amount_paid"] = (*o).value("amount_paid", 0.0) + body["amount"].get<double>();
      (*o)["payment_status"] = body["payment_status"];
      return Reply::json(*o);
    });
  }

  void serveOffers() {
    app_.server.on("GET", api("/marketplace/offers"), [this](const RecordedRequest& r) {
      const auto role = r.queryParam("role");
      if (!role || (*role != "buyer" && *role != "seller")) return refuse(422, "role must be buyer or seller");
      // The role must be valid but does not filter: buyer and seller get the same list, so a test
      // puts in the offers that suit the side it plays.
      return Reply::json(offers);
    });
    app_.server.on("POST", api("/marketplace/offers"), [this](const RecordedRequest& r) {
      json body = r.json();
      body["id"] = nextId++;
      body["status"] = "pending";
      offers.push_back(body);
      return Reply::json(body, 201);
    });
    // Registers one POST route that moves an offer on. `from` lists the statuses it may start
    // from, separated by spaces; `to` is the resulting status, or empty when the body's `action`
    // decides. The handler copies both strings, because these parameters are gone by the time a
    // request arrives.
    auto act = [this](const std::string& path, std::string from, std::string to) {
      app_.server.on("POST", api(path), [this, from, to](const RecordedRequest& r) {
        auto* o = find(offers, r);
        if (!o) return refuse(404, "Offer not found");
        // A substring search in the list: "countered" is found in "pending countered", while
        // "accepted" is not and gets 400.
        if (from.find((*o)["status"].get<std::string>()) == std::string::npos)
          return refuse(400, "The offer is no longer open");
        // An empty body counts as an empty object, so a cancel can be sent without one.
        const json body = r.body.empty() ? json::object() : r.json();
        const std::string action = body.value("action", std::string());
        (*o)["status"] = !to.empty()           ? to
                         : action == "accept"  ? "accepted"
                         : action == "decline" ? "declined"
                         : action == "counter" ? "countered"
                                               : (*o)["status"].get<std::string>();
        // The price arrives as `counter_price` and is stored as `counter_price_per_unit`. An
        // action outside the three known ones leaves the status as it was and still answers with
        // the offer.
        if (action == "counter") (*o)["counter_price_per_unit"] = body["counter_price"];
        return Reply::json(*o);
      });
    };
    // A typical run: the seller counters a pending offer here and it becomes "countered". From
    // then on this route refuses it, and the buyer's route below accepts, declines or counters it.
    act("/marketplace/offers/:id/respond", "pending", "");
    act("/marketplace/offers/:id/buyer-respond", "countered", "");
    act("/marketplace/offers/:id/cancel", "pending countered", "cancelled");
    app_.server.on("PATCH", api("/marketplace/offers/:id"), [this](const RecordedRequest& r) {
      auto* o = find(offers, r);
      if (!o) return refuse(404, "Offer not found");
      if ((*o)["status"] != "pending") return refuse(400, "Only a pending offer can be changed");
      // Merged into the stored offer, so fields that are not sent are kept.
      o->update(r.json());
      return Reply::json(*o);
    });
  }

  void serveSeller() {
    app_.server.on("GET", api("/marketplace/sellers/:id/fulfillment"), [this](const RecordedRequest& r) {
      // The seller is not looked up anywhere, so any numeric id gets an answer.
      const auto seller = std::stoll(r.param("id"));
      const auto it = paymentMethods.find(seller);
      return Reply::json({{"seller_id", seller},
                          {"payment_methods_text", it != paymentMethods.end() ? it->second : "Cash or mobile money"}});
    });
    app_.server.on("GET", api("/marketplace/seller/inbox"),
                   [this](const RecordedRequest&) { return Reply::json(inbox); });
    app_.server.on("GET", api("/marketplace/seller/run-sheet"), [this](const RecordedRequest& r) {
      // The date has to be present but does not select anything: the same run sheet is returned
      // for all dates.
      if (!r.queryParam("date")) return refuse(422, "date is required");
      return Reply::json(runSheet);
    });
    app_.server.on("GET", api("/marketplace/seller/run-sheet/pdf"), [this](const RecordedRequest& r) {
      if (!r.queryParam("date")) return refuse(422, "date is required");
      return runSheetPdf;
    });
    app_.server.on("GET", api("/marketplace/seller/unsettled-orders"),
                   [this](const RecordedRequest&) { return Reply::json(unsettled); });
    app_.server.on("GET", api("/marketplace/seller/pickup-locations"),
                   [this](const RecordedRequest&) { return Reply::json(pickupLocations); });
    app_.server.on("POST", api("/marketplace/seller/pickup-locations"), [this](const RecordedRequest& r) {
      json body = r.json();
      if (body.value("label", std::string()).empty()) return refuse(422, "label is required");
      body["id"] = nextId++;
      pickupLocations.push_back(body);
      return Reply::json(body, 201);
    });
    app_.server.on("DELETE", api("/marketplace/seller/pickup-locations/:id"), [this](const RecordedRequest& r) {
      // Checked before the lookup, so the refusal comes even for an id that does not exist, and
      // the location stays in the list.
      if (failPickupDeletes > 0) {
        --failPickupDeletes;
        return refuse(409, "Pickup location is used by an open order");
      }
      // An unchanged size after the erase means that no location had this id, which is how 404 is
      // told from 204.
      const auto before = pickupLocations.size();
      std::erase_if(pickupLocations, [&](const json& l) { return l["id"].dump() == r.param("id"); });
      return before == pickupLocations.size() ? refuse(404, "Pickup location not found") : Reply::withStatus(204);
    });
    app_.server.on("GET", api("/marketplace/checkout/pickup-options"), [this](const RecordedRequest& r) {
      if (!r.queryParam("seller_id") || !r.queryParam("product_ids")) return refuse(422, "seller_id and product_ids");
      if (pickupOptionsStatus != 200) return refuse(pickupOptionsStatus, "Pickup options unavailable");
      // A prepared entry is sent as the whole body, so it has to bring its own `locations` key,
      // which the default below adds itself.
      if (auto it = pickupOptions.find(std::stoll(*r.queryParam("seller_id"))); it != pickupOptions.end())
        return Reply::json(it->second);
      return Reply::json({{"locations", pickupLocations}});
    });
    app_.server.on("GET", api("/marketplace/config"),
                   [this](const RecordedRequest&) { return Reply::json(marketplaceConfig); });
  }

  // Wider than `isAdministrator`: moderators may list the farms and see seller e-mails, but may
  // not edit products or override orders.
  static bool isStaff(const std::string& role) {
    return role == "admin" || role == "super_admin" || role == "moderator";
  }

  // The product as the signed-in caller gets it: the seller's e-mail only for
  // staff.
  json asSeenBy(json product) const {
    // `product` is a copy, so erasing the e-mail from it leaves the stored listing complete for a
    // later staff request.
    const auto& signedIn = app_.container().read(authProvider).user;
    if (!(signedIn && isStaff(signedIn->role)) && product.contains("farmer") && product["farmer"].is_object())
      product["farmer"].erase("email");
    return product;
  }

  static std::string lowered(std::string text) {
    // The cast is needed because tolower is undefined for negative values, which a plain char may
    // hold for bytes outside ASCII.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  // Builds the answer in three steps: filter all products, sort the matches, then cut out the
  // requested page. The user is read per request, so the same query can answer differently after
  // `signInAs`.
  json catalogueAnswer(const RecordedRequest& r) const {
    const auto& signedIn = app_.container().read(authProvider).user;
    const auto farmer = r.queryParam("farmer_id");
    const auto category = r.queryParam("category_id");
    const auto search = r.queryParam("search");
    const auto status = r.queryParam("status");
    // Any value other than "true", like a missing parameter, leaves the filter off.
    const bool verified = r.queryParam("verified_only") == std::optional<std::string>("true");
    std::vector<json> matching;
    for (const auto& p : products) {
      // The parameter's value is not compared: its presence alone means the signed-in user's own
      // listings. With nobody signed in, nothing matches.
      if (farmer && !(signedIn && p.value("farmer_id", json()) == signedIn->id)) continue;
      // Compares JSON text, so the integer 3 matches "3" and a product without a category dumps as
      // null and drops out.
      if (category && p.value("category_id", json()).dump() != *category) continue;
      // Looks in the name only, without regard to case: "tom" finds "Fresh Tomatoes".
      if (search && lowered(p.value("name", std::string())).find(lowered(*search)) == std::string::npos) continue;
      if (status && p.value("status", std::string("active")) != *status) continue;
      if (verified && !(p.contains("farmer") && p["farmer"].value("is_verified", false))) continue;
      matching.push_back(asSeenBy(p));
    }
    const std::string sort = r.queryParam("sort").value_or("");
    auto price = [](const json& p) { return p.value("price_per_unit", 0.0); };
    // Stability matters: products with equal keys keep the order in which they were added. So does
    // the whole list when `sort` is missing or unknown, since the comparison then calls all pairs
    // equal.
    std::stable_sort(matching.begin(), matching.end(), [&](const json& a, const json& b) {
      if (sort == "price_asc") return price(a) < price(b);
      if (sort == "price_desc") return price(a) > price(b);
      if (sort == "name_asc") return a.value("name", std::string()) < b.value("name", std::string());
      // Compares the dates as text, newest first, which is right as long as they share a format
      // that sorts by time, such as ISO 8601.
      if (sort == "newest") return a.value("created_at", std::string()) > b.value("created_at", std::string());
      if (sort == "featured") return a.value("is_featured", false) && !b.value("is_featured", false);
      return false;
    });
    // Pages start at 1. With 45 matches and a size of 20, page 3 covers indexes 40 to 44 and page
    // 4 is empty. A value that does not start with a number makes stoul throw.
    const std::size_t page = std::stoul(r.queryParam("page").value_or("1"));
    const std::size_t size = std::stoul(r.queryParam("page_size").value_or("20"));
    json items = json::array();
    for (std::size_t i = (page - 1) * size; i < matching.size() && i < page * size; ++i) items.push_back(matching[i]);
    // The total counts the matches before paging, so a client can tell whether more pages follow.
    return {{"items", items}, {"total", productsTotal.value_or(std::int64_t(matching.size()))}};
  }

  void serveCatalogue() {
    app_.server.on("GET", api("/marketplace/products"), [this](const RecordedRequest& r) {
      Reply reply = Reply::json(productsAnswer ? *productsAnswer : catalogueAnswer(r));
      // The delay is chosen from the request itself. Holding back page 1 longer than page 2, for
      // example, makes the answers arrive out of order.
      return productsDelay ? reply.after(productsDelay(r)) : reply;
    });
    app_.server.on("GET", api("/marketplace/products/:id"), [this](const RecordedRequest& r) {
      if (auto* p = find(products, r)) return Reply::json(asSeenBy(*p));
      return refuse(404, "Product not found");
    });
    app_.server.on("GET", api("/marketplace/categories"), [this](const RecordedRequest&) {
      return categoriesStatus == 200 ? Reply::json(categories) : refuse(categoriesStatus, "Categories unavailable");
    });
    app_.server.on("GET", api("/marketplace/products/:id/ratings-summary"), [this](const RecordedRequest& r) {
      const auto it = ratingSummaries.find(std::stoll(r.param("id")));
      return Reply::json(it != ratingSummaries.end() ? it->second
                                                     : json{{"rating_count", 0}, {"avg_quality", nullptr}});
    });
    app_.server.on("GET", api("/marketplace/products/:id/share"), [this](const RecordedRequest& r) {
      // Looked up before the product, so a prepared answer works even for an id that is not in
      // `products`.
      if (const auto it = shareAnswers.find(std::stoll(r.param("id"))); it != shareAnswers.end())
        return Reply::json(it->second);
      auto* p = find(products, r);
      if (!p) return refuse(404, "Product not found");
      return Reply::json({{"deep_link", "https://quorvel.example/p/" + r.param("id")},
                          {"title", p->value("name", std::string())},
                          {"price_per_unit", (*p)["price_per_unit"]},
                          {"unit", p->value("unit", std::string())}});
    });
    app_.server.on("POST", api("/engagement/favorites"), [this](const RecordedRequest& r) {
      // Stored as sent and unchecked; a repeated favourite is recorded again.
      favorites.push_back(r.json());
      return Reply::json({{"id", nextId++}}, 201);
    });
    app_.server.on("POST", api("/engagement/price-alerts"), [this](const RecordedRequest& r) {
      const json body = r.json();
      // A refused alert is not recorded, so `priceAlerts` holds accepted requests only.
      if (!body.contains("product_id") || !body["product_id"].is_number_integer())
        return refuse(422, "product_id is required");
      priceAlerts.push_back(body);
      return Reply::json({{"id", nextId++}}, 201);
    });
    // The user in the path is not looked at: unless `chatRoomAnswer` is set, a second request for
    // the same user gets another room id.
    app_.server.on("POST", api("/chat/rooms/:userId"), [this](const RecordedRequest&) {
      return Reply::json(chatRoomAnswer ? *chatRoomAnswer : json{{"id", nextId++}});
    });
  }

  // Read from the app at request time. It is empty when nobody is signed in, which matches no
  // staff role.
  std::string signedInRole() const {
    const auto signedIn = app_.container().read(authProvider).user;
    return signedIn ? signedIn->role : std::string();
  }

  void serveListingManagement() {
    app_.server.on("GET", api("/farmers/farms"), [this](const RecordedRequest&) {
      return Reply::json({{"items", farms}, {"total", farms.size()}});
    });
    app_.server.on("GET", api("/admin/farms"), [this](const RecordedRequest& r) {
      if (!isStaff(signedInRole())) return refuse(403, "Administrators only");
      return Reply::json({{"items", adminFarms}, {"total", adminFarms.size()}});
    });
    app_.server.on("POST", api("/upload/image"), [this](const RecordedRequest& r) {
      // Counted before the refusal, so with `failUploads` at 1 the first successful upload answers
      // "/media/p2.png".
      ++uploads;
      if (failUploads > 0) {
        --failUploads;
        return refuse(500, "Upload failed");
      }
      if (uploadAnswer) return uploadAnswer(r);
      return Reply::json({{"url", "/media/p" + std::to_string(uploads) + ".png"}});
    });
    app_.server.on("POST", api("/marketplace/products/:id/images"), [this](const RecordedRequest& r) {
      if (failAttaches > 0) {
        --failAttaches;
        return refuse(500, "Could not attach the image");
      }
      json body = r.json();
      body["id"] = nextId++;
      // The product is not looked up: the first image for an id creates its list.
      productImages[std::stoll(r.param("id"))].push_back(body);
      return Reply::json(body, 201);
    });
    app_.server.on("GET", api("/marketplace/products/:id/images"), [this](const RecordedRequest& r) {
      if (imagesStatus != 200) return refuse(imagesStatus, "Images unavailable");
      // A product without images answers an empty array, not 404.
      return Reply::json(productImages[std::stoll(r.param("id"))]);
    });
    // Finds one image of one product, or nullptr. The pointer goes into the product's vector and
    // is valid until that list changes.
    auto image = [this](const RecordedRequest& r) -> json* {
      for (auto& i : productImages[std::stoll(r.param("id"))])
        if (i["id"].dump() == r.param("imageId")) return &i;
      return nullptr;
    };
    // `image` is captured by value because the local lambda ends with this method, while the
    // handler lives on in the server.
    app_.server.on("PUT", api("/marketplace/products/:id/images/:imageId"), [this, image](const RecordedRequest& r) {
      if (failImageChanges > 0) {
        --failImageChanges;
        return refuse(500, "Could not change the image");
      }
      json* i = image(r);
      if (!i) return refuse(404, "Image not found");
      // Merges into the addressed image alone; the product's other images keep their values.
      i->update(r.json());
      return Reply::json(*i);
    });
    // Not affected by `failImageChanges`, which concerns the PUT above.
    app_.server.on("DELETE", api("/marketplace/products/:id/images/:imageId"), [this](const RecordedRequest& r) {
      auto& list = productImages[std::stoll(r.param("id"))];
      const auto before = list.size();
      std::erase_if(list, [&](const json& i) { return i["id"].dump() == r.param("imageId"); });
      return before == list.size() ? refuse(404, "Image not found") : Reply::withStatus(204);
    });
    app_.server.on("PUT", api("/admin/products/:id"), [this](const RecordedRequest& r) {
      const auto role = signedInRole();
      if (role != "admin" && role != "super_admin") return refuse(403, "Administrators only");
      auto* p = find(products, r);
      if (!p) return refuse(404, "Product not found");
      // Unlike the seller's PUT, there is no owner check: the role decides, and any listing can be
      // changed.
      p->update(r.json());
      return Reply::json(*p);
    });
  }

  static bool isAdministrator(const std::string& role) { return role == "admin" || role == "super_admin"; }

  // The back end's rule for PUT "/orders/<id>/status": the seller moves an
  // order forward (or cancels it while pending); the buyer and an
  // administrator may only cancel one that is not yet finished.
  bool statusChangeAllowed(const json& order, const std::string& next) const {
    // An order without a status is treated as pending.
    const std::string now = order.value("status", std::string("pending"));
    const bool finished = now == "delivered" || now == "cancelled" || now == "refunded";
    // The seller's rule is tried first and is final, so an administrator who is also the order's
    // seller gets no wider rights here.
    if (order.value("seller_id", json()) == user) {
      // Maps the current status to the ones the seller may set. From "confirmed" an order can go
      // straight to "delivered" but no longer to "cancelled". Statuses without an entry, such as
      // "delivered", allow no move.
      static const std::map<std::string, std::set<std::string>> forward = {
          {"pending", {"confirmed", "cancelled"}},
          {"confirmed", {"processing", "shipped", "delivered"}},
          {"processing", {"shipped", "delivered"}},
          {"shipped", {"delivered"}}};
      const auto it = forward.find(now);
      return it != forward.end() && it->second.count(next);
    }
    const bool buyer = order.value("buyer_id", json()) == user;
    // A buyer can cancel an order that is already "shipped", but not one that is "delivered",
    // "cancelled" or "refunded".
    return (buyer || isAdministrator(signedInRole())) && next == "cancelled" && !finished;
  }

  bool sellerOf(const json& order) const { return order.value("seller_id", json()) == user; }

  void serveOrderDetail() {
    // Does not go through `statusChangeAllowed`: an administrator may set any text as the status,
    // even on a finished order.
    app_.server.on("POST", api("/admin/orders/:id/override"), [this](const RecordedRequest& r) {
      if (!isAdministrator(signedInRole())) return refuse(403, "Administrators only");
      auto* o = find(orders, r);
      if (!o) return refuse(404, "Order not found");
      const json body = r.json();
      if (!body.value("new_status", json()).is_string()) return refuse(422, "new_status is required");
      overrides.push_back(body);
      (*o)["status"] = body["new_status"];
      return Reply::json(*o);
    });
    app_.server.on("GET", api("/engagement/orders/:id/rating"), [this](const RecordedRequest& r) {
      const auto it = ratings.find(std::stoll(r.param("id")));
      // An order without a rating answers 200 with a null body, and the order itself is not looked
      // up.
      return Reply::json(it != ratings.end() ? it->second : json(nullptr));
    });
    app_.server.on("GET", api("/engagement/orders/:id/context"), [this](const RecordedRequest& r) {
      if (contextStatus != 200) return refuse(contextStatus, "Context unavailable");
      const auto it = contexts.find(std::stoll(r.param("id")));
      return Reply::json(it != contexts.end() ? it->second : json::object());
    });
    app_.server.on("POST", api("/engagement/orders/:id/rate"), [this](const RecordedRequest& r) {
      auto* o = find(orders, r);
      if (!o) return refuse(404, "Order not found");
      if (o->value("buyer_id", json()) != user || o->value("status", std::string()) != "delivered")
        return refuse(403, "Only the buyer rates a delivered order");
      const auto id = std::stoll(r.param("id"));
      // One rating per order; the first one stays.
      if (ratings.count(id)) return refuse(409, "Already rated");
      const json body = r.json();
      for (const char* key : {"quality_score", "delivery_score", "communication_score"})
        if (!body.value(key, json()).is_number_integer() || body[key] < 1 || body[key] > 5)
          return refuse(422, std::string(key) + " must be 1 to 5");
      ratings[id] = body;
      return Reply::json(body, 201);
    });
    app_.server.on("POST", api("/engagement/orders/:id/reorder"), [this](const RecordedRequest& r) {
      auto* o = find(orders, r);
      if (!o) return refuse(404, "Order not found");
      // The order must exist even when a prepared answer is set, because the 404 above comes
      // first.
      if (const auto it = reorders.find(std::stoll(r.param("id"))); it != reorders.end())
        return Reply::json(it->second);
      json items = json::array();
      // Turns order lines into cart lines: `unit_price` becomes `price_per_unit`, and the seller
      // is copied from the order to each line. The order's items must have `product_id`,
      // `product_name`, `unit_price` and `quantity`; a missing `unit` becomes "unit".
      for (const auto& item : o->value("items", json::array()))
        items.push_back({{"product_id", item["product_id"]},
                         {"product_name", item["product_name"]},
                         {"price_per_unit", item["unit_price"]},
                         {"unit", item.value("unit", std::string("unit"))},
                         {"quantity", item["quantity"]},
                         {"seller_id", (*o)["seller_id"]},
                         {"seller_name", o->value("seller_name", std::string("Seller"))}});
      return Reply::json({{"items", items}});
    });
    // Registers one route that files something from a seller's own order. `filed` refers to a
    // member vector, so the handler may keep the reference after this method returns; `answer`
    // builds the reply body for each request.
    auto fromOrder = [this](const std::string& path, std::vector<std::int64_t>& filed, std::function<json()> answer) {
      app_.server.on("POST", api(path), [this, &filed, answer](const RecordedRequest& r) {
        auto* o = find(orders, r);
        if (!o) return refuse(404, "Order not found");
        if (!sellerOf(*o)) return refuse(403, "Not your order");
        // Recorded before `answer` runs, which the invoice number relies on: it uses the list's
        // size, so the first invoice is "INV-1".
        filed.push_back(std::stoll(r.param("id")));
        return Reply::json(answer(), 201);
      });
    };
    fromOrder("/accounting/invoices/from-order/:id", invoicedOrders, [this] {
      return json{{"id", nextId++}, {"invoice_number", "INV-" + std::to_string(invoicedOrders.size())}};
    });
    fromOrder("/crm/leads/from-order/:id", leadOrders, [this] { return json{{"id", nextId++}}; });
    fromOrder("/farmers/clients/from-order/:id", clientOrders, [this] { return json{{"id", nextId++}}; });
  }

  testsupport::AppHarness& app_;
  // When the latest cart PUT is due to be answered; the cart's PUT handler compares the next
  // arrival with it.
  std::chrono::steady_clock::time_point lastPutAnswered_{};
};

}  // namespace hub::marketplace::testing
