/*
 * Shows the public profile of one user under a collapsing header coloured by role. The page state
 * has no fields: build asks a provider for the profile by user id, shows a loading or error view
 * until there is a value, and then passes the loaded data to header and body. Small builders turn
 * scores and counts into cards, and the functions at the end derive initials, the month of joining
 * and a rating band from raw values. Viewing one's own profile leaves out the buttons meant for
 * other people.
 */
#include "features/profile/presentation/pages/user_public_profile_page.h"

#include <glib.h>

#include <cmath>

#include "core/config/app_config.h"
#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/chat/data/chat_service.h"
#include "features/chat/locations/chat_locations.h"
#include "features/credit_score/presentation/widgets/credit_trust_badge.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/profile/presentation/providers/user_public_profile_provider.h"
#include "features/vet/presentation/widgets/vet_contribution_stats_card.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::profile {
namespace {

using namespace engine;
// One palette for roles, scores and statistics, so changing a colour alters several places:
// kGreen, for instance, marks the farmer role, high scores and the farm icons.
constexpr Color kGreen = 0xFF2E7D32, kOrange = 0xFFFF7A00, kDeepOrange = 0xFFE64A19, kRed = 0xFFC62828,
                kBlue = 0xFF1565C0, kAmber = 0xFFF9A825, kPurple = 0xFF6A1B9A, kGrey = 0xFF78716C;

// Rounds to one decimal for display only. Colours and bands are chosen from the unrounded number,
// so an average of 4.46 reads "4.5" yet is still labelled "Very Good".
std::string oneDecimal(double v) {
  char buf[32];
  g_snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The first limit that is met wins and limits are inclusive: 4.0 is green, 3.9 orange, 2.0 deep
// orange and 1.9 red. The steps agree with the colours in reputationBand, so keep the two in line
// or the bars and the average will clash.
Color scoreColour(double score) {
  if (score >= 4) return kGreen;
  if (score >= 3) return kOrange;
  if (score >= 2) return kDeepOrange;
  return kRed;
}

// How a role is presented. The colour reaches beyond the chip: it also tints the initials, the
// header gradient and the collapsed bar.
struct RoleChip {
  std::string label, icon;
  Color colour;
};

// Matches the role text exactly. Whatever is not one of the three names, an empty role included,
// is shown as a grey "User".
RoleChip roleChip(const std::string& role) {
  if (role == "farmer") return {"Farmer", "agriculture", kGreen};
  if (role == "customer") return {"Customer", "person", kBlue};
  if (role == "admin") return {"Admin", "admin_panel_settings", kPurple};
  return {"User", "person", kGrey};
}

// Draws white text on a quarter-opaque white, so it can be read only on a coloured ground such as
// the header's gradient.
Node chip(BuildContext& context, const std::string& icon, const std::string& label) {
  TextStyle s = theme::themeOf(context).textTheme.labelMedium;
  s.color = colors::white;
  return Box({.padding = EdgeInsets::symmetric(12, 4),
              .color = Color(colors::white).withOpacity(0.25),
              .radius = BorderRadius::all(16)},
             Row({.size = MainAxisSize::Min, .spacing = 4},
                 {Icon(icon, {.size = 16, .color = colors::white}), Text(label, {.style = s})}));
}

// Common frame for the About, Reputation and Farms cards: an icon and title row, then the content
// nodes in their given order. The content is taken by value and moved, so it cannot be used again
// by this function.
Node titledCard(BuildContext& context, const std::string& icon, const std::string& title, std::vector<Node> content) {
  const auto& t = theme::themeOf(context);
  TextStyle ts = t.textTheme.titleMedium;
  ts.fontWeight = 600;
  std::vector<Node> column = {
      Row({.spacing = 8}, {Icon(icon, {.size = 20, .color = t.colorScheme.primary}), Text(title, {.style = ts})})};
  for (auto& n : content) column.push_back(std::move(n));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                      std::move(column)),
      .padding = EdgeInsets::all(16)});
}

// One labelled line of the reputation card: name, bar and figure, with bar and figure in the
// colour of the score.
Node scoreBar(BuildContext& context, const std::string& label, double score) {
  const Color c = scoreColour(score);
  TextStyle num = theme::themeOf(context).textTheme.bodySmall;
  num.color = c;
  // Maps a score of 0 to 5 onto a fill of 0 to 1, so 3.5 fills 0.7. A score outside the scale is
  // clamped for the bar only: 6 fills it completely while the figure still reads "6.0".
  const double fill = std::clamp(score / 5.0, 0.0, 1.0);
  // The label and the figure have fixed widths and the bar takes the rest, which makes the bars of
  // stacked rows start and end at the same places.
  return Row({.spacing = 8},
             {SizedBox(110, std::nullopt, Text(label)),
              Expanded(Progress({.kind = ProgressKind::Linear, .value = fill, .strokeWidth = 8, .color = c})),
              SizedBox(30, std::nullopt, Text(oneDecimal(score), {.style = num, .align = TextAlign::End}))});
}

// Shows the average with its band and counts, followed by the three scores behind it. body uses
// this card only when there is no credit summary.
Node reputationCard(BuildContext& context, const PublicProfileReputation& reputation) {
  const auto& t = theme::themeOf(context);
  const double r = reputation.reliability, q = reputation.quality, c = reputation.communication;
  // The same average feeds both the large figure and the band, so number, label and colour
  // describe one value.
  const double average = reputation.average();
  const auto band = reputationBand(average);
  TextStyle big = t.textTheme.headlineSmall;
  big.fontSize = 28;
  big.fontWeight = 700;
  big.color = band.colour;
  TextStyle label = t.textTheme.titleSmall;
  label.fontWeight = 700;
  label.color = band.colour;
  // Both counts are already text and are joined as they come, unlike the farm and product numbers,
  // which body converts first.
  const std::string counts = reputation.totalReviews + " reviews · " + reputation.totalOrders + " orders";
  return titledCard(
      context, "star", "Reputation",
      {Row({.spacing = 12},
           {Box({.padding = EdgeInsets::symmetric(14, 8),
                 .color = Color(band.colour).withOpacity(0.12),
                 .radius = BorderRadius::all(12)},
                Text(oneDecimal(average), {.style = big})),
            Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                            {Text(band.label, {.style = label}), Text(counts, {.style = t.textTheme.bodySmall})}))}),
       scoreBar(context, "Reliability", r), scoreBar(context, "Quality", q), scoreBar(context, "Communication", c)});
}

// One figure with icon and caption. The result is wrapped in Expanded, so it belongs directly
// inside a Row like the one in body, where the four cards share the width.
Node statCard(BuildContext& context, const std::string& icon, const std::string& value, const std::string& label,
              Color colour) {
  const auto& t = theme::themeOf(context);
  TextStyle v = t.textTheme.titleLarge;
  v.fontWeight = 700;
  return Expanded(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column(
          {.size = MainAxisSize::Min, .spacing = 4},
          {Icon(icon, {.color = colour}), Text(value, {.style = v}), Text(label, {.style = t.textTheme.bodySmall})}),
      .padding = EdgeInsets::all(12)}));
}

// Holds no data of its own. The user id is read from the widget whenever it is needed, and
// everything shown comes from the providers.
class UserPublicProfilePageState final : public platform::ConsumerState<UserPublicProfilePage> {
  // Asks the chat service for a room with this user and opens it. Navigation waits for the room
  // id, because the location is made from it.
  Task<void> startConversation() {
    auto chat = ref().read(chat::chatServiceProvider);
    // Room id and error text are separate optionals. If the call ends with neither, the last test
    // fails and the page simply stays where it is.
    std::optional<std::int64_t> roomId;
    std::optional<std::string> failure;
    try {
      auto posting = chat->openRoomWith(widget().userId);
      roomId = co_await posting;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Failed to start conversation: " + *failure});
      // Returning here keeps a failed request from reaching the navigation step.
      co_return;
    }
    if (roomId) detach(platform::Router::of(context()).pushAny(chat::roomLocation(*roomId)));
  }

  void push(const std::string& location) { detach(platform::Router::of(context()).pushAny(location)); }

  // Builds the expanded header: picture, name with badges, and chips. Being a certified vet shows
  // twice, as an icon beside the name and as a chip.
  Node header(BuildContext& context, const PublicProfile& p, const RoleChip& role) {
    const std::string& name = p.fullName;
    const bool verified = p.verified, staff = p.verifiedStaff();
    const bool vet = p.certifiedVet;
    Node avatarContent;
    TextStyle initialsStyle;
    initialsStyle.fontSize = 28;
    initialsStyle.fontWeight = 700;
    initialsStyle.color = role.colour;
    // Built before the picture is looked up because it serves two cases: it is the avatar when
    // there is no image address, and the image's error content when loading fails.
    Node initials = Text(profileInitials(name), {.style = initialsStyle});
    const auto image = AppConfig::resolveImageUrl(p.profileImageUrl);
    if (image)
      avatarContent =
          Image(ImageSource::url(*image),
                {.width = 96, .height = 96, .fit = BoxFit::Cover, .radius = BorderRadius::all(48), .error = initials});
    else
      avatarContent = initials;
    TextStyle nameStyle;
    nameStyle.fontSize = 22;
    nameStyle.fontWeight = 700;
    nameStyle.color = colors::white;
    std::vector<Node> nameRow = {Text(name, {.style = nameStyle})};
    // The tick depends on verified alone, and staff only changes its colour from white to pale
    // yellow. A staff profile that is not verified gets no tick.
    if (verified) nameRow.push_back(Icon("verified", {.size = 22, .color = staff ? Color(0xFFFFD54F) : colors::white}));
    if (vet)
      nameRow.push_back(
          Tooltip("Certified veterinarian", Icon("medical_services", {.size = 20, .color = colors::white})));
    std::vector<Node> chips = {chip(context, role.icon, role.label)};
    if (vet) chips.push_back(chip(context, "medical_services", "Certified vet"));
    // The gradient starts at the role colour with 0.8 opacity, the same value build gives the
    // collapsed bar, and fades to 0.4 at the bottom.
    return Box(
        {.alignment = Alignment::center(),
         .gradient = Gradient::linear({Color(role.colour).withOpacity(0.8), Color(role.colour).withOpacity(0.4)}, {},
                                      Alignment::topCenter(), Alignment::bottomCenter())},
        Column(
            {.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 8},
            {Box({.width = 96,
                  .height = 96,
                  .alignment = Alignment::center(),
                  .color = colors::white,
                  .shape = BoxShape::Circle,
                  .clip = true},
                 avatarContent),
             Row({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 6}, std::move(nameRow)),
             Row({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 8}, std::move(chips))}));
  }

  // Collects the cards below the header, adding each only if its data exists. The farmer block
  // needs the role, while own removes the message and product buttons.
  Node body(BuildContext& context, const PublicProfile& p, const std::optional<credit_score::CreditSummary>& credit,
            bool own) {
    const auto& t = theme::themeOf(context);
    const bool farmer = p.farmer();
    std::vector<Node> column;
    if (!own)
      column.push_back(ElevatedButton({.action = [this] { return startConversation(); },
                                       .label = "Send Message",
                                       .icon = "chat",
                                       .fullWidth = true}));
    if (!p.bio.empty()) column.push_back(titledCard(context, "info_outline", "About", {Text(p.bio)}));
    // Both the certificate flag and the statistics are needed; the flag is tested first and the
    // statistics are dereferenced only if present.
    if (p.certifiedVet && p.vetStats) column.push_back(make<vet::VetContributionStatsCard>(*p.vetStats));
    const auto& farms = p.farms;
    // A profile without reputation falls back to a default-constructed one, so the order and
    // review cards below can read their counts without a test.
    const PublicProfileReputation counts = p.reputation.value_or(PublicProfileReputation{});
    const std::int64_t products = p.activeProductCount;
    if (farmer) {
      column.push_back(Row({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8},
                           {statCard(context, "landscape", std::to_string(farms.size()), "Farms", kGreen),
                            statCard(context, "inventory_2", std::to_string(products), "Products", kOrange),
                            statCard(context, "receipt_long", counts.totalOrders, "Orders", kBlue),
                            statCard(context, "rate_review", counts.totalReviews, "Reviews", kAmber)}));
      // The credit badge takes precedence over the reputation card, so the two never appear
      // together. With neither a credit summary nor a reputation, this place stays empty.
      if (credit)
        column.push_back(make<credit_score::CreditTrustBadge>(*credit, false));
      else if (p.reputation)
        column.push_back(reputationCard(context, *p.reputation));
      if (!farms.empty()) {
        std::vector<Node> rows;
        for (const auto& farm : farms) {
          std::vector<Node> lines = {Text(farm.name, {.style = t.textTheme.titleSmall})};
          if (farm.location) lines.push_back(Text(*farm.location, {.style = t.textTheme.bodySmall}));
          // Stays empty for a farm without an id, since no location can be made for it; the farm
          // is still listed.
          Callback onTap;
          if (farm.id) {
            // The location is copied into the callback, which runs on a tap long after the loop
            // and its farm reference are gone.
            const std::string location = farm_detail::farmLocation(*farm.id);
            onTap = [this, location] { push(location); };
          }
          rows.push_back(ListTile(
              {.leading = Box({.width = 40,
                               .height = 40,
                               .alignment = Alignment::center(),
                               .color = kGreen.withOpacity(0.12),
                               .radius = BorderRadius::all(10)},
                              Icon("landscape", {.color = kGreen})),
               .title = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(lines)),
               .trailing = Icon("chevron_right"),
               .onTap = onTap,
               .padding = EdgeInsets{}}));
        }
        column.push_back(titledCard(context, "landscape", "Farms", std::move(rows)));
      }
    }
    if (p.createdAt)
      column.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Row({.spacing = 10}, {Icon("calendar_today", {.size = 20, .color = t.colorScheme.primary}),
                                         Text("Member since " + memberSinceDate(*p.createdAt))}),
          .padding = EdgeInsets::all(16)}));
    // Offered only when a farmer has active products and someone else is looking. The count in the
    // label is the one shown in the Products card.
    if (farmer && products > 0 && !own)
      column.push_back(OutlinedButton({.onPressed = [this] { push("/marketplace"); },
                                       .label = "View Products (" + std::to_string(products) + " available)",
                                       .icon = "storefront",
                                       .fullWidth = true}));
    column.push_back(SizedBox(std::nullopt, 16));
    return Padding(EdgeInsets::all(16),
                   Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                          std::move(column)));
  }

  // Chooses between the waiting view and the full page. Both the session and the profile are
  // watched, so a change in either builds the page again.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState& auth = ref.watch(authProvider);
    const auto loaded = ref.watch(userPublicProfileProvider(widget().userId));
    // Covers loading as well as failure. Retry invalidates the provider for this id so that it
    // loads again; it calls this->ref() because the parameter ref hides the member function. The
    // last builder gives an empty node, as this branch is taken only without a value.
    if (!loaded.hasValue())
      return Scaffold({.appBar = AppBar({.titleText = "Profile"}),
                       .body = widgets::asyncValueView(
                           loaded,
                           {.loadingMessage = "Loading profile...",
                            .onRetry = [this] { this->ref().invalidate(userPublicProfileProvider(widget().userId)); },
                            .errorText = [](std::exception_ptr) { return std::string("Failed to load profile"); }},
                           [](const UserPublicProfile&) { return Node(); })});
    // Refers into the loaded result and is meant for this build only. Callbacks that run later
    // should capture copies, as body does with the farm location.
    const PublicProfile& p = loaded.value()->profile;
    // False when nobody is signed in, so such a visitor sees the page as another user would,
    // including the message button.
    const bool own = auth.user && auth.user->id == widget().userId;
    const RoleChip role = roleChip(p.role);
    return Scaffold({.body = CollapsingHeader({.expandedHeight = 240,
                                               .collapsedHeight = 56,
                                               .pinned = true,
                                               .background = header(context, p, role),
                                               .color = Color(role.colour).withOpacity(0.8),
                                               .body = body(context, p, loaded.value()->creditSummary, own)})});
  }
};

}  // namespace

std::unique_ptr<StateBase> UserPublicProfilePage::createState() const {
  return std::make_unique<UserPublicProfilePageState>();
}

// Takes the first character of the first two space-separated words, in upper case: "Maria da
// Silva" gives "MD". An empty name, or one made only of spaces, gives "?".
std::string profileInitials(const std::string& name) {
  if (name.empty()) return "?";
  std::string out;
  int taken = 0;
  size_t start = 0;
  // Allowing start to equal the size lets a trailing space end in one harmless empty piece. After
  // the last word start becomes size + 1, which stops the loop.
  while (start <= name.size() && taken < 2) {
    size_t end = name.find(' ', start);
    if (end == std::string::npos) end = name.size();
    // Leading or doubled spaces produce empty pieces, which are skipped and do not count towards
    // the two initials.
    if (end > start) {
      const char* piece = name.c_str() + start;
      // Decodes a whole UTF-8 character, so a name starting with "é" gives "É" and not half of it.
      // The length limit keeps the decoder inside the current word.
      gunichar ch = g_utf8_get_char_validated(piece, static_cast<gssize>(end - start));
      char buf[8] = {};
      // GLib reports invalid bytes as -1 and a cut-off sequence as -2. In both cases the first
      // byte is used instead, and only an ASCII letter is changed to upper case.
      if (ch == static_cast<gunichar>(-1) || ch == static_cast<gunichar>(-2))
        out += static_cast<char>(g_ascii_toupper(*piece));
      else
        out.append(buf, g_unichar_to_utf8(g_unichar_toupper(ch), buf));
      ++taken;
    }
    start = end + 1;
  }
  return out.empty() ? "?" : out;
}

// Reduces an ISO timestamp to the full month name and the year. Text that cannot be parsed is
// returned unchanged, so the card still shows what was delivered.
std::string memberSinceDate(const std::string& text) {
  auto parsed = platform::DateTime::parseIso(text);
  if (!parsed) return text;
  return platform::formatDate(*parsed, "MMMM yyyy");
}

// Turns an average into a label and a colour, testing from the top with inclusive limits: 4.5 is
// "Excellent", 4.49 "Very Good" in the same green, and anything below 2 "Needs Improvement". The
// order of the tests matters, because each relies on the higher ones having failed.
ReputationBand reputationBand(double average) {
  if (average >= 4.5) return {"Excellent", kGreen};
  if (average >= 4) return {"Very Good", kGreen};
  if (average >= 3) return {"Good", kOrange};
  if (average >= 2) return {"Fair", kDeepOrange};
  return {"Needs Improvement", kRed};
}

}  // namespace hub::profile
