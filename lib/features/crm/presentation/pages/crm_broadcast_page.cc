/*
 * Composes a broadcast and allows sending only when the preview on screen was computed for the
 * current input. Edits to the message, switches, tags and product go through changed(), which
 * takes a new ticket in asked_ and, if there is a message, starts refreshPreview(); the answer is
 * stored with its ticket in shown_. canSend() compares the two, and build() gives the send button
 * its action accordingly. The opt-in box is plain state outside the tickets, since it is not part
 * of what is previewed. Products and tags load on their own and only supply filters.
 */
#include "features/crm/presentation/pages/crm_broadcast_page.h"

#include <cstdint>
#include <set>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/action_key_builder.h"
#include "features/crm/data/crm_service.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/brand_progress_indicator.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::crm {
namespace {

// The send: its button's busy label and the progress over the form.
constexpr const char* kSendKey = "crm/broadcast-send";

using namespace engine;

class CrmBroadcastPageState final : public platform::ConsumerState<CrmBroadcastPage> {
 public:
  void initState() override { detach(loadProducts()); }

 private:
  Task<void> loadProducts() {
    auto service = ref().read(crmServiceProvider);
    try {
      auto loading = service->broadcastProducts();
      auto products = co_await loading;
      // Filled in after the page is already in use, so the product filter appears only once there
      // is something to choose.
      setState([&] { products_ = std::move(products); });
    } catch (...) {
      // Without its products the page simply offers no product filter.
    }
  }

  // Preview and send both take their body from here, so the two cannot differ in how they read the
  // form. The tags come out of a set, unique and sorted: choosing maize, then beans gives beans,
  // maize.
  CrmBroadcastAudience audience() const {
    return {.message = trim(message_.text()),
            .tagNames = std::vector<std::string>(tags_.begin(), tags_.end()),
            .productId = productId_,
            .includeLeads = includeLeads_,
            .includeClients = includeClients_};
  }

  // Every change of the audience or message takes a ticket. Answers may come
  // in any order: one older than the preview shown is dropped, and sending
  // waits for the answer to the latest ticket, so what is sent is what the
  // preview on screen was computed for.
  void changed(const std::function<void()>& change) {
    // The ticket rises together with the change, so the next build already has sending off: from 4
    // asked and 4 shown, one edit makes it 5 against 4.
    setState([&] {
      change();
      ++asked_;
    });
    // A blank message asks for nothing, but its ticket is taken all the same, so the older preview
    // no longer permits sending. The body is built now, so later edits cannot slip into the
    // request of this ticket. setState must have run its callback by this point for asked_ to be
    // the new number.
    if (!trim(message_.text()).empty()) detach(refreshPreview(asked_, audience()));
  }

  // The body is taken by value so that the coroutine owns it across the await.
  Task<void> refreshPreview(std::uint64_t ticket, CrmBroadcastAudience body) {
    auto service = ref().read(crmServiceProvider);
    try {
      auto asking = service->previewBroadcastTo(std::move(body));
      CrmBroadcastPreview answer = co_await asking;
      // With 5 shown, a late answer to 3 is dropped. With 3 shown and 5 still awaited, the answer
      // to 4 is displayed as the newer one, yet sending stays off because 4 is not 5.
      if (ticket <= shown_) co_return;
      setState([&] {
        preview_ = std::move(answer);
        shown_ = ticket;
      });
    } catch (...) {
      // shown_ is left as it was, so when the latest preview fails, sending stays off until a
      // further change gets its answer.
      showFloatingMessage(context(), {.text = "Preview failed: " + formatApiError(std::current_exception())});
    }
  }

  // Both tickets start at 0 and so are equal before anything is asked; the test for a preview
  // covers that case and must also come before preview_ is read. The last word is the preview's
  // own canSend.
  bool canSend() const {
    return optIn_ && !trim(message_.text()).empty() && preview_ && shown_ == asked_ && preview_->canSend;
  }

  Task<void> send() {
    auto service = ref().read(crmServiceProvider);
    try {
      // The audience is built once as the send starts, so edits made while it is under way do not
      // reach it.
      auto sending = service->sendBroadcastTo(audience());
      const std::string sent = co_await sending;
      showFloatingMessage(context(), {.text = "Sent to " + sent + " recipients"});
      // Opened directly there is nothing to go back to: the CRM's home.
      widgets::popOrGo(context(), "/crm");
      co_return;
    } catch (...) {
      // A failed send stays on the page with message and filters untouched, ready for another try.
      showFloatingMessage(context(), {.text = "Send failed: " + formatApiError(std::current_exception())});
    }
  }

  Node productFilter() {
    std::vector<std::pair<std::int64_t, std::string>> items{{0, "All products"}};
    // Runs in step with the entries, one id for each position; position 0 has none and stands for
    // no product filter.
    std::vector<std::optional<std::int64_t>> ids{std::nullopt};
    std::vector<DropdownItem> entries{{.label = "All products"}};
    int selected = 0;
    for (const auto& product : products_) {
      // Taken before the push, the size is the index this product is about to get: the second
      // product finds two ids and becomes entry 2. A chosen product that is not in the list leaves
      // the selection at 0.
      if (productId_ == product.id) selected = int(ids.size());
      ids.push_back(product.id);
      entries.push_back({.label = product.name});
    }
    // The callback holds its own copy of the ids, because it runs long after this function has
    // returned.
    return Dropdown({.items = std::move(entries),
                     .selected = selected,
                     .onChanged =
                         [this, ids](int i) {
                           // An index outside the list is ignored before it can be used, and takes
                           // no ticket.
                           if (i < 0 || std::size_t(i) >= ids.size()) return;
                           changed([&] { productId_ = ids[std::size_t(i)]; });
                         },
                     .label = "Filter by product (optional)"});
  }

  Node tagChips(const platform::AsyncValue<std::vector<CrmTag>>& tags) {
    // Tags are optional, so a failure removes the chips and leaves the rest of the form usable;
    // loading shows progress in their place.
    if (tags.hasError()) return Node();
    if (!tags.hasValue()) return LinearProgress();
    std::vector<Node> chips;
    for (const auto& tag : *tags.value()) {
      // Copied for the callback, which may run after the provider has replaced the list that the
      // tag belongs to.
      const std::string name = tag.name;
      chips.push_back(Chip({.variant = ChipVariant::Filter,
                            .label = name,
                            .selected = tags_.count(name) > 0,
                            .onSelected = [this, name](bool) {
                              // erase returns how many it removed: 1 means the tag was chosen and
                              // is now gone, 0 means it was not and is added. tags_ decides, so
                              // the chip's own flag is not needed.
                              changed([&] {
                                if (!tags_.erase(name)) tags_.insert(name);
                              });
                            }}));
    }
    return Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips));
  }

  Node previewCard(const theme::ThemeDescription& t) {
    // Requires a preview; build() checks before calling. The one shown may belong to an earlier
    // input while a newer answer is awaited.
    const CrmBroadcastPreview& p = *preview_;
    std::vector<Node> lines{Text("Recipients: " + p.recipients, {.style = t.textTheme.titleSmall}),
                            Text("In-app: " + p.inApp), Text("SMS: " + p.sms), Text("Email: " + p.email),
                            Text("Unreachable: " + p.unreachable)};
    // This line only informs; whether sending is possible depends on canSend in the same preview.
    if (!p.cooldownOk)
      lines.push_back(Text("Rate limit: one broadcast per 24 hours", {.style = {.fontSize = 12, .color = 0xFFF9A825}}));
    return make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = "Channel preview",
        .child = Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 4}, std::move(lines)),
        .icon = "hub",
        .accentColor = 0xFF00695C});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    const auto& tags = ref.watch(crmTagsProvider);
    std::vector<Node> items{
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Message", .icon = "campaign"}),
        make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8},
                            {TextField({.controller = &message_,
                                        .label = "Message",
                                        .hint = "Update for your buyers and prospects…",
                                        .multiline = true,
                                        .maxLines = 4,
                                        .onChanged = [this](const std::string&) { changed([] {}); },
                                        .filled = false}),
                             Switch({.value = includeLeads_,
                                     .onChanged = [this](bool on) { changed([&] { includeLeads_ = on; }); },
                                     .label = "Include leads"}),
                             Switch({.value = includeClients_,
                                     .onChanged = [this](bool on) { changed([&] { includeClients_ = on; }); },
                                     .label = "Include clients"})}),
            .padding = EdgeInsets::all(16)}),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Audience", .icon = "filter_list"})};
    // Empty while the products load, when loading fails and when there are none: no filter in each
    // case.
    if (!products_.empty()) items.push_back(productFilter());
    items.push_back(tagChips(tags));
    if (preview_) items.push_back(previewCard(t));
    items.push_back(Checkbox({.value = optIn_,
                              .onChanged = [this](bool on) { setState([&] { optIn_ = on; }); },
                              .label = "I confirm recipients opted in to be contacted"}));
    // The button has an action only while canSend() holds, so each condition is checked again at
    // every rebuild.
    items.push_back(FilledButton({.action = canSend() ? Action([this] { return send(); }) : Action(),
                                  .label = "Send broadcast",
                                  .busyLabel = "Sending…",
                                  .icon = "send",
                                  .actionKey = kSendKey}));

    // The second layer lies over the form and listens to the same key as the send button; with
    // different keys the progress would not appear during a send. When nothing is being sent it is
    // an empty node.
    std::vector<Node> layers{
        ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                         std::move(items))},
                 EdgeInsets::all(16)),
        make<ActionKeyBuilder>(kSendKey, [](BuildContext& c, bool sending) {
          if (!sending) return Node();
          return Center(Box({.width = 48,
                             .height = 48,
                             .alignment = Alignment::center(),
                             .color = theme::themeOf(c).colorScheme.primary,
                             .radius = BorderRadius::all(24)},
                            make<widgets::BrandProgressIndicator>(24)));
        })};
    return Scaffold(
        {.appBar = AppBar({.titleText = "Broadcast", .leading = widgets::appBarBackButton(context, "/crm")}),
         .body = Stack({.fit = StackFit::Expand}, std::move(layers))});
  }

  TextEditingController message_;
  // Tags are held by name, so two tags of the same name are selected and cleared together.
  std::set<std::string> tags_;
  bool includeLeads_ = true;
  bool includeClients_ = true;
  // No value means all products.
  std::optional<std::int64_t> productId_;
  std::vector<CrmBroadcastProduct> products_;
  std::optional<CrmBroadcastPreview> preview_;
  std::uint64_t asked_ = 0;  // the ticket of the input on screen
  std::uint64_t shown_ = 0;  // the ticket of the preview shown
  // Starts off on each opening of the page, so the confirmation has to be given anew.
  bool optIn_ = false;
};

}  // namespace

std::unique_ptr<StateBase> CrmBroadcastPage::createState() const { return std::make_unique<CrmBroadcastPageState>(); }

}  // namespace hub::crm
