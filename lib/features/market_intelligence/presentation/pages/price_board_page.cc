/*
 * Shows the price board with a filter row, the average price of the page shown, the entries and a
 * pager, on top of the shared BoardPageState. Admins also get a button that opens a dialog for a
 * new entry. The dialog only collects and checks a draft; the page sends it and, on success, loads
 * the current page again. Filters work without a sheet here: choosing a category loads at once,
 * while a typed region waits for a search.
 */
#include "features/market_intelligence/presentation/pages/price_board_page.h"

#include <algorithm>

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "features/market_intelligence/presentation/pages/board_page_state.h"
#include "features/market_intelligence/presentation/widgets/board_widgets.h"
#include "platform/intl/date_format.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::market_intelligence {
namespace {

using namespace engine;

constexpr Color kBrandOrange{0xFFFF7A00};

// The user is tested before the role is read, so a signed-out session simply has no right. Roles
// are compared exactly, including case.
bool mayAddPrices(const AuthState& auth) {
  return auth.user && (auth.user->role == "admin" || auth.user->role == "super_admin");
}

// Drops the time of day, since the date picker takes its limits and its starting point as whole
// days.
CalendarDate calendarDay(const platform::DateTime& d) { return {d.year(), d.month(), d.day()}; }

// The new-entry dialog; it pops the draft on the first valid "Save".
class PriceEntryDialog final : public StatefulComponent {
 public:
  std::vector<MarketCategory> categories;
  PriceEntryDraft initial;
  std::unique_ptr<StateBase> createState() const override;
};

// Works on its own copy of the draft: the initial one is read once, in initState, and a new one is
// built on saving. Cancelling therefore leaves nothing to undo.
class PriceEntryDialogState final : public State<PriceEntryDialog> {
  FormController form_;
  TextEditingController region_, price_, unit_, currency_, source_;
  std::optional<std::int64_t> category_;
  platform::DateTime effective_;
  // Set by the first "Save" and not reset. From then on each rebuild checks the category again, so
  // its error is not shown before a first attempt and follows later choices.
  bool validated_ = false;

  void initState() override {
    const auto& d = widget().initial;
    category_ = d.categoryId;
    region_.setText(d.region);
    price_.setText(d.price);
    unit_.setText(d.unit);
    currency_.setText(d.currency);
    source_.setText(d.source);
    effective_ = d.effectiveDate;
  }

  Task<void> pickDate() {
    const CalendarDate first{2020, 1, 1};
    // 31,536,000 seconds are 365 days of 86,400, so on 10 June 2025 the last day offered is 10
    // June 2026.
    const CalendarDate last = calendarDay(platform::DateTime::now().addSeconds(31'536'000));
    // The starting day must lie within the picker's limits: a draft dated 2 May 2019 would open at
    // 1 January 2020. The draft's own date stays as it is until a day is picked.
    auto picking = showDatePicker(
        context(), {.initial = std::clamp(calendarDay(effective_), first, last), .first = first, .last = last});
    auto picked = co_await picking;
    // Closing the picker without a choice gives no value and keeps the date.
    if (picked) setState([&] { effective_ = platform::DateTime::local(picked->year, picked->month, picked->day); });
  }

  void save() {
    // Both checks take effect before the early return, so a single press shows the errors of the
    // text fields and of the category together. The category needs its own check because the
    // dropdown has no validator in the form.
    const bool fields = form_.validate();
    setState([this] { validated_ = true; });
    if (!fields || PriceEntryDraft::categoryError(category_)) return;
    PriceEntryDraft draft{.categoryId = category_,
                          .region = region_.text(),
                          .price = price_.text(),
                          .unit = unit_.text(),
                          .currency = currency_.text(),
                          .source = source_.text(),
                          .effectiveDate = effective_};
    // The popped type has to match the showDialog<PriceEntryDraft> call that waits for it in
    // showCreateDialog.
    Navigator::of(context()).pop(std::move(draft));
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    DropdownProps category{.label = "Category"};
    for (size_t i = 0; i < widget().categories.size(); ++i) {
      category.items.push_back({widget().categories[i].name});
      // There is no "All" item here, so position and index are the same, unlike in the filter row,
      // where they differ by one.
      if (category_ && widget().categories[i].id == *category_) category.selected = static_cast<int>(i);
    }
    const auto categories = widget().categories;
    category.onChanged = [this, categories](int i) {
      // A position outside the list is ignored and the category chosen before stays.
      if (i >= 0 && static_cast<size_t>(i) < categories.size())
        setState([&] { category_ = categories[static_cast<size_t>(i)].id; });
    };
    if (validated_) category.errorText = PriceEntryDraft::categoryError(category_);
    TextStyle muted = t.textTheme.bodySmall;
    muted.color = t.colorScheme.onSurfaceVariant;
    Node fields = Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
        {Dropdown(std::move(category)), TextField({.controller = &region_, .label = "Region"}),
         TextField({.controller = &price_,
                    .label = "Price per unit *",
                    .keyboard = KeyboardType::Decimal,
                    .validator = [](const std::string& v) { return PriceEntryDraft::priceError(v); }}),
         Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
             {Expanded(TextField({.controller = &unit_,
                                  .label = "Unit *",
                                  .validator = [](const std::string& v) { return PriceEntryDraft::unitError(v); }})),
              Expanded(TextField({.controller = &currency_, .label = "Currency"}))}),
         TextField({.controller = &source_, .label = "Source"}), Text("Effective date", {.style = muted}),
         OutlinedButton({.onPressed = [this] { detach(pickDate()); },
                         .label = platform::formatDate(effective_, "yyyy-MM-dd"),
                         .icon = "calendar_today"})});
    return Dialog(
        {.title = Text("Add Price Entry"),
         .content =
             SizedBox(472, std::nullopt, ScrollView({}, Form({.controller = &form_, .child = std::move(fields)}))),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed = [this] { save(); }, .label = "Save"})},
         .maxWidth = 520});
  }
};

std::unique_ptr<StateBase> PriceEntryDialog::createState() const { return std::make_unique<PriceEntryDialogState>(); }

class PriceBoardPageState final : public BoardPageState<PriceBoardPage> {
  BoardKind kind() const override { return BoardKind::prices; }

  // The role is read again here: a user who lost the right meanwhile sends nothing.
  Task<void> showCreateDialog() {
    if (!mayAddPrices(ref().read(authProvider))) co_return;
    PriceEntryDialog dialog;
    dialog.categories = categories_;
    // The category being filtered by comes first, then the first one in the list; with neither,
    // the dialog opens without a category.
    dialog.initial.categoryId =
        filters_.categoryId ? filters_.categoryId
                            : (categories_.empty() ? std::nullopt : std::optional<std::int64_t>(categories_[0].id));
    dialog.initial.region = region_.text();
    dialog.initial.effectiveDate = platform::DateTime::now();
    Node node(std::move(dialog));
    auto shown = showDialog<PriceEntryDraft>(context(), [node](BuildContext&) { return node; });
    auto draft = co_await shown;
    // "Cancel" pops no draft, so nothing is sent and no message appears.
    if (!draft) co_return;
    // The error becomes text inside the catch block, while the exception is still current; the
    // message is shown after it, where success and failure part.
    std::optional<std::string> failure;
    try {
      auto service = ref().read(marketIntelligenceServiceProvider);
      auto adding = service->addPriceEntry(draft->toJson());
      co_await adding;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Price entry added", .duration = std::chrono::seconds(4)});
    // The answer to the POST is not read, so the new entry can only appear through a fresh load.
    // The page number is kept, so whether it shows there depends on the page and filters in use.
    reload();
  }

  // The region loads on the keyboard's search action or the search button, not on each letter. A
  // category change sends the region typed so far as well, because applied() reads the field on
  // every load.
  Node filterRow(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    DropdownProps category{.label = "Category"};
    category.items.push_back({"All"});
    category.selected = 0;
    for (size_t i = 0; i < categories_.size(); ++i) {
      category.items.push_back({categories_[i].name});
      // An empty filter equals no id, so "All" at position 0 stays selected.
      if (filters_.categoryId == categories_[i].id) category.selected = static_cast<int>(i + 1);
    }
    const auto categories = categories_;
    category.onChanged = [this, categories](int i) {
      // Position 0 clears the filter; position 2 takes categories[1], since "All" comes before the
      // list.
      filters_.categoryId =
          i <= 0 ? std::nullopt : std::optional<std::int64_t>(categories[static_cast<size_t>(i - 1)].id);
      // Starts again at the first page, because the page number reached under the old filter may
      // not exist under the new one.
      reloadFromFirstPage();
    };
    return Padding(EdgeInsets::ltrb(16, 12, 16, 4),
                   Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 12},
                       {Expanded(Dropdown(std::move(category))),
                        Expanded(TextField({.controller = &region_,
                                            .label = "Region",
                                            .action = KeyboardAction::Search,
                                            .onSubmitted = [this](const std::string&) { reloadFromFirstPage(); }})),
                        IconButton({.onPressed = [this] { reloadFromFirstPage(); },
                                    .icon = "search",
                                    .tooltip = "Search",
                                    .style = {.borderColor = t.colorScheme.outline, .borderWidth = 1.0}})}));
  }

  Node averageCard(BuildContext& context, const Shown& shown) {
    // Hidden during a load, so the figure does not stand there while the rows it came from are
    // being replaced, and hidden while the page number is 0.
    if (shown.loading || shown.page == 0) return {};
    // Covers only the rows of the page shown, not the whole board, so it can change from page to
    // page. Without an average the card is left out.
    const auto average = pageAveragePrice(shown.rows());
    if (!average) return {};
    const auto& t = theme::themeOf(context);
    TextStyle value = t.textTheme.titleMedium;
    value.fontWeight = 700;
    value.color = kBrandOrange;
    return Padding(EdgeInsets::ltrb(16, 8, 16, 0),
                   make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                       .child = Row({.spacing = 12}, {Icon("insights", {.size = 22, .color = kBrandOrange}),
                                                      Expanded(Text("Average Price")),
                                                      Text(averagePriceText(*average), {.style = value})}),
                       .padding = EdgeInsets::all(14)}));
  }

  Node list(BuildContext& context, const Shown& page) {
    if (page.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "trending_up", .title = "No price entries", .message = "Price entries will appear here"});
    std::vector<Node> cards;
    for (const auto& entry : page.rows())
      cards.push_back(Padding(EdgeInsets::ltrb(0, 0, 0, 8), priceEntryCard(context, entry)));
    return Refresh({.onRefresh = [this] { return refresh(); }}, ListView(std::move(cards), EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown& shown = watchBoard(ref);
    // Watched rather than read, so the button comes and goes with the session while the page is
    // open.
    const bool canAdd = mayAddPrices(ref.watch(authProvider));
    Node body =
        widgets::listStateView(shown,
                               {.loadingMessage = "Loading price board…",
                                .onRetry = [this] { reload(); },
                                .errorText = [](std::exception_ptr) { return std::string("Failed to load prices"); }},
                               [&](const Shown& page) { return list(context, page); });
    Node pager = pagerBar(shown);
    // The filter row and the pager stand outside the list part, so filters can still be changed
    // while the list shows loading or an error.
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Price Board",
              .leading = widgets::appBarBackButton(context, "/home"),
              .actions = {IconButton({.onPressed = [this] { reload(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = Column({.crossAxis = CrossAxisAlignment::Stretch},
                        {filterRow(context), averageCard(context, shown), Expanded(std::move(body)), pager}),
         .floatingButton =
             canAdd ? ExtendedFloatingButton(
                          {.action = [this] { return showCreateDialog(); }, .label = "Add Price", .icon = "add"})
                    : Node()});
  }
};

}  // namespace

std::unique_ptr<StateBase> PriceBoardPage::createState() const { return std::make_unique<PriceBoardPageState>(); }

}  // namespace hub::market_intelligence
