/*
 * Shows foreground push messages as a sliding banner over the wrapped screen and turns taps and
 * opened notifications into navigation. The wrapper state keeps a single current banner: a new
 * message replaces it and starts a five-second removal timer, and a serial number ties together
 * the banner, its widget key and its timer. Opened messages and the one that launched the app skip
 * the banner and navigate directly. Both paths hand web links to the external launcher and pass
 * other routes through one function that checks them against the router's own routes.
 */
#include "core/push/push_notification_wrapper.h"

#include "core/routing/in_app_link.h"

#include "core/push/push_message.h"
#include "core/push/push_messaging.h"
#include "core/push/push_routes.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/url_launch_utils.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"

namespace hub {
namespace {

using namespace engine;
using namespace std::chrono_literals;

constexpr const char* kLogoAsset = "assets/images/logos/quorvel-hub-logo-sm.png";
// The banner's resting height, used as the distance it slides in from.
constexpr double kBannerSlide = 110;

struct Banner {
  std::string title;
  std::string body;
  std::optional<std::string> actionUrl;
  std::optional<std::string> type;
  // May be set without an actionUrl, from the notification type. For an external actionUrl it
  // holds that URL with a slash put in front, so the external case has to be tested first.
  std::optional<std::string> route;
  std::uint64_t serial = 0;
};

// The banner card, which owns its entrance animation.
class PushNotificationCard final : public StatefulComponent {
 public:
  PushNotificationCard(Banner banner, std::function<void()> onTap, std::function<void()> onDismiss)
      : banner(std::move(banner)), onTap(std::move(onTap)), onDismiss(std::move(onDismiss)) {}
  Banner banner;
  std::function<void()> onTap;
  std::function<void()> onDismiss;
  std::unique_ptr<StateBase> createState() const override;
};

class PushNotificationCardState final : public State<PushNotificationCard> {
 public:
  // Runs once per state. The wrapper keys the card by serial, so a replacing message gets a new
  // state and slides in again.
  void initState() override { entrance_.forward(); }
  void dispose() override { entrance_.stop(); }

  Node build(BuildContext& context) override {
    return make<ListenableBuilder>(entrance_, [this](BuildContext& c) { return frame(c); });
  }

 private:
  Node frame(BuildContext& context) {
    const double t = entrance_.value();
    // At t = 0 the offset is the full 110, which puts the top at 6 - 110 = -104, above the window;
    // at t = 1 it is 0 and the card rests at 6.
    const double slide = (1.0 - curves::easeOutCubic(t)) * kBannerSlide;
    // The fade ends after 60% of the run: t = 0.3 feeds 0.5 into the curve, and from t = 0.6 on
    // the input is held at 1.
    const double fade = curves::easeOut(std::min(1.0, t / 0.6));
    return Positioned({.left = 12, .top = 6 - slide, .right = 12}, Opacity(fade, card(context)));
  }

  Node card(BuildContext& context) {
    const auto& theme = theme::themeOf(context);
    const auto& scheme = theme.colorScheme;
    const Banner& b = widget().banner;
    const bool external = b.actionUrl && isExternalUrl(*b.actionUrl);

    std::vector<Node> middle;
    middle.push_back(Text("Quorvel Hub", {.style = {.fontSize = 11, .fontWeight = 600, .color = scheme.primary}}));
    middle.push_back(Text(b.title, {.style = {.fontSize = 15, .fontWeight = 700, .color = scheme.onSurface},
                                    .maxLines = 1,
                                    .overflow = TextOverflow::Ellipsis}));
    if (!b.body.empty()) {
      middle.push_back(Text(b.body, {.style = {.fontSize = 13, .color = scheme.onSurfaceVariant},
                                     .maxLines = 2,
                                     .overflow = TextOverflow::Ellipsis}));
    }
    // Without an action URL no hint or button is shown, though a tap may still open the route of
    // the notification type.
    if (b.actionUrl) {
      if (external) {
        middle.push_back(
            FilledButton({.onPressed = widget().onTap,
                          .label = b.type == std::optional<std::string>("app_update") ? "Update now" : "Learn more"}));
      } else {
        middle.push_back(Text("Tap to open", {.style = {.fontSize = 12, .fontWeight = 600, .color = scheme.primary}}));
      }
    }
    // For an external link only the button launches it; tapping the text then just dismisses the
    // card, as it does when there is no route.
    const bool opensRoute = !external && b.route && !b.route->empty();
    auto middleTap = opensRoute ? widget().onTap : widget().onDismiss;

    Node logo =
        Box({.width = 48,
             .height = 48,
             .alignment = Alignment::center(),
             .color = Color(0xFFFFFFFF),
             .shape = BoxShape::Circle,
             .shadows = {Shadow{.color = scheme.primary.withOpacity(0.18), .offset = {0, 4}, .blur = 12}},
             .clip = true,
             .child = Image(
                 ImageSource::asset(kLogoAsset),
                 {.width = 32, .height = 32, .error = Icon("notifications", {.size = 28, .color = scheme.primary})})});

    return Box(
        {.padding = EdgeInsets::all(12),
         .color = scheme.surface,
         .radius = BorderRadius::all(16),
         .shadows = theme::AppTheme::cardShadow(theme.brightness),
         .child = Row(
             {.crossAxis = CrossAxisAlignment::Center, .spacing = 12},
             {logo,
              Expanded(Gesture({.onTap = middleTap, .cursor = MouseCursor::Pointer},
                               Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2}, std::move(middle)))),
              Gesture({.onTap = widget().onDismiss, .cursor = MouseCursor::Pointer, .semantics = {.label = "Dismiss"}},
                      Padding(EdgeInsets::all(4), Icon("close", {.size = 20})))})});
  }

  AnimationController entrance_{350ms};
};

std::unique_ptr<StateBase> PushNotificationCard::createState() const {
  return std::make_unique<PushNotificationCardState>();
}

class PushNotificationWrapperState final : public State<PushNotificationWrapper> {
 public:
  void initState() override {
    pushSubscription_ = pushMessageController().stream().listen([this](const PushMessage& m) { onPushMessage(m); });
    // Read only once, so the client must be initialised before this state is created for opened
    // and launch messages to be handled.
    if (PushMessaging::ready()) {
      openedSubscription_ =
          pushOpenedMessageController().stream().listen([this](const PushMessage& m) { navigateFromMessage(m); });
      detach(handleNotificationTap());
    }
  }

  void dispose() override {
    removeTimer_.cancel();
    current_.reset();
    pushSubscription_.cancel();
    openedSubscription_.cancel();
  }

  Node build(BuildContext&) override {
    // The child is the first entry of the same kind of Stack with or without a banner, so its
    // place in the tree stays the same when one appears.
    if (!current_) return Stack({.fit = StackFit::Expand}, {widget().child});
    return Stack({.fit = StackFit::Expand},
                 {widget().child, make<PushNotificationCard>(
                                      *current_, [this] { tapBanner(); }, [this] { removeBanner(); })
                                      .withKey(static_cast<std::int64_t>(current_->serial))});
  }

 private:
  void onPushMessage(const PushMessage& message) {
    if (!mounted()) return;
    Banner b;
    // A message with data alone still gets a banner, titled "Notification" and without a body
    // line; a title that is present but empty is kept.
    b.title = message.notification && message.notification->title ? *message.notification->title : "Notification";
    b.body = message.notification && message.notification->body ? *message.notification->body : "";
    b.actionUrl = extractActionUrl(message.data);
    b.route = resolveRouteFromMessage(message.data);
    if (auto it = message.data.find("notification_type"); it != message.data.end() && !it->second.is_null()) {
      b.type = platform::textAsReceived(it->second);
    }
    b.serial = ++serial_;
    const auto serial = b.serial;
    setState([&] { current_ = std::move(b); });
    // A newer banner or a dismissal may have taken this one's place.
    removeTimer_ = Clock::current().timer(5s, [this, serial] {
      if (current_ && current_->serial == serial) removeBanner();
    });
  }

  // Tap, close button and timer all end here; once the banner is gone, a further call does
  // nothing.
  void removeBanner() {
    if (!current_) return;
    removeTimer_.cancel();
    if (mounted()) setState([&] { current_.reset(); });
  }

  void tapBanner() {
    if (!current_) return;
    // Copied first, because removeBanner resets current_ while the link and route are still needed
    // below.
    const Banner b = *current_;
    removeBanner();
    if (b.actionUrl && isExternalUrl(*b.actionUrl)) {
      detach(launchExternalUrl(*b.actionUrl));
    } else if (b.route && !b.route->empty() && mounted()) {
      go(*b.route);
    }
  }

  void navigateFromMessage(const PushMessage& message) {
    if (auto action = extractActionUrl(message.data); action && isExternalUrl(*action)) {
      detach(launchExternalUrl(*action));
      return;
    }
    auto route = resolveRouteFromMessage(message.data);
    if (!route || route->empty() || !mounted()) return;
    // After the frame that is being drawn, and only if still shown then.
    navigateTimer_ = Clock::current().timer(Millis(0), [this, r = *route] {
      if (mounted()) go(r);
    });
  }

  // A message's link goes into the app only as one of its own paths.
  void go(const std::string& route) {
    try {
      auto& router = platform::Router::of(context());
      if (!routing::isInAppLink(router.routes(), route)) return;
      router.go(route);
    } catch (...) {
      // A failing navigation is dropped.
    }
  }

  // Started detached, so no caller could receive an exception; a failing channel call simply means
  // no navigation.
  Task<void> handleNotificationTap() {
    try {
      auto message = co_await PushMessaging::initialMessage();
      if (message) navigateFromMessage(*message);
    } catch (...) {
    }
  }

  std::optional<Banner> current_;
  // The last number handed out. It is raised before use, so the first banner gets 1.
  std::uint64_t serial_ = 0;
  Timer removeTimer_;
  Timer navigateTimer_;
  platform::Subscription pushSubscription_;
  platform::Subscription openedSubscription_;
};

}  // namespace

std::unique_ptr<StateBase> PushNotificationWrapper::createState() const {
  return std::make_unique<PushNotificationWrapperState>();
}

}  // namespace hub
