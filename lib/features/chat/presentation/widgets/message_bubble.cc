/*
 * Draws one chat message as a bubble and carries out what the user chooses to do with it. The
 * bubble stacks quote, attachment and text over a footer with the time, the sending state and a
 * menu. The footer menu and the long-press sheet both take their entries from messageActions, and
 * both hand the chosen value to runAction, which calls the matching callback of the props. A
 * stored file address is resolved by messageFileAddress before it is shown and checked by
 * opensOutside before it is launched.
 */
#include "features/chat/presentation/widgets/message_bubble.h"

#include <algorithm>
#include <cctype>

#include "core/config/app_config.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/url_launch_utils.h"
#include "features/chat/data/chat_time_labels.h"
#include "shared/widgets/message_status_indicator.h"

namespace hub::chat {

using namespace engine;

namespace {

// The values must stay the same as those in messageActions. A value without a callback does
// nothing. Reply is a plain call; the others return tasks, which are detached because no one here
// waits for them.
void runAction(const MessageBubbleProps& p, const std::string& value) {
  if (value == "reply" && p.onReply) p.onReply();
  if (value == "edit" && p.onEdit) detach(p.onEdit());
  if (value == "delete" && p.onDelete) detach(p.onDelete());
  if (value == "forward" && p.onForward) detach(p.onForward());
  if (value == "retry" && p.onRetry) detach(p.onRetry());
  if (value == "discard" && p.onDiscard) detach(p.onDiscard());
}

Task<void> openAddress(std::string address) {
  // Anything but an http or https address ends here quietly, including the "" that stands for a
  // file without a usable address.
  if (!opensOutside(address)) co_return;
  auto launching = launchExternalUrl(std::move(address));
  co_await launching;
}

// The long-press sheet: one row per action; the chosen value comes back.
Task<void> showActionSheet(BuildContext& context, MessageBubbleProps props) {
  // `props` was taken by value because this coroutine is suspended while the sheet is open and the
  // bubble may be rebuilt meanwhile; a reference could dangle.
  const std::vector<MessageAction> actions = messageActions(props, true);
  if (actions.empty()) co_return;
  auto shown = showModalBottomSheet<std::string>(context, [actions](BuildContext& c) {
    std::vector<Node> rows;
    for (const auto& a : actions)
      rows.push_back(ListTile({.leading = Icon(a.icon), .title = Text(a.label), .onTap = [&c, value = a.value] {
                                 Navigator::of(c).pop(value);
                               }}));
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows));
  });
  const std::optional<std::string> chosen = co_await shown;
  // The action runs once the sheet has returned its value, so a dialog opened by it does not
  // compete with the sheet. Dismissing the sheet gives no value and runs nothing.
  if (chosen) runAction(props, *chosen);
}

// Gives an empty node when there is nothing to quote, which the caller tests before adding it.
Node quote(BuildContext& context, const MessageBubbleProps& p, Color muted, Color text) {
  const ChatMessageModel& m = p.message;
  const bool hasSnippet = m.replyToContentSnippet && !m.replyToContentSnippet->empty();
  // The id alone is not enough: a sender name or a snippet must be there too. With only a snippet
  // the name reads "Unknown"; with only a name the snippet line is left out.
  if (!m.replyToMessageId || (!m.replyToSenderName && !m.replyToContentSnippet)) return {};
  const auto& t = theme::themeOf(context);
  TextStyle name = t.textTheme.labelSmall;
  name.fontWeight = 700;
  name.color = text;
  TextStyle snippet = t.textTheme.bodySmall;
  snippet.color = muted;
  std::vector<Node> lines{Row({.size = MainAxisSize::Min, .spacing = 4},
                              {Flexible(Text(m.replyToSenderName.value_or("Unknown"), {.style = name, .maxLines = 1})),
                               Icon("arrow_upward", {.size = 12, .color = muted})})};
  if (hasSnippet)
    lines.push_back(
        Text(*m.replyToContentSnippet, {.style = snippet, .maxLines = 2, .overflow = TextOverflow::Ellipsis}));
  // The id and the callback are copied for the tap closure, which outlives the message and props
  // referred to here.
  const std::int64_t id = *m.replyToMessageId;
  auto onQuote = p.onQuote;
  return Gesture({.onTap =
                      [onQuote, id] {
                        if (onQuote) onQuote(id);
                      },
                  .cursor = MouseCursor::Pointer,
                  .semantics = {.label = "Show the quoted message", .role = SemanticRole::Button}},
                 Row({.size = MainAxisSize::Min},
                     {Box({.width = 3, .height = 34, .color = muted}),
                      Flexible(Box({.padding = EdgeInsets::symmetric(8, 4),
                                    .color = muted.withOpacity(0.12),
                                    .radius = BorderRadius{0, 6, 6, 0}},
                                   Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                                          std::move(lines))))}));
}

// Chooses the look by message type; no file, or a type not handled below, gives an empty node and
// so no attachment.
Node attachment(BuildContext& context, const ChatMessageModel& m, Color muted, Color text) {
  if (!m.fileUrl || m.fileUrl->empty()) return {};
  // "" for a stored text that is no address of ours: shown, never loaded or opened.
  const std::string address = messageFileAddress(m.fileUrl);
  const auto& t = theme::themeOf(context);
  if (m.messageType == "image") {
    // Without a usable address there is nothing to load or open, so the icon comes back without a
    // tap handler.
    if (address.empty()) return Icon("broken_image", {.size = 48, .color = muted});
    // The placeholder reserves 220 by 120 while loading, so the bubble does not start out
    // collapsed.
    Node picture =
        Image(ImageSource::url(address), {.width = 220,
                                          .fit = BoxFit::Cover,
                                          .radius = BorderRadius::all(8),
                                          .placeholder = SizedBox(220, 120, Center(CircularProgress(std::nullopt, 24))),
                                          .error = Icon("broken_image", {.size = 48, .color = muted}),
                                          .semantics = {.label = "Picture"}});
    return Gesture({.onTap = [address] { detach(openAddress(address)); },
                    .cursor = MouseCursor::Pointer,
                    .semantics = {.label = "Open picture", .role = SemanticRole::Button}},
                   std::move(picture));
  }
  // A fixed panel with an icon; it loads nothing and takes no press.
  if (m.messageType == "video") {
    const Color scrim = t.colorScheme.scrim;
    return Box({.width = 220, .height = 140, .color = scrim.withOpacity(0.35), .radius = BorderRadius::all(8)},
               Center(Icon("videocam", {.size = 48, .color = text})));
  }
  // The message's content serves as the file's label, with "Document" when it is empty. The
  // download button hands the address to openAddress, which ignores an empty one.
  if (m.messageType == "file") {
    TextStyle label = t.textTheme.bodyMedium;
    label.color = text;
    return Row(
        {.size = MainAxisSize::Min, .spacing = 6},
        {Icon("description", {.color = text}),
         Flexible(Text(m.content.empty() ? std::string("Document") : m.content,
                       {.style = label, .maxLines = 1, .overflow = TextOverflow::Ellipsis})),
         IconButton(
             {.onPressed = [address] { detach(openAddress(address)); }, .icon = "download", .tooltip = "Download"})});
  }
  if (m.messageType == "voice_note") {
    TextStyle label = t.textTheme.bodyMedium;
    label.color = text;
    return Row({.size = MainAxisSize::Min, .spacing = 6},
               {Icon("mic", {.color = text}), Text("Voice note", {.style = label})});
  }
  return {};
}

}  // namespace

// Decides which actions a message offers, and in which order. A normal message whose props have
// both callbacks gives Reply, Edit, Delete, Forward; with neither it gives Reply and Forward.
// `sheet` only matters for deleted messages.
std::vector<MessageAction> messageActions(const MessageBubbleProps& p, bool sheet) {
  const MessageAction reply{"reply", "Reply", "reply"}, edit{"edit", "Edit", "edit"},
      remove{"delete", "Delete", "delete"}, forward{"forward", "Forward", "forward"};
  // Tested first: a message still waiting on the device can only be sent again or thrown away,
  // whatever callbacks are set. Its "Delete" carries the value "discard", so it reaches onDiscard
  // and not onDelete.
  if (p.message.waitsOnDevice()) return {{"retry", "Retry", "refresh"}, {"discard", "Delete", "delete"}};
  // A deleted message can be removed through the long-press sheet only, and only with onDelete
  // set; the footer menu stays away.
  if (p.message.isDeleted) {
    if (!sheet || !p.onDelete) return {};
    return {remove};
  }
  std::vector<MessageAction> out{reply};
  if (p.onEdit) out.push_back(edit);
  if (p.onDelete) out.push_back(remove);
  out.push_back(forward);
  return out;
}

std::string messageFileAddress(const std::optional<std::string>& fileUrl) {
  if (!fileUrl) return "";
  // A stored text naming another scheme ("javascript:", "file:") is no file of ours.
  const std::string& text = *fileUrl;
  const auto colon = text.find(':');
  // The text before the first colon counts as a scheme if it starts with a letter and goes on with
  // letters, digits, "+", "-" or ".". "file:x" is thus refused, while "a/b:c" passes as a path
  // because of its slash. The casts to unsigned char are needed because the ctype functions are
  // undefined for negative values.
  if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(text[0])) &&
      std::all_of(text.begin(), text.begin() + std::ptrdiff_t(colon),
                  [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }) &&
      !opensOutside(text))
    return "";
  return AppConfig::resolveImageUrl(fileUrl).value_or("");
}

bool opensOutside(const std::string& address) {
  std::string lower = address.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.starts_with("http://") || lower.starts_with("https://");
}

// Takes the props by value, since the closures for menu and gestures keep copies of them after
// this function returns.
Node messageBubble(BuildContext& context, MessageBubbleProps props) {
  const auto& t = theme::themeOf(context);
  const auto& scheme = t.colorScheme;
  const ChatMessageModel& m = props.message;
  // Own messages sit on the primary colour, so their text and muted shades must come from
  // onPrimary to stay readable; the others use the surface pair.
  const Color background = props.own ? scheme.primary : scheme.surfaceContainerHighest;
  const Color text = props.own ? scheme.onPrimary : scheme.onSurface;
  const Color muted = props.own ? scheme.onPrimary.withOpacity(0.72) : scheme.onSurfaceVariant;
  const CrossAxisAlignment side = props.own ? CrossAxisAlignment::End : CrossAxisAlignment::Start;

  TextStyle small = t.textTheme.bodySmall;
  small.color = muted;
  TextStyle italic = small;
  italic.italic = true;

  std::vector<Node> contents;
  // A deleted message shows only this notice: quote, attachment and content are skipped even if
  // the model still holds them. The footer below is built either way.
  if (m.isDeleted) {
    contents.push_back(Text("This message was deleted", {.style = italic}));
  } else {
    if (m.isForwarded) contents.push_back(Text("Forwarded", {.style = italic}));
    if (Node q = quote(context, props, muted, text)) contents.push_back(std::move(q));
    if (Node a = attachment(context, m, muted, text)) contents.push_back(std::move(a));
    if (!m.content.empty()) {
      TextStyle body = t.textTheme.bodyLarge;
      body.color = text;
      body.height = 1.4;
      contents.push_back(Text(m.content, {.style = body}));
    }
  }

  TextStyle clock = small;
  clock.fontSize = 11;
  std::vector<Node> footer{Text(messageClock(m.createdAt), {.style = clock})};
  if (m.isEdited && !m.isDeleted) {
    TextStyle edited = italic;
    edited.fontSize = 10;
    footer.push_back(Text("edited", {.style = edited}));
  }
  // The sending state comes before the delivery status: a queued or failed message has not gone
  // out, so the indicator would have nothing true to show. Messages of others that are neither
  // queued nor failed get no mark.
  if (m.sendState == MessageSendState::queued) {
    footer.push_back(Icon("schedule", {.size = 14, .color = muted, .semantics = {.label = "Waiting to send"}}));
  } else if (m.sendState == MessageSendState::failed) {
    TextStyle failed = clock;
    failed.color = props.own ? scheme.errorContainer : scheme.error;
    failed.fontWeight = 600;
    footer.push_back(Text("Not sent", {.style = failed}));
  } else if (props.own) {
    footer.push_back(make<widgets::MessageStatusIndicator>(deliveryStatusName(m.deliveryStatus)));
  }
  // The entries are built in the order of `menu`, and the closure keeps that same list, so the
  // chosen index leads back to the right value: with Reply and Forward, index 1 runs "forward".
  const std::vector<MessageAction> menu = messageActions(props, false);
  if (!menu.empty()) {
    std::vector<MenuEntry> entries;
    for (const auto& a : menu) entries.push_back({.label = a.label});
    footer.push_back(MenuButton({.items = std::move(entries),
                                 .onSelected = [props, menu](int i) { runAction(props, menu[std::size_t(i)].value); },
                                 .tooltip = "Message actions",
                                 .child = Icon("more_vert", {.size = 16, .color = muted})}));
  }
  contents.push_back(SizedBox(std::nullopt, 4));
  contents.push_back(Row({.size = MainAxisSize::Min, .spacing = 4}, std::move(footer)));

  const double small6 = 6, round = 16;
  // Three corners get 16 and one gets 6; whose message it is decides which one.
  const BorderRadius corners =
      props.own ? BorderRadius{round, round, small6, round} : BorderRadius{round, round, round, small6};
  Node bubble = Box({.padding = EdgeInsets::ltrb(12, 8, 6, 4), .color = background, .radius = corners},
                    Column({.crossAxis = side, .size = MainAxisSize::Min, .spacing = 4}, std::move(contents)));
  // Asked again for the sheet, since its list can hold an entry where the footer menu has none, as
  // for a deleted message with onDelete. With no entries the bubble gets no gestures.
  const bool hasSheet = !messageActions(props, true).empty();
  if (hasSheet) {
    // The closures keep a pointer to the context and use it at the press, so the context must
    // still exist then.
    BuildContext* where = &context;
    bubble = Gesture({.onLongPress = [where, props] { detach(showActionSheet(*where, props)); },
                      .onSecondaryTap = [where, props](Offset) { detach(showActionSheet(*where, props)); }},
                     std::move(bubble));
  }
  // The width available is known only at layout, hence the builder. The bubble may take three
  // quarters of it: 300 of 400. It is a maximum, so a short message stays narrower, and the row
  // pushes it to the end for own messages and to the start for others.
  return LayoutBuilder([bubble, own = props.own](BuildContext&, const BoxConstraints& constraints) {
    const double widest = constraints.maxWidth * 0.75;
    return Padding(EdgeInsets::symmetric(12, 3),
                   Row({.mainAxis = own ? MainAxisAlignment::End : MainAxisAlignment::Start},
                       {Box({.maxWidth = widest}, bubble)}));
  });
}

}  // namespace hub::chat
