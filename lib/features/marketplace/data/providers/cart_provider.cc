/*
 * Holds the cart as a list of lines that is published at once on a change and sent to the server
 * by a background loop. Each edit is a function from old lines to new ones, so an edit made before
 * the saved cart has arrived can be run again on the loaded lines. `dirty_` says the newest list
 * still has to be sent and `saving_` that a loop is running; together they keep it to one loop at
 * a time. Each build raises `generation_`, and the coroutines compare their own copy after
 * waiting, so work begun for an earlier build ends without touching the new state.
 */
#include "features/marketplace/data/providers/cart_provider.h"

#include <glib.h>

#include <algorithm>
#include <chrono>

#include "core/network/api_client_provider.h"
#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/session/session_hooks.h"
#include "core/utils/amount_fields.h"
#include "engine/async/clock.h"
#include "features/engagement/data/engagement_service.h"
#include "platform/json/json_fields.h"

namespace hub::marketplace {

namespace {

// A confirmed session (the start-up check's answer) loads a cart whose load
// failed while the server could not be reached.
const SessionHookRegistration cartHook{{
    .name = "cart",
    .signedIn =
        [](platform::ProviderContainer& c) {
          // A cart that does not exist yet is left alone here, since its first build starts a load
          // by itself.
          if (c.exists(cartProvider)) c.notifier(cartProvider).userSignedIn();
        },
}};

CartLines replay(const std::vector<std::function<CartLines(const CartLines&)>>& changes, CartLines lines) {
  for (const auto& apply : changes) lines = apply(lines);
  return lines;
}

}  // namespace

CartLines CartNotifier::build() {
  // A new build is a new owner: whatever the last one still had under way
  // (a load, a save, a retry waiting) must not reach this user's cart.
  cancel_.cancel();
  // The new service is bound to this fresh token, so the next build cancels the requests of this
  // one and no later ones.
  cancel_ = platform::http::CancelToken();
  // Raised before the flags are reset: a coroutine of the previous build then sees a different
  // number and leaves `loading_` and `saving_` to the new build.
  ++generation_;
  service_ = std::make_shared<engagement::EngagementService>(ref().read(apiClientProvider)->boundTo(cancel_));
  owner_.reset();
  loadingFor_.reset();
  loadFailure_.reset();
  loaded_ = loading_ = saving_ = dirty_ = false;
  beforeLoad_.clear();
  loadAfterBuild(generation_);
  return {};
}

void CartNotifier::loadAfterBuild(std::uint64_t generation) {
  // On the loop's next turn: after the build has published its state and, at
  // a change of user, after the new user is published.
  struct Later {
    CartNotifier* self;
    engine::LifeToken life;
    std::uint64_t generation;
  };
  // The callback runs once and the destroy function frees `Later`. `life` is asked before `self`
  // is touched, because the notifier may be gone by then; the generation check drops a load that a
  // newer build has replaced.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* later = static_cast<Later*>(data);
        if (later->life.alive() && later->self->generation_ == later->generation)
          engine::detach(later->self->loadFromServer());
        return G_SOURCE_REMOVE;
      },
      new Later{this, lifeToken(), generation}, [](gpointer data) { delete static_cast<Later*>(data); });
}

void CartNotifier::userSignedIn() { ensureLoaded(); }

void CartNotifier::ensureLoaded() {
  if (!loaded_ && !loading_) engine::detach(loadFromServer());
}

// False until a load has set `owner_`, and false again when another user is signed in, even if the
// provider has not been rebuilt yet.
bool CartNotifier::signedInAsOwner() const {
  const auto& auth = ref().read(authProvider);
  return auth.isAuthenticated && auth.user && owner_ && auth.user->id == *owner_;
}

engine::Task<void> CartNotifier::loadFromServer() {
  if (loaded_ || loading_) co_return;
  const auto& auth = ref().read(authProvider);
  if (!auth.isAuthenticated || !auth.user) co_return;
  const std::int64_t user = auth.user->id;
  const std::uint64_t generation = generation_;
  loading_ = true;
  loadingFor_ = user;
  if (loadFailure_) {
    loadFailure_.reset();
    replaceState(state());  // a page showing the failure shows the load again
  }
  std::vector<nlohmann::json> saved;
  try {
    // The local copy keeps the service alive during the wait, as a rebuild may replace `service_`
    // meanwhile.
    auto service = service_;
    saved = co_await service->getSavedCartItems();
  } catch (const std::exception& e) {
    if (generation != generation_) co_return;
    loading_ = false;
    g_message("cart: the saved cart could not be loaded: %s", e.what());
    loadFailure_ = formatApiError(e);
    replaceState(state());
    // Changes made meanwhile wait for a load that answers.
    if (dirty_ && !saving_) engine::detach(saveLoop(generation_));
    co_return;
  }
  if (generation != generation_) co_return;
  loading_ = false;
  // The user can have changed while the request ran. The flags then say neither loaded nor
  // loading, so a later call may start a new load.
  if (!ref().read(authProvider).user || ref().read(authProvider).user->id != user) co_return;  // not theirs now
  loaded_ = true;
  owner_ = user;
  CartLines lines;
  for (const auto& line : saved) {
    try {
      lines.push_back(CartItem::fromJson(line));
    } catch (const std::exception& e) {
      g_warning("cart: a saved line is skipped: %s: %s", e.what(), line.dump().c_str());
    }
  }
  // The changes made before the answer go onto the saved lines, in order.
  // Published even when the lines come out as they were: the load itself is
  // news to whoever waits for it (the checkout).
  replaceState(replay(beforeLoad_, std::move(lines)));
  beforeLoad_.clear();
  if (dirty_ && !saving_) engine::detach(saveLoop(generation_));
}

// The edit shows at once and, before the load, is also kept for replay. With 2 of product 7 added
// early and 3 of it in the saved cart, the page shows 2 at first and 5 after the load.
void CartNotifier::change(Change apply) {
  setState(apply(state()));
  if (!loaded_) beforeLoad_.push_back(std::move(apply));
  persist();
}

void CartNotifier::addItem(const CartItem& item) {
  // `item` is captured by copy because the function may wait in `beforeLoad_` long after this call
  // has returned.
  change([item](const CartLines& lines) {
    CartLines next = lines;
    auto it = std::find_if(next.begin(), next.end(), [&](const CartItem& l) { return l.productId == item.productId; });
    if (it == next.end()) {
      next.push_back(item);
    } else {
      *it = it->copyWith(it->quantity + item.quantity);
    }
    return next;
  });
}

void CartNotifier::updateQuantity(std::int64_t productId, double quantity) {
  if (quantity <= 0) {
    removeItem(productId);
    return;
  }
  // A product without a line is left alone, not added. The minimum is read when the function runs,
  // so a replay applies the saved line's minimum: asking for 3 where it is 5 gives 5.
  change([productId, quantity](const CartLines& lines) {
    CartLines next = lines;
    auto it = std::find_if(next.begin(), next.end(), [&](const CartItem& l) { return l.productId == productId; });
    if (it != next.end()) *it = it->copyWith(std::max(quantity, it->minOrderQuantity));
    return next;
  });
}

void CartNotifier::removeItem(std::int64_t productId) {
  change([productId](const CartLines& lines) {
    CartLines next;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(next),
                 [&](const CartItem& l) { return l.productId != productId; });
    return next;
  });
}

void CartNotifier::clear() {
  change([](const CartLines&) { return CartLines{}; });
}

DecimalAmount linesTotal(const CartLines& lines) {
  DecimalAmount total;
  for (const auto& line : lines) total += line.lineAmount();
  return total;
}

DecimalAmount CartNotifier::totalAmount() const { return linesTotal(state()); }

// Groups are found by a linear search so that they keep first-seen order: lines of sellers 4, 9, 4
// give seller 4 with two lines, then seller 9 with one.
std::vector<std::pair<std::int64_t, CartLines>> CartNotifier::itemsBySeller() const {
  std::vector<std::pair<std::int64_t, CartLines>> groups;
  for (const auto& line : state()) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == line.sellerId; });
    if (it == groups.end()) {
      groups.push_back({line.sellerId, {line}});
    } else {
      it->second.push_back(line);
    }
  }
  return groups;
}

std::vector<nlohmann::ordered_json> CartNotifier::toJson() const {
  std::vector<nlohmann::ordered_json> lines;
  for (const auto& line : state()) lines.push_back(line.toJson());
  return lines;
}

void CartNotifier::persist() {
  dirty_ = true;
  // A loop already running sees `dirty_` on its next round, so no second one is started.
  if (!saving_) engine::detach(saveLoop(generation_));
}

engine::Task<void> CartNotifier::backoff(int failures) {
  // The wait doubles from 1 second: failures 0 to 4 give 1, 2, 4, 8 and 16 seconds. From 5 on the
  // shift gives 32 seconds, which is cut to 30.
  const auto wait = std::min<std::int64_t>(30'000, 1'000LL << std::min(failures, 5));
  co_await engine::Clock::current().delay(engine::Millis(wait));
}

engine::Task<void> CartNotifier::saveLoop(std::uint64_t generation) {
  saving_ = true;
  int failures = 0;
  while (generation == generation_ && dirty_) {
    if (!loaded_) {
      // A save never replaces the server's cart before it has been read.
      if (loading_) break;                                   // the load starts the saves when it answers
      if (!ref().read(authProvider).isAuthenticated) break;  // the next sign-in loads, then saves
      // `saving_` stays true during this load, so loadFromServer does not start another loop when
      // it ends; this one carries on with the save.
      co_await loadFromServer();
      if (generation != generation_) co_return;
      if (loading_) break;
      if (!loaded_) {
        // Failed loads and failed saves share one count, which goes back to 0 after a successful
        // save.
        co_await backoff(failures++);
        continue;
      }
    }
    // The lines belong to someone other than the user signed in now, so the pending save is
    // dropped.
    if (!signedInAsOwner()) {
      dirty_ = false;
      break;
    }
    // Cleared before the request, not after it: a change made during the wait sets it again and
    // the loop sends the newer list.
    dirty_ = false;
    bool failed = false;
    try {
      auto service = service_;
      co_await service->saveCart(toJson());
      failures = 0;
    } catch (const std::exception& e) {
      if (generation != generation_) co_return;
      g_message("cart: the cart could not be saved, trying again: %s", e.what());
      failed = true;
    }
    // The wait sits outside the handler because C++ does not allow co_await inside a catch block.
    if (failed) {
      dirty_ = true;
      co_await backoff(failures++);
    }
  }
  // After a rebuild the flag belongs to the new build, whose own loop may already be running.
  if (generation == generation_) saving_ = false;
}

engine::Task<void> applyReorderToCart(platform::ProviderContainer& container, std::int64_t orderId) {
  auto service = container.read(engagement::engagementServiceProvider);
  auto asking = service->reorderFromOrder(orderId);
  const nlohmann::json answer = co_await asking;
  auto& cart = container.notifier(cartProvider);
  for (const auto& line : platform::arrayAt(answer, "items")) {
    platform::requireObject(line, "reorder line");
    // An absent or null minimum becomes 1.0, while a present one must be readable as a number or
    // the line throws.
    const nlohmann::json* minimum = platform::member(line, "min_order_quantity");
    cart.addItem(CartItem{
        .productId = platform::requiredInt(line, "product_id"),
        .productName = platform::requiredText(line, "product_name"),
        .pricePerUnit = requiredAmount(line, "price_per_unit"),
        .unit = platform::requiredText(line, "unit"),
        .quantity = platform::requiredReal(line, "quantity"),
        .sellerId = platform::requiredInt(line, "seller_id"),
        .sellerName = platform::textOr(line, "seller_name", "Seller"),
        .minOrderQuantity = minimum && !minimum->is_null() ? platform::requiredReal(line, "min_order_quantity") : 1.0});
  }
}

}  // namespace hub::marketplace
