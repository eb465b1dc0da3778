#pragma once
// The buyer's cart, kept on the server only (GET and PUT "/engagement/cart")
// and held for the whole run by `cartProvider`. Every change publishes the
// new list at once and saves the whole cart in the background.
//
// Three rules keep the server's copy sound:
// - Nothing is saved before the first load has answered: changes made
//   earlier are replayed onto the loaded lines, and a failed load is tried
//   again (with backoff) before the first save. A saved line that cannot be
//   read is skipped and logged; the others load.
// - Saves are serialised and coalesced: at most one PUT is under way, the
//   newest cart goes next, and a failed save is retried with backoff until
//   it succeeds or a newer cart takes its place.
// - The cart belongs to one session: the provider is per-session, so signing
//   out or in as another user drops it (requests under way are cancelled,
//   pending saves dropped) and the next read loads the cart of the user
//   signed in then.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "features/marketplace/data/cart_item.h"
#include "platform/http/cancel_token.h"
#include "platform/state/notifier_provider.h"

namespace hub::engagement {
class EngagementService;
}

namespace hub::marketplace {

using CartLines = std::vector<CartItem>;

// The sum of the lines' amounts, each rounded to cents (CartItem::lineAmount):
// a seller's subtotal, and the order total, add up with the rows shown.
DecimalAmount linesTotal(const CartLines& lines);

class CartNotifier : public platform::Notifier<CartLines> {
 public:
  // The empty list; the load starts right after, as a task of its own.
  CartLines build() override;

  // Loads the signed-in user's saved cart once per user; failures keep the
  // cart as it is (a later change tries again before it saves).
  engine::Task<void> loadFromServer();

  // Adds `item`, or adds its quantity to the line of the same product (which
  // keeps its place, name, price and minimum).
  void addItem(const CartItem& item);
  // A quantity of 0 or less removes the line; one below the line's minimum is
  // raised to it.
  void updateQuantity(std::int64_t productId, double quantity);
  void removeItem(std::int64_t productId);
  void clear();

  // The sum of the lines' amounts (each rounded to cents): what the rows add
  // up to.
  DecimalAmount totalAmount() const;
  // Seller id → that seller's lines, sellers in the order of their first line.
  std::vector<std::pair<std::int64_t, CartLines>> itemsBySeller() const;

  // Whether the saved cart has been read for the user now signed in. The
  // load's answer is always published, so a listener of the provider learns
  // of it.
  bool loaded() const { return loaded_; }
  // Why the last load failed, until the next load starts (published, so a
  // page showing the cart can offer Retry instead of an empty cart).
  const std::optional<std::string>& loadFailure() const { return loadFailure_; }
  // Whether a save is under way or waiting to be sent.
  bool saving() const { return saving_; }

  // Loads the cart unless it is loaded or loading (the session was confirmed,
  // after a load that could not reach the server).
  void userSignedIn();
  // Loads the cart unless it is loaded or loading: a page that shows the
  // cart calls it when it opens and on Retry.
  void ensureLoaded();

 private:
  using Change = std::function<CartLines(const CartLines&)>;
  void change(Change apply);
  void persist();
  engine::Task<void> saveLoop(std::uint64_t generation);
  void loadAfterBuild(std::uint64_t generation);
  engine::Task<void> backoff(int failures);
  std::vector<nlohmann::ordered_json> toJson() const;
  bool signedInAsOwner() const;

  std::uint64_t generation_ = 0;
  platform::http::CancelToken cancel_;
  std::shared_ptr<engagement::EngagementService> service_;
  std::optional<std::int64_t> owner_;  // the user whose cart was loaded
  std::optional<std::int64_t> loadingFor_;
  std::optional<std::string> loadFailure_;
  bool loaded_ = false;
  bool loading_ = false;
  bool saving_ = false;
  bool dirty_ = false;
  std::vector<Change> beforeLoad_;  // changes to replay onto the loaded lines
};

// Puts the lines of a past order back into the cart: the back end's reorder
// lines of `orderId` (EngagementService::reorderFromOrder), each added with
// CartNotifier::addItem (`seller_name` "Seller" and `min_order_quantity` 1
// when absent). A failed request adds nothing; a line that cannot be read
// ends it with platform::JsonFieldError, the lines before it staying added.
engine::Task<void> applyReorderToCart(platform::ProviderContainer& container, std::int64_t orderId);

// Kept for the whole run (not released when no screen watches it).
inline const auto cartProvider =
    platform::NotifierProvider<CartNotifier>([] { return std::make_unique<CartNotifier>(); }, "cartProvider");

}  // namespace hub::marketplace
