/*
 * Shows recent farm posts and, for a user whose role is "farmer", a form above them to publish
 * one. publish() checks the two fields, sends the post and, on success, clears them and
 * invalidates postsFeedProvider, which build() watches, so the feed is asked for again. The typed
 * text lives in the controllers and the quantity's error in quantityError_; both belong to the
 * page state and outlast a rebuild.
 */
#include "features/engagement/presentation/pages/farmer_posts_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/presentation/providers/posts_feed_provider.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "features/engagement/presentation/widgets/farm_post_card.h"
#include "platform/json/number_text.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::engagement {
namespace {

using namespace engine;

constexpr const char* kQuantityAsNumber = "Enter the quantity as a number";
// Shared by the empty, loading and error views, so the feed area keeps one height while it has no
// posts to show.
constexpr double kFeedStateHeight = 320;

class FarmerPostsPageState final : public platform::ConsumerState<FarmerPostsPage> {
  // The button is busy until the answer; both fields keep their text unless
  // the post went out.
  Task<void> publish() {
    // Trimmed before the check, so a message of spaces alone counts as empty and nothing is sent.
    NewPost post{.message = trim(message_.text())};
    if (post.message.empty()) co_return;
    const std::string quantity = trim(quantity_.text());
    // A blank quantity is allowed and leaves quantityAvailable unset; "12.5" sends 12.5, and text
    // that does not parse stops here with the error under the field.
    if (!quantity.empty()) {
      post.quantityAvailable = platform::parseNumber(quantity);
      if (!post.quantityAvailable) {
        setState([&] { quantityError_ = kQuantityAsNumber; });
        co_return;
      }
    }
    // Clears an error left by an earlier try before the request starts, so it does not stay under
    // a quantity that has now been accepted.
    setState([&] { quantityError_.reset(); });
    std::optional<std::string> failure;
    try {
      auto service = ref().read(engagementServiceProvider);
      // post is a local of the coroutine and lives until the await below is over, so the service
      // may refer to it while sending.
      auto publishing = service->publishPost(post);
      co_await publishing;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // Leaves before the fields are cleared, so the user can press again without retyping.
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    // Clearing waits for success; done before the await, it would lose the text when the request
    // fails.
    setState([&] {
      message_.clear();
      quantity_.clear();
    });
    // The new post is not added to the list by hand: it appears when the feed's next answer holds
    // it.
    ref().invalidate(postsFeedProvider);
    showFloatingMessage(context(), {.text = "Post published (24h)"});
  }

  // Ends without waiting for the feed; pulling touches neither the fields nor quantityError_.
  Task<void> refresh() {
    ref().invalidate(postsFeedProvider);
    co_return;
  }

  Node composer(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    // A copy of the theme's style, since the theme is reached through a const reference and its
    // weight must not change for others.
    TextStyle bold = t.textTheme.titleSmall;
    bold.fontWeight = 700;
    // The text fields get pointers to the state's controllers, so publish() reads what was typed
    // and its clear() empties the fields on screen.
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
                        {Row({.spacing = 8},
                             {Icon("campaign", {.color = colors::orange}), Text("Share an update", {.style = bold})}),
                         Text("Visible to buyers for 24 hours."),
                         TextField({.controller = &message_,
                                    .label = "What's fresh today?",
                                    .multiline = true,
                                    .minLines = 2,
                                    .maxLines = 3,
                                    .keyboard = KeyboardType::Multiline}),
                         TextField({.controller = &quantity_,
                                    .label = "Quantity available (optional)",
                                    .errorText = quantityError_,
                                    .keyboard = KeyboardType::Decimal}),
                         FilledButton({.action = [this] { return publish(); },
                                       .label = "Post for 24 hours",
                                       .busyLabel = "Posting…",
                                       .icon = "send"})}),
        .padding = EdgeInsets::all(16)});
  }

  // Gives the posts as cards in the order received, in a Column and not a list of its own, because
  // the page around it already scrolls.
  Node feed(BuildContext& context, const std::vector<FarmPost>& posts) {
    // Below the composer the empty state gets a height of its own: unbounded,
    // it would reach past the end of the scrolling page.
    if (posts.empty())
      return SizedBox(std::nullopt, kFeedStateHeight,
                      make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
                          .icon = "dynamic_feed",
                          .title = "No farm updates yet",
                          .message = "Farmer posts last 24 hours. Pull to refresh later."}));
    std::vector<Node> cards;
    for (const auto& post : posts) cards.push_back(farmPostCard(context, post));
    return Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(cards));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Watched and not just read, so a sign-in or a change of role rebuilds the page and the
    // composer appears or goes.
    const AuthState auth = ref.watch(authProvider);
    std::vector<Node> children;
    // The user is tested first, since auth.user may be empty; then there is no role to compare and
    // the composer is left out.
    if (auth.user && auth.user->role == "farmer") children.push_back(composer(context));
    children.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Recent posts", .icon = "dynamic_feed"}));
    // Kept in a variable because it is used twice: to build the view, and to decide below whether
    // that view needs a fixed height.
    const auto& posts = ref.watch(postsFeedProvider);
    Node shown = widgets::asyncValueView(
        posts,
        {.loadingMessage = "Loading farm updates…", .onRetry = [this] { this->ref().invalidate(postsFeedProvider); }},
        [&](const std::vector<FarmPost>& list) { return feed(context, list); });
    // The loading and error views, like the empty state, get a height of their own below the composer.
    children.push_back(posts.hasValue() ? std::move(shown)
                                        : SizedBox(std::nullopt, kFeedStateHeight, std::move(shown)));
    // Refresh wraps the whole page, so composer and feed scroll together and a pull works over
    // both.
    return Scaffold(
        {.appBar = AppBar({.titleText = "Farm updates", .leading = widgets::appBarBackButton(context, "/home")}),
         .body =
             Refresh({.onRefresh = [this] { return refresh(); }},
                     ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16}, std::move(children))},
                              EdgeInsets::all(16)))});
  }

  // Both must outlive the nodes that point to them; as members they do so across rebuilds.
  TextEditingController message_, quantity_;
  // Set and reset by publish() and shown by composer(); empty means no error under the quantity
  // field.
  std::optional<std::string> quantityError_;
};

}  // namespace

std::unique_ptr<StateBase> FarmerPostsPage::createState() const { return std::make_unique<FarmerPostsPageState>(); }

}  // namespace hub::engagement
