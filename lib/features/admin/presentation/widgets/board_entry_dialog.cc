/*
 * Shows a form for one market board entry and hands the typed values back to the caller as a
 * BoardEntryInput. The kind passed in picks the middle fields: a price, or a demand level with a
 * quantity. The text lives in the controllers of the state object, so a rebuild keeps what was
 * typed. Save gathers the controllers into an input and runs checkBoardEntry on it, then either
 * keeps the errors for the next build or pops the dialog with the input. Acting on the entry is
 * left to whoever awaits the result.
 */
#include "features/admin/presentation/widgets/board_entry_dialog.h"

#include "engine/ui/ui.h"

namespace hub::admin {
namespace {

using namespace engine;

class BoardEntryDialog final : public StatefulComponent {
 public:
  explicit BoardEntryDialog(MarketIntelKind kind) : kind(kind) {}
  MarketIntelKind kind;
  std::unique_ptr<StateBase> createState() const override;
};

class BoardEntryDialogState final : public State<BoardEntryDialog> {
 public:
  // Starting values that the user may overwrite; the other controllers are left as constructed.
  void initState() override {
    category_.setText("1");
    unit_.setText("kg");
  }

  Node build(BuildContext& context) override {
    const MarketIntelKind kind = widget().kind;
    std::vector<Node> fields{TextField({.controller = &category_,
                                        .label = "Category ID",
                                        .errorText = errors_.categoryId,
                                        .keyboard = KeyboardType::Number})};
    if (kind == MarketIntelKind::price) {
      fields.push_back(TextField({.controller = &price_,
                                  .label = "Price per unit",
                                  .errorText = errors_.price,
                                  .keyboard = KeyboardType::Decimal}));
    } else {
      fields.push_back(DropdownOf<std::string>(
          {.items = {{"low", "Low"}, {"medium", "Medium"}, {"high", "High"}},
           .value = level_,
           .onChanged = [this](std::string level) { setState([&] { level_ = std::move(level); }); },
           .label = "Demand level"}));
      fields.push_back(TextField({.controller = &quantity_,
                                  .label = "Quantity demanded (optional)",
                                  .errorText = errors_.quantity,
                                  .keyboard = KeyboardType::Decimal}));
    }
    fields.push_back(TextField({.controller = &unit_, .label = "Unit"}));
    fields.push_back(TextField({.controller = &region_, .label = "Region (optional)"}));
    return Dialog(
        {.title = Text(marketIntelTexts(kind).dialogTitle),
         .content = ScrollView(Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(fields))),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed = [this, &context] { save(context); }, .label = "Save"})},
         .maxWidth = 460});
  }

 private:
  // Every field is gathered whatever the kind, so one that is not on screen goes along with its
  // starting value: an input for the price kind carries the demand level "medium".
  void save(BuildContext& context) {
    BoardEntryInput input{.categoryId = category_.text(),
                          .price = price_.text(),
                          .quantity = quantity_.text(),
                          .unit = unit_.text(),
                          .region = region_.text(),
                          .demandLevel = level_};
    BoardEntryErrors errors = checkBoardEntry(widget().kind, input);
    if (errors.any()) {
      // The errors are replaced as a whole, so no message of an earlier attempt lingers beside the
      // new ones.
      setState([&] { errors_ = std::move(errors); });
      return;
    }
    // Moved out only now, after the check has read it. The popped input becomes the result of
    // showBoardEntryDialog, while Cancel pops without a value.
    Navigator::of(context).pop(std::move(input));
  }

  TextEditingController category_, price_, quantity_, unit_, region_;
  std::string level_ = "medium";
  BoardEntryErrors errors_;
};

std::unique_ptr<StateBase> BoardEntryDialog::createState() const { return std::make_unique<BoardEntryDialogState>(); }

}  // namespace

Task<std::optional<BoardEntryInput>> showBoardEntryDialog(BuildContext& context, MarketIntelKind kind) {
  return showDialog<BoardEntryInput>(context, [kind](BuildContext&) { return make<BoardEntryDialog>(kind); });
}

}  // namespace hub::admin
