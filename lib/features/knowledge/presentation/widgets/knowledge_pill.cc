/*
 * Builds a pill from a label, an optional leading icon and one colour, which paints the text and
 * icon at full strength and the background at kChipTintAlpha.
 */
#include "features/knowledge/presentation/widgets/knowledge_pill.h"

#include "core/theme/app_theme_scope.h"
#include "features/knowledge/data/knowledge_vocabulary.h"

namespace hub::knowledge {

using namespace engine;

Node knowledgePill(BuildContext& context, std::string label, Color colour, std::string symbol) {
  TextStyle style = theme::themeOf(context).textTheme.labelSmall;
  style.color = colour;
  style.fontWeight = 600;
  std::vector<Node> row;
  // An empty symbol adds no icon, so the label stands alone without the gap of 4.
  if (!symbol.empty()) row.push_back(Icon(std::move(symbol), {.size = 14, .color = colour}));
  row.push_back(Text(std::move(label), {.style = style, .maxLines = 1, .overflow = TextOverflow::Ellipsis}));
  return Box({.padding = EdgeInsets::symmetric(8, 3),
              .color = colour.withOpacity(kChipTintAlpha),
              .radius = BorderRadius::all(12),
              .child = Row({.size = MainAxisSize::Min, .spacing = 4}, std::move(row))});
}

}  // namespace hub::knowledge
