/*
 * Lists the help documents open to the current user and leads to each of them. The build step
 * takes the role from the auth state, lets filterHelpSections narrow the table by role and search
 * text, and lays the result out as a column of equally wide cards. Tapping a card goes through
 * openHelpDetail, which pushes a page built from the card's title and asset path. The search text
 * lives in the page's state object and is changed inside setState, so that the list is filtered
 * again.
 */
#include "core/help/help_index.h"

#include <algorithm>

#include "core/help/help_detail_page.h"
#include "core/help/help_section_model.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"

namespace hub::help {
namespace {

using namespace engine;

// kSideMargin is both the margin sectionTile puts on a card and the amount cardWidthFor takes off
// twice, so the two stay in step. A 1000-pixel page gives 720, a 400-pixel one 368, and a 20-pixel
// one 0 instead of -12.
constexpr double kCardWidth = 720, kSideMargin = 16;

// Every card is as wide as the others: 720 pixels, or the page's width less
// its margins when that is narrower. A card as wide as its own text would
// make a ragged column.
double cardWidthFor(double pageWidth) { return std::max(0.0, std::min(kCardWidth, pageWidth - 2 * kSideMargin)); }

Node sectionTile(BuildContext& context, const HelpSection& section, double width) {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  TextStyle title = t.textTheme.titleMedium;
  title.fontWeight = 600;
  TextStyle summary = t.textTheme.bodySmall;
  summary.color = s.onSurfaceVariant;
  // The tap handler runs long after this call, so it owns a copy of the section. The context is
  // held by reference and must outlive the tile, which is why build passes the page's own.
  HelpSection copy = section;
  return Center(Box({.margin = EdgeInsets::symmetric(kSideMargin, 6),
                     .width = width,
                     .color = s.surfaceContainerLow,
                     .border = BorderSide{s.outlineVariant, 1},
                     .radius = BorderRadius::all(16)},
                    ListTile({.leading = Box({.width = 40,
                                              .height = 40,
                                              .alignment = Alignment::center(),
                                              .color = s.primaryContainer,
                                              .shape = BoxShape::Circle},
                                             Icon(section.icon, {.size = 22, .color = s.onPrimaryContainer})),
                              .title = Text(section.title, {.style = title}),
                              .subtitle = Text(section.summary,
                                               {.style = summary, .maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                              .trailing = Icon("chevron_right", {.color = s.onSurfaceVariant}),
                              .onTap = [&context, copy] { openHelpDetail(context, copy.title, copy.assetPath); },
                              .padding = EdgeInsets::symmetric(16, 8)})));
}

class HelpIndexPageState final : public platform::ConsumerState<HelpIndexPage> {
  // Kept apart from the text: an open search field with nothing typed still lists every visible
  // section.
  bool searching_ = false;
  std::string search_;
  TextEditingController searchController_;

  // Clears the filter text and the field's controller together; otherwise a reopened search could
  // show text that no longer filters, or the reverse.
  void stopSearching() {
    setState([this] {
      searching_ = false;
      search_.clear();
      searchController_.clear();
    });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState& auth = ref.watch(authProvider);
    std::optional<std::string> role;
    // Without a user the role stays empty, which leaves just the sections that name no roles.
    if (auth.user) role = auth.user->role;
    auto sections = filterHelpSections(role, search_);

    std::vector<Node> actions;
    if (searching_)
      actions.push_back(
          IconButton({.onPressed = [this] { stopSearching(); }, .icon = "close", .tooltip = "Close search"}));
    else
      actions.push_back(IconButton({.onPressed = [this] { setState([this] { searching_ = true; }); },
                                    .icon = "search",
                                    .tooltip = "Search help topics"}));

    Node body;
    // Some sections are open to everyone, so an empty list can only come from the search text, and
    // the message may blame it.
    if (sections.empty()) {
      const auto& t = theme::themeOf(context);
      body = Center(Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                           {Icon("search_off", {.size = 48, .color = t.colorScheme.onSurfaceVariant}),
                            Text("No help topics match your search.", {.style = t.textTheme.bodyLarge})}));
    } else {
      // The builder needs the width known at layout, so it holds its own copy of the sections
      // instead of a reference to build's local.
      body = LayoutBuilder([&context, sections](BuildContext&, BoxConstraints constraints) -> Node {
        const double width = cardWidthFor(constraints.maxWidth);
        std::vector<Node> tiles;
        // The asset path is unique in the table, so it identifies a tile while filtering changes
        // its position.
        for (const auto& section : sections)
          tiles.push_back(sectionTile(context, section, width).withKey(section.assetPath));
        return ListView(std::move(tiles));
      });
    }
    return Scaffold({.appBar = AppBar(
                         {.titleText = "Help & User Guide",
                          .actions = std::move(actions),
                          .searching = searching_,
                          .searchController = &searchController_,
                          .searchHint = "Search help topics…",
                          .onSearchChanged = [this](std::string text) { setState([this, text] { search_ = text; }); }}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> HelpIndexPage::createState() const { return std::make_unique<HelpIndexPageState>(); }

// Both strings are copied into the page builder, so the caller's need to last only for this call.
void openHelpDetail(BuildContext& context, const std::string& title, const std::string& assetPath) {
  // Nothing comes back from a help page.
  engine::detach(platform::pushBuiltPage(platform::Router::of(context),
                                         [title, assetPath](BuildContext&, const platform::RouteState&) {
                                           return make<HelpDetailPage>(title, assetPath);
                                         }));
}

}  // namespace hub::help
