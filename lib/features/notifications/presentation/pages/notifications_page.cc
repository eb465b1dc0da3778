/*
 * Shows the inbox and carries out what the user does in it. query_ holds the unread switch and the
 * chosen chip; each change goes through setQuery to the inbox list, which build watches. Actions
 * call the service first and touch local state only once the request has succeeded: the list is
 * amended or reloaded, and the separate unread poller is counted down or cleared to match. An
 * amend that changes rows puts a new vector in place of the old, since rows already built may
 * share it.
 */
#include "features/notifications/presentation/pages/notifications_page.h"

#include <algorithm>

#include "core/network/format_api_error.h"
#include "core/push/push_routes.h"
#include "core/routing/in_app_link.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "core/utils/url_launch_utils.h"
#include "features/collaboration/locations/collaboration_locations.h"
#include "features/notifications/data/notification_categories.h"
#include "features/notifications/data/notifications_service.h"
#include "features/notifications/presentation/providers/notifications_inbox_provider.h"
#include "features/notifications/presentation/widgets/collaboration_invite_dialog.h"
#include "features/notifications/presentation/widgets/notification_tile.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/providers/notification_provider.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::notifications {
namespace {

using namespace engine;

constexpr const char* kLinkRefused = "This link can't be opened in the app";

class NotificationsPageState final : public platform::ConsumerState<NotificationsPage> {
 public:
  void initState() override {
    // The callback does nothing; holding the subscription in keepList_ gives the auto-disposed
    // provider a listener before open() and for as long as this state lives.
    keepList_ = ref().listenManual(notificationsInboxProvider, [](const auto&, const auto&) {});
    inbox().open(query_);
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& shown = ref.watch(notificationsInboxProvider);
    // The list's total is the unread count of the whole inbox, not the number of rows, so the
    // title shows the same figure under each chip; none counts as 0.
    const std::int64_t unread = shown.total.value_or(0);
    Node body = widgets::listStateView(
        shown,
        {.loadingMessage = "Loading notifications…",
         .onRetry = [this] { detach(inbox().setQuery(query_)); },
         .errorText = [](std::exception_ptr) { return std::string("Failed to load notifications"); }},
        [&](const platform::ListState<NotificationRecord>& s) { return list(s); });
    return Scaffold(
        {.appBar = AppBar({.titleText = unread > 0 ? "Notifications (" + std::to_string(unread) + ")" : "Notifications",
                           .leading = widgets::appBarBackButton(context, "/home"),
                           .actions = actions(unread)}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch},
                        {chips(context), Divider(), Expanded(std::move(body))})});
  }

 private:
  InboxList& inbox() { return ref().notifier(notificationsInboxProvider); }
  NotificationNotifier& poller() { return ref().notifier(notificationProvider); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }
  void failed(const std::exception& e) { message("Error: " + formatApiError(e)); }

  void setQuery(InboxQuery next) {
    // query_ is stored first, inside setState, so the chips and the switch change without waiting
    // for the load, which runs detached.
    setState([&] { query_ = std::move(next); });
    detach(inbox().setQuery(query_));
  }

  std::vector<Node> actions(std::int64_t unread) {
    ButtonProps markAll{.icon = "done_all", .tooltip = "Mark all read"};
    if (unread > 0) markAll.action = [this] { return markAllRead(); };
    return {IconButton({.onPressed =
                            [this] {
                              InboxQuery next = query_;
                              next.unreadOnly = !next.unreadOnly;
                              setQuery(std::move(next));
                            },
                        .icon = query_.unreadOnly ? "mark_email_read" : "mark_email_unread",
                        .tooltip = query_.unreadOnly ? "Show all" : "Unread only"}),
            IconButton(std::move(markAll)),
            MenuButton({.items = {{.label = "Delete All", .icon = "delete_sweep", .destructive = true}},
                        .action = [this](int) { return deleteAll(); },
                        .tooltip = "More"})};
  }

  Node chips(BuildContext& context) {
    const auto& th = theme::themeOf(context);
    std::vector<Node> row;
    for (const auto& category : notificationCategories()) {
      // The "all" chip maps to none, the value a fresh InboxQuery has, so it is selected at first
      // and the comparison below needs no special case.
      const std::optional<std::string> key =
          category.key == "all" ? std::nullopt : std::optional<std::string>(category.key);
      const bool selected = key == query_.category;
      row.push_back(Chip({.variant = ChipVariant::Choice,
                          .label = category.label,
                          .selected = selected,
                          .onSelected =
                              [this, key](bool) {
                                // The flag passed in is ignored: tapping the selected chip applies
                                // its category again instead of clearing it.
                                InboxQuery next = query_;
                                next.category = key;
                                setQuery(std::move(next));
                              },
                          .labelColor = selected ? std::optional<Color>(th.colorScheme.primary) : std::nullopt}));
    }
    return SizedBox(std::nullopt, 52,
                    ScrollView({.axes = ScrollAxes::Horizontal, .padding = EdgeInsets::symmetric(12, 3)},
                               Row({.spacing = 8}, std::move(row))));
  }

  Node list(const platform::ListState<NotificationRecord>& s) {
    if (s.empty()) {
      const bool unreadOnly = query_.unreadOnly;
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "notifications_none",
          .title = unreadOnly ? "All caught up!" : "No notifications yet",
          .message = unreadOnly ? "You have no unread notifications"
                                : "Notifications will appear here when there's activity"});
    }
    // The builder keeps its own pointer to the rows, because an amend may swap the list's vector
    // later; its indexes then still fit the itemCount given here.
    auto shared = s.shared;
    // One instant for all rows, so that two equally old notifications show the same age.
    const auto now = platform::DateTime::now();
    Node rows = ListBuilder({.padding = EdgeInsets::symmetric(12, 8),
                             .itemCount = int(shared->size()),
                             .itemBuilder = [this, shared, now](BuildContext&, int i) -> Node {
                               return tile((*shared)[std::size_t(i)], now);
                             }});
    return Refresh({.onRefresh = [this]() -> Task<void> {
                     // A refresh passes the current query again and ends when that load does.
                     auto loading = inbox().setQuery(query_);
                     co_await loading;
                   }},
                   std::move(rows));
  }

  Node tile(const NotificationRecord& record, const platform::DateTime& now) {
    // The callbacks copy the record or its id, so they do not depend on the list still holding the
    // row. onDelete hands its task to the tile, and the result says whether the notification was
    // deleted.
    Node row = make<NotificationTile>(
        NotificationTileProps{.record = record,
                              .now = now,
                              .onTap = [this, record] { onNotificationTap(record); },
                              .onDelete = [this, id = record.id]() { return deleteNotification(id); },
                              .onMenu = [this, id = record.id] { detach(rowMenu(id)); }});
    // Rows keep their identity (and a swipe its row) across changes of the list.
    if (record.id) return row.withKey("notification/" + std::to_string(*record.id));
    return row;
  }

  // Marking read runs detached, so opening the target does not wait for it. An answerable invite
  // is tested before the link: its dialog comes first, and the link is followed only after
  // acceptance. For other rows an external address leaves the app and the rest goes through
  // follow.
  void onNotificationTap(const NotificationRecord& record) {
    if (!record.isRead && record.id) detach(markRead(*record.id));
    if (record.isAnswerableInvite()) {
      detach(answerInvite(record));
      return;
    }
    if (!record.hasLink()) return;
    const std::string link = trim(*record.actionUrl);
    if (isExternalUrl(link)) {
      detach(launchExternalUrl(link));
      return;
    }
    follow(link);
  }

  // A server's link goes into the app only as one of its own paths.
  void follow(const std::string& link) {
    auto& router = platform::Router::of(context());
    // The check against the router's own routes must precede pushAny; a link that fails it ends in
    // a message and no navigation.
    if (!routing::isInAppLink(router.routes(), link)) {
      message(kLinkRefused);
      return;
    }
    detach(router.pushAny(link));
  }

  Task<void> markRead(std::int64_t id) {
    auto service = ref().read(notificationsServiceProvider);
    try {
      auto marking = service->markRead(id);
      co_await marking;
    } catch (...) {
      co_return;  // the row stays unread, without a word
    }
    poller().decrementCount();
    inbox().amend([id](platform::ListState<NotificationRecord>& s) {
      // Copies the vector before changing a row, since builders may still read the old one. The
      // row stays listed even with the unread-only switch on, until the next load.
      auto rows = std::make_shared<std::vector<NotificationRecord>>(*s.shared);
      for (auto& row : *rows)
        if (row.id == id) row = row.read();
      s.shared = std::move(rows);
      // Held at zero or above: 3 becomes 2, while 0 or none becomes 0.
      s.total = std::max<std::int64_t>(0, s.total.value_or(0) - 1);
    });
  }

  // True only after the server has deleted the notification; a missing id gives false without a
  // request, a failed request gives false after a message.
  Task<bool> deleteNotification(std::optional<std::int64_t> id) {
    if (!id) co_return false;
    auto service = ref().read(notificationsServiceProvider);
    try {
      auto deleting = service->deleteNotification(*id);
      co_await deleting;
    } catch (const std::exception& e) {
      failed(e);
      co_return false;
    }
    const auto& rows = inbox().state().rows();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id == id; });
    // Must be worked out before the amend removes the row. A row no longer in the list counts as
    // read, so neither count drops.
    const bool wasUnread = found != rows.end() && !found->isRead;
    inbox().amend([id, wasUnread](platform::ListState<NotificationRecord>& s) {
      auto kept = std::make_shared<std::vector<NotificationRecord>>();
      for (const auto& row : *s.shared)
        if (row.id != id) kept->push_back(row);
      s.shared = std::move(kept);
      if (wasUnread) s.total = std::max<std::int64_t>(0, s.total.value_or(0) - 1);
    });
    if (wasUnread) poller().decrementCount();
    message("Notification deleted");
    co_return true;
  }

  Task<void> rowMenu(std::optional<std::int64_t> id) {
    auto choosing = showMenu(context(), {{.label = "Delete", .icon = "delete", .destructive = true}});
    if (co_await choosing != 0) co_return;
    auto deleting = deleteNotification(id);
    co_await deleting;
  }

  Task<void> markAllRead() {
    auto service = ref().read(notificationsServiceProvider);
    try {
      auto marking = service->markAllRead();
      co_await marking;
    } catch (const std::exception& e) {
      failed(e);
      co_return;
    }
    poller().clearAll();
    // The list is loaded again, not amended, so that rows and total come from the server; the
    // success message waits for that load.
    auto loading = inbox().setQuery(query_);
    co_await loading;
    message("All marked as read");
  }

  // Deletes the whole inbox, not just the rows under the chosen chip. Any result but true from the
  // dialog stops before the request.
  Task<void> deleteAll() {
    auto asking = showDialog<bool>(context(), [](BuildContext& c) {
      return AlertDialog("Delete All Notifications", "Are you sure you want to delete all notifications?",
                         {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                          TextButton({.onPressed = [&c] { Navigator::of(c).pop(true); }, .label = "Delete All"})});
    });
    if (co_await asking != true) co_return;
    auto service = ref().read(notificationsServiceProvider);
    try {
      auto deleting = service->deleteAll();
      co_await deleting;
    } catch (const std::exception& e) {
      failed(e);
      co_return;
    }
    poller().clearAll();
    inbox().amend([](platform::ListState<NotificationRecord>& s) {
      s.shared = std::make_shared<const std::vector<NotificationRecord>>();
      s.total = 0;
    });
  }

  // Catches nothing: a failure travels to the invite dialog, which turns it into the answer's
  // error text.
  Task<void> respond(std::int64_t memberId, bool accept) {
    auto service = ref().read(notificationsServiceProvider);
    auto sending = service->respondToInvite(memberId, accept);
    co_await sending;
  }

  // Takes the record by value because it is used again after the dialog closes. memberId can be
  // dereferenced since onNotificationTap calls this only for answerable invites.
  Task<void> answerInvite(NotificationRecord record) {
    const std::int64_t memberId = *record.memberId;
    auto asking = showCollaborationInviteDialog(context(), record.inviteMessage(),
                                                [this, memberId](bool accept) { return respond(memberId, accept); });
    const auto answer = co_await asking;
    if (!answer) co_return;
    // The error is tested first, since `accepted` holds the button pressed even when the request
    // failed.
    if (answer->error) {
      message("Error: " + *answer->error);
      co_return;
    }
    message(answer->accepted ? "Invite accepted" : "Invite declined");
    if (!answer->accepted) co_return;
    // After acceptance the invite's own link wins; the collaboration's page is the fallback, and
    // with neither the user stays in the inbox.
    if (record.hasLink()) {
      follow(trim(*record.actionUrl));
    } else if (record.collaborationId) {
      detach(platform::Router::of(context()).pushAny(collaboration::collaborationLocation(*record.collaborationId)));
    }
  }

  InboxQuery query_;
  platform::ProviderSubscription keepList_;
};

}  // namespace

std::unique_ptr<StateBase> NotificationsPage::createState() const { return std::make_unique<NotificationsPageState>(); }

}  // namespace hub::notifications
