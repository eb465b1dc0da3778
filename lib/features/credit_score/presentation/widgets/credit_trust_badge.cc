#include "features/credit_score/presentation/widgets/credit_trust_badge.h"

#include <glib.h>
#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "platform/json/json_values.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::credit_score {

using namespace engine;

Node CreditTrustBadge::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const double score = platform::doubleAt(summary, "credit_score").value_or(0);
  const Color colour = score >= 80 ? Color(0xFF2E7D32) : score >= 60 ? Color(0xFFF9A825) : Color(0xFFC62828);
  auto text = [&](const char* key, const char* fallback) {
    const nlohmann::json* v = platform::member(summary, key);
    return v && !v->is_null() ? platform::textAsReceived(*v) : std::string(fallback);
  };
  TextStyle scoreStyle = t.textTheme.titleLarge;
  scoreStyle.fontWeight = 700;
  scoreStyle.color = colour;
  TextStyle title = t.textTheme.titleSmall;
  title.fontWeight = 600;
  std::vector<Node> heading = {Text("Credit score · " + text("grade", "—"), {.style = title})};
  if (platform::boolAt(summary, "is_verified").value_or(false))
    heading.push_back(Icon("verified", {.size = 18, .color = 0xFF2E7D32}));
  const std::string line = text("trust_tier", "") + " tier · " + text("sample_orders", "0") + " orders · " +
                           text("sample_reviews", "0") + " reviews";
  const double shown = std::round(score);
  char scoreText[32];
  g_snprintf(scoreText, sizeof scoreText, "%.0f", shown);
  Node body =
      Row({.spacing = 14},
          {Box({.width = 56,
                .height = 56,
                .alignment = Alignment::center(),
                .color = colour.withOpacity(0.12),
                .radius = BorderRadius::all(12)},
               Text(scoreText, {.style = scoreStyle})),
           Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                           {Row({.spacing = 6}, std::move(heading)), Text(line, {.style = t.textTheme.bodySmall})}))});
  if (compact) return body;
  return make<widgets::QuorvelCard>(
      widgets::QuorvelCardProps{.child = std::move(body), .padding = EdgeInsets::all(16)});
}

}  // namespace hub::credit_score
