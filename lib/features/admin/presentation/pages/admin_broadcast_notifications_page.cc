/*
 * Composes a notification for chosen roles and sends it once a dialog has confirmed it. The form
 * is built under the same action key as its send button, so page() learns whether a send is
 * running and withholds the input handlers meanwhile. send() checks the three texts, copies them
 * trimmed into a draft, asks, sends, and clears the form only on success. Texts live in the
 * controllers; type, roles and error messages are members changed inside setState, which redraws
 * the form.
 */
#include "features/admin/presentation/pages/admin_broadcast_notifications_page.h"

#include <algorithm>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/action_key_builder.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_broadcast_service.h"
#include "features/admin/domain/broadcast_form.h"
#include "features/admin/locations/admin_locations.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// The role text is taken by value and moved into the dialog's builder, because the caller's string
// may be gone by the time the dialog is drawn.
Task<bool> confirmBroadcast(BuildContext& context, std::string roles) {
  auto asking = showDialog<bool>(context, [roles = std::move(roles)](BuildContext& c) {
    return AlertDialog("Send to " + roles + "?", "This cannot be recalled.",
                       {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                        FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); }, .label = "Send"})});
  });
  const std::optional<bool> answer = co_await asking;
  // Closing the dialog without an answer counts as Cancel.
  co_return answer.value_or(false);
}

// The send's key: the form is read-only while it runs (from the confirm on).
constexpr const char* kSendKey = "admin/broadcast-send";

class BroadcastPageState final : public platform::ConsumerState<AdminBroadcastNotificationsPage> {
 public:
  Node build(BuildContext& context, platform::WidgetRef&) override {
    // page() takes the opposite of sending: open is true while the form may be edited.
    return make<ActionKeyBuilder>(kSendKey, [this](BuildContext& c, bool sending) { return page(c, !sending); });
  }

 private:
  Node page(BuildContext& context, bool open) {
    const auto& th = theme::themeOf(context);
    TextStyle heading = th.textTheme.titleMedium;
    heading.fontWeight = 700;
    TextStyle error = th.textTheme.bodySmall;
    error.color = th.colorScheme.error;
    TextStyle muted = th.textTheme.bodySmall;
    muted.color = th.colorScheme.onSurfaceVariant;

    std::vector<Node> chips;
    for (const auto& [role, label] : broadcastRoles()) {
      const bool chosen = std::find(roles_.begin(), roles_.end(), role) != roles_.end();
      // While a send runs the toggle stays empty, which leaves the chip without a handler. The
      // handler copies the role because it outlives this loop.
      ValueChanged<bool> toggle;
      if (open) toggle = [this, role = role](bool) { toggleRole(role); };
      chips.push_back(
          Chip({.variant = ChipVariant::Filter, .label = label, .selected = chosen, .onSelected = std::move(toggle)}));
    }
    // With no role chosen the send button gets an empty Action, and the line appended after this
    // list tells the user why. The inputs depend on open instead, so they stay usable in that
    // case.
    std::vector<Node> column{
        Text("Send a notification to all users", {.style = heading}),
        Row({.spacing = 8},
            {Expanded(Text("Recipient roles")),
             OutlinedButton(
                 {.onPressed = open ? Callback([this] { selectAll(); }) : Callback{}, .label = "Select all"}),
             TextButton({.onPressed = open ? Callback([this] { setState([this] { roles_.clear(); }); }) : Callback{},
                         .label = "Clear"})}),
        Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips)),
        DropdownOf<std::string>({.items = broadcastTypes(),
                                 .value = type_,
                                 .onChanged = open ? ValueChanged<std::string>([this](std::string t) {
                                   setState([&] { type_ = std::move(t); });
                                 })
                                                   : ValueChanged<std::string>{},
                                 .label = "Type"}),
        TextField({.controller = &title_, .label = "Title", .errorText = titleError_, .enabled = open}),
        TextField({.controller = &body_,
                   .label = "Body",
                   .errorText = bodyError_,
                   .multiline = true,
                   .minLines = 4,
                   .maxLines = 10,
                   .enabled = open}),
        TextField({.controller = &link_,
                   .label = "Link (optional)",
                   .hint = "https://\u2026",
                   .errorText = linkError_,
                   .keyboard = KeyboardType::Url,
                   .enabled = open}),
        FilledButton({.action = roles_.empty() ? Action{} : Action([this] { return send(); }),
                      .label = "Send broadcast",
                      .busyLabel = "Sending\u2026",
                      .icon = "send",
                      .actionKey = kSendKey,
                      .fullWidth = true})};
    if (roles_.empty()) column.push_back(Text("Select at least one role.", {.style = error}));
    // The note follows the selected type, so it changes with the dropdown.
    column.push_back(Text(broadcastTypeNote(type_), {.style = muted}));
    return Scaffold(
        {.appBar = AppBar({.titleText = "Broadcast notifications",
                           .leading = widgets::appBarBackButton(context, kAdminDashboardLocation)}),
         .body = ScrollView(Padding(
             EdgeInsets::all(16),
             Center(Box({.maxWidth = 760},
                        make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                            .child = Column(
                                {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                                std::move(column)),
                            .padding = EdgeInsets::all(16)})))))});
  }

  void toggleRole(const std::string& role) {
    setState([&] {
      // Adding only what is not found keeps roles_ free of duplicates. The order is that of
      // selection: choosing A, then B, then A again leaves just B.
      auto at = std::find(roles_.begin(), roles_.end(), role);
      if (at == roles_.end())
        roles_.push_back(role);
      else
        roles_.erase(at);
    });
  }

  void selectAll() {
    setState([this] {
      // Clearing first prevents roles that were already chosen from being listed twice, and puts
      // the result in the order of broadcastRoles().
      roles_.clear();
      for (const auto& [role, label] : broadcastRoles()) roles_.push_back(role);
    });
  }

  Task<void> send() {
    const auto& routes = platform::Router::of(context()).routes();
    // All three checks run before the early return, so every problem shows at once. Assigning each
    // result also removes the message of a field that has since been corrected.
    setState([&] {
      titleError_ = broadcastTitleError(title_.text());
      bodyError_ = broadcastBodyError(body_.text());
      linkError_ = broadcastLinkError(routes, link_.text());
    });
    if (titleError_ || bodyError_ || linkError_ || roles_.empty()) co_return;
    // The draft is a copy made before the dialog opens, so what is sent is what was checked. Title
    // and body are trimmed: "  Hello " goes out as "Hello".
    BroadcastDraft draft{.type = type_, .title = trim(title_.text()), .body = trim(body_.text()), .roles = roles_};
    // A link of nothing but spaces trims to empty and leaves draft.link at its default.
    if (std::string link = trim(link_.text()); !link.empty()) draft.link = std::move(link);
    auto asking = confirmBroadcast(context(), broadcastRoleLabels(roles_));
    if (!co_await asking) co_return;
    // Declared outside the try block because its emptiness afterwards is what marks a failed send.
    std::optional<std::int64_t> recipients;
    try {
      auto sending = ref().read(adminBroadcastServiceProvider)->send(std::move(draft));
      recipients = co_await sending;
    } catch (const Cancelled&) {
      // Cancellation is not a failed send: it passes on without a message and skips the form
      // update below.
      throw;
    } catch (...) {
      // After a failure the method goes on with recipients still empty, so the fields keep their
      // text for another attempt.
      showFloatingMessage(context(), {.text = "Failed to send: " + formatApiError(std::current_exception())});
    }
    setState([&] {
      if (!recipients) return;
      // The error messages need no reset, since a send gets this far only when all three are
      // empty. The chosen roles are left as they are, so the next broadcast starts with the same
      // audience.
      title_.setText("");
      body_.setText("");
      link_.setText("");
      type_ = "general";
    });
    // This tests whether there is a count, not its value: a send that reached nobody still reports
    // "Broadcast sent to 0 users".
    if (recipients)
      showFloatingMessage(context(), {.text = "Broadcast sent to " + std::to_string(*recipients) + " users"});
  }

  // The starting type, which must match the value restored after a successful send.
  std::string type_ = "general";
  std::vector<std::string> roles_;
  TextEditingController title_, body_, link_;
  std::optional<std::string> titleError_, bodyError_, linkError_;
};

}  // namespace

std::unique_ptr<StateBase> AdminBroadcastNotificationsPage::createState() const {
  return std::make_unique<BroadcastPageState>();
}

}  // namespace hub::admin
