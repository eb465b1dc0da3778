#pragma once

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct CommerceRecordCardProps {
  std::string title;
  std::string icon;
  engine::Color color;
  std::optional<std::string> subtitle;
  engine::Callback onTap;
  engine::Action action;  // in place of onTap: a tap that starts work
  engine::Node trailing;
  engine::Node badge;
};

// One record row: tinted icon, title (and badge), subtitle, and either the
// trailing control or, when tappable, a chevron.
class CommerceRecordCard final : public engine::StatelessComponent {
 public:
  explicit CommerceRecordCard(CommerceRecordCardProps props) : props(std::move(props)) {}
  CommerceRecordCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
