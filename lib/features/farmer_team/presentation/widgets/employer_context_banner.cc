/*
 * Tells a team employee whose farm account they work under, and turns role keys into readable
 * labels. The banner watches teamContextProvider and takes up no space for users who are not
 * employees or when the context has failed. While the context loads it shows a progress sign. An
 * employee gets either a low strip or a full card, chosen by the component's compact flag.
 */
#include "features/farmer_team/presentation/widgets/employer_context_banner.h"

#include <glib.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farmer_team {
namespace {

using namespace engine;

// Missing and blank text both become the empty string, so callers need one test for the two cases.
std::string trimmed(const std::optional<std::string>& text) { return text ? trim(*text) : std::string(); }

Node compactStrip(BuildContext& context, const TeamContextState& state) {
  const auto& t = theme::themeOf(context);
  const std::string owner = trimmed(state.ownerName);
  // A blank owner name gives the general wording, so the line never reads "Working under 's farm
  // account".
  const std::string line = owner.empty() ? "Farm employee account" : "Working under " + owner + "'s farm account";
  TextStyle style = t.textTheme.bodyMedium;
  style.fontWeight = 600;
  return Box({.padding = EdgeInsets::symmetric(16, 10), .color = theme::AppTheme::accentTint(t, theme::kBrandSeed)},
             Row({.spacing = 10},
                 {Icon("storefront", {.size = 20, .color = theme::kBrandSeed}),
                  Expanded(Text(line, {.style = style, .maxLines = 2, .overflow = TextOverflow::Ellipsis}))}));
}

Node card(BuildContext& context, const TeamContextState& state) {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  const std::string owner = trimmed(state.ownerName);
  const std::string job = trimmed(state.jobTitle);
  TextStyle label = t.textTheme.labelMedium;
  label.color = s.onSurfaceVariant;
  TextStyle name = t.textTheme.titleMedium;
  name.fontWeight = 700;
  std::vector<Node> column = {
      Text("Employer account", {.style = label}),
      Text(owner.empty() ? "Farm account" : owner, {.style = name}),
      Text("You are signed in as a team employee. Actions apply to this farmer's farms, products, and orders "
           "according to your permissions.",
           {.style = t.textTheme.bodySmall}),
  };
  // The pill is added only for a title that is not blank; otherwise it would hold nothing but its
  // icon.
  if (!job.empty()) {
    TextStyle pill = t.textTheme.labelMedium;
    pill.color = 0xFF2E7D32;
    column.push_back(Box({.padding = EdgeInsets::symmetric(10, 4),
                          .color = Color(0xFF2E7D32).withOpacity(0.12),
                          .radius = BorderRadius::all(20)},
                         Row({.size = MainAxisSize::Min, .spacing = 6},
                             {Icon("work", {.size = 14, .color = 0xFF2E7D32}), Text(job, {.style = pill})})));
  }
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 14},
                   {Box({.width = 44,
                         .height = 44,
                         .alignment = Alignment::center(),
                         .color = theme::AppTheme::accentTint(t, theme::kBrandSeed),
                         .radius = BorderRadius::all(12)},
                        Icon("badge", {.color = theme::kBrandSeed})),
                    Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 6},
                                    std::move(column)))}),
      .padding = EdgeInsets::all(16),
      .shape = widgets::CardShape{.radius = BorderRadius::all(12), .side = BorderSide{t.divider, 1}}});
}

class EmployerContextBannerState final : public platform::ConsumerState<EmployerContextBanner> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto value = ref.watch(teamContextProvider);
    const bool compact = widget().compact;
    if (!value.hasValue()) {
      // With no value, a failure or an idle provider shows nothing, so the surrounding page
      // carries no error from here.
      if (value.hasError() || !value.isLoading()) return SizedBox(0, 0);
      // The loading sign already has the form of the banner to come, a low strip or a card, so the
      // page shifts less when the answer arrives.
      if (compact) return SizedBox(std::nullopt, 40, Center(LinearProgress()));
      const auto& t = theme::themeOf(context);
      return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Row({.spacing = 12}, {CircularProgress(std::nullopt, 22),
                                         Text("Loading employer account…", {.style = t.textTheme.bodyMedium})}),
          .padding = EdgeInsets::all(16)});
    }
    const TeamContextState& state = *value.value();
    // A failed request usually ends here too, because TeamContextNotifier answers it with a
    // default state whose isEmployee is false.
    if (!state.isEmployee) return SizedBox(0, 0);
    return compact ? compactStrip(context, state) : card(context, state);
  }
};

}  // namespace

std::unique_ptr<StateBase> EmployerContextBanner::createState() const {
  return std::make_unique<EmployerContextBannerState>();
}

// Roles without a fixed label are formed from the key: "field_agent" becomes "Field agent", with
// each underscore a space and only the first letter raised.
std::string roleDisplayLabel(const std::string& role) {
  if (role == "farm_employee") return "Farm employee";
  if (role == "super_admin") return "Super admin";
  if (role.empty()) return "User";
  // The empty role has to be handled before this, since substr(1) throws on an empty string.
  std::string rest = role.substr(1);
  for (char& c : rest)
    if (c == '_') c = ' ';
  // g_ascii_toupper changes only the letters a to z, so any other first byte is kept as it is.
  return std::string(1, g_ascii_toupper(role[0])) + rest;
}

}  // namespace hub::farmer_team
