/*
 * Builds the small controls that list pages of the console share. A colour function maps a raw
 * status to a fixed colour, and the caller passes that colour to statusChip, which uses it for the
 * text and derives the background tint from it. The filter bar and the pager row are given the
 * current value and report a choice through callbacks, so the caller holds the value and must
 * build them again after a change.
 */
#include "features/admin/presentation/widgets/console_status_controls.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/presentation/widgets/admin_paginated_footer.h"
#include "features/admin/presentation/widgets/admin_pill.h"

namespace hub::admin {

using namespace engine;

Color farmStatusColor(std::string_view status) {
  const std::string s = toLowerCase(status);
  if (s == "active") return kStatusGreen;
  if (s == "pending") return kStatusAmber;
  if (s == "inactive" || s == "rejected") return kStatusRed;
  return kStatusGrey;
}

Color productStatusColor(std::string_view status) {
  // Only this one status is special, the rest goes through the farm colours: "SOLD_OUT" gives red,
  // "Pending" gives amber.
  if (toLowerCase(status) == "sold_out") return kStatusRed;
  return farmStatusColor(status);
}

std::string capitalizedStatus(std::string_view status) {
  std::string out(status);
  // An empty status stays empty, and a first byte outside a to z, such as a digit or part of a
  // UTF-8 letter, is left as it is.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
  return out;
}

std::string upperCaseStatus(std::string_view status) {
  std::string out(status);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

Node statusChip(BuildContext& context, std::string_view status, Color color) {
  TextStyle style = theme::themeOf(context).textTheme.labelSmall;
  style.fontSize = 11;
  style.fontWeight = 700;
  style.color = color;
  return Box(
      {.padding = EdgeInsets::symmetric(8, 3), .color = adminTint(context, color), .radius = BorderRadius::all(999)},
      Text(capitalizedStatus(status), {.style = style, .maxLines = 1}));
}

Node statusFilterBar(const std::vector<std::string>& statuses, const std::optional<std::string>& selected,
                     std::function<void(std::optional<std::string>)> onChosen) {
  std::vector<Node> chips;
  const auto chip = [&](std::optional<std::string> status) {
    // Two empty optionals compare equal, so "All" is the selected chip when no filter is set.
    const bool on = status == selected;
    const std::string label = status ? capitalizedStatus(*status) : std::string("All");
    // The handler runs after this function has returned, so it holds its own copies of the
    // callback and the status. Its bool is ignored.
    chips.push_back(
        Chip({.variant = ChipVariant::Filter, .label = label, .selected = on, .onSelected = [onChosen, status](bool) {
                onChosen(status);
              }}));
  };
  chip(std::nullopt);
  for (const auto& status : statuses) chip(status);
  return ScrollView({.axes = ScrollAxes::Horizontal, .showScrollbar = false},
                    Padding(EdgeInsets::symmetric(12, 8), Row({.spacing = 8}, std::move(chips))));
}

Node cardList(std::vector<Node> cards, std::vector<Node> below) {
  // The item builder runs after this function has returned, so the nodes sit in a shared vector
  // that the closure keeps alive. It returns a copy of a node and leaves the vector intact, so the
  // same index can be built again when the user scrolls back. The nodes of `below` follow the
  // cards as ordinary items, with the same gap.
  auto all = std::make_shared<std::vector<Node>>(std::move(cards));
  all->insert(all->end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
  return ListBuilder({.padding = EdgeInsets::all(12),
                      .itemCount = int(all->size()),
                      .itemBuilder = [all](BuildContext&, int i) { return (*all)[std::size_t(i)]; },
                      .separatorBuilder = [](BuildContext&, int) { return SizedBox(std::nullopt, 8); }});
}

Node consolePagerRow(int page, std::int64_t total, Callback onPrevious, Callback onNext) {
  return make<AdminPaginatedFooter>(AdminPaginatedFooterProps{.page = page,
                                                              .total = total,
                                                              .pageSize = kConsolePageSize,
                                                              .prefix = "Page ",
                                                              .separator = " / ",
                                                              .onPrevious = std::move(onPrevious),
                                                              .onNext = std::move(onNext)});
}

}  // namespace hub::admin
