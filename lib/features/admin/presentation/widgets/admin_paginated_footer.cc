/*
 * Works out the number of pages from the row total and builds the footer from it, giving a button
 * an empty callback when there is no page on its side.
 */
#include "features/admin/presentation/widgets/admin_paginated_footer.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"

namespace hub::admin {

using namespace engine;

std::int64_t adminPageCount(std::int64_t total, std::int64_t pageSize) {
  if (pageSize < 1) return 1;
  // Rounds up without adding to total, which could overflow: 40 rows at 20 a page give 39 / 20 + 1
  // = 2, and 41 give 3. An empty list counts 0 here and is raised to 1 below.
  const std::int64_t pages = total <= 0 ? 0 : (total - 1) / pageSize + 1;
  return std::clamp<std::int64_t>(pages, 1, 999999);
}

Node AdminPaginatedFooter::build(BuildContext& context) const {
  const std::int64_t pages = adminPageCount(props.total, props.pageSize);
  if (pages == 1) return SizedBox(0, 0);
  const bool canGoBack = props.page >= 2;
  const bool canGoOn = props.page < pages;
  return Padding(
      EdgeInsets::all(12),
      Row({.mainAxis = MainAxisAlignment::Center},
          {IconButton({.onPressed = canGoBack ? props.onPrevious : Callback{},
                       .icon = "chevron_left",
                       .tooltip = "Previous page"}),
           Text(props.prefix + std::to_string(props.page) + props.separator + std::to_string(pages),
                {.style = theme::themeOf(context).textTheme.labelLarge}),
           IconButton(
               {.onPressed = canGoOn ? props.onNext : Callback{}, .icon = "chevron_right", .tooltip = "Next page"})}));
}

}  // namespace hub::admin
