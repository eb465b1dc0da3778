/*
 * Turns a loaded question detail and the viewer's rights into the scrolling content of the detail
 * screen, without loading anything or keeping state. viewerRights() compares the user with the
 * question; questionView() then stacks the question's own sections, its responses and its related
 * questions. What a button or tap does is left to the caller's ResponseActions, which the
 * callbacks capture by value along with the row's id, so they don't depend on arguments that end
 * with the build. A response or related question without an id is still drawn, but gets no
 * actions.
 */
#include "features/knowledge/presentation/widgets/knowledge_detail_parts.h"

#include "core/theme/app_theme_scope.h"
#include "features/knowledge/data/knowledge_vocabulary.h"
#include "features/knowledge/presentation/widgets/knowledge_pill.h"
#include "platform/intl/date_format.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::knowledge {

using namespace engine;

namespace {

// Marks an accepted response, its border and "Accept" button, and a helpful count above zero.
constexpr Color kGreen = 0xFF43A047;
constexpr std::size_t kRelatedShown = 5;

// Works on a copy of the theme's style, so the change of colour stays with the caller's text.
TextStyle muted(BuildContext& context) {
  const auto& t = theme::themeOf(context);
  TextStyle style = t.textTheme.bodySmall;
  style.color = t.colorScheme.onSurfaceVariant;
  return style;
}

// A circle with the author's initial, or "?" when there is no author. The letter's style doesn't
// follow `size`, which sets only the circle: 28 beside the question's byline, 36 on a response.
Node avatar(BuildContext& context, const std::optional<KnowledgeAuthor>& author, double size) {
  const auto& t = theme::themeOf(context);
  TextStyle letter = t.textTheme.labelLarge;
  letter.color = t.colorScheme.onPrimaryContainer;
  return Box({.width = size,
              .height = size,
              .alignment = Alignment::center(),
              .color = t.colorScheme.primaryContainer,
              .shape = BoxShape::Circle,
              .child = Text(author ? author->initial() : "?", {.style = letter})});
}

std::string shownName(const std::optional<KnowledgeAuthor>& author) { return author ? author->shownName() : "Unknown"; }

// A red-bordered notice with its symbol.
Node notice(BuildContext& context, const char* symbol, const char* text) {
  // One red serves for the border, the symbol and, thinned to the chip tint, the fill. Expanded
  // gives the text the width left beside the symbol, so a long notice wraps.
  return Box({.padding = EdgeInsets::all(12),
              .color = Color(kWarningRed).withOpacity(kChipTintAlpha),
              .border = BorderSide{.color = kWarningRed, .width = 1},
              .radius = BorderRadius::all(12),
              .child = Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8},
                           {Icon(symbol, {.size = 20, .color = kWarningRed}),
                            Expanded(Text(text, {.style = theme::themeOf(context).textTheme.bodyMedium}))})});
}

// A card with a title, a symbol and its content.
Node sectionCard(BuildContext& context, const char* title, const char* symbol, Node content) {
  const auto& t = theme::themeOf(context);
  TextStyle heading = t.textTheme.titleSmall;
  heading.fontWeight = 700;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8},
                      {Row({.spacing = 8}, {Icon(symbol, {.size = 18, .color = t.colorScheme.primary}),
                                            Text(title, {.style = heading})}),
                       std::move(content)}),
      .padding = EdgeInsets::all(16)});
}

Node textSection(BuildContext& context, const char* title, const char* symbol, const std::string& text) {
  return sectionCard(context, title, symbol, Text(text, {.style = theme::themeOf(context).textTheme.bodyMedium}));
}

// A label in a column 80 units wide, then its value.
Node infoRow(BuildContext& context, const char* label, const std::string& value) {
  // The fixed label width lines up the values of rows stacked on top of each other.
  return Row({.crossAxis = CrossAxisAlignment::Start},
             {SizedBox(80, std::nullopt, Text(label, {.style = muted(context)})),
              Expanded(Text(value, {.style = theme::themeOf(context).textTheme.bodyMedium}))});
}

Node farmContext(BuildContext& context, const FarmContext& farm) {
  std::vector<Node> rows;
  // The table points at the farm's optional fields instead of copying them, and its order is the
  // order of the rows.
  const std::pair<const char*, const std::optional<std::string>*> fields[] = {
      {"Farm", &farm.farmName}, {"Location", &farm.location}, {"Area", &farm.totalArea}, {"Status", &farm.status}};
  // The first star reaches the optional, the second its text. A farm with only a name and a status
  // gives two rows, "Farm" and "Status"; one with no fields set leaves the card with its heading
  // alone.
  for (const auto& [label, value] : fields)
    if (*value) rows.push_back(infoRow(context, label, **value));
  return sectionCard(context, "Farm Context", "agriculture",
                     Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 6}, std::move(rows)));
}

// Builds one response from the top down: author and score, the action taken, an optional duration,
// the outcome, then the row of buttons. An accepted response differs by its check mark, its green
// border and the lack of an "Accept" button.
Node responseCard(BuildContext& context, const KnowledgeResponse& response, const ViewerRights& rights,
                  const ResponseActions& actions) {
  const auto& t = theme::themeOf(context);
  TextStyle name = t.textTheme.titleSmall;
  name.fontWeight = 700;
  TextStyle label = t.textTheme.labelMedium;
  label.fontWeight = 700;
  const TextStyle body = t.textTheme.bodyMedium;

  // Flexible with an ellipsis lets a long name shrink, leaving room for the check mark after it.
  std::vector<Node> nameRow{
      Flexible(Text(shownName(response.author), {.style = name, .maxLines = 1, .overflow = TextOverflow::Ellipsis}))};
  if (response.isAccepted)
    nameRow.push_back(Icon("check_circle", {.size = 18, .color = kGreen, .semantics = {.label = "Accepted"}}));
  std::vector<Node> underName;
  if (auto reliable = response.reliabilityText())
    underName.push_back(Row(
        {.size = MainAxisSize::Min, .spacing = 4},
        {Icon("verified", {.size = 14, .color = t.colorScheme.primary}), Text(*reliable, {.style = muted(context)})}));
  if (response.createdAt)
    underName.push_back(Text(platform::formatDate(*response.createdAt, "MMM d"), {.style = muted(context)}));
  // The expanded middle column takes the spare width and so pushes the score pill to the far edge.
  Node header =
      Row({.spacing = 10},
          {avatar(context, response.author, 36),
           Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
                           {Row({.spacing = 4}, std::move(nameRow)), Row({.spacing = 8}, std::move(underName))})),
           knowledgePill(context, response.scoreText(), t.colorScheme.primary)});

  std::vector<Node> content{header, Text("Action Taken", {.style = label}),
                            Text(response.actionTaken, {.style = body})};
  if (response.duration)
    content.push_back(Row({.spacing = 6}, {Icon("schedule", {.size = 16, .color = t.colorScheme.onSurfaceVariant}),
                                           Text("Duration: " + *response.duration, {.style = muted(context)})}));
  content.push_back(Text("Observed Outcome", {.style = label}));
  content.push_back(Text(response.observedOutcome, {.style = body}));
  content.push_back(Divider());

  std::vector<Node> footer;
  // Rating, accepting and reporting all name the response by its id, so without one the footer row
  // stays empty.
  if (response.id) {
    const std::int64_t id = *response.id;
    // Shared by both votes and "Accept", while reporting has a key of its own: for id 42 they are
    // "knowledge-response/42" and "knowledge-response-report/42".
    const std::string key = "knowledge-response/" + std::to_string(id);
    // The colour follows the total count, not the viewer's own vote: one helpful rating from
    // anyone turns the thumb green for everyone.
    footer.push_back(
        IconButton({.action = [actions, id] { return actions.rate(id, true); },
                    .icon = "thumb_up",
                    .actionKey = key,
                    .tooltip = "Helpful",
                    .style = {.foreground = response.helpfulCount > 0 ? std::optional<Color>(kGreen) : std::nullopt}}));
    footer.push_back(Text(std::to_string(response.helpfulCount), {.style = muted(context)}));
    footer.push_back(IconButton(
        {.action = [actions, id] { return actions.rate(id, false); },
         .icon = "thumb_down",
         .actionKey = key,
         .tooltip = "Not helpful",
         .style = {.foreground = response.notHelpfulCount > 0 ? std::optional<Color>(kWarningRed) : std::nullopt}}));
    footer.push_back(Text(std::to_string(response.notHelpfulCount), {.style = muted(context)}));
    // Keeps the votes at the start of the row and moves "Accept" and the report button to its end.
    footer.push_back(Spacer());
    // Offered to the question's author only; an administrator who didn't ask the question doesn't
    // see it. Just this response's own state is checked, so the others keep their button after one
    // has been accepted.
    if (rights.author && !response.isAccepted)
      footer.push_back(TextButton({.action = [actions, id] { return actions.accept(id); },
                                   .label = "Accept",
                                   .icon = "check_circle",
                                   .actionKey = key,
                                   .style = {.foreground = kGreen}}));
    footer.push_back(IconButton({.action = [actions, id] { return actions.report(id); },
                                 .icon = "flag",
                                 .actionKey = "knowledge-response-report/" + std::to_string(id),
                                 .tooltip = "Report"}));
  }
  content.push_back(Row({.spacing = 4}, std::move(footer)));
  // Left unset for a response that isn't accepted, so the card is given no shape of its own.
  std::optional<widgets::CardShape> shape;
  if (response.isAccepted) shape = widgets::CardShape{.side = BorderSide{.color = kGreen, .width = 2}};
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8}, std::move(content)),
      .padding = EdgeInsets::all(16),
      .shape = shape});
}

// The title is cut after two lines, which keeps the cards compact. Without an id the tap callback
// stays empty.
Node relatedCard(BuildContext& context, const RelatedQuestion& related, const ResponseActions& actions) {
  Callback tap;
  if (related.id) tap = [actions, id = *related.id] { actions.openRelated(id); };
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Row(
          {.spacing = 8},
          {Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 4},
                           {Text(related.title, {.style = theme::themeOf(context).textTheme.titleSmall,
                                                 .maxLines = 2,
                                                 .overflow = TextOverflow::Ellipsis}),
                            Text(std::to_string(related.responseCount) + " responses", {.style = muted(context)})})),
           Icon("chevron_right", {.size = 20})}),
      .padding = EdgeInsets::all(16),
      .onTap = std::move(tap)});
}

}  // namespace

// The two rights are independent: an administrator who asked the question has both. A question
// without an author id has no viewer as its author, because the id is tested before it is
// compared.
ViewerRights viewerRights(const KnowledgeQuestion& question, const UserModel& user) {
  return {.admin = user.role == "admin", .author = question.authorId && *question.authorId == user.id};
}

// Of the rights, only `author` has an effect here, through responseCard(). Sections are pushed in
// the order they appear on screen, and optional ones are left out whole, heading included, when
// their value is missing.
Node questionView(BuildContext& context, const QuestionDetail& detail, const ViewerRights& rights,
                  const ResponseActions& actions) {
  const auto& t = theme::themeOf(context);
  const KnowledgeQuestion& q = detail.question;
  const std::string category = q.categoryKey();
  std::vector<Node> pills{knowledgePill(context, catLabel(category), categoryColour(category)),
                          knowledgePill(context, statusLabel(q.status), statusColour(q.status))};
  if (q.isHighRisk()) pills.push_back(knowledgePill(context, "High Risk", kWarningRed, "warning"));

  TextStyle title = t.textTheme.headlineSmall;
  title.fontWeight = 700;
  // Without an author this reads "Unknown"; without a creation time the name stands alone, with no
  // separator.
  std::string byline = shownName(q.author);
  if (q.createdAt) byline += "  ·  " + platform::formatDate(*q.createdAt, "MMM d, yyyy");

  // The pills are moved into the column here, so another pill has to be added before this point.
  std::vector<Node> column{
      Wrap({.spacing = 8, .runSpacing = 8}, std::move(pills)), Text(q.title, {.style = title}),
      Row({.spacing = 8}, {avatar(context, q.author, 28), Flexible(Text(byline, {.style = muted(context)}))})};
  // Placed ahead of the problem description so that it is read first; the same test adds the "High
  // Risk" pill above.
  if (q.isHighRisk())
    column.push_back(notice(context, "health_and_safety",
                            "Safety Notice: This topic may involve animal health or biosecurity. Community responses "
                            "are based on personal experience — always consult a qualified veterinarian."));
  column.push_back(textSection(context, "Problem Description", "description", q.problemDescription));
  if (q.actionsTried) column.push_back(textSection(context, "Actions Tried", "build", *q.actionsTried));
  if (q.observedSymptoms)
    column.push_back(textSection(context, "Observed Symptoms", "visibility", *q.observedSymptoms));
  if (q.farmContext) column.push_back(farmContext(context, *q.farmContext));

  TextStyle heading = t.textTheme.titleMedium;
  heading.fontWeight = 700;
  // Counts the responses that were loaded, so the number agrees with the cards below it.
  column.push_back(Text("Responses (" + std::to_string(detail.responses.size()) + ")", {.style = heading}));
  if (detail.responses.empty()) {
    column.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            Column({.spacing = 6}, {Icon("chat_bubble_outline", {.size = 32, .color = t.colorScheme.onSurfaceVariant}),
                                    Text("No responses yet", {.style = t.textTheme.titleSmall}),
                                    Text("Be the first to share your experience!", {.style = muted(context)})}),
        .padding = EdgeInsets::all(24)}));
  } else {
    // The cards keep the order they were loaded in; an accepted response is not moved to the top.
    for (const auto& response : detail.responses) column.push_back(responseCard(context, response, rights, actions));
  }
  if (!detail.related.empty()) {
    column.push_back(Text("Related Questions", {.style = heading}));
    // Both limits are needed: eight related questions show the first five, three show all three.
    for (std::size_t i = 0; i < detail.related.size() && i < kRelatedShown; ++i)
      column.push_back(relatedCard(context, detail.related[i], actions));
  }
  column.push_back(SizedBox(std::nullopt, 80));  // room under the floating button
  // The whole column is the list's one child. In a window wider than 1200 units it stays at that
  // width and is centred.
  return ListView(
      {Center(Box({.maxWidth = 1200,
                   .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(column))}))},
      EdgeInsets::all(16));
}

}  // namespace hub::knowledge
