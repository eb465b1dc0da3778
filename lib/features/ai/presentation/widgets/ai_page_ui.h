#pragma once
// Pieces shared by the on-device tool screens and the tools hub.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/ui/ui.h"
#include "platform/intl/date_time.h"

namespace hub::ai {

const char* aiPackIcon(const std::string& packId);
engine::Color aiPackColor(const std::string& packId);

struct AiToolGridTileProps {
  std::string label;
  std::string icon;
  engine::Color color;
  engine::Callback onTap;
};

// One tool of a grid: its icon chip above its label; a tap anywhere opens it.
class AiToolGridTile final : public engine::StatelessComponent {
 public:
  explicit AiToolGridTile(AiToolGridTileProps props) : props(std::move(props)) {}
  AiToolGridTileProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// "<days> log days cached · Not synced yet · Offline ready" (or "Last sync Mar 5 3:04 PM").
std::string aiDataStatusText(std::int64_t logDays, const std::optional<platform::DateTime>& lastSync);

class AiDataStatusBar final : public engine::StatelessComponent {
 public:
  AiDataStatusBar(std::int64_t logDays, std::optional<platform::DateTime> lastSync)
      : logDays(logDays), lastSync(std::move(lastSync)) {}
  std::int64_t logDays;
  std::optional<platform::DateTime> lastSync;
  engine::Node build(engine::BuildContext& context) const override;
};

// A tool screen's body: its children in a column with a margin, in a list
// that scrolls; with `onRefresh`, under a pull-down refresh that runs it.
engine::Node aiPageBody(std::vector<engine::Node> children, std::function<engine::Task<void>()> onRefresh = {});

// One message of a chat, at most 85 % of the width: the user's own on the
// right in a teal tint, any other on the left.
class AiChatBubble final : public engine::StatelessComponent {
 public:
  AiChatBubble(std::string text, bool user) : text(std::move(text)), user(user) {}
  std::string text;
  bool user;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::ai
