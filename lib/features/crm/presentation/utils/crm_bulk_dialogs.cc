/*
 * Asks the questions that come before a bulk change of selected leads: which tags to add and
 * remove, whom to assign, and whether to delete. The tag and assign dialogs close with a plain
 * result, which the ask functions turn into a CrmBulkChange. An empty optional means that nothing
 * is to be changed, so callers must tell it apart from a result such as "Unassigned". Nothing is
 * sent from here.
 */
#include "features/crm/presentation/utils/crm_bulk_dialogs.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"

namespace hub::crm {
namespace {

using namespace engine;

// Tags to add are typed as text; tags to remove are picked from the chips of the given list, and
// that section is left out when the list is empty.
class TagDialog final : public StatefulComponent {
 public:
  explicit TagDialog(std::vector<CrmTag> tags) : tags(std::move(tags)) {}
  std::vector<CrmTag> tags;
  std::unique_ptr<StateBase> createState() const override;
};

class TagDialogState final : public State<TagDialog> {
 public:
  Node build(BuildContext& context) override {
    std::vector<Node> content{TextField({.controller = &add_, .label = "Add tags (comma-separated)", .filled = false})};
    if (!widget().tags.empty()) {
      std::vector<Node> chips;
      for (const auto& tag : widget().tags) {
        const std::string name = tag.name;
        // The chip's state is derived from removals_, so a selected chip means that the tag will
        // be removed.
        const bool selected = std::find(removals_.begin(), removals_.end(), name) != removals_.end();
        chips.push_back(Chip(
            {.variant = ChipVariant::Filter, .label = name, .selected = selected, .onSelected = [this, name](bool on) {
               setState([&] { toggle(name, on); });
             }}));
      }
      content.push_back(Text("Remove tags"));
      content.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips)));
    }
    return Dialog(
        {.title = Text("Bulk tags"),
         .content = ScrollView(Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(content))),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed =
                                       [this, &context] {
                                         // With nothing typed and nothing picked, Apply closes the
                                         // dialog without a result, just as Cancel does.
                                         auto changes = bulkTagChanges(add_.text(), removals_);
                                         if (changes)
                                           Navigator::of(context).pop(std::move(*changes));
                                         else
                                           Navigator::of(context).pop();
                                       },
                                   .label = "Apply"})}});
  }

 private:
  void toggle(const std::string& name, bool on) {
    // Erasing first keeps a name from being listed twice if it is switched on again.
    std::erase(removals_, name);
    if (on) removals_.push_back(name);
  }

  TextEditingController add_;
  std::vector<std::string> removals_;
};

std::unique_ptr<StateBase> TagDialog::createState() const { return std::make_unique<TagDialogState>(); }

class AssignDialog final : public StatefulComponent {
 public:
  explicit AssignDialog(std::vector<CrmTeamMember> members) : members(std::move(members)) {}
  std::vector<CrmTeamMember> members;
  std::unique_ptr<StateBase> createState() const override;
};

class AssignDialogState final : public State<AssignDialog> {
 public:
  Node build(BuildContext& context) override {
    // "Unassigned" takes index 0, so the members' indexes are shifted by one; choice() undoes the
    // shift.
    std::vector<DropdownItem> items{{.label = "Unassigned"}};
    for (const auto& member : widget().members) items.push_back({.label = member.name});
    return Dialog(
        {.title = Text("Assign to"),
         .content = Dropdown({.items = std::move(items),
                              .selected = selected_,
                              .onChanged = [this](int index) { setState([&] { selected_ = index; }); },
                              .label = "Team member"}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed = [this, &context] { Navigator::of(context).pop(choice()); },
                                   .label = "Assign"})}});
  }

 private:
  // With three members, index 2 gives members[1], the second one. Index 0, or one outside the
  // list, gives a default result, which stands for no assignee.
  BulkAssignResult choice() const {
    if (selected_ <= 0 || selected_ > int(widget().members.size())) return {};
    return {widget().members[std::size_t(selected_ - 1)].userId};
  }

  int selected_ = 0;  // "Unassigned"
};

std::unique_ptr<StateBase> AssignDialog::createState() const { return std::make_unique<AssignDialogState>(); }

}  // namespace

// Splits the text at commas, trims the pieces and drops the blank ones: "vip, ,hot" gives "vip"
// and "hot". Repeated names are kept, and a name may be in both the add and the remove list.
std::optional<CrmTagChanges> bulkTagChanges(const std::string& addText, const std::vector<std::string>& removals) {
  CrmTagChanges changes{.remove = removals};
  std::size_t start = 0;
  while (start <= addText.size()) {
    // After the last comma find gives npos, which min turns into the text's length, so the last
    // piece is read too. The start then becomes length + 1, which ends the loop.
    const auto comma = std::min(addText.find(',', start), addText.size());
    const std::string piece = trim(std::string_view(addText).substr(start, comma - start));
    if (!piece.empty()) changes.add.push_back(piece);
    start = comma + 1;
  }
  if (changes.add.empty() && changes.remove.empty()) return std::nullopt;
  return changes;
}

Task<std::optional<CrmTagChanges>> showCrmBulkTagDialog(BuildContext& context, std::vector<CrmTag> tags) {
  // The builder keeps the tags and copies them into each dialog it makes, so it can run more than
  // once.
  return showDialog<CrmTagChanges>(context, [tags = std::move(tags)](BuildContext&) { return make<TagDialog>(tags); });
}

Task<std::optional<BulkAssignResult>> showCrmBulkAssignDialog(BuildContext& context,
                                                              std::vector<CrmTeamMember> members) {
  return showDialog<BulkAssignResult>(
      context, [members = std::move(members)](BuildContext&) { return make<AssignDialog>(members); });
}

Task<std::optional<CrmBulkChange>> askCrmBulkAssignBody(BuildContext& context, std::vector<CrmTeamMember> members) {
  auto asking = showCrmBulkAssignDialog(context, std::move(members));
  const auto choice = co_await asking;
  // No choice means cancelled. Choosing "Unassigned" does give a choice, so it goes on and becomes
  // a change that clears the assignee.
  if (!choice) co_return std::nullopt;
  co_return CrmBulkChange::assignTo(choice->assigneeUserId);
}

Task<std::optional<CrmBulkChange>> askCrmBulkTagsBody(BuildContext& context, std::vector<CrmTag> tags) {
  auto asking = showCrmBulkTagDialog(context, std::move(tags));
  auto changes = co_await asking;
  if (!changes) co_return std::nullopt;
  co_return CrmBulkChange::retag(std::move(*changes));
}

// True comes from the Delete button alone; Cancel gives false.
Task<bool> confirmCrmBulkDelete(BuildContext& context, std::string message) {
  auto asking = showDialog<bool>(context, [message = std::move(message)](BuildContext& c) {
    const auto& t = theme::themeOf(c);
    return AlertDialog(
        "Delete selected leads?", message,
        {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
         FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                       .label = "Delete",
                       .style = {.background = t.colorScheme.error, .foreground = t.colorScheme.onError}})});
  });
  const auto confirmed = co_await asking;
  // A dialog closed without either button has no value, which counts as a no.
  co_return confirmed.value_or(false);
}

}  // namespace hub::crm
