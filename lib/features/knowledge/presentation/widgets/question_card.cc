/*
 * Lays out one question as a tappable card of four stacked parts: the pills with the date, the
 * title, the problem text, and the author with the counts. The pills and icons of the first and
 * last rows are gathered in vectors first, because some of them depend on the question, and are
 * then moved into the card. Colours and text styles come from the theme in the context on each
 * build.
 */
#include "features/knowledge/presentation/widgets/question_card.h"

#include "core/theme/app_theme_scope.h"
#include "features/knowledge/data/knowledge_vocabulary.h"
#include "features/knowledge/presentation/widgets/knowledge_pill.h"
#include "platform/intl/date_format.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::knowledge {

using namespace engine;

namespace {

// Takes only the width of its icon and number, which leaves the rest of the bottom row to the
// author.
Node count(BuildContext& context, const char* symbol, std::int64_t value) {
  const auto& t = theme::themeOf(context);
  TextStyle style = t.textTheme.bodySmall;
  style.color = t.colorScheme.onSurfaceVariant;
  return Row({.size = MainAxisSize::Min, .spacing = 4},
             {Icon(symbol, {.size = 16, .color = t.colorScheme.onSurfaceVariant}),
              Text(std::to_string(value), {.style = style})});
}

// The name is Flexible so that a long one is cut with an ellipsis instead of pushing past the row;
// questionCard bounds that width by wrapping this row in Expanded.
Node authorRow(BuildContext& context, const KnowledgeAuthor& author) {
  const auto& t = theme::themeOf(context);
  TextStyle initial = t.textTheme.labelSmall;
  initial.color = t.colorScheme.onPrimaryContainer;
  return Row({.size = MainAxisSize::Min, .spacing = 6},
             {Box({.width = 22,
                   .height = 22,
                   .alignment = Alignment::center(),
                   .color = t.colorScheme.primaryContainer,
                   .shape = BoxShape::Circle,
                   .child = Text(author.initial(), {.style = initial})}),
              Flexible(Text(author.shownName(),
                            {.style = t.textTheme.bodySmall, .maxLines = 1, .overflow = TextOverflow::Ellipsis}))});
}

}  // namespace

Node questionCard(BuildContext& context, const KnowledgeQuestion& question, Callback onTap) {
  const auto& t = theme::themeOf(context);
  const CatMeta& category = catMeta(question.category);
  // The status pill passes no symbol, so of the two pills just the category can show an icon.
  std::vector<Node> top{knowledgePill(context, category.label, category.colour, category.symbol),
                        knowledgePill(context, statusLabel(question.status), statusColour(question.status))};
  if (question.isHighRisk())
    top.push_back(Icon("warning", {.size = 18, .color = kWarningRed, .semantics = {.label = "High Risk"}}));
  // Takes up the free width so that a date lands at the far end. It is added even when there is no
  // date, which keeps the pills at the start either way.
  top.push_back(Spacer());
  if (question.createdAt) {
    TextStyle date = t.textTheme.bodySmall;
    date.color = t.colorScheme.onSurfaceVariant;
    top.push_back(Text(platform::formatDate(*question.createdAt, "MMM d"), {.style = date}));
  }
  TextStyle title = t.textTheme.titleMedium;
  title.fontWeight = 700;
  TextStyle body = t.textTheme.bodyMedium;
  body.color = t.colorScheme.onSurfaceVariant;
  // Without an author a Spacer fills the same place, so the counts do not slide to the start of
  // the row.
  std::vector<Node> bottom;
  // The author takes the room left of the counts, so the counts stay at the end.
  bottom.push_back(question.author ? Expanded(authorRow(context, *question.author)) : Spacer());
  bottom.push_back(count(context, "chat_bubble_outline", question.responseCount));
  bottom.push_back(count(context, "visibility", question.viewCount));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child =
          Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8},
                 {Row({.spacing = 8}, std::move(top)),
                  Text(question.title, {.style = title, .maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                  Text(question.problemDescription, {.style = body, .maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                  Row({.spacing = 12}, std::move(bottom))}),
      .padding = EdgeInsets::all(16),
      .onTap = std::move(onTap)});
}

}  // namespace hub::knowledge
