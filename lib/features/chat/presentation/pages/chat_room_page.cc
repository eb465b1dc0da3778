/*
 * Draws one conversation and turns what the user does into calls on the room notifier behind
 * enhancedChatProvider. Opening the page, Refresh, pulling down and Retry run initChat, which
 * loads the room, then its messages, then sets up the realtime channel. Results come back as a new
 * ChatState: build watches it and picks the view, while a separate listener scrolls to the end
 * when the message list grows. Sending, editing, deleting and forwarding a message wait for a
 * ChatOutcome, and a failed one becomes a floating message. The message being answered is shared
 * by the reply bar, send and uploadAndSend, which pass its id along.
 */
#include "features/chat/presentation/pages/chat_room_page.h"

#include <glib.h>

#include "core/config/app_config.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/file_pick.h"
#include "core/utils/image_picker_util.h"
#include "engine/async/clock.h"
#include "features/chat/data/chat_time_labels.h"
#include "features/chat/locations/chat_locations.h"
#include "features/chat/presentation/providers/enhanced_chat_provider.h"
#include "features/chat/presentation/sheets/chat_dialogs.h"
#include "features/chat/presentation/sheets/forward_sheet.h"
#include "features/chat/presentation/widgets/chat_avatar.h"
#include "features/chat/presentation/widgets/message_bubble.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_page_padding.h"
#include "shared/widgets/typing_indicator.h"

namespace hub::chat {

using namespace engine;
using Kind = ChatOutcome::Kind;

std::string replySnippet(const std::string& content, const std::string& messageType) {
  // A picture without a caption gives "[image]". An empty text gives an empty string, and replyBar
  // then leaves its second line out.
  if (content.empty()) return messageType == "text" ? std::string() : "[" + messageType + "]";
  // 50 characters, not bytes: a name in any script is cut whole.
  if (g_utf8_strlen(content.c_str(), gssize(content.size())) <= 50) return content;
  // The early return above is needed here: g_utf8_offset_to_pointer does not stop at the end of
  // the string, so there must be at least 50 characters. For 60 characters of two bytes each, end
  // lies 100 bytes in, and those 100 bytes are kept before the "…".
  const char* end = g_utf8_offset_to_pointer(content.c_str(), 50);
  return std::string(content.c_str(), std::size_t(end - content.c_str())) + "…";
}

namespace {

constexpr Color kOnlineGreen{0xFF43A047};
constexpr double kComposerMaxHeight = 120;
// A quoted message's row: a fifth down the list.
constexpr double kQuoteAlignment = 0.2;

// One row of the attachment sheet. The type is the sheet's result, chooses the picker in
// showAttachOptions and is passed on as the message type; a null subtitle leaves the second line
// out.
struct Attachment {
  const char* label;
  const char* subtitle;
  const char* icon;
  const char* type;
};
// A type that showAttachOptions does not name, as "file" here, gets the document picker with no
// MIME filter. A new row with its own picker or filter therefore needs a case there too.
const Attachment kAttachments[] = {
    {"Photo", nullptr, "photo", "image"},
    {"Video", nullptr, "videocam", "video"},
    {"Document", nullptr, "description", "file"},
    {"Voice note", "Available on mobile app", "mic", "voice_note"},
};

class ChatRoomPageState final : public platform::ConsumerState<ChatRoomPage> {
  TextEditingController composer_;
  ScrollController scroll_;
  std::optional<ChatMessageModel> replyTo_;
  Timer watchdog_;
  // True from the first build of a loading stretch to the first build outside it, so that the
  // builds in between do not start the 8 seconds again.
  bool watchdogArmed_ = false;
  Timer scrollTimer_;
  platform::ProviderSubscription keepRoom_;

  // A task-making callback that makes nothing once the page is gone.
  template <typename Fn>
  auto whileAliveTask(Fn fn) {
    // The lambda is no coroutine itself, so it has to hand back a task even when it does nothing,
    // which is what done() is for. The life token is checked before fn, because fn holds a pointer
    // to the page. The check is made once, at the call, and does not cover what the task does
    // later.
    return [life = lifeToken(), fn = std::move(fn)](auto&&... args) -> Task<void> {
      if (!life.alive()) return done();
      return fn(std::forward<decltype(args)>(args)...);
    };
  }
  static Task<void> done() { co_return; }

  void initState() override {
    keepRoom_ = ref().listenManual(enhancedChatProvider,
                                   whileAlive([this](const std::optional<ChatState>& before, const ChatState& now) {
                                     // A new message, own or received, brings the end into view.
                                     const std::size_t had = before ? before->messages.size() : 0;
                                     // Only growth counts: going from 20 to 21 messages scrolls,
                                     // while an edit that stays at 21 or a deletion back to 20
                                     // leaves the list where the user put it. With no earlier
                                     // state the old count is 0, so the first filled list scrolls
                                     // as well.
                                     if (!now.messages.empty() && now.messages.size() > had) scrollToBottom();
                                   }));
    composer_.addListener(whileAlive([this] { setState(); }));
    // initState cannot wait for a task, so the start-up runs detached.
    detach(startAfterFirstFrame());
  }

  void dispose() override {
    // The timers stop before the room is told to dispose, since their callbacks use the room and
    // the list of a page that is closing.
    watchdog_.cancel();
    scrollTimer_.cancel();
    room().dispose();
  }

  EnhancedChatNotifier& room() { return ref().notifier(enhancedChatProvider); }
  std::int64_t roomId() const { return widget().roomId; }
  // Both a missing user and id 0 count as nobody signed in. Callers then treat no message as the
  // user's own; only initChat turns the absence back into 0, for the realtime channel.
  std::optional<std::int64_t> myId() {
    const AuthState& auth = ref().read(authProvider);
    if (!auth.user || auth.user->id == 0) return std::nullopt;
    return auth.user->id;
  }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }
  void failure(const ChatOutcome& outcome) {
    // Other outcomes pass without a word, so callers can hand over whatever they got. A message
    // that was queued is no error to the user.
    if (outcome.kind == Kind::failed) message("Error: " + outcome.failure.value_or("Unknown error"));
  }

  Task<void> startAfterFirstFrame() {
    // A delay of zero gives control back once, so the loading, which changes the state that build
    // watches, does not begin inside initState.
    auto turn = Clock::current().delay(Millis(0));
    co_await turn;
    auto starting = initChat();
    co_await starting;
  }

  // Start-up, Refresh, pull-to-refresh and the error's retry.
  Task<void> initChat() {
    // A watchdog left from an earlier run must not report this one as timed out.
    watchdog_.cancel();
    const std::int64_t me = myId().value_or(0);
    auto loading = room().loadChatRoom(roomId());
    co_await loading;
    // The watchdog covers the room's loading only. It is stopped as soon as that has ended, so a
    // slow message list cannot set it off.
    watchdog_.cancel();
    auto messages = room().loadMessages(roomId());
    co_await messages;
    // The channel is set up last, after both loads have ended, with the user id read before the
    // first wait.
    room().initWebSocket(roomId(), me, AppConfig::wsBaseUrl());
    scrollToBottom();
  }

  // After the frame, and again while the rows laid out since (pictures, the
  // first build of the list) leave it short of its end.
  void scrollToBottom() { scrollToBottomIn(Millis(0), 4); }
  // A chain of passes: called with 0 ms and 4 tries it runs at about 0, 300, 600 and 900 ms, then
  // stops as triesLeft reaches 1. Each pass reads the list's extent anew, so rows that grew since
  // are counted. The next pass is held in scrollTimer_, which lets scrollToMessage and dispose end
  // the chain by cancelling that one timer.
  void scrollToBottomIn(Millis after, int triesLeft) {
    scrollTimer_ = Clock::current().timer(after, whileAlive([this, triesLeft] {
                                            // While the page shows a spinner or the empty view no
                                            // list is attached to the controller. The pass then
                                            // moves nothing, but the next one is still planned, by
                                            // which time the list may be there.
                                            if (scroll_.hasClients() && !scroll_.atEnd())
                                              scroll_.animateTo(scroll_.maxExtent(), Millis(250), curves::easeOut);
                                            // Planned even when the end was reached, because a
                                            // picture laid out later can push the end further
                                            // down.
                                            if (triesLeft > 1) scrollToBottomIn(Millis(300), triesLeft - 1);
                                          }));
  }

  // The quoted message's row, exactly, also when it was not built yet.
  void scrollToMessage(std::int64_t messageId) {
    // A quoted message that is not in the loaded list has no index, and the tap does nothing. The
    // index can serve as the list position because row() puts a day separator in the same item as
    // its message.
    const auto at = ref().read(enhancedChatProvider).messages.indexOf(messageId);
    if (!at || !scroll_.hasClients()) return;
    scrollTimer_.cancel();  // the end is no longer wanted
    scroll_.showItem(int(*at), kQuoteAlignment, Millis(350), curves::easeInOut);
  }

  // The loading watchdog: armed once per loading stretch.
  void watchLoading(const ChatState& s) {
    // The same condition as the full-page spinner in body(). Refreshing a chat that already has
    // its room or messages is no such stretch and never arms the watchdog.
    const bool stretch = s.isLoading && s.messages.empty() && !s.currentRoom;
    // Leaving the stretch only makes the next one able to arm; the running timer is cancelled by
    // initChat or dispose.
    if (!stretch) {
      watchdogArmed_ = false;
      return;
    }
    if (watchdogArmed_) return;
    watchdogArmed_ = true;
    watchdog_ = Clock::current().timer(kRoomLoadWatchdog, whileAlive([this] { room().setTimedOut(); }));
  }

  // A text goes when the room service took it (sent, or kept for the sync);
  // otherwise it stays in the composer.
  Task<void> send() {
    const std::string text = trimmed(composer_.text());
    if (text.empty()) co_return;
    std::optional<std::int64_t> replyId;
    // Text and reply id are taken before the wait, so what the user types or picks meanwhile does
    // not change the message on its way.
    if (replyTo_) replyId = replyTo_->id;
    auto sending = room().sendMessage(text, replyId);
    const ChatOutcome outcome = co_await sending;
    // On any other outcome the composer and the reply both stay, so pressing Send again repeats
    // the same message.
    if (outcome.kind == Kind::done || outcome.kind == Kind::queued) {
      // The user may have typed on during the wait: if "Hi" was sent and the field now holds "Hi
      // there", the newer text is kept.
      if (trimmed(composer_.text()) == text) composer_.clear();
      setState([&] { replyTo_.reset(); });
      room().setTyping(false);
      scrollToBottom();
    }
    failure(outcome);
  }

  static std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\r");
    // Text made of blanks alone has to leave here, since substr throws when it is given npos as
    // its start. For "  hi \n" first is 2 and the last character kept is at 3, so the length is 3
    // - 2 + 1 = 2 and "hi" remains.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
  }

  Task<void> showAttachOptions() {
    auto choosing = showModalBottomSheet<std::string>(context(), [](BuildContext& c) {
      std::vector<Node> rows;
      for (const auto& a : kAttachments)
        rows.push_back(ListTile({.leading = Icon(a.icon),
                                 .title = Text(a.label),
                                 .subtitle = a.subtitle ? Text(a.subtitle) : Node(),
                                 .onTap = [&c, type = std::string(a.type)] { Navigator::of(c).pop(type); }}));
      return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows));
    });
    const std::optional<std::string> type = co_await choosing;
    // The sheet was closed without a choice.
    if (!type) co_return;
    std::string path, name;
    if (*type == "image") {
      auto picking = ImagePickerUtil::pickAndCropImage(ImageSourceKind::gallery);
      const std::optional<PickedImage> picked = co_await picking;
      if (!picked) co_return;
      path = picked->path;
      name = picked->name();
    } else {
      // An empty list, as for a document, means that no MIME filter is asked for.
      std::vector<std::string> mimes;
      if (*type == "video") mimes = {"video/*"};
      if (*type == "voice_note") mimes = {"audio/*"};
      const char* label = *type == "video" ? "Videos" : *type == "voice_note" ? "Audio" : "Documents";
      auto picking = pickOneFile(label, {}, mimes);
      const std::optional<PickedFile> picked = co_await picking;
      if (!picked) co_return;
      path = picked->path;
      name = picked->name;
    }
    // The upload works from a path, so a pick that has none ends here.
    if (path.empty()) co_return;
    auto sending = uploadAndSend(std::move(path), *type, std::move(name));
    co_await sending;
  }

  // The file is uploaded first, then the caption is asked for, and only then is a message sent
  // that carries the resulting address. The caption dialog gives back plain text with no sign for
  // "cancelled", so whatever it returns is sent, an empty caption included.
  Task<void> uploadAndSend(std::string path, std::string type, std::string name) {
    auto uploading = room().uploadChatMedia(std::move(path), std::move(name));
    const std::optional<std::string> url = co_await uploading;
    // No address means that the upload failed. The reason is not in the return value but in the
    // shared state's error, and nothing is shown when that is unset.
    if (!url) {
      if (auto error = ref().read(enhancedChatProvider).error) message("Error: " + *error);
      co_return;
    }
    auto captioning = captionDialog(context());
    const std::string caption = co_await captioning;
    std::optional<std::int64_t> replyId;
    // Read after the upload and the caption dialog, so a reply chosen or cancelled during either
    // still counts.
    if (replyTo_) replyId = replyTo_->id;
    auto sending = room().sendMessage(caption, replyId, *url, type);
    const ChatOutcome outcome = co_await sending;
    failure(outcome);
    setState([&] { replyTo_.reset(); });
    scrollToBottom();
  }

  Task<void> deleteChat() {
    auto confirming = confirmDeletion(context(), kDeleteChatTitle, kDeleteChatText);
    // Here the dialog only answers yes or no and the deletion runs after it has closed, unlike
    // remove(), which hands its deletion to the dialog.
    if (!co_await confirming) co_return;
    auto deleting = room().deleteChatRoom(roomId());
    if (co_await deleting) {
      // The room no longer exists, so the page gives way to the conversation list. After a failure
      // it stays open.
      platform::Router::of(context()).go(kChatLocation);
    } else {
      message("Failed to delete chat");
    }
  }

  Task<void> saveEdit(std::int64_t id, std::string text) {
    auto editing = room().editMessage(id, std::move(text));
    failure(co_await editing);
  }
  Task<void> edit(ChatMessageModel m) {
    // The dialog gets the saving as a callback instead of returning the text. Wrapped in
    // whileAliveTask, it does nothing if the page has gone while the dialog was open.
    auto editing = editMessageDialog(context(), m.content, whileAliveTask([this, id = m.id](std::string text) {
                                       return saveEdit(id, std::move(text));
                                     }));
    co_await editing;
  }
  Task<void> removeMessage(std::int64_t id) {
    auto deleting = room().deleteMessage(id);
    failure(co_await deleting);
  }
  Task<void> remove(ChatMessageModel m) {
    // The deletion is run by the dialog as its confirm action. It captures just the message's id
    // and is dropped when the page is gone.
    auto confirming = confirmDeletion(context(), "Delete message",
                                      "This message will be deleted from the conversation on all devices.",
                                      whileAliveTask([this, id = m.id] { return removeMessage(id); }));
    co_await confirming;
  }
  Task<void> forward(ChatMessageModel m) {
    auto choosing = showForwardSheet(context(), myId());
    const std::optional<std::int64_t> target = co_await choosing;
    // The sheet was closed without choosing anyone.
    if (!target) co_return;
    auto forwarding = room().forwardMessageToUser(std::move(m), *target);
    const ChatOutcome outcome = co_await forwarding;
    // Only a finished forward is confirmed, while a failed one is reported by the next line. A
    // queued one would show neither.
    if (outcome.kind == Kind::done) message("Message forwarded");
    failure(outcome);
  }
  Task<void> retry(ChatMessageModel m) {
    auto retrying = room().retryQueued(std::move(m));
    failure(co_await retrying);
  }
  Task<void> discard(ChatMessageModel m) {
    auto dropping = room().discardQueued(std::move(m));
    failure(co_await dropping);
  }

  // ---- the view ----

  std::string otherName(const ChatState& s) {
    // "Chat" stands in until the room is loaded and "User" when the other party has no name. The
    // title, the empty view and the typing line share this result.
    if (!s.currentRoom) return "Chat";
    return s.currentRoom->otherParty(myId()).name.value_or("User");
  }
  bool someoneTyping(const ChatState& s) {
    const auto me = myId();
    // The user's own id is passed over, so typing on this account does not show as the other party
    // typing. With nobody signed in any id counts.
    for (auto id : s.typingUsers)
      if (!me || id != *me) return true;
    return false;
  }

  Node presence(BuildContext& context, const ChatState& s) {
    const auto& t = theme::themeOf(context);
    TextStyle style = t.textTheme.bodySmall;
    style.color = t.colorScheme.onSurfaceVariant;
    std::string text;
    // The order is the precedence: typing hides "Online", and "Online" hides the last-seen time.
    // Typing is tested before the room, so the later branches may use currentRoom freely.
    if (someoneTyping(s)) {
      text = "typing…";
      style.color = t.colorScheme.primary;
    } else if (!s.currentRoom) {
      // An empty text, not an absent line, while there is no room.
      text = "";
    } else if (s.currentRoom->otherUserOnline) {
      text = "Online";
      style.color = kOnlineGreen;
    } else if (!s.currentRoom->otherUserLastSeenAt || s.currentRoom->otherUserLastSeenAt->empty()) {
      text = "Last seen unknown";
    } else {
      text = lastSeenLabel(*s.currentRoom->otherUserLastSeenAt, platform::DateTime::now());
    }
    return Text(text, {.style = style, .maxLines = 1});
  }

  Node header(BuildContext& context, const ChatState& s) {
    const auto& t = theme::themeOf(context);
    const std::string name = otherName(s);
    std::optional<std::string> picture;
    if (s.currentRoom) picture = s.currentRoom->otherParty(myId()).profileImage;
    TextStyle nameStyle = t.textTheme.titleMedium;
    nameStyle.fontWeight = 600;
    return Row({.spacing = 10},
               {chatAvatar(context, {.picture = picture,
                                     .name = name,
                                     .radius = 18,
                                     .tint = theme::AppTheme::accentTint(context, t.colorScheme.primary),
                                     .letters = t.colorScheme.primary}),
                Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                                {Text(name, {.style = nameStyle, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                                 presence(context, s)}))});
  }

  Node daySeparator(BuildContext& context, const platform::DateTime& at) {
    const auto& t = theme::themeOf(context);
    TextStyle style = t.textTheme.labelSmall;
    style.color = t.colorScheme.onSurfaceVariant;
    return Padding(EdgeInsets::symmetric(0, 8),
                   Center(Box({.padding = EdgeInsets::symmetric(10, 4),
                               .color = t.colorScheme.surfaceContainerHigh,
                               .radius = BorderRadius::all(12)},
                              Text(daySeparatorLabel(at, platform::DateTime::now()), {.style = style}))));
  }

  Node row(BuildContext& context, const MessageList& messages, std::size_t i) {
    const ChatMessageModel& m = messages[i];
    const auto me = myId();
    // With nobody signed in no message is own, and neither edit nor delete is offered.
    const bool own = me && m.senderId == *me;
    MessageBubbleProps bubble{.message = m, .own = own};
    if (own) {
      // The callbacks capture m by value. Although m is a reference here, that copies the message,
      // so a tap still has its data after the list has been replaced.
      bubble.onEdit = [this, m] { return edit(m); };
      bubble.onDelete = [this, m] { return remove(m); };
    }
    bubble.onForward = [this, m] { return forward(m); };
    bubble.onReply = [this, m] { setState([&] { replyTo_ = m; }); };
    bubble.onQuote = [this](std::int64_t id) { scrollToMessage(id); };
    // Retry and discard make sense only for a message that still waits on this device.
    if (m.waitsOnDevice()) {
      bubble.onRetry = [this, m] { return retry(m); };
      bubble.onDiscard = [this, m] { return discard(m); };
    }
    std::vector<Node> parts;
    // The test for index 0 comes first and keeps i - 1 from wrapping around, as i is unsigned. The
    // first message therefore always gets a day label.
    if (i == 0 || differentDays(messages[i - 1].createdAt, m.createdAt))
      parts.push_back(daySeparator(context, m.createdAt));
    parts.push_back(messageBubble(context, std::move(bubble)));
    // Separator and bubble form one list item, which keeps list positions equal to message
    // indexes; scrollToMessage depends on that.
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(parts));
  }

  Node emptyChat(BuildContext& context, const ChatState& s) {
    const auto& t = theme::themeOf(context);
    TextStyle title = t.textTheme.titleMedium;
    title.fontWeight = 600;
    TextStyle muted = t.textTheme.bodyMedium;
    muted.color = t.colorScheme.onSurfaceVariant;
    return Center(Padding(
        EdgeInsets::all(24),
        Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
               {Box({.padding = EdgeInsets::all(18),
                     .color = theme::AppTheme::accentTint(context, t.colorScheme.primary),
                     .shape = BoxShape::Circle},
                    Icon("waving_hand", {.size = 40, .color = t.colorScheme.primary})),
                Text("Say hello to " + otherName(s) + "!", {.style = title, .align = TextAlign::Center}),
                Text("Send a message to start the conversation.", {.style = muted, .align = TextAlign::Center})})));
  }

  Node replyBar(BuildContext& context) {
    // body() tests the returned node and adds no bar when it is empty.
    if (!replyTo_) return {};
    const auto& t = theme::themeOf(context);
    TextStyle first = t.textTheme.labelMedium;
    first.color = t.colorScheme.primary;
    first.fontWeight = 600;
    TextStyle second = t.textTheme.bodySmall;
    second.color = t.colorScheme.onSurfaceVariant;
    std::vector<Node> lines{
        Text("Replying to " + replyTo_->senderName.value_or("Unknown"), {.style = first, .maxLines = 1})};
    const std::string snippet = replySnippet(replyTo_->content, replyTo_->messageType);
    if (!snippet.empty())
      lines.push_back(Text(snippet, {.style = second, .maxLines = 1, .overflow = TextOverflow::Ellipsis}));
    return Box(
        {.padding = EdgeInsets::ltrb(12, 6, 4, 6), .color = t.colorScheme.surfaceContainerHigh},
        Row({.spacing = 8},
            {Box({.width = 3, .height = 32, .color = t.colorScheme.primary}),
             Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines))),
             IconButton({.onPressed = [this] { setState([&] { replyTo_.reset(); }); },
                         .icon = "close",
                         .tooltip = "Cancel reply"})}));
  }

  Node composer(BuildContext& context, const ChatState& s) {
    const auto& t = theme::themeOf(context);
    Node inner;
    // Without a room the input gives way to a Retry that runs initChat. The draft lives in
    // composer_, not in the field, so it is there again once the room has loaded.
    if (!s.currentRoom) {
      TextStyle muted = t.textTheme.bodyMedium;
      muted.color = t.colorScheme.onSurfaceVariant;
      inner = Row({.spacing = 8}, {Expanded(Text("Not connected", {.style = muted})),
                                   TextButton({.action = [this] { return initChat(); }, .label = "Retry"})});
    } else {
      Node sendChild;
      // While a message is being sent the spinner takes the icon's place in the Send button, and
      // both buttons are given an empty action.
      if (s.isSending) sendChild = CircularProgress(std::nullopt, 18);
      inner = Row(
          {.crossAxis = CrossAxisAlignment::End, .spacing = 6},
          {IconButton({.action = s.isSending ? Action() : Action([this] { return showAttachOptions(); }),
                       .icon = "add_circle_outline",
                       .tooltip = "Attach"}),
           // Enter sends, Shift+Enter starts a line; the field grows to 120 px, then scrolls.
           Expanded(
               TextField({.controller = &composer_,
                          .hint = "Type a message…",
                          .multiline = true,
                          .minLines = 1,
                          .maxLines = 0,
                          .maxHeight = kComposerMaxHeight,
                          .showCounter = false,
                          .action = KeyboardAction::Send,
                          .onChanged = [this](const std::string& text) { room().setTyping(!trimmed(text).empty()); },
                          .onSubmitted = [this](const std::string&) { detach(send()); },
                          .semantics = {.label = "Type a message…"}})),
           IconButton({.action = s.isSending ? Action() : Action([this] { return send(); }),
                       .icon = "send",
                       .child = std::move(sendChild),
                       .tooltip = "Send",
                       .style = {.background = t.colorScheme.primary, .foreground = t.colorScheme.onPrimary}})});
    }
    return Box({.padding = EdgeInsets::ltrb(8, 6, 8, 6),
                .color = t.colorScheme.surface,
                .border = BorderSide{.color = t.colorScheme.outlineVariant, .width = 1}},
               std::move(inner));
  }

  Node body(BuildContext& context, const ChatState& s) {
    // The full-page views are for a page that has nothing yet. Once a room or messages are held, a
    // reload or an error leaves them on screen.
    if (s.isLoading && s.messages.empty() && !s.currentRoom)
      return make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading chat…"});
    if (s.error && s.messages.empty() && !s.currentRoom)
      return make<widgets::ErrorDisplayWidget>(
          widgets::ErrorDisplayWidgetProps{.message = *s.error, .onRetry = [this] { detach(initChat()); }});
    Node main;
    // The room is known but its messages are not: the spinner fills only the list's place, with
    // the composer below it.
    if (s.isLoading && s.messages.empty()) {
      main = Center(Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                           {CircularProgress(), Text("Loading chat…")}));
    } else if (s.messages.empty()) {
      main = emptyChat(context, s);
    } else {
      // The item builder runs later, as rows come into view. It keeps this copy, so the index
      // always fits the itemCount given here, even if the shared list has become shorter.
      const MessageList messages = s.messages;
      main = Refresh({.onRefresh = [this] { return initChat(); }},
                     ListBuilder({.controller = &scroll_,
                                  .padding = EdgeInsets::symmetric(0, 8),
                                  .itemCount = int(messages.size()),
                                  .itemBuilder = [this, messages](BuildContext& c, int i) {
                                    return row(c, messages, std::size_t(i));
                                  }}));
    }
    std::vector<Node> column{Expanded(std::move(main))};
    if (someoneTyping(s))
      column.push_back(
          Padding(EdgeInsets::ltrb(16, 2, 16, 2), make<widgets::TypingIndicator>(otherName(s) + " is typing")));
    if (Node bar = replyBar(context)) column.push_back(std::move(bar));
    column.push_back(composer(context, s));
    return Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const ChatState& s = ref.watch(enhancedChatProvider);
    // Called from build because build runs again on each change of the watched state, which is how
    // the start and the end of a loading stretch are noticed.
    watchLoading(s);
    return Scaffold(
        {.appBar = AppBar(
             {.title = header(context, s),
              .leading = widgets::appBarBackButton(context, kChatLocation),
              .actions = {IconButton(
                              {.action = [this] { return initChat(); }, .icon = "refresh", .tooltip = "Refresh"}),
                          MenuButton({.items = {{.label = "Delete chat", .icon = "delete", .destructive = true}},
                                      .action = [this](int) { return deleteChat(); },
                                      .tooltip = "More"})}}),
         .body = make<widgets::QuorvelPagePadding>(
             widgets::QuorvelPagePaddingProps{.child = body(context, s), .padding = EdgeInsets::all(0)})});
  }
};

}  // namespace

std::unique_ptr<StateBase> ChatRoomPage::createState() const { return std::make_unique<ChatRoomPageState>(); }

}  // namespace hub::chat
