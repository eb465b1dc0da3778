/*
 * Draws the open pipeline stages as a sideways-scrolling row of columns and, on wide windows, lets
 * a lead be dragged to another stage. Data flows from pipelineBoardProvider through build() and
 * board() into one node per stage. A drop travels back through KanbanColumn's handler to drop(),
 * which sends the change and then reloads the provider, so a card moves only when the new board
 * arrives. The page state caches columns, and cards within them, so that whatever a reload leaves
 * unchanged keeps its node.
 */
#include "features/crm_leads/presentation/pages/pipeline_page.h"

#include <cstdint>
#include <map>

#include "core/theme/app_theme_scope.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/presentation/widgets/lead_row.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "features/crm_leads/presentation/providers/pipeline_board_provider.h"
#include "features/crm_leads/presentation/widgets/mark_as_lost_dialog.h"
#include "platform/routing/router.h"
#include "platform/state/reload_and_wait.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_stat_chip.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::crm_leads {

using crm::CrmLeadRef;
using crm::CrmListRow;
using crm::crmServiceProvider;
using crm::CrmStage;
using crm::CrmStages;
using crm::kLeadTeal;
using crm::LeadStageBadge;

namespace {

using namespace engine;

constexpr double kColumnWidth = 280;
constexpr double kFeedbackWidth = 260;
constexpr double kPhoneRowHeight = 420;

using DropHandler = std::function<void(const std::string& stageKey, const CrmListRow& lead)>;

// Shared by the card and the ghost shown while dragging, so a nameless lead reads "Lead" in both.
std::string leadName(const CrmListRow& lead) { return lead.name.value_or("Lead"); }

// LeadCard: one lead of a column.
Node LeadCard(const CrmListRow& lead, const std::vector<CrmStage>& stages, Callback onTap) {
  // Collects only what the lead has, so the separator never stands alone: phone "099" and assignee
  // "7" give "099 · Assigned #7", the assignee alone gives "Assigned #7". With neither, the card
  // gets no subtitle at all instead of an empty one.
  std::vector<std::string> parts;
  if (!lead.phone.empty()) parts.push_back(lead.phone);
  if (lead.assignedTo) parts.push_back("Assigned #" + *lead.assignedTo);
  std::string subtitle;
  for (const auto& part : parts) subtitle += (subtitle.empty() ? "" : " · ") + part;
  return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
      .title = leadName(lead),
      .icon = "person",
      .color = kLeadTeal,
      .subtitle = subtitle.empty() ? std::nullopt : std::optional(subtitle),
      .onTap = std::move(onTap),
      .badge = make<LeadStageBadge>(lead.stage.value_or("new"), CrmStages::label(lead.stage.value_or("new"), stages))});
}

// LeadTile: a card as a column shows it, dragged after a long press where
// the board takes drops. Only a lead the back end knows by an integer id can
// change stage.
Node LeadTile(const CrmListRow& lead, const std::vector<CrmStage>& stages, bool draggable, Callback onTap) {
  Node card = LeadCard(lead, stages, std::move(onTap));
  // The dragged data must stay a CrmListRow, because the column casts to exactly that type and
  // ignores anything else. The card is copied and not moved here, as it serves both as the resting
  // child and as the faded one left behind.
  if (draggable && lead.serverId())
    card = Draggable({.data = lead,
                      .feedback = Box({.width = kFeedbackWidth},
                                      make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                                          .child = make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
                                              .title = leadName(lead), .icon = "person", .color = kLeadTeal}),
                                          .padding = EdgeInsets::all(0),
                                          .elevation = 4})),
                      .childWhenDragging = Opacity(0.4, card),
                      .longPress = true},
                     // The same kind of box as the ghost, so lifting and
                     // dropping changes its opacity and keeps the card.
                     Opacity(1.0, card));
  return Padding(EdgeInsets::ltrb(0, 0, 0, 8), std::move(card));
}

struct KanbanColumnProps {
  std::string title;
  std::string stageKey;
  std::vector<Node> cards;
  DropHandler onDrop;
};

// KanbanColumn: a stage's title and cards; every column takes every drop.
// The cards are built by the page, so the hover feedback rebuilds the
// column's frame alone and reuses them as they are.
Node KanbanColumn(KanbanColumnProps props) {
  // Both callbacks outlive this call and need the props; sharing one object spares a second copy
  // of the card list.
  auto p = std::make_shared<KanbanColumnProps>(std::move(props));
  return DragTarget({.onAccept =
                         [p](const std::any& data) {
                           // The pointer form of any_cast yields null for another type instead of
                           // throwing, so foreign drag data is ignored.
                           if (const auto* lead = std::any_cast<CrmListRow>(&data)) p->onDrop(p->stageKey, *lead);
                         },
                     .builder =
                         [p](BuildContext& context, bool hovering) {
                           const auto& t = theme::themeOf(context);
                           std::vector<Node> children{Padding(EdgeInsets::ltrb(4, 4, 4, 8),
                                                              Text(p->title, {.style = t.textTheme.titleSmall}))};
                           // Copied, not moved out, because the builder runs again when the hover
                           // state changes and needs the cards still in place.
                           children.insert(children.end(), p->cards.begin(), p->cards.end());
                           const Color background = hovering ? t.colorScheme.primaryContainer.withOpacity(0.3)
                                                             : t.colorScheme.surfaceContainerHighest.withOpacity(0.5);
                           return Box({.padding = EdgeInsets::all(8),
                                       .margin = EdgeInsets::ltrb(0, 0, 12, 0),
                                       .width = kColumnWidth,
                                       .color = background,
                                       .radius = BorderRadius::all(12)},
                                      Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                                             std::move(children)));
                         }});
}

class PipelinePageState final : public platform::ConsumerState<PipelinePage> {
 private:
  // Used by the pull gesture and by drop(); it waits for the reload to finish and does not merely
  // start it.
  Task<void> refresh() {
    auto reloading = platform::reloadAndWait(&ref().container(), pipelineBoardProvider);
    co_await reloading;
  }

  // Both parameters are taken by value on purpose. The coroutine runs detached and goes on after
  // the drop callback has returned, when references to the column's key or the dragged row might
  // no longer be valid.
  Task<void> drop(std::string stageKey, CrmListRow lead) {
    const auto leadId = lead.serverId();
    if (!leadId) co_return;
    crm::CrmStageChange changes{.stage = stageKey};
    // The shown board is needed only to learn which key means lost. If it has no value, the lookup
    // works on an empty stage list.
    const auto& shown = ref().read(pipelineBoardProvider);
    const auto stages = shown.hasValue() ? shown.value()->stages : std::vector<CrmStage>{};
    // A lost lead is sent only together with a reason. Leaving the dialog without one ends the
    // drop before any request, and the board stays as it was.
    if (stageKey == CrmStages::lostKey(stages)) {
      auto asking = showMarkAsLostDialog(context(), "Confirm");
      const auto reason = co_await asking;
      if (!reason) co_return;
      changes.lostReason = *reason;
    }
    auto service = ref().read(crmServiceProvider);
    // Filled by either handler; the second one gives a text to anything thrown that does not
    // derive from std::exception.
    std::optional<std::string> failure;
    try {
      auto updating = service->changeLeadStage(CrmLeadRef::server(*leadId), std::move(changes));
      co_await updating;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
    // Nothing has to be undone on failure: the board was not changed ahead of the answer, so the
    // card still sits in its old column.
    if (failure) {
      showFloatingMessage(context(), {.text = "Failed to update stage: " + *failure});
      co_return;
    }
    co_await refresh();
  }

  // A lead without a server id has no detail location to open, so a tap on it does nothing.
  void openLead(const CrmListRow& lead) {
    if (auto id = lead.serverId()) detach(platform::Router::of(context()).pushAny(leadLocation(*id)));
  }

  // A built card together with the row it was drawn from; comparing that row with the reloaded one
  // decides whether the node can be used again.
  struct CachedCard {
    std::string id;  // the card's key; empty: matched by place
    CrmListRow lead;
    Node node;
  };

  // A column's cards, each keyed by its lead's id so that a reload moves the
  // cards it keeps, and reused as they were while the lead is unchanged: a
  // drop then makes one card, and the window neither sets nor measures the
  // texts of the others again.
  std::vector<CachedCard> columnCards(const std::vector<CachedCard>& before, const std::vector<CrmListRow>& leads,
                                      const std::vector<CrmStage>& stages, bool draggable) {
    // Prefers the server id, falls back to the local id, and gives an empty string when a lead has
    // neither; an empty id means the card gets no key.
    auto idOf = [](const CrmListRow& lead) {
      if (auto id = lead.serverId()) return std::to_string(*id);
      return lead.localId().value_or("");
    };
    // Counts each id within this column before any card is made. With rows 12, 12 and 15, both 12s
    // count 2 and go unkeyed, while 15 keeps its key; siblings sharing a key could not be told
    // apart.
    std::map<std::string, int> seen;
    for (const auto& lead : leads) ++seen[idOf(lead)];
    // Points into the previous cards without copying them. This holds because the caller replaces
    // that list only after this method has returned.
    std::map<std::string, const CachedCard*> kept;
    for (const auto& card : before)
      if (!card.id.empty()) kept[card.id] = &card;
    std::vector<CachedCard> cards;
    cards.reserve(leads.size());
    for (const auto& lead : leads) {
      std::string id = idOf(lead);
      if (seen[id] != 1) id.clear();  // two leads of one id: neither is keyed
      // Reuse needs a unique id and an equal row; all other leads get a new tile. Stages and
      // draggability also shape a tile but are not compared here, so board() must empty the old
      // cards when either changes.
      if (const auto found = id.empty() ? kept.end() : kept.find(id);
          found != kept.end() && found->second->lead == lead) {
        cards.push_back(*found->second);
        continue;
      }
      // The tap handler captures its own copy of the row, since a reload can replace the board
      // that this reference points into while the card lives on.
      Node node = LeadTile(lead, stages, draggable, [this, lead] { openLead(lead); });
      if (!id.empty()) node = std::move(node).withKey("lead:" + id);
      cards.push_back({.id = std::move(id), .lead = lead, .node = std::move(node)});
    }
    return cards;
  }

  static std::vector<Node> cardNodes(const std::vector<CachedCard>& cards) {
    std::vector<Node> nodes;
    nodes.reserve(cards.size());
    for (const auto& card : cards) nodes.push_back(card.node);
    return nodes;
  }

  Node board(const PipelineBoard& b, bool phone) {
    std::vector<Node> columns;
    for (const auto& stage : CrmStages::openStages(b.stages)) {
      const std::string key = stage.key;
      const auto found = b.leadsByStage.find(key);
      const std::string title = stage.label.value_or(key);
      // A stage missing from the map still gets a column, an empty one. The static list gives the
      // reference something lasting to bind to, and no lead list is copied.
      static const std::vector<CrmListRow> kNoLeads;
      const std::vector<CrmListRow>& leads = found == b.leadsByStage.end() ? kNoLeads : found->second;
      // A column whose leads did not change keeps its node, so a reload
      // rebuilds only the columns a drop changed.
      auto& cached = columns_[key];
      // On a stage's first visit the map has just created an empty entry, whose null node forces a
      // build. Later, any difference in what the column was built from does the same, including a
      // window resized across the phone breakpoint.
      if (!cached.node || cached.title != title || cached.draggable != !phone || cached.leads != leads ||
          cached.stages != b.stages) {
        // Stages and draggability are baked into every tile, so a change in either makes all old
        // cards useless. A change in the leads alone keeps them: after one lead moves from A to B,
        // A reuses its remaining cards and B builds just the new one.
        if (cached.draggable != !phone || cached.stages != b.stages) cached.cards.clear();
        auto cards = columnCards(cached.cards, leads, b.stages, !phone);
        // The order of these fields matters: initializers in braces run from first to last, so
        // cardNodes() reads the cards before the last field moves them away.
        cached = {.title = title,
                  .leads = leads,
                  .stages = b.stages,
                  .draggable = !phone,
                  .node = KanbanColumn(
                      {.title = title,
                       .stageKey = key,
                       .cards = cardNodes(cards),
                       .onDrop = [this](const std::string& k, const CrmListRow& lead) { detach(drop(k, lead)); }}),
                  .cards = std::move(cards)};
      }
      columns.push_back(cached.node);
    }
    Node row = ScrollView({.axes = ScrollAxes::Horizontal},
                          Row({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(columns)));
    // Phones get the open count and a swipe hint above a row of fixed height, because dragging is
    // off there; wider windows get the row alone.
    std::vector<Node> children;
    const bool chips = phone;
    if (chips) {
      children.push_back(make<widgets::CommerceStatsRow>(
          std::vector<Node>{make<widgets::CommerceStatChip>(widgets::CommerceStatChipProps{
              .label = "Open", .value = b.openCount, .icon = "filter_alt", .width = 168.0})}));
      children.push_back(SizedBox(0, 12));
    }
    if (phone)
      children.push_back(make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
          .title = "Phone view",
          .child = Text("Swipe between stage columns. Drag-and-drop is available on tablet and desktop."),
          .icon = "swipe"}));
    if (chips) children.push_back(SizedBox(0, 16));
    children.push_back(phone ? Box({.height = kPhoneRowHeight}, std::move(row)) : std::move(row));
    return Refresh({.onRefresh = [this] { return refresh(); }}, ListView(std::move(children), EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const bool phone = widgets::Breakpoints::isMobile(context);
    // The retry callback says this->ref() because the parameter ref hides the member, and the
    // callback runs after this build has returned, when a captured parameter could be gone.
    Node body = widgets::asyncValueView(ref.watch(pipelineBoardProvider),
                                        {.loadingMessage = "Loading pipeline…",
                                         .onRetry = [this] { this->ref().invalidate(pipelineBoardProvider); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                                        [&](const PipelineBoard& b) { return board(b, phone); });
    return Scaffold({.appBar = AppBar({.titleText = "Pipeline", .leading = widgets::appBarBackButton(context, "/crm")}),
                     .body = std::move(body)});
  }

  // Everything but node and cards is an input the column was built from. A new input to
  // KanbanColumn belongs both here and in the comparison in board(), or an outdated column would
  // stay on screen.
  struct CachedColumn {
    std::string title;
    std::vector<CrmListRow> leads;
    std::vector<CrmStage> stages;
    bool draggable = false;
    Node node;
    std::vector<CachedCard> cards;
  };

  // Keyed by stage key and kept in the state so that it lasts from one build to the next; only
  // board() reads and writes it.
  std::map<std::string, CachedColumn> columns_;
};

}  // namespace

std::unique_ptr<StateBase> PipelinePage::createState() const { return std::make_unique<PipelinePageState>(); }

}  // namespace hub::crm_leads
