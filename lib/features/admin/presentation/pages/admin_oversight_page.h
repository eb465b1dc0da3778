#pragma once
// AdminOversightPage: a read-only look into records users keep elsewhere in
// the service, one tab of generic record cards per kind of record; posts
// alone can be deleted (after a confirmation). `tab` is the slug of the tab
// to open first, as the route's "tab" gives it.

#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::admin {

class AdminOversightPage final : public engine::StatefulComponent {
 public:
  explicit AdminOversightPage(std::optional<std::string> tab = std::nullopt) : tab(std::move(tab)) {}
  std::optional<std::string> tab;

  static int tabIndexForSlug(const std::optional<std::string>& slug);
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
