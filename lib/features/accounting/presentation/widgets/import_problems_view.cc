/*
 * Builds a short column of error lines from the import problems, capped at kImportProblemsShown.
 */
#include "features/accounting/presentation/widgets/import_problems_view.h"

#include "core/theme/app_theme_scope.h"

namespace hub::accounting {

using namespace engine;

Node importProblemsView(BuildContext& context, const std::vector<std::string>& problems) {
  // Returning early also avoids the 8 units of top padding when there is nothing to show.
  if (problems.empty()) return SizedBox(0, 0);
  const TextStyle style{.fontSize = 13, .color = theme::themeOf(context).colorScheme.error};
  std::vector<Node> lines;
  for (std::size_t i = 0; i < problems.size() && i < kImportProblemsShown; ++i)
    lines.push_back(Text(problems[i], {.style = style, .maxLines = 2, .overflow = TextOverflow::Ellipsis}));
  // Eight problems give five lines and "and 3 more"; exactly five give no closing line.
  if (problems.size() > kImportProblemsShown)
    lines.push_back(Text("and " + std::to_string(problems.size() - kImportProblemsShown) + " more", {.style = style}));
  return Padding(
      EdgeInsets::ltrb(0, 8, 0, 0),
      Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2}, std::move(lines)));
}

}  // namespace hub::accounting
