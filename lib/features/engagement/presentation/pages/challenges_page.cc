/*
 * Shows the challenges as cards, lets the user join one and opens a dialog with its description.
 * build() watches challengesProvider and passes the value to list(), which makes a card for each
 * challenge. A join goes through the engagement service and, once it succeeds, invalidates the
 * provider, so the joined state on a card comes from the next answer and is not set locally.
 */
#include "features/engagement/presentation/pages/challenges_page.h"

#include "core/network/format_api_error.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/presentation/providers/challenges_provider.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::engagement {
namespace {

using namespace engine;

class ChallengesPageState final : public platform::ConsumerState<ChallengesPage> {
  // Joined, the list is asked again; the one on screen stays until it comes.
  Task<void> join(std::int64_t id) {
    // Set in the handler, where current_exception() still refers to the failure, and shown after
    // the try block.
    std::optional<std::string> failure;
    try {
      // The service and the pending call are locals of the coroutine, so both stay alive until the
      // await is over.
      auto service = ref().read(engagementServiceProvider);
      auto joining = service->joinChallenge(id);
      co_await joining;
      // Reached after a successful join; a failure jumps past it and leaves the list as it is.
      ref().invalidate(challengesProvider);
    } catch (...) {
      failure = "Error: " + formatApiError(std::current_exception());
    }
    if (failure) showFloatingMessage(context(), {.text = *failure});
  }

  // The pull ends at once; the list on screen stays until the new answer.
  Task<void> refresh() {
    ref().invalidate(challengesProvider);
    co_return;
  }

  void showDescription(const Challenge& challenge) {
    // The title and text are copied into the builder, so the dialog does not depend on the
    // challenge passed in. The dialog's result is not awaited, hence detach.
    detach(showDialog<bool>(context(), [title = challenge.title, text = challenge.descriptionText()](BuildContext& c) {
      return AlertDialog(title, text, {TextButton({.onPressed = [&c] { Navigator::of(c).pop(); }, .label = "Close"})});
    }));
  }

  Node card(const Challenge& challenge) {
    Node trailing;
    // A joined challenge gets no button, and neither does one without an id, since join() would
    // have nothing to send.
    if (!challenge.joined && challenge.id) {
      // Copied out so that the action holds the number itself and not a reference into the list.
      const std::int64_t id = *challenge.id;
      // The action key carries the id, so each challenge has its own: id 12 gives
      // "challenge/join/12".
      trailing = TonalButton({.action = [this, id] { return join(id); },
                              .label = "Join",
                              .actionKey = "challenge/join/" + std::to_string(id)});
    }
    // Stays an empty node unless the challenge is completed.
    Node badge;
    if (challenge.completed)
      badge = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{"Done", colors::green});
    // onTap captures the challenge by value, because the reference belongs to a list that a reload
    // can replace.
    return make<widgets::CommerceRecordCard>(
        widgets::CommerceRecordCardProps{.title = challenge.title,
                                         .icon = "emoji_events",
                                         .color = challenge.completed ? colors::green : colors::orange,
                                         .subtitle = challenge.subtitle(),
                                         .onTap = [this, challenge] { showDescription(challenge); },
                                         .trailing = std::move(trailing),
                                         .badge = std::move(badge)});
  }

  Node list(const std::vector<Challenge>& challenges) {
    // The empty state is returned by itself, outside the Refresh and the list below.
    if (challenges.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "emoji_events", .title = "No challenges", .message = "Community challenges will appear here"});
    std::vector<Node> cards;
    for (const auto& challenge : challenges) cards.push_back(card(challenge));
    // The cards go into one Column, the list's single child, which stretches them to full width
    // and puts a gap of 10 between them.
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 10}, std::move(cards))},
                            EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(challengesProvider),
        {.loadingMessage = "Loading challenges…", .onRetry = [this] { this->ref().invalidate(challengesProvider); }},
        [&](const std::vector<Challenge>& challenges) { return list(challenges); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Challenges", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> ChallengesPage::createState() const { return std::make_unique<ChallengesPageState>(); }

}  // namespace hub::engagement
